// What an experiment's folder keeps of where its runs came from: the command
// line of every start, quoted so that a shell reads it back; the numbers of
// the species in force (parameters.csv); the checksums of the seed, its
// species and its nest as written; and the values run --set gave the seed,
// in runs.csv and series.csv.
#include "batch/provenance/command_log.h"
#include "batch/experiment/manifest.h"
#include "batch/experiment/run_files.h"
#include "batch/provenance/seed_checksums.h"
#include "batch/experiment/species_change.h"
#include "batch/batch_tool.h"
#include "colony/species/species.h"
#include "foundations/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace volmi::batch {
namespace {

using namespace testing;

std::string checksumOf(const std::string& bytes) {
    Checksum checksum;
    checksum.add(bytes);
    return checksum.text();
}

// What /bin/sh prints of `text`, one word a line.
std::string shellWords(const std::string& text) {
    const std::string command = "printf '%s\\n' " + text;
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pipe)
        pclose(pipe);
    return out;
}

TEST(CommandLog, EveryWordReadsBackInAShellAsItWasGiven) {
    const std::vector<std::string> words = {"run",       "exp/trial/seed.exp",
                                            "worker*40", "larva@4,4*10",
                                            "",          "two words",
                                            "it's",      "a'b'c",
                                            "$HOME",     "`date`",
                                            "x;y",       "tab\there",
                                            "\\",        "AntAgent:hungryLarva.weight=0.5",
                                            "--set",     "~/volmi",
                                            "new\nline"};
    for (const std::string& word : words)
        EXPECT_EQ(shellWords(shellQuoted(word)), word + "\n") << word;
    std::string expected;
    for (const std::string& word : words)
        expected += word + "\n";
    EXPECT_EQ(shellWords(commandText(words)), expected);
    // Plain words stay plain, for a line a reader reads.
    EXPECT_EQ(commandText({"volmi-batch", "--seed", "42", "run", "exp/t/seed.exp"}),
              "volmi-batch --seed 42 run exp/t/seed.exp");
}

TEST(SeedChecksums, TakeTheirPartsFromTheFirstLineToTheLastAndTheSeedWithoutComments) {
    const std::string nest =
        "Height = 2\r\nWidth = 2\r\nBEGIN NEST\r\n1 1 \r\n1 0 \r\nEND NEST\r\n";
    const std::string species = "BEGIN CLASSES\r\nAnt\r\nEND CLASSES\r\nBEGIN SPECIES TASKS\r\n"
                                "END SPECIES TASKS\r\n";
    const std::string seed = "/Experiment:a, one\r\n/Date: 1/1/2027\r\n" + nest + "Time 0\r\n" +
                             species + "BEGIN AGENTS\r\n";
    const SeedChecksums whole = seedChecksumsOf(seed);
    EXPECT_EQ(whole.nest, checksumOf(nest));
    EXPECT_EQ(whole.species, checksumOf(species));
    EXPECT_EQ(whole.seed, checksumOf(nest + "Time 0\r\n" + species + "BEGIN AGENTS\r\n"));
    // Another name or date leaves the seed's checksum; another number does not.
    EXPECT_EQ(seedChecksumsOf("/Experiment:b, two\r\n" + seed.substr(seed.find("/Date"))).seed,
              whole.seed);
    std::string changed = seed;
    changed.replace(changed.find("Time 0"), 6, "Time 1");
    EXPECT_NE(seedChecksumsOf(changed).seed, whole.seed);
    EXPECT_EQ(seedChecksumsOf(changed).species, whole.species);
    // A part cut short has no checksum.
    const SeedChecksums cut = seedChecksumsOf(seed.substr(0, seed.find("END SPECIES")));
    EXPECT_EQ(cut.species, "");
    EXPECT_EQ(cut.nest, whole.nest);
    EXPECT_EQ(seedChecksumsOf("").nest, "");
}

class Provenance : public ::testing::Test {
protected:
    // Makes the experiment `name` from the bundled species and nest.
    void create(const std::string& name) {
        const Outcome made =
            runTool(dir, {"--seed", "3", "create", "--species", "default", "--nest", "default",
                          "--name", name, "--place", "queen@3,5", "--place", "worker*6",
                          "--duration", "200", "--repeat", "2", "--record", "demography=100"});
        ASSERT_EQ(made.status, 0) << made.err;
    }
    Outcome run(const std::string& name, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {"--seed", "4", "run", "exp/" + name + "/seed.exp",
                                         "--quiet"};
        args.insert(args.end(), more.begin(), more.end());
        return runTool(dir, args);
    }
    std::map<std::string, std::string> firstRow(const std::string& name) {
        return readManifestFields(dir.experiment(name)).at(1);
    }

    ProgramDir dir;
};

TEST_F(Provenance, EveryStartIsLoggedSoThatItCanBePastedBack) {
    create("t");
    ASSERT_EQ(run("t", {"--set", "AntAgent.voracity=0.003"}).status, 0);
    std::vector<std::string> lines;
    std::istringstream log(test::readFile(dir.experiment("t") / commandLogName));
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("# ", 0), 0u);
    EXPECT_NE(lines[0].find(" UTC, volmi-batch "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" create --species default "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(" 'worker*6' "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[3], std::string(VOLMI_BATCH_TOOL) + " --dir " + dir.path().string() +
                            " --seed 4 run exp/t/seed.exp --quiet --set AntAgent.voracity=0.003");
    // Pasted back, it goes on with the series (which has ended), and is logged.
    const std::string again =
        "cd " + shellQuoted(dir.path().string()) + " && " + lines[3] + " --resume >/dev/null 2>&1";
    EXPECT_EQ(std::system(again.c_str()), 0);
    EXPECT_NE(test::readFile(dir.experiment("t") / commandLogName).find(lines[3] + " --resume\n"),
              std::string::npos);
}

TEST_F(Provenance, ChecksumsAreThoseOfTheSeedAsWrittenAndOfTheBundledFiles) {
    create("plain");
    ASSERT_EQ(run("plain").status, 0);
    create("changed");
    ASSERT_EQ(run("changed", {"--set", "AntAgent:hungryLarva.weight=0.5"}).status, 0);
    const auto plain = firstRow("plain"), changed = firstRow("changed");
    // The species block of a seed made from a bundled species file is that file.
    EXPECT_EQ(plain.at("species_checksum"),
              checksumOf(test::readFile(dir.path() / "species" / "default.spc")));
    // The nest section is the nest file but for its comments and blank lines.
    std::istringstream nestFile(test::readFile(dir.path() / "nests" / "default.nst"));
    std::string nest;
    for (std::string line; std::getline(nestFile, line);)
        if (line.rfind('/', 0) != 0 && line != "\r")
            nest += line + "\n";
    EXPECT_EQ(plain.at("nest_checksum"), checksumOf(nest));
    // A changed number changes the species and the seed, not the nest.
    EXPECT_NE(changed.at("species_checksum"), plain.at("species_checksum"));
    EXPECT_NE(changed.at("seed_checksum"), plain.at("seed_checksum"));
    EXPECT_EQ(changed.at("nest_checksum"), plain.at("nest_checksum"));
    // Both runs of a series started from one seed.
    EXPECT_EQ(readManifestFields(dir.experiment("plain")).at(2).at("seed_checksum"),
              plain.at("seed_checksum"));
    // A copy of the seed in another folder has another name, and the same
    // checksum: its records are the same.
    fs::create_directory(dir.experiment("copy"));
    fs::copy_file(dir.experiment("plain") / "seed.exp", dir.experiment("copy") / "seed.exp");
    ASSERT_EQ(run("copy").status, 0);
    EXPECT_EQ(firstRow("copy").at("seed_checksum"), plain.at("seed_checksum"));
}

TEST_F(Provenance, ParametersHoldEveryNumberOfTheSeedAndTheChangesInForce) {
    create("t");
    ASSERT_EQ(
        run("t", {"--set", "AntAgent.voracity=0.003", "--set", "AntAgent:hungryLarva.weight=0.5"})
            .status,
        0);
    TSpecies shipped;
    std::string problem;
    ASSERT_TRUE(shipped.loadFile(dir.path() / "species" / "default.spc", &problem)) << problem;
    std::istringstream table(test::readFile(dir.experiment("t") / "parameters.csv"));
    std::string line;
    std::getline(table, line);
    EXPECT_EQ(line, "name,value");
    std::map<std::string, std::string> values;
    while (std::getline(table, line)) {
        const std::size_t comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        values[line.substr(0, comma)] = line.substr(comma + 1);
        // Named as --set takes it, with a value the seed keeps as it is.
        EXPECT_EQ(checkChange(shipped, {line.substr(0, comma), line.substr(comma + 1)}), "")
            << line;
    }
    EXPECT_EQ(values.at("AntAgent.voracity"), "0.003");
    EXPECT_EQ(values.at("AntAgent:hungryLarva.weight"), "0.5");
    EXPECT_EQ(values.at("QueenAgent.voracity"), "0.002");
    EXPECT_EQ(values.at("AntAgent.maxFoodLevel"), "100");
    // Every parameter of every task of every class.
    for (const std::string& name : changeableNames(shipped)) {
        if (name.find(':') != std::string::npos) {
            EXPECT_EQ(values.count(name), 1u) << name;
        }
    }
}

TEST_F(Provenance, ValuesGivenByRunSetStandInTheRunAndSeriesTables) {
    create("t");
    create("plain");
    ASSERT_EQ(run("t", {"--set", "AntAgent.voracity=0.003"}).status, 0);
    ASSERT_EQ(run("plain").status, 0);
    for (const char* name : {"runs.csv", "series.csv"}) {
        std::istringstream table(test::readFile(dir.experiment("t") / name));
        std::string header, row;
        std::getline(table, header);
        EXPECT_EQ(header.rfind("experiment,point,AntAgent.voracity,", 0), 0u) << header;
        while (std::getline(table, row))
            EXPECT_EQ(row.rfind("t,,0.003,", 0), 0u) << name << ": " << row;
        const std::string plain = test::readFile(dir.experiment("plain") / name);
        EXPECT_EQ(plain.find("voracity"), std::string::npos) << plain;
    }
}

} // namespace
} // namespace volmi::batch
