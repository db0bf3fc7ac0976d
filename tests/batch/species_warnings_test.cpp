// The tool warns on its error stream about doubtful lines of a species file,
// and of the species block of a situation file, naming the file and line;
// with --strict it refuses them.
#include "foundations/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace volmi::batch {
namespace {

namespace fs = std::filesystem;

// The name lacks one letter of "voracity", near enough for the tool to suggest it. The rest of the
// line is a well-formed setting, so the name is what the warning is about.
const std::string misspelt = "AntAgent.voracty =  5.0E-0001";
const std::string warning = "\"AntAgent.voracty\" is not a variable that a class of this species "
                            "reads; the closest known name is \"AntAgent.voracity\"";

// The status stays -1 for a tool that did not exit by itself, so no exit code can be mistaken for
// it.
struct Outcome {
    int status = -1;
    std::string errors; // the error stream
};

class SpeciesWarnings : public ::testing::Test {
protected:
    // Builds a program folder with one nest and the species "typo", the two names that create()
    // passes to the tool.
    void SetUp() override {
        for (const char* sub : {"species", "nests", "exp"})
            fs::create_directories(dir.path() / sub);
        fs::copy_file(fs::path(VOLMI_DATA) / "nests" / "small.nst",
                      dir.path() / "nests" / "small.nst");
        // The bundled species with one misspelt variable after its first
        // property line.
        std::ifstream in(fs::path(VOLMI_DATA) / "species" / "default.spc", std::ios::binary);
        // Both streams are binary and getline takes off just the '\n'. A '\r' before it stays in
        // the line and is written back, so the copy keeps the line ends of the original.
        std::ofstream out(dir.path() / "species" / "typo.spc", std::ios::binary);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            out << line << '\n';
            ++number;
            // rfind from position 0 tests for a prefix, so whatever follows on the line, a '\r'
            // included, does not matter.
            if (line.rfind("BEGIN SPECIES PROPERTIES", 0) == 0) {
                out << misspelt << "\r\n";
                typoLine = ++number;
            }
        }
    }

    // The command goes through the shell, which splits the arguments at spaces, so no single value
    // may hold one. Standard output is dropped; the error stream goes to a file that is read once
    // the tool has ended and is written anew by each call.
    Outcome tool(const std::string& arguments) {
        const fs::path errors = dir.path() / "errors.txt";
        const std::string command = std::string(VOLMI_BATCH_TOOL) + " --dir " +
                                    dir.path().string() + " --seed 1 " + arguments +
                                    " >/dev/null 2>" + errors.string();
        const int raw = std::system(command.c_str());
        std::ifstream in(errors);
        std::ostringstream text;
        text << in.rdbuf();
        // std::system returns a wait status and not the exit code, which has to be taken out of
        // it.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
    }
    Outcome create(const std::string& name, const std::string& more = "") {
        return tool("create --species typo --nest small --name " + name +
                    " --place queen@2,2 --duration 20 " + more);
    }
    fs::path seedOf(const std::string& name) const {
        return dir.path() / "exp" / name / "seed.exp";
    }

    test::TempDir dir;
    // 0 until SetUp finds the heading, so a test that uses the number first asserts that it is
    // above 0.
    int typoLine = 0;
};

TEST_F(SpeciesWarnings, CreateWarnsWithFileAndLineOrRefusesWhenStrict) {
    ASSERT_GT(typoLine, 0);
    const std::string at = "typo.spc, line " + std::to_string(typoLine) + ": ";
    const Outcome warned = create("warned");
    EXPECT_EQ(warned.status, 0);
    EXPECT_NE(warned.errors.find("volmi-batch: warning: "), std::string::npos) << warned.errors;
    EXPECT_NE(warned.errors.find(at + warning), std::string::npos) << warned.errors;
    EXPECT_TRUE(fs::exists(seedOf("warned")));

    // The message is the same as without --strict; what changes is status 3 and that no seed is
    // written.
    const Outcome refused = create("refused", "--strict");
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.errors.find(at + warning), std::string::npos) << refused.errors;
    EXPECT_FALSE(fs::exists(seedOf("refused")));
}

TEST_F(SpeciesWarnings, RunWarnsAboutTheSituationsSpeciesBlockOrRefusesWhenStrict) {
    // Without --strict the misspelt line goes with the species into the seed, which gives the run
    // below something to warn about.
    ASSERT_EQ(create("trial").status, 0);
    const std::string seed = seedOf("trial").string();
    const Outcome warned = tool("run " + seed + " --quiet");
    EXPECT_EQ(warned.status, 0);
    // Here the warning names the seed and not typo.spc. The line number is left open, since it
    // depends on where the species block stands in the seed.
    EXPECT_NE(warned.errors.find(seed + ", line "), std::string::npos) << warned.errors;
    EXPECT_NE(warned.errors.find(warning), std::string::npos) << warned.errors;

    // The run above has left its data, so --overwrite is needed to keep that from being the reason
    // for the refusal.
    const Outcome refused = tool("run " + seed + " --quiet --overwrite --strict");
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.errors.find(warning), std::string::npos) << refused.errors;
}

} // namespace
} // namespace volmi::batch
