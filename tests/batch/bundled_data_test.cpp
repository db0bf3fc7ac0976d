// The bundled species, nests and experiments load and live; and a fast
// colony with births, deaths, carrying and fights runs clean for thousands of
// cycles.
#include "batch/experiment/create_experiment.h"
#include "batch/series/run_series.h"
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/nest_file.h"
#include "experiments/situation/situation_state.h"
#include "foundations/display.h"
#include "foundations/temp_dir.h"
#include "foundations/trace.h"
#include "kernel/places/nest_layout.h"
#include "kernel/simulation.h"

#include "batch/program_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace volmi::batch {
namespace {

namespace fs = std::filesystem;

// Source of the bundled files. The tests only read it, and runs write under the copy that the
// fixture makes from it.
const fs::path data = VOLMI_DATA;

// The extension is compared with its leading dot, and subdirectories are not entered. Files come
// in whatever order the directory gives them, so callers must not count on one.
std::vector<fs::path> filesIn(const fs::path& directory, const char* extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(directory))
        if (entry.path().extension() == extension)
            files.push_back(entry.path());
    return files;
}

// A copy of the bundled program directory, as the run command makes it.
class BundledData : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"species", "nests", "private", "exp"})
            fs::copy(data / sub, dir.path() / sub, fs::copy_options::recursive);
        volmiDir = dir.path();
    }
    std::optional<RunSummary> run(const fs::path& file, const std::string& name, long cycles,
                                  BatchError& error, std::uint64_t seed = 2) {
        SeriesOptions options;
        options.situation = file;
        options.name = name;
        options.seed = seed;
        options.runs = 1;
        options.maxCycles = cycles;
        options.overwrite = true;
        std::optional<SeriesPlan> plan = planSeries(options, error);
        if (!plan)
            return std::nullopt;
        return runOne(*plan, plan->runs.front(), error, nullptr);
    }

    // Members are destroyed in reverse order, so programState goes first, while the directory
    // still exists.
    test::TempDir dir;
    testing::ProgramState programState; // put back when the test ends
};

TEST_F(BundledData, SpeciesFilesReadWhole) {
    for (const fs::path& file : filesIn(data / "species", ".spc")) {
        std::ifstream in(file, std::ios::binary);
        LineReader reader(in);
        TSpecies species;
        std::string error;
        EXPECT_TRUE(species.fileIn(reader, true, &error)) << file << ": " << error;
        EXPECT_TRUE(species.warnings.empty()) << species.warnings.front().message(file.string());
        const auto* workerTasks = species.classTasks.atKey(species.antClass);
        ASSERT_NE(workerTasks, nullptr) << file;
        EXPECT_FALSE(workerTasks->empty()) << file;
        // As the program writes a species: a seed made from the file holds
        // it byte for byte, and gives its checksum.
        std::ostringstream written;
        species.fileOut(written);
        EXPECT_EQ(written.str(), test::readFile(file)) << file;
    }
}

TEST_F(BundledData, NestsReadAndTheirDistancesCompute) {
    for (const fs::path& file : filesIn(data / "nests", ".nst")) {
        std::string error;
        // The nest goes into shared state, not into a returned object, so each file is loaded
        // before a new Simulation is built and is checked before the next load.
        ASSERT_TRUE(loadNestFile(file, &error)) << error;
        Simulation simulation(environ);
        EXPECT_TRUE(simulation.computeEnvironment(&error)) << file << ": " << error;
        EXPECT_GT(foodPlaces.n, 0) << file;
    }
}

TEST_F(BundledData, ExperimentsRunAFewThousandCycles) {
    std::vector<fs::path> experiments = filesIn(dir.path() / "private", ".exp");
    experiments.push_back(dir.path() / "exp" / "default" / "seed.exp");
    // At least three files from "private" plus the default seed. Without this check a short list
    // would pass unnoticed, as the loop would simply do less.
    ASSERT_GE(experiments.size(), 4u);
    for (const fs::path& file : experiments) {
        BatchError error;
        // A predefined file becomes an experiment of its name; a seed runs in its own.
        const bool predefined = file.parent_path().filename() == "private";
        // The name is cut to eight characters: "dominanc" stays whole, while a stem such as
        // "abcdefghij" would become "abcdefgh".
        std::optional<RunSummary> summary =
            run(file, predefined ? file.stem().string().substr(0, 8) : "", 3000, error);
        ASSERT_TRUE(summary) << file << ": " << error.message;
        // Equality shows that the run went all the way to the cap and did not end earlier for
        // another reason.
        EXPECT_EQ(summary->cycles, 3000) << file;
        EXPECT_GE(summary->queens, 1) << file;
    }
}

// The mature colony's first day: the pile of ten larvae at half their food
// calls loud enough for a worker that smells no food to take them for
// starving and kill brood; the food put down on the larvae's place with them
// keeps the larvae fed and the workers beside them from it, so that every
// egg and larva of the seed lives until the foragers bring more.
TEST_F(BundledData, TheMatureColonyKeepsItsBroodOnItsFirstDay) {
    for (const std::uint64_t seed : {2026u, 7u, 99u}) {
        BatchError error;
        std::optional<RunSummary> summary =
            run(dir.path() / "private" / "mature.exp", "mature", 12500, error, seed);
        ASSERT_TRUE(summary) << error.message;
        EXPECT_GE(summary->eggs, 10) << seed;
        EXPECT_EQ(summary->larvae, 10) << seed;
    }
}

// Every bundled species lives a few hundred cycles in every bundled nest:
// a colony made there with the create command keeps its queen and workers.
TEST_F(BundledData, EverySpeciesLivesInEveryNest) {
    for (const fs::path& species : filesIn(data / "species", ".spc")) {
        for (const fs::path& nest : filesIn(data / "nests", ".nst")) {
            const std::string what = species.stem().string() + " in " + nest.stem().string();
            CreateOptions create;
            create.species = species.stem().string();
            create.nest = nest.stem().string();
            create.name = "smoke";
            create.overwrite = true;
            create.duration = 600;
            create.seed = 3;
            // The same small colony for each pair: one queen, ten workers and nine brood. The
            // checks after the run are measured against these counts.
            for (const char* text : {"queen*1", "worker*10", "egg*3", "larva*3", "cocoon*3"}) {
                Placement p;
                ASSERT_TRUE(parsePlacement(text, p));
                create.placements.push_back(p);
            }
            BatchError error;
            std::optional<fs::path> seed = createExperiment(create, error);
            ASSERT_TRUE(seed) << what << ": " << error.message;
            // Drops what creation left in memory, so that the run starts from the seed file just
            // written.
            destroySimulation();
            std::optional<RunSummary> summary = run(*seed, "", 600, error);
            ASSERT_TRUE(summary) << what << ": " << error.message;
            EXPECT_EQ(summary->cycles, 600) << what;
            EXPECT_EQ(summary->queens, 1) << what;
            // A lower bound, not an equality, because brood may grow up during the run and add to
            // the ten workers.
            EXPECT_GE(summary->workers, 10) << what;
            destroySimulation();
        }
    }
}

// Counts lines, not occurrences: a line holding the text twice adds one. A file that cannot be
// opened gives 0, which fails the callers' greater-than-zero checks.
int linesWith(const fs::path& file, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    int count = 0;
    while (std::getline(in, line))
        if (line.find(text) != std::string::npos)
            ++count;
    return count;
}

// Sums a row of the task-frequency records over every agent and record.
long taskCount(const fs::path& file, const std::string& label) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    long total = 0;
    while (std::getline(in, line)) {
        // The semicolon is part of the match, so a longer label that merely begins with this one
        // is not counted.
        if (line.rfind(label + ";", 0) != 0)
            continue;
        // Skips the label and its semicolon. "aggression;0;2;1" leaves "0;2;1", which adds 3; a
        // field that is not a number adds 0.
        std::stringstream fields(line.substr(label.size() + 1));
        std::string field;
        while (std::getline(fields, field, ';'))
            total += std::atol(field.c_str());
    }
    return total;
}

TEST_F(BundledData, AFastColonyLivesAndDiesCleanly) {
    // The species goes into the temporary copy, and its file name there is the name given to
    // create.species below.
    fs::copy_file(fs::path(VOLMI_FIXTURES) / "species" / "fast_dominance.spc",
                  dir.path() / "species" / "fast.spc");
    CreateOptions create;
    create.species = "fast";
    create.nest = "default";
    create.name = "fast";
    create.polygyny = true;
    create.duration = 20000;
    // Pairs of a kind of record and its frequency. The checks at the end read history.001 and
    // taskfreq.001, so the kinds that write them must stay in the list.
    create.kinds = {{2, 1000}, {5, 1000}, {7, 1}};
    create.seed = 4;
    // The part after @ is a place and the part after * a count; worker*30 gives no place. Several
    // queens are needed for the aggression row to fill.
    for (const char* text :
         {"queen@3,5*5", "worker*30", "egg@3,4*10", "larva@4,4*10", "cocoon@6,6*5"}) {
        Placement p;
        ASSERT_TRUE(parsePlacement(text, p));
        create.placements.push_back(p);
    }
    BatchError error;
    std::optional<fs::path> seed = createExperiment(create, error);
    ASSERT_TRUE(seed) << error.message;
    destroySimulation();
    std::optional<RunSummary> summary = run(*seed, "", 20000, error);
    ASSERT_TRUE(summary) << error.message;
    const fs::path experiment = dir.path() / "exp" / "fast";
    EXPECT_GT(linesWith(experiment / "history.001", " is born."), 0);
    EXPECT_GT(linesWith(experiment / "history.001", "ant is dead."), 0);
    // Food carried to the larvae, and queens fighting.
    EXPECT_GT(taskCount(experiment / "taskfreq.001", "hungryLarva"), 0);
    EXPECT_GT(taskCount(experiment / "taskfreq.001", "aggression"), 0);
}

} // namespace
} // namespace volmi::batch
