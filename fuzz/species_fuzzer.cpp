// A species file from the input, then a colony of its classes on the bundled
// small nest for a few cycles.
#include "fuzz_world.h"

#include "colony/species/species.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace volmi;
    fuzz::freshState();
    std::istringstream text(fuzz::textOf(data, size));
    LineReader lines(text);
    if (!the_Species->fileIn(lines, true, nullptr) || !fuzz::speciesValuesHeld(*the_Species))
        return 0;
    fuzz::readBundledNest();
    if (fuzz::populate())
        fuzz::runCycles(30);
    return 0;
}
