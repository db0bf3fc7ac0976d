// The checks of a species file's property lines: doubtful lines are read and
// noted with their line and the closest known name, values beyond what their
// variable holds are refused, and --strict makes every doubt an error.
#include "colony/species/species.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace volmi {

// GoogleTest finds this printer by argument-dependent lookup, so it must stand in the namespace of
// SpeciesWarning itself and not in the unnamed one below. A warning holds no path, hence the fixed
// word "file".
void PrintTo(const SpeciesWarning& warning, std::ostream* out) {
    *out << warning.message("file");
}

namespace {

// A species block whose property lines, the given ones, begin at line 10.
std::string blockWith(const std::vector<std::string>& properties) {
    std::string text = "BEGIN CLASSES\nChecked ants\nEggClass = EggAgent\nLarvaClass = LarvaAgent\n"
                       "CocoonClass = CocoonAgent\nAntClass = AntAgent\nQueenClass = QueenAgent\n"
                       "END CLASSES\nBEGIN SPECIES PROPERTIES\n";
    for (const std::string& line : properties)
        text += line + "\n";
    return text + "END SPECIES PROPERTIES\nBEGIN SPECIES TASKS\nEND SPECIES TASKS\n";
}

// The error text is optional. The result is false when a line is refused, or merely doubtful under
// strict reading.
bool read(TSpecies& species, const std::string& text, std::string* error = nullptr) {
    std::istringstream stream(text);
    LineReader in(stream);
    return species.fileIn(in, true, error);
}

const std::vector<std::string> doubtfulLines = {
    "AntAgent.voracity = fast",
    "AntAgent.voracty =  5.0E-0001",
    "Simulation.foodPerAnt = 2",
    "voracity = 0.5",
    "/ comments, and variables that some class reads, are not doubtful",
    "AntAgent.layEggsTime = 300", // the queens inherit it
    "LarvaAgent.maturingTimeLimit =  7.5E+0002",
    "FoodAgent.maxFoodLevel = 10",
    "AntAgent.forgetting =  5.0E-0002",
    "LarvaAgent.forgetting = 0.1", // brood does not learn
    "AntAgent.thresholdSpread =  1.0E+0000",
    "EggAgent.thresholdSpread = 1",
    "AntAgent.restAtWorkSite = 3",
    "EggAgent.restAtWorkSite = 2", // brood does not walk
};

TEST(SpeciesChecks, DoubtfulLinesAreReadAndNotedWithTheClosestKnownName) {
    TSpecies species;
    std::string error;
    ASSERT_TRUE(read(species, blockWith(doubtfulLines), &error)) << error;
    const std::vector<SpeciesWarning> expected = {
        {10, "the value of \"AntAgent.voracity\", \"fast\", is not a number; it reads as 0"},
        {11, "\"AntAgent.voracty\" is not a variable that a class of this species reads; the "
             "closest known name is \"AntAgent.voracity\""},
        {12, "\"Simulation.foodPerAnt\" is not a variable that a class of this species reads; "
             "the closest known name is \"Simulation.foodPerAgent\""},
        {13, "\"voracity\" is not a variable that a class of this species reads; the closest "
             "known name is \"AntAgent.voracity\""},
        {19, "\"LarvaAgent.forgetting\" is not a variable that a class of this species reads; "
             "the closest known name is \"AntAgent.forgetting\""},
        {21, "\"EggAgent.thresholdSpread\" is not a variable that a class of this species "
             "reads; the closest known name is \"AntAgent.thresholdSpread\""},
        {23, "\"EggAgent.restAtWorkSite\" is not a variable that a class of this species reads; "
             "the closest known name is \"AntAgent.restAtWorkSite\""},
    };
    // Compares the whole list, so a note on any of the lines left out here, such as 15 to 18,
    // fails the test as well.
    EXPECT_EQ(species.warnings, expected);
    EXPECT_EQ(species.giveValFor("AntAgent", "voracity"), 0);
    // A doubtful line still takes effect: the misspelled name is stored with its value.
    EXPECT_EQ(species.giveValFor("AntAgent", "voracty"), 0.5);
    // The queen has no lines of her own in this block, so these values reach her from AntAgent.
    EXPECT_EQ(species.giveValFor("QueenAgent", "layEggsTime"), 300);
    EXPECT_FLOAT_EQ(static_cast<float>(species.giveValFor("QueenAgent", "forgetting")), 0.05f);
    EXPECT_EQ(species.giveValFor("QueenAgent", "thresholdSpread"), 1);
    EXPECT_EQ(species.giveValFor("QueenAgent", "restAtWorkSite"), 3);
    EXPECT_EQ(expected[1].message("species/x.spc"), "species/x.spc, line 11: " + expected[1].what);

    // A second reading starts a new list.
    ASSERT_TRUE(read(species, blockWith({"AntAgent.voracity = 0.2"})));
    // The warnings of the first reading must be gone, not merely followed by new ones.
    EXPECT_TRUE(species.warnings.empty());
}

// A block whose end line was lost reads the rest of the file as property
// lines: each is still noted, but only the first few get a closest name,
// and a word longer than twice every name gets none.
TEST(SpeciesChecks, OnlyTheFirstUnknownNamesOfABlockGetAClosestName) {
    // The long word comes first because it uses up one of the suggestions even though it gets
    // none.
    std::vector<std::string> lines = {std::string(100, 'v') + " = 1"};
    for (int i = 0; i < PropertyChecker::suggestedNames + 5; ++i)
        lines.push_back("AntAgent.voracty" + std::to_string(i) + " = 1");
    TSpecies species;
    ASSERT_TRUE(read(species, blockWith(lines)));
    ASSERT_EQ(species.warnings.size(), lines.size());
    const auto suggests = [](const SpeciesWarning& warning) {
        return warning.what.find("closest known name is \"AntAgent.voracity\"") !=
               std::string::npos;
    };
    EXPECT_EQ(species.warnings[0].what, "\"" + std::string(100, 'v') +
                                            "\" is not a variable that a class of this species "
                                            "reads");
    // Counting starts after the long word, so the misspelled names at indices 1 to suggestedNames
    // - 1 get a suggestion and the six after them do not.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(suggests(species.warnings[i]),
                  i < static_cast<std::size_t>(PropertyChecker::suggestedNames))
            << species.warnings[i].what;
}

TEST(SpeciesChecks, StrictReadingStopsAtTheFirstDoubtfulLine) {
    // The flag is global, so it is set back right after the reading and before anything is
    // checked. Left on, it would make the other tests of this program read strictly.
    speciesWarningsAreErrors = true;
    TSpecies species;
    std::string error;
    const bool readWhole = read(species, blockWith(doubtfulLines), &error);
    speciesWarningsAreErrors = false;
    EXPECT_FALSE(readWhole);
    // The text is that of the first warning in the tolerant reading, with its line number in
    // front. The later doubtful lines leave no trace in it.
    EXPECT_EQ(error,
              "line 10: the value of \"AntAgent.voracity\", \"fast\", is not a number; it reads "
              "as 0");
}

TEST(SpeciesChecks, AValueBeyondWhatItsVariableHoldsIsRefused) {
    const std::string whole = "a whole number from -2147483648 to 2147483647";
    struct Case {
        std::string line;
        std::string refusal; // empty: the line is read
    };
    // The limit depends on the variable. 1e30 and -3E+0009 leave the 32-bit range, while 1e9 fits
    // into it and is refused only for foodPerAgent, where 100 is the highest value accepted. 1e39
    // is beyond a float. A value too small to represent, 1e-400, is read without any doubt.
    const Case cases[] = {
        {"AntAgent.maturingTimeBase = 1e30", "\"AntAgent.maturingTimeBase\" = 1e30 is beyond what "
                                             "it can hold: " +
                                                 whole},
        {"AntAgent.maxFoodLevel = -3E+0009",
         "\"AntAgent.maxFoodLevel\" = -3E+0009 is beyond what it can hold: " + whole},
        {"Simulation.foodPerAgent = 1e9",
         "\"Simulation.foodPerAgent\" = 1e9 is beyond what it can hold: at most 100 food items "
         "per worker or queen at each feeding"},
        {"AntAgent.voracity = 1e39", "\"AntAgent.voracity\" = 1e39 is beyond what it can hold: a "
                                     "number of at most 3.4E+38 either way"},
        {"FoodAgent.maturingTime =  1.0E+0009", ""},
        {"Simulation.foodPerAgent = 100", ""},
        {"AntAgent.wastingAway = 1e-400", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TSpecies species;
        std::string error;
        // The second property is sound, so both the refusal and its line number can only come from
        // the first.
        const bool readWhole =
            read(species, blockWith({c.line, "AntAgent.voracity = 0.2"}), &error);
        EXPECT_EQ(readWhole, c.refusal.empty());
        EXPECT_EQ(error, c.refusal.empty() ? "" : "line 10: " + c.refusal);
        // A refusal is reported through the error alone and is not noted as a warning too.
        EXPECT_TRUE(species.warnings.empty());
    }
}

TEST(SpeciesChecks, TheFixtureSpeciesHaveNoDoubtfulLine) {
    const std::filesystem::path fixtures = VOLMI_FIXTURES;
    for (const auto& file :
         {fixtures / "species" / "meadow.spc", fixtures / "species" / "lifecycle.spc",
          fixtures / "species" / "fast_dominance.spc", fixtures / "experiments" / "tiny.spc"}) {
        // Opened as binary, so the line ends reach the reader as they stand in the file.
        std::ifstream in(file, std::ios::binary);
        LineReader lines(in);
        TSpecies species;
        std::string error;
        EXPECT_TRUE(species.fileIn(lines, true, &error)) << file << ": " << error;
        EXPECT_TRUE(species.warnings.empty())
            << file << ": " << species.warnings.front().message(file.string());
    }
}

} // namespace
} // namespace volmi
