// A seeded run of a bundled experiment writes the very files it wrote when
// these hashes were taken: a change meant only to make the model faster must
// leave every record and snapshot as it was. scripts/compare-outputs.sh makes
// the same comparison over whole runs against an older commit.
#include "batch/series/run_series.h"
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/situation_state.h"
#include "foundations/display.h"
#include "foundations/temp_dir.h"
#include "foundations/trace.h"
#include "kernel/simulation.h"

#include "batch/program_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

namespace volmi::batch {
namespace {

namespace fs = std::filesystem;

// FNV-1a over the file without its date lines, which name the day of the run.
std::string hashOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::uint64_t hash = 0xcbf29ce484222325ull;
    while (std::getline(in, line)) {
        if (line.rfind("/Date: ", 0) == 0)
            continue;
        for (unsigned char c : line + "\n")
            hash = (hash ^ c) * 0x100000001b3ull;
    }
    std::ostringstream hex;
    hex << std::hex << hash;
    return hex.str();
}

// Every file of an experiment's directory but the manifest and its lock, and
// the restart state beside the snapshot, which the restart tests check; the
// seed and the snapshots say how many runs of how many cycles the series
// makes, and series-options.txt keeps them.
std::map<std::string, std::string> hashesOf(const fs::path& directory) {
    std::map<std::string, std::string> hashes;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("manifest", 0) != 0 && entry.path().extension() != ".state")
            hashes[name] = hashOf(entry.path());
    }
    return hashes;
}

struct Case {
    const char* file; // under the bundled data directory
    const char* name;
    long cycles;
    std::map<std::string, std::string> hashes;
};

// The runs go past the births, deaths, food supplies and carrying of the
// mature colony, past the founding queen's first eggs and two food supplies,
// and past the first fecondation of the dominance queens (at cycle 12000).
// Every kind of data is recorded, often.
const Case cases[] = {
    {"private/mature.exp",
     "mature",
     10000,
     {{"currTask.001", "cdf7b29e16aa9695"},
      {"demograp.001", "d97bfa63b6e38a06"},
      {"hierarch.001", "17af3f5dec1acaba"},
      {"history.001", "c117e281ccc1f41e"},
      {"position.001", "1f469931085dd7ec"},
      {"seed.exp", "73586b3924e50029"},
      {"series-options.txt", "9702f0cdac51ba2"},
      {"simul001.exp", "aa970811a0ee7c62"},
      {"taskfreq.001", "3b473409b6bc1d43"}}},
    {"private/founding.exp",
     "founding",
     25000,
     {{"currTask.001", "f41aa92d6baba024"},
      {"demograp.001", "575b22e0d5072086"},
      {"hierarch.001", "ad2faef167c37bd7"},
      {"history.001", "cdb27da23cab3c3d"},
      {"position.001", "23ef94d3f5e362c2"},
      {"seed.exp", "732249faa861da66"},
      {"series-options.txt", "ea0bfc3003ac0ef6"},
      {"simul001.exp", "79eec805ec1f95af"},
      {"taskfreq.001", "f93860bed41fa593"}}},
    {"private/dominanc.exp",
     "dominanc",
     13000,
     {{"currTask.001", "c30bd9145c85f23"},
      {"demograp.001", "d3dc62c6ed7a6fc7"},
      {"hierarch.001", "2eb5dd3428b429c0"},
      {"history.001", "fe40c0ce716c998"},
      {"position.001", "ba906bf1db337970"},
      {"seed.exp", "64c5b5f3475a0c06"},
      {"series-options.txt", "29db5edf113f5ca5"},
      {"simul001.exp", "367c27ea53d91a99"},
      {"taskfreq.001", "26624e7094ba42e9"}}},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Determinism : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        for (const char* sub : {"species", "nests", "private", "exp"})
            fs::copy(fs::path(VOLMI_DATA) / sub, dir.path() / sub, fs::copy_options::recursive);
        volmiDir = dir.path();
    }

    test::TempDir dir;
    testing::ProgramState programState; // put back when the test ends
};

TEST_P(Determinism, ASeededRunWritesTheFilesItWroteBefore) {
    const Case& c = GetParam();
    SeriesOptions options;
    options.situation = dir.path() / c.file;
    options.name = c.name;
    options.seed = 11;
    options.runs = 1;
    options.duration = c.cycles;
    options.overwrite = true;
    options.kinds = {{1, 2500}, {2, 500}, {3, 250}, {4, 250}, {5, 2500}, {6, 500}, {7, 500}};
    if (c.cycles % 2500 != 0)
        options.kinds[0].frequency = options.kinds[4].frequency = 1000;
    BatchError error;
    std::optional<SeriesPlan> plan = planSeries(options, error);
    ASSERT_TRUE(plan) << error.message;
    std::optional<RunSummary> summary = runOne(*plan, 1, error, nullptr);
    ASSERT_TRUE(summary) << error.message;
    EXPECT_EQ(summary->cycles, c.cycles);
    destroySimulation();
    EXPECT_EQ(hashesOf(plan->directory), c.hashes);
}

INSTANTIATE_TEST_SUITE_P(BundledExperiments, Determinism, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace volmi::batch
