/*
 * Checks how TSpecies reads, keeps and writes the text of an ant species: its role classes, the
 * variables of each class and the tasks of each class. Small helpers wrap a string in a stream and
 * a LineReader for fileIn, collect what fileOut writes, and build short species texts around the
 * part a test varies. The tests then look into classVars and classTasks, compare the written text,
 * or search the error of a refused reading. The fixture meadow.spc has to keep the exact form
 * fileOut produces, since the round trip compares whole texts.
 */
#include "colony/species/species.h"

#include "foundations/temp_dir.h"
#include "foundations/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace volmi;

namespace {

// Binary mode keeps the fixture's line ends as they are, which the round trip needs. A file that
// cannot be opened gives an empty text, not an error.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The species file of the fixtures: five role classes, three worker tasks
// and one queen task, written exactly as the species writes it.
std::string meadowText() {
    return fileText(std::filesystem::path(VOLMI_FIXTURES) / "species" / "meadow.spc");
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    LineReader in(stream);
    std::string line;
    while (in.readLine(line)) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
}

// Passes true to fileIn, which makes the properties and tasks blocks compulsory: with true a text
// ending after END CLASSES is refused, with false it is accepted. The error pointer may be null
// when a test needs just the result.
bool readSpecies(TSpecies& species, const std::string& text, std::string* error = nullptr) {
    std::istringstream stream(text);
    LineReader in(stream);
    return species.fileIn(in, true, error);
}

std::string written(const TSpecies& species) {
    std::ostringstream out;
    species.fileOut(out);
    return out.str();
}

template <class V> std::vector<std::string> keysOf(const TIdentityDictionary<V>& dictionary) {
    std::vector<std::string> keys;
    for (const auto& assoc : dictionary) keys.push_back(assoc.key.str());
    return keys;
}

// A species block with the given class lines, property lines and task lines.
std::string speciesText(const std::string& classes, const std::string& properties,
                        const std::string& tasks) {
    return "BEGIN CLASSES\nTest species\n" + classes + "END CLASSES\n" +
           "BEGIN SPECIES PROPERTIES\n" + properties + "END SPECIES PROPERTIES\n" +
           "BEGIN SPECIES TASKS\n" + tasks + "END SPECIES TASKS\n";
}

const std::string roles = "EggClass = EggAgent\nLarvaClass = LarvaAgent\n"
                          "CocoonClass = CocoonAgent\nAntClass = AntAgent\n"
                          "QueenClass = QueenAgent\n";

std::string taskRecord(const std::string& name, const std::string& primitives,
                       const std::string& weight = "1.000") {
    return "task " + name + "\n\tweight " + weight + "\n\tthreshold 0.500\n\tbehavior\n" +
           primitives + "end " + name + "\n";
}

// The lines that `action` writes to the trace, from a trace of its own.
std::vector<std::string> traceOf(const std::function<void()>& action) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("volmi_species_trace_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Copied before startTrace switches to the new directory, so that the second call can send the
    // trace back to where it was.
    std::filesystem::path previous = volmiDir;
    startTrace(dir);
    action();
    std::vector<std::string> lines = linesOf(fileText(dir / "debug.txt"));
    startTrace(previous);
    std::filesystem::remove_all(dir);
    return lines;
}

} // namespace

// The second reading into the same object shows that tables are refilled and not added to: a
// doubled task or variable would change the written text.
TEST(SpeciesFile, IsWrittenBackLineForLine) {
    TSpecies species;
    std::string error;
    ASSERT_TRUE(readSpecies(species, meadowText(), &error)) << error;
    EXPECT_EQ(species.name, "Meadow ants of the test bench");
    EXPECT_EQ(species.eggClass.str(), "EggAgent");
    EXPECT_EQ(species.queenClass.str(), "QueenAgent");
    EXPECT_EQ(species.giveValFor("EggAgent", "maturingTimeBase"), 250.0);
    EXPECT_FLOAT_EQ(species.giveValFor("EggAgent", "minCureLevel"), -1.5);
    EXPECT_EQ(written(species), meadowText());

    ASSERT_TRUE(readSpecies(species, meadowText()));
    EXPECT_EQ(written(species), meadowText()) << "reading the same species twice";
}

// The initialThreshold line has no effect: its 9 is dropped and the field takes the 2.5 of the
// threshold line. WEIGHT in capitals still sets the weight, so case does not matter there.
TEST(SpeciesFile, TasksTakeTheirInitialThresholdFromTheThresholdRead) {
    TSpecies species;
    ASSERT_TRUE(readSpecies(species, speciesText(roles, "",
                                                 "class AntAgent\n"
                                                 "task egg\n"
                                                 "\tthreshold 2.5\n"
                                                 "\tinitialThreshold 9\n"
                                                 "\tWEIGHT 0.25\n"
                                                 "\tbehavior\n"
                                                 "\t\tdo follow(egg)\n"
                                                 "end egg\n"
                                                 "endclass AntAgent\n")));
    Task* egg = species.classTasks.atKey("AntAgent")->atKey("egg");
    ASSERT_NE(egg, nullptr);
    EXPECT_FLOAT_EQ(egg->threshold, 2.5f);
    EXPECT_FLOAT_EQ(egg->initialThreshold, 2.5f);
    EXPECT_FLOAT_EQ(egg->weight, 0.25f);
    EXPECT_EQ(egg->primitiveCount(), 1);
}

TEST(SpeciesFile, ClassLinesAreKeyedByTheirLoweredFirstWord) {
    struct Case {
        std::string line;
        std::string eggClass;
    };
    // Matching ignores case but wants the whole word at the very start of the line: after a
    // leading blank, or with the longer word EggClasses, EggAgent from the first reading stays.
    // The long name has 36 characters and is cut to its first 30, ending in 0123.
    const std::vector<Case> cases = {
        {"EGGCLASS = BigEgg", "BigEgg"},
        // "=" separates words too, so a line without blanks is understood.
        {"EggClass=BigEgg", "BigEgg"},
        {"EggClass = abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz0123"},
        {" EggClass = BigEgg", "EggAgent"},
        {"EggClasses = BigEgg", "EggAgent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TSpecies species;
        ASSERT_TRUE(readSpecies(species, meadowText()));
        std::istringstream stream("BEGIN CLASSES\nAnother\n" + c.line + "\nEND CLASSES\n");
        LineReader in(stream);
        ASSERT_TRUE(species.fileIn(in, false));
        EXPECT_EQ(species.eggClass.str(), c.eggClass);
        EXPECT_EQ(species.antClass.str(), "AntAgent") << "a key not given keeps its field";
        EXPECT_EQ(species.name, "Another");
        EXPECT_EQ(species.classTasks.atKey("AntAgent")->Count(), 3)
            << "without tasks the tables stay as they were";
    }
}

TEST(SpeciesProperties, QueensInheritWorkerValuesTheyDoNotDefineFirst) {
    struct Case {
        std::vector<std::string> lines;
        double worker;
        double queen;
    };
    // A value of -1 means not defined, which is why the queen's -1 gives way to the worker's 0.5.
    // Her own 0.7 holds whether it is read before or after the worker's line, and inheritance runs
    // one way: in the last case the worker stays at -1.
    const std::vector<Case> cases = {
        {{"AntAgent.voracity = 0.5"}, 0.5, 0.5},
        {{"AntAgent.voracity = 0.5", "QueenAgent.voracity = 0.7"}, 0.5, 0.7},
        {{"QueenAgent.voracity = 0.7", "AntAgent.voracity = 0.5"}, 0.5, 0.7},
        {{"QueenAgent.voracity = -1", "AntAgent.voracity = 0.5"}, 0.5, 0.5},
        {{"QueenAgent.voracity = 0.7"}, -1.0, 0.7},
    };
    for (const Case& c : cases) {
        TSpecies species;
        species.antClass = "AntAgent";
        species.queenClass = "QueenAgent";
        // The class names have to be set before this call, because the variable tables are made
        // for the role classes and a line for a class without a table is dropped.
        species.initClassVars();
        for (const std::string& line : c.lines) species.addClassVar(line);
        SCOPED_TRACE(c.lines.front());
        EXPECT_FLOAT_EQ(species.giveValFor("AntAgent", "voracity"), c.worker);
        EXPECT_FLOAT_EQ(species.giveValFor("QueenAgent", "voracity"), c.queen);
    }
}

// Writing rounds, so 1234 is written as 1.2E+0003 and comes back as 1200. A species that is read
// and saved again can thus differ from its source.
TEST(SpeciesProperties, KeepTwoSignificantDigits) {
    TSpecies species;
    ASSERT_TRUE(readSpecies(species, speciesText(roles, "AntAgent.maxFoodLevel = 1234\n", "")));
    std::string text = written(species);
    EXPECT_NE(text.find("\r\nAntAgent.maxFoodLevel =  1.2E+0003\r\n"), std::string::npos);
    TSpecies again;
    ASSERT_TRUE(readSpecies(again, text));
    EXPECT_EQ(again.giveValFor("AntAgent", "maxFoodLevel"), 1200.0);
}

// The class name has 14 characters and the variable 19, which with the dot makes 34, more than the
// 30 at which a class line cuts a name. Cutting the pair as one string would lose the end of the
// variable name.
TEST(SpeciesProperties, LongClassAndVariableNamesAreEachKeptWhole) {
    TSpecies species;
    const std::string dominance = "EggClass = EggAgent\nLarvaClass = LarvaAgent\n"
                                  "CocoonClass = CocoonAgent\nAntClass = AntAgent\n"
                                  "QueenClass = DinoQueenAgent\n";
    ASSERT_TRUE(readSpecies(species, speciesText(dominance,
                                                 "DinoQueenAgent.ovarianMaturingTime = 6000\n", "")));
    EXPECT_EQ(species.giveValFor("DinoQueenAgent", "ovarianMaturingTime"), 6000);
}

TEST(SpeciesProperties, UnusableLinesAreLeftOutAndMissingValuesReadMinusOne) {
    TSpecies species;
    // Dropped are the line that starts with a slash, the one without a class, the blank ones and
    // the one for Foo, which no role names. The last line lacks its equals sign and still counts,
    // since a blank separates the value as well.
    ASSERT_TRUE(readSpecies(species, speciesText(roles,
                                                 "/AntAgent.voracity = 9\n"
                                                 "voracity = 9\n"
                                                 "\n"
                                                 "   \t\n"
                                                 "Foo.voracity = 9\n"
                                                 "AntAgent.voracity 0.25\n",
                                                 "")));
    EXPECT_FLOAT_EQ(species.giveValFor("AntAgent", "voracity"), 0.25);
    EXPECT_EQ(species.giveValFor("AntAgent", "maxFoodLevel"), -1.0);
    EXPECT_EQ(species.giveValFor("Foo", "voracity"), -1.0);
    EXPECT_EQ(species.classVars.atKey("Foo"), nullptr);
    EXPECT_EQ(species.giveValFor("Simulation", "feedingTime"), -1.0);
    EXPECT_EQ(species.classVars.atKey("AntAgent")->Count(), 1);
}

// A reading puts the role classes first, in the order ant, queen, larva, egg, cocoon, whatever the
// order of the class lines, and moves a class that has lost its role to the end with its contents.
// Here Forager takes over from AntAgent, which goes from first place to last.
TEST(SpeciesTables, ListTheRolesFirstThenClassesKeptFromAnEarlierReading) {
    TSpecies species;
    ASSERT_TRUE(readSpecies(species, meadowText()));
    const std::vector<std::string> roleOrder = {"AntAgent", "QueenAgent", "LarvaAgent", "EggAgent",
                                                "CocoonAgent"};
    EXPECT_EQ(keysOf(species.classTasks), roleOrder);
    std::vector<std::string> varOrder = roleOrder;
    varOrder.insert(varOrder.end(), {"Simulation", "FoodAgent"});
    EXPECT_EQ(keysOf(species.classVars), varOrder);

    std::string otherRoles = "AntClass = Forager\nQueenClass = QueenAgent\n"
                             "LarvaClass = LarvaAgent\nEggClass = EggAgent\n"
                             "CocoonClass = CocoonAgent\n";
    ASSERT_TRUE(readSpecies(species, speciesText(otherRoles, "Forager.voracity = 2\n",
                                                 "class Forager\n" +
                                                     taskRecord("food", "\t\tdo eat(food)\n") +
                                                     "endclass Forager\n")));
    EXPECT_EQ(keysOf(species.classTasks),
              (std::vector<std::string>{"Forager", "QueenAgent", "LarvaAgent", "EggAgent",
                                        "CocoonAgent", "AntAgent"}));
    EXPECT_EQ(keysOf(species.classVars),
              (std::vector<std::string>{"Forager", "QueenAgent", "LarvaAgent", "EggAgent",
                                        "CocoonAgent", "Simulation", "FoodAgent", "AntAgent"}));
    EXPECT_EQ(species.classTasks.atKey("AntAgent")->Count(), 3) << "kept with its tasks";
    EXPECT_TRUE(species.classTasks.atKey("QueenAgent")->empty()) << "replaced";
    EXPECT_EQ(species.giveValFor("AntAgent", "voracity"), 0.5) << "kept with its variables";
    EXPECT_EQ(species.giveValFor("QueenAgent", "voracity"), 2.0) << "inherited from Forager";
    EXPECT_NE(written(species).find("endclass CocoonAgent\r\nclass AntAgent\r\ntask egg\r\n"),
              std::string::npos);
}

// Five roles end up in two tables: one for AntAgent, named as both ant and queen, and one shared
// by the three roles without a class line. Serving the second role must not cost AntAgent its task
// or its voracity.
TEST(SpeciesTables, OneClassInTwoRolesGetsOneTable) {
    TSpecies species;
    ASSERT_TRUE(readSpecies(species,
                            speciesText("AntClass = AntAgent\nQueenClass = AntAgent\n",
                                        "AntAgent.voracity = 0.5\n",
                                        "class AntAgent\n" + taskRecord("egg", "") +
                                            "endclass AntAgent\n")));
    EXPECT_EQ(keysOf(species.classTasks), (std::vector<std::string>{"AntAgent", ""}));
    EXPECT_EQ(species.classTasks.atKey("AntAgent")->Count(), 1);
    EXPECT_EQ(species.giveValFor("AntAgent", "voracity"), 0.5);
}

// An unknown class takes its whole block with it, so Foo's egg task reaches no table. Of the two
// food records the second wins as a whole: weight 2 and two primitives, not three from both.
TEST(SpeciesTasks, BlocksOfUnknownClassesAreSkippedAndLaterTasksReplaceEarlierOnes) {
    TSpecies species;
    ASSERT_TRUE(readSpecies(
        species, speciesText(roles, "",
                             "class Foo\n" + taskRecord("egg", "\t\tdo follow(egg)\n") +
                                 "endclass Foo\n"
                                 "stray line between blocks\n"
                                 "CLASS AntAgent\n" +
                                 taskRecord("food", "\t\tdo eat(food)\n", "1.000") +
                                 "\tsome note inside the block\n" +
                                 taskRecord("food", "\t\tdo move()\n\t\tdo eat(food)\n", "2.000") +
                                 "\tENDCLASS AntAgent\n")));
    EXPECT_EQ(species.classTasks.atKey("Foo"), nullptr);
    const TIdentityDictionary<Task>* workers = species.classTasks.atKey("AntAgent");
    ASSERT_EQ(keysOf(*workers), std::vector<std::string>{"food"});
    EXPECT_FLOAT_EQ(workers->atKey("food")->weight, 2.0f);
    EXPECT_EQ(workers->atKey("food")->primitiveCount(), 2);
}

TEST(SpeciesTasks, AreCopiedForEachAgentInTableOrder) {
    TSpecies species;
    ASSERT_TRUE(readSpecies(species, meadowText()));
    // Changed after the reading, so the copy's initialThreshold of 4 shows that it is taken from
    // the threshold at the time of copying.
    species.classTasks.atKey("AntAgent")->atKey("egg")->threshold = 4.0f;
    std::unique_ptr<TIdentityDictionary<Task>> copies = species.copyTasksFor("AntAgent");
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(keysOf(*copies), (std::vector<std::string>{"egg", "hungryAnt", "default"}));
    Task* egg = copies->atKey("egg");
    EXPECT_NE(egg, species.classTasks.atKey("AntAgent")->atKey("egg"));
    EXPECT_FLOAT_EQ(egg->initialThreshold, 4.0f);
    egg->setPrimitives({});
    EXPECT_EQ(species.classTasks.atKey("AntAgent")->atKey("egg")->primitiveCount(), 3);
    // The unique_ptr frees the dictionary, but the copied tasks belong to the caller, who has to
    // delete each one.
    for (const auto& assoc : *copies) delete assoc.value;

    EXPECT_EQ(species.copyTasksFor("Foo"), nullptr);
}

// The limit itself is already too many: maxPrimitives is 100, so a task with 99 primitives is
// accepted and one with 100 is refused.
TEST(SpeciesTasks, TooManyPrimitivesRefuseTheTask) {
    auto block = [](int count) {
        std::string primitives;
        for (int i = 0; i < count; ++i) primitives += "\t\tdo move()\n";
        return "class AntAgent\n" + taskRecord("longWalk", primitives) +
               taskRecord("food", "\t\tdo eat(food)\n") + "endclass AntAgent\n";
    };
    TSpecies accepted;
    ASSERT_TRUE(readSpecies(accepted, speciesText(roles, "", block(Task::maxPrimitives - 1))));
    EXPECT_EQ(accepted.classTasks.atKey("AntAgent")->atKey("longWalk")->primitiveCount(), 99);

    TSpecies refused;
    std::string error;
    EXPECT_FALSE(readSpecies(refused, speciesText(roles, "", block(Task::maxPrimitives)), &error));
    EXPECT_NE(error.find("\"longWalk\""), std::string::npos) << error;
    EXPECT_NE(error.find("line 13:"), std::string::npos) << error;
    const TIdentityDictionary<Task>* workers = refused.classTasks.atKey("AntAgent");
    EXPECT_EQ(workers->atKey("longWalk"), nullptr);
    EXPECT_EQ(workers->atKey("food"), nullptr) << "the reading stops at the refused task";
}

TEST(SpeciesFile, ACutFileIsReadToItsEndAndReportedIncomplete) {
    std::vector<std::string> lines = linesOf(meadowText());
    for (std::size_t kept = 0; kept < lines.size(); ++kept) {
        SCOPED_TRACE("lines kept: " + std::to_string(kept));
        TSpecies species;
        std::string error;
        EXPECT_FALSE(readSpecies(species, joined(lines, kept), &error));
        EXPECT_NE(error.find("the file ends"), std::string::npos) << error;
    }

    struct Cut {
        std::string lastLineKept; // the first line of the fixture with this text
        std::string expected;
    };
    // Each cut stops the reader at another stage, and the message names what it was still waiting
    // for. After the last worker task, default, that is the endclass line; after the last role
    // class, CocoonAgent, it is the end of the tasks block.
    const std::vector<Cut> cuts = {
        {"QueenClass = QueenAgent", "line 7: the file ends before \"END CLASSES\""},
        {"END CLASSES", "before \"BEGIN SPECIES PROPERTIES\""},
        {"FoodAgent.decrementTime =  0.0E+0000", "before \"END SPECIES PROPERTIES\""},
        {"\t\trepeat carry(egg)", "inside the task \"egg\" of class \"AntAgent\""},
        {"end default", "before \"endclass\" of class \"AntAgent\""},
        {"endclass CocoonAgent", "before \"END SPECIES TASKS\""},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.lastLineKept);
        std::size_t kept = 0;
        while (kept < lines.size() && lines[kept] != cut.lastLineKept) ++kept;
        ASSERT_LT(kept, lines.size());
        TSpecies species;
        std::string error;
        EXPECT_FALSE(readSpecies(species, joined(lines, kept + 1), &error));
        EXPECT_NE(error.find(cut.expected), std::string::npos) << error;
    }
}

TEST(SpeciesFile, ACutInsideALineIsReportedToo) {
    std::string text = meadowText();
    TSpecies species;
    std::string error;
    // The cut leaves half a primitive as the last line. If the fixture lost this text, find would
    // give npos and the whole file would be read, failing the test.
    EXPECT_FALSE(readSpecies(species, text.substr(0, text.find("(egg -light)")), &error));
    EXPECT_NE(error.find("inside the task \"egg\""), std::string::npos) << error;
    EXPECT_FALSE(readSpecies(species, text.substr(0, text.size() - 5), &error));
    EXPECT_NE(error.find("\"END SPECIES TASKS\""), std::string::npos) << error;
}

TEST(SpeciesFile, ALineTooLongStopsTheReadingAndIsNamed) {
    const std::vector<std::string> lines = linesOf(meadowText());
    // The landmarks lie in different blocks, so that the reader's failure is seen at several
    // stages. Taken for the end of the file, the long line would give a misleading message about a
    // file that ends.
    for (const std::string landmark :
         {"BEGIN CLASSES", "AntClass = AntAgent", "FoodAgent.decrementTime =  0.0E+0000",
          "\t\trepeat carry(egg)", "end default", "endclass CocoonAgent"}) {
        SCOPED_TRACE(landmark);
        std::vector<std::string> damaged = lines;
        const auto at = std::find(damaged.begin(), damaged.end(), landmark);
        ASSERT_NE(at, damaged.end());
        *at = std::string(70000, 'x');
        TSpecies species;
        std::string error;
        EXPECT_FALSE(readSpecies(species, joined(damaged, damaged.size()), &error));
        EXPECT_EQ(error, "line " + std::to_string(at - damaged.begin() + 1) +
                             ": the line is longer than 65536 characters");
    }
}

TEST(SpeciesFile, AFileThatCannotBeReadSaysWhy) {
    test::TempDir temp;
    const std::filesystem::path& dir = temp.path();
    std::filesystem::create_directory(dir / "folder.spc");
    // Here the path stands in front of the problem, without a line number. On Linux an ifstream
    // can open a directory and fail later, when reading, hence the separate message.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {dir / "missing.spc", ": the file cannot be opened"},
        {dir / "folder.spc", ": this is a directory, not a file"},
    };
    for (const auto& [path, problem] : cases) {
        TSpecies species;
        std::string error;
        EXPECT_FALSE(species.loadFile(path, &error));
        EXPECT_EQ(error, path.string() + problem);
    }
}

// The name food comes from a follow line, sugar, which is merely eaten, is left out, and egg,
// named by two primitives, appears once. The entry -none- heads the set because a hyphen sorts
// before the letters.
TEST(SpeciesTrackableStimuli, StartWithNoneAndListEachNameOnce) {
    TSpecies species;
    ASSERT_TRUE(readSpecies(
        species, speciesText(roles, "",
                             "class AntAgent\n" +
                                 taskRecord("food", "\t\tdo follow(food)\n\t\tdo eat(sugar)\n") +
                                 taskRecord("egg", "\t\tdo follow(egg)\n\t\trepeat carry(egg)\n") +
                                 "endclass AntAgent\n")));
    std::set<std::string> names;
    std::vector<std::string> trace = traceOf([&] { names = species.giveTrackableStimuli(); });
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"-none-", "egg", "food"}));
    // The search follows the order of the tasks in the table, food before egg, while the closing
    // list follows the sorted set, egg before food.
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "Voici une liste intermediaire", "Recherche des stimuli dans la tache:food",
                         "food", "Recherche des stimuli dans la tache:egg", "egg",
                         "Voici la collection prete a envoyer...", "-none-", "egg", "food"}));
}
