#include "kernel/global_time.h"

namespace volmi {

long globalTime = 0;

} // namespace volmi
