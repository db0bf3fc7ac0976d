// A situation file from the input, loaded as the program loads one (from a
// file), then run for a few cycles.
#include "fuzz_world.h"

#include "experiments/manager/exp_manager.h"
#include "foundations/trace.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace volmi;
    fuzz::freshState();
    const std::string text = fuzz::textOf(data, size);
    if (!fuzz::situationSpeciesHeld(text))
        return 0;
    const std::filesystem::path file = volmiDir / "fuzzed.exp";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    The_Manager->toSave[sv_fileOut].dataFile = file;
    if (!The_Manager->loadSituation(nullptr))
        return 0;
    // The cycles save nothing: no file of the experiment is assigned.
    The_Manager->toSave[sv_fileOut].dataFile.clear();
    fuzz::runCycles(30);
    return 0;
}
