/*
 * Splits a cycle number: whole days by division, then the hour from the remainder, both from 0.
 */
#include "shell/simulation/time_texts.h"

#include "foundations/text_utils.h"

namespace volmi {

TimeTexts timeInDayAndHour(long globalTime) {
    return {Si(globalTime / cyclesPerDay), Si((globalTime % cyclesPerDay) / cyclesPerHour),
            Si(globalTime)};
}

} // namespace volmi
