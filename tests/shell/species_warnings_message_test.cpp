// Reading a species file in the desktop program: its doubtful lines are
// said in one message, naming the file and each line.
#include "experiments/experiment_world.h"
#include "shell/launch/experiment_start.h"

#include <gtest/gtest.h>

#include <fstream>

namespace volmi {
namespace {

using testing::ExperimentWorld;

// The fixture tiny.spc with `extra` property lines after its first one,
// which is line 11.
std::filesystem::path speciesWith(const std::filesystem::path& directory,
                                  const std::vector<std::string>& extra) {
    std::ifstream in(std::string(VOLMI_FIXTURES) + "/experiments/tiny.spc", std::ios::binary);
    const std::filesystem::path file = directory / "species" / "checked.spc";
    std::ofstream out(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        out << line << '\n';
        if (line.rfind("BEGIN SPECIES PROPERTIES", 0) == 0)
            for (const std::string& more : extra)
                out << more << "\r\n";
    }
    return file;
}

TEST(SpeciesFileMessage, SaysTheFirstTenDoubtfulLinesAndHowManyMore) {
    ExperimentWorld world({"000"});
    std::vector<std::string> typos;
    for (int i = 0; i < 12; ++i)
        typos.push_back("AntAgent.voracity = fast");
    std::string error;
    ASSERT_TRUE(loadDataFile(speciesWith(world.dir.path(), typos), &error)) << error;
    std::string expected =
        "error: The species file was read, but some of its lines may not say what was meant:\n";
    for (int line = 11; line <= 20; ++line)
        expected +=
            "\nchecked.spc, line " + std::to_string(line) +
            ": the value of \"AntAgent.voracity\", \"fast\", is not a number; it reads as 0";
    expected += "\n... and 2 more";
    EXPECT_EQ(world.platform.shown, std::vector<std::string>{expected});
}

} // namespace
} // namespace volmi
