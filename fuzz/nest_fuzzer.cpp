// A nest file from the input, then a colony of the bundled default species
// in it for a few cycles.
#include "fuzz_world.h"

#include "experiments/situation/nest_file.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace volmi;
    fuzz::freshState();
    std::istringstream text(fuzz::textOf(data, size));
    LineReader lines(text);
    if (!fileInNest(lines, "fuzzed.nst", nullptr))
        return 0;
    fuzz::readBundledSpecies();
    if (fuzz::populate())
        fuzz::runCycles(30);
    return 0;
}
