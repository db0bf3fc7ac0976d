// The tool's options and input files as a user gives them: every value is
// checked whole and refused with a message and exit status 2; a file that
// cannot be read is refused with its name, its line and exit status 3; the
// defaults of create, the options' places, and the README's example.
#include "batch/version.h"
#include "foundations/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; it hands the test's own environment on to the
// tool.
extern char** environ;

namespace volmi::batch {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the tool could not be started, which matches no status the tests expect.
    int status = -1;
    std::string out, err;
};

// Runs the tool with these arguments, as given (no shell), in `workingDir`.
Outcome runTool(const std::vector<std::string>& arguments, const fs::path& workingDir) {
    // A folder apart from workingDir, because one test checks that the tool leaves its working
    // directory empty. It must live until both files have been read.
    test::TempDir outputs;
    const std::string outFile = (outputs.path() / "out").string();
    const std::string errFile = (outputs.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input ends at once, so the tool can't wait for somebody to type.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT, 0644);
    // Changes the directory of the child alone. It happens before the program is started, so a
    // relative path of the tool would be looked up from workingDir.
    posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    // The first word is the program's own name, as argv expects. argv points into these strings,
    // so the list must not change once the pointers are taken.
    std::vector<std::string> words = {VOLMI_BATCH_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    Outcome outcome;
    if (posix_spawn(&child, VOLMI_BATCH_TOOL, &actions, nullptr, argv.data(), environ) == 0) {
        int raw = 0;
        waitpid(child, &raw, 0);
        // A tool ended by a signal gives 128 plus its number, as in a shell: signal 11 becomes
        // 139, which can't be taken for a refusal with 2 or 3.
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read after waitpid, when the tool has finished writing.
    outcome.out = test::readFile(outFile);
    outcome.err = test::readFile(errFile);
    return outcome;
}

// Splits at white space and knows no quotes, so an argument that holds a blank or a line break
// must be given as a list element of its own, as the cases with "a\nb" do.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
    // `first` is a copy, so shared lists such as smallCreate stay unchanged for the next case.
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// A copy of the bundled program directory, and a working directory elsewhere.
class BatchOptions : public ::testing::Test {
protected:
    // The test framework makes a new fixture for each test, so tests may add files and experiments
    // here without touching the bundled data or each other.
    void SetUp() override {
        fs::create_directory(program());
        for (const char* sub : {"species", "nests", "private", "exp"})
            fs::copy(fs::path(VOLMI_DATA) / sub, program() / sub, fs::copy_options::recursive);
        fs::create_directory(elsewhere());
    }
    fs::path program() const { return dir.path() / "volmi"; }
    fs::path elsewhere() const { return dir.path() / "elsewhere"; }
    // Puts --dir before the command and starts the tool elsewhere, so that bundled files are found
    // through the option and not through the working directory.
    Outcome tool(const std::vector<std::string>& arguments) const {
        return runTool(joined({"--dir", program().string()}, arguments), elsewhere());
    }
    // The file by its whole path, so that each value is checked on its own.
    std::vector<std::string> shortRun(const std::string& file = "exp/default/seed.exp") const {
        // The cycle limit keeps a run short should a bad value be accepted, and --overwrite lets
        // the cases use the same run number. As the path goes through words, it must hold no
        // blanks.
        return words("run " + (program() / file).string() +
                     " --run 1 --max-cycles 5 --overwrite --quiet");
    }
    void write(const std::string& name, const std::string& text) const {
        test::writeFile(program() / name, text);
    }

    test::TempDir dir;
};

// Each value on its own would start a short run or make an experiment.
std::vector<std::string> createWith(const std::string& species, const std::string& nest) {
    return words("create --species " + species + " --nest " + nest + " --name made --overwrite");
}
// Complete by itself, so a case that adds one bad option is refused for that option.
const std::vector<std::string> smallCreate = createWith("default", "default");

struct Refusal {
    std::vector<std::string> arguments;
    std::string message; // a part of the message on the error stream
};

TEST_F(BatchOptions, ValuesNotTakenWholeAreRefusedWithExitTwoAndSayWhy) {
    // The upper bound is the largest unsigned 64-bit number, 2^64 - 1; the second case below is
    // one above it. The text stops before the value, which each case adds in quotes.
    const std::string seeds = "takes a whole number from 0 to 18446744073709551615, not ";
    const std::string durations = "takes -1 (until the queen's death) or a whole number of cycles";
    const std::string frequencies = "the frequency of demography takes a whole number of cycles";
    // Many cases lie just past a limit: run 0, 80 characters where 79 are allowed, row 31 of a
    // nest with 30. Others, such as "12abc", "10x" and "1e3", start with a valid number, so a
    // reader that stopped at the first odd character would accept them. The very large numbers
    // would overflow a 32-bit integer, and have to be refused rather than wrapped into range. Line
    // breaks in names and comments are refused too.
    const std::vector<Refusal> cases = {
        {joined({"--seed", "-1"}, shortRun()), "--seed: " + seeds + "\"-1\""},
        {joined({"--seed", "18446744073709551616"}, shortRun()),
         seeds + "\"18446744073709551616\""},
        {joined({"--seed", "12abc"}, shortRun()), seeds + "\"12abc\""},
        {joined(shortRun(), {"--record", "demography=1e3"}),
         frequencies + " from 1 to 9999999, not \"1e3\""},
        {joined(shortRun(), {"--record", "demography=10x"}), frequencies},
        {joined(shortRun(), {"--record", "demography=0"}), frequencies},
        {joined(shortRun(), {"--record", "demography=5,demography=6"}),
         "\"demography\" is named twice"},
        {joined(shortRun(), {"--record", "births=5"}), "the kinds are situation, demography"},
        {joined(shortRun(), {"--duration", "0"}), "--duration: " + durations},
        {joined(shortRun(), {"--duration", "abc"}), durations},
        {joined(shortRun(), {"--duration", "-2"}), durations},
        {joined(shortRun(), {"--run", "0"}),
         "--run: takes a whole number from 1 to 999999, not \"0\""},
        {joined(shortRun(), {"--run", "99999999999"}),
         "--run: takes a whole number from 1 to 999999"},
        {joined(shortRun(), {"--jobs", "2.5"}), "--jobs: takes a whole number from 1 to 256"},
        {joined(shortRun(), {"--max-cycles", "0"}), "--max-cycles: takes a whole number from 1"},
        {joined(shortRun("private/mature.exp"), {"--name", "a\nb"}),
         "--name: takes 1 to 8 characters, without separators, line breaks"},
        {joined(smallCreate, {"--long-name", "two\nlines"}), "--long-name: takes one line"},
        {joined(smallCreate, {"--comment", "carriage\rreturn"}), "--comment: takes one line"},
        {joined(smallCreate, {"--long-name", std::string(80, 'x')}), "takes at most 79 characters"},
        {joined(smallCreate, {"--duration", "0"}), durations},
        {joined(smallCreate, {"--repeat", "1e3"}),
         "--repeat: takes a whole number from 0 to 32767"},
        {joined(smallCreate, {"--place", "worker@99999999999,1"}),
         "--place worker@99999999999,1: 99999999999,1 is outside the nest, whose places run "
         "from 1,1 to 30,30 (x the column from the left, y the row from the top)"},
        {joined(smallCreate, {"--place", "worker@1,1"}), "--place worker@1,1: 1,1 is a wall"},
        {joined(smallCreate, {"--place", "worker@5,31"}), "5,31 is outside the nest"},
        {joined(smallCreate, {"--place", "ant@2,2"}),
         "the species knows no kind or class \"ant\"; its kinds are queen (QueenAgent), worker "
         "(AntAgent), egg (EggAgent), larva (LarvaAgent), cocoon (CocoonAgent)"},
        {joined(smallCreate, {"--place", "worker*99999999999"}), "with at most 10000 agents"},
    };
    for (const Refusal& c : cases) {
        std::string shown;
        // Shows the whole command with a failure, since all cases share one test body.
        for (const std::string& word : c.arguments)
            shown += word + " ";
        SCOPED_TRACE(shown);
        const Outcome outcome = tool(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        // Looks for a part of the message, so that cases can name just the words that matter to
        // them.
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_TRUE(outcome.err.starts_with("volmi-batch: ")) << outcome.err;
    }
    // The refused commands may leave no experiment behind. All cases work in the same program
    // directory, so one look after the loop covers them.
    EXPECT_FALSE(fs::exists(program() / "exp" / "made"));
    EXPECT_FALSE(fs::exists(program() / "exp" / "a\nb"));
}

TEST_F(BatchOptions, FilesThatCannotBeReadAreRefusedWithExitThreeNamingFileAndLine) {
    std::string seed = test::readFile(program() / "exp" / "default" / "seed.exp");
    const auto index = seed.find("Simulation Index = 1\r\n");
    // Without this line in the bundled file the replacement below would have no place to go.
    ASSERT_NE(index, std::string::npos);
    seed.replace(index, 22, "Simulation Index = -5\r\n");
    write("exp/default/bad.exp", seed);
    write("nests/shifted.nst", "Height = 3\r\nWidth = 3\r\nBEGIN NEST\r\n1 1 1\r\n1 0 1 0\r\n"
                               "1 1 1\r\nEND NEST\r\n");
    // A folder with the extension of a nest file: the name looks right, but there is nothing to
    // read.
    fs::create_directory(program() / "nests" / "folder.nst");
    const std::string nests = (program() / "nests").string();
    // /dev/zero has neither an end nor a line break, so the limit on the line's length is what
    // stops the reading. The relative names are looked up in the program directory, which is why
    // the messages carry its path although the tool runs elsewhere.
    const std::vector<Refusal> cases = {
        {words("run /dev/zero"), "/dev/zero, line 1: the line is longer than 65536 characters"},
        {words("run exp/default"), program().string() + "/exp/default: this is a directory"},
        {words("run exp/default/bad.exp"),
         "bad.exp, line 67: the \"Simulation Index\" must be a whole number from 1 to 999999, "
         "not \"-5\""},
        {createWith("default", "shifted"),
         nests + "/shifted.nst, line 5: more place codes than the nest's 3 rows of 3"},
        {createWith("default", "nests/folder.nst"),
         nests + "/folder.nst: this is a directory, not a file"},
        {createWith("species", "default"), "species: this is a directory, not a file"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome outcome = tool(c.arguments);
        EXPECT_EQ(outcome.status, 3);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

TEST_F(BatchOptions, RelativeFilesAreTakenInTheProgramDirectoryAndOptionsMayFollowTheCommand) {
    // Calls runTool directly because tool would put --dir first; here --seed and --dir both follow
    // the command.
    const Outcome outcome = runTool(
        words("run exp/default/seed.exp --run 1 --max-cycles 5 --overwrite --quiet --seed 42 "
              "--dir " +
              program().string()),
        elsewhere());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("series seed 42"), std::string::npos) << outcome.out;
    EXPECT_TRUE(fs::exists(program() / "exp" / "default" / "simul001.exp"));
    // All output went to the program directory and none to the directory the tool was started in.
    EXPECT_TRUE(fs::is_empty(elsewhere()));

    // The copy lies directly in the program directory, outside species, so it is found by its
    // relative path and not as a bundled species.
    fs::copy_file(program() / "species" / "default.spc", program() / "mine.spc");
    EXPECT_EQ(tool(words("create --species mine.spc --nest default --name mine")).status, 0);
    EXPECT_TRUE(fs::exists(program() / "exp" / "mine" / "seed.exp"));
}

// The output is compared whole, with its line end, both with and without a command before the
// option. The version itself must look like 1.2.3+0123456789ab, with .modified after it or not, or
// like 1.2.3+unknown.
TEST_F(BatchOptions, VersionIsTheOneTheManifestRecords) {
    for (const char* command : {"--version", "run --version"}) {
        const Outcome outcome = tool(words(command));
        EXPECT_EQ(outcome.status, 0) << command;
        EXPECT_EQ(outcome.out, std::string("volmi-batch ") + volmiVersion + "\n") << command;
    }
    // The project's version and the source commit, or the word that says it
    // is not known.
    EXPECT_TRUE(std::regex_match(
        volmiVersion, std::regex(R"([0-9]+\.[0-9]+\.[0-9]+\+([0-9a-f]{12}(\.modified)?|unknown))")))
        << volmiVersion;
}

// The settings of a situation file after its comment line: the duration,
// the repeat count and what is recorded how often.
std::string settingsOf(const fs::path& file) {
    const std::string text = test::readFile(file);
    const auto manager = text.find("BEGIN MANAGER\r\n");
    // The loop moves past six line ends, that of BEGIN MANAGER and five more, which leaves `from`
    // at the start of the duration's line.
    std::size_t from = manager;
    for (int line = 0; line < 6 && from != std::string::npos; ++line)
        from = text.find("\r\n", from) + 2;
    const auto to = text.find("END SAVEDATA", from);
    // An empty result means that a marker was not found. The text ends just before END SAVEDATA,
    // so two files can be compared by their settings alone.
    return manager == std::string::npos || to == std::string::npos ? ""
                                                                   : text.substr(from, to - from);
}

TEST_F(BatchOptions, CreateFollowsTheBundledDefaultExperimentUnlessAskedOtherwise) {
    const std::string bundled = settingsOf(program() / "exp" / "default" / "seed.exp");
    // Two files without the markers would both give an empty text and compare equal, so the
    // bundled one is checked first.
    ASSERT_FALSE(bundled.empty());
    ASSERT_EQ(tool(smallCreate).status, 0);
    EXPECT_EQ(settingsOf(program() / "exp" / "made" / "seed.exp"), bundled);

    // Makes the same experiment again, which works because smallCreate holds --overwrite; the file
    // read next is the new one.
    ASSERT_EQ(
        tool(joined(smallCreate, words("--duration -1 --repeat 4 --record demography=20"))).status,
        0);
    const std::string asked = settingsOf(program() / "exp" / "made" / "seed.exp");
    // The duration and the repeat count come first, each on its own line, in the order they are
    // compared here.
    EXPECT_TRUE(asked.starts_with("-1\r\n4\r\nBEGIN SAVEDATA\r\n")) << asked;
    // The 20 asked for has to show up in its entry, while the entry checked next stays at zeros
    // because --record named demography alone.
    EXPECT_NE(asked.find("SAVE DATA\r\n2\r\n1\r\n20\r\n"), std::string::npos) << asked;
    EXPECT_NE(asked.find("SAVE DATA\r\n3\r\n0\r\n0\r\n"), std::string::npos) << asked;
}

// Help that was asked for is no error: it ends with status 0 and goes to the output stream.
TEST_F(BatchOptions, HelpSaysHowPlacesAreCounted) {
    const Outcome outcome = tool(words("create --help"));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("X,Y count from 1,1, X the column from the left, Y the row from "
                               "the top"),
              std::string::npos)
        << outcome.out;
}

// The README's examples of create and run, run by the shell as they stand
// there (the run cut short), with the tool on the path and the program
// directory at ~/volmi.
TEST_F(BatchOptions, TheReadmeExamplesWorkAsWritten) {
    // The README is expected beside the data directory, in the folder that holds both.
    const std::string readme = test::readFile(fs::path(VOLMI_DATA).parent_path() / "README.md");
    std::smatch example;
    // The first group takes the create command with its lines continued by a backslash, the second
    // the run command on a single line. Between them there must be exactly one comment line that
    // begins with "# run", so a change to the README's layout has to keep this shape or change the
    // pattern.
    const std::regex commands(
        R"(\n(    volmi-batch [^\n]* create (?:[^\n]*\\\n)*[^\n]*)\n    # run[^\n]*\n)"
        R"((    volmi-batch [^\n]* run [^\n]*)\n)");
    ASSERT_TRUE(std::regex_search(readme, example, commands));
    const fs::path script = dir.path() / "example.sh";
    // set -e ends the script at the first command that fails, so a failed create is not hidden by
    // the run after it. The second group stops before its line end, which lets the extra options
    // join the run command.
    test::writeFile(script, "set -e\n" + example[1].str() + "\n" + example[2].str() +
                                " --run 1 --max-cycles 5 --quiet\n");
    const std::string toolDir = fs::path(VOLMI_BATCH_TOOL).parent_path().string();
    // With HOME at the temporary directory, ~/volmi is the fixture's program directory. The tool's
    // folder comes first in PATH, so the bare name volmi-batch finds the tool under test. The
    // paths stand in single quotes and so must not contain one.
    const std::string line = "cd '" + elsewhere().string() + "' && HOME='" + dir.path().string() +
                             "' PATH='" + toolDir + "':\"$PATH\" /bin/sh '" + script.string() +
                             "' >'" + (dir.path() / "example.log").string() + "' 2>&1";
    // std::system gives a wait status and not an exit code, hence the same macros as in runTool.
    const int raw = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
        << example[0].str() << test::readFile(dir.path() / "example.log");
    // The exit status alone would not show that the run recorded anything; this file does.
    EXPECT_TRUE(fs::exists(program() / "exp" / "trial" / "demograp.001"))
        << test::readFile(script) << test::readFile(dir.path() / "example.log");
}

} // namespace
} // namespace volmi::batch
