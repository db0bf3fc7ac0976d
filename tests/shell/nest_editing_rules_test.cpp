// The rules behind the nest view and the shell that need no window: the
// place under a pixel, the time texts, the nest preview, an edited nest
// turned back into codes and files, and the program directory.
#include "colony/passive_agents.h"
#include "experiments/experiment_world.h"
#include "experiments/situation/nest_file.h"
#include "kernel/places/random_placement.h"
#include "shell/simulation/app_state.h"
#include "shell/simulation/control_ids.h"
#include "shell/nest_view/nest_bitmap.h"
#include "shell/nest_view/nest_saving.h"
#include "shell/nest_view/nest_view_actions.h"
#include "shell/launch/program_directory.h"
#include "shell/simulation/time_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace volmi {
namespace {

using testing::ExperimentWorld;

TEST(PlaceUnderPixel, TruncatesTowardZeroFromTheOrigin) {
    // The_Display is global, so it is copied here and put back at the end. The checks between are
    // EXPECT, which carries on after a failure, so the restoring line is still reached.
    const TDisplay saved = The_Display;
    The_Display.scale = 20;
    The_Display.sox = 10;
    The_Display.soy = 0;
    // The column is (px - 10) / 20 + 1: pixel 29 gives 19 / 20 = 0, so column 1, and pixel 50
    // gives 40 / 20 = 2, so column 3. Pixel 0 lies left of the origin: -10 / 20 truncates to 0 and
    // stays in column 1, where rounding down would give column 0.
    const struct {
        int px, column;
    } cases[] = {{29, 1}, {30, 2}, {0, 1}, {10, 1}, {49, 2}, {50, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(placeAtPixel(c.px, 45).x, c.column) << c.px;
    EXPECT_EQ(placeAtPixel(0, 45).y, 3);
    The_Display = saved;
}

// An hour is 520 cycles, and 24 of them make 12480. The remaining cycles, 12480 to 12499, would
// start a 25th hour, so they show as hour 24 until the day changes at 12500.
TEST(TimeTexts, ADayHas12500CyclesAndItsLastTwentyShowHour24) {
    const struct {
        long time;
        const char *day, *hour;
    } cases[] = {{0, "0", "0"},      {519, "0", "0"},    {520, "0", "1"},   {12479, "0", "23"},
                 {12480, "0", "24"}, {12499, "0", "24"}, {12500, "1", "0"}, {1250000, "100", "0"}};
    for (const auto& c : cases) {
        const TimeTexts t = timeInDayAndHour(c.time);
        EXPECT_EQ(t.day, c.day) << c.time;
        EXPECT_EQ(t.hour, c.hour) << c.time;
        // The cycle text is the whole time since the start, not the cycle within the day.
        EXPECT_EQ(t.cycle, std::to_string(c.time));
    }
}

TEST(NestPreview, OneWhitePixelPerOpenPlaceAndThePaletteOfTheOthers) {
    ExperimentWorld world({"000", "123", "400"});
    const std::vector<std::uint8_t> rows = createNestBitmap();
    // One byte per place, row by row from the top, with no padding after the three bytes of a row.
    // Code 0 gives 255, and codes 1, 2, 3 and 4 give 248, 251, 254 and 249.
    const std::vector<std::uint8_t> expected = {255, 255, 255, 248, 251, 254, 249, 255, 255};
    EXPECT_EQ(rows, expected);
    const Colour white = paletteColour(palette_Open), red = paletteColour(palette_Food);
    EXPECT_EQ(white.red + white.green + white.blue, 3 * 255);
    EXPECT_EQ(red.red + red.green + red.blue, 255);

    ExperimentWorld empty(std::vector<std::string>(30, std::string(30, '0')));
    const std::vector<std::uint8_t> all = createNestBitmap();
    EXPECT_EQ(all.size(), 900u);
    EXPECT_EQ(std::count(all.begin(), all.end(), palette_Open), 900);
}

TEST(EditedNest, APlaceWithALightAndAFeedingPlaceIsInBothListsAndCodedLight) {
    ExperimentWorld world({"0000", "0110", "0000"});
    world.simulation().putFoodAt(3, 3);
    world.put(the_Species->newAgentFromClass("FoodLocation", 0), 3, 3);
    world.put(the_Species->newAgentFromClass("Light", 0), 3, 3);
    world.put(the_Species->newAgentFromClass("Humidity", 0), 1, 1);
    world.simulation().putBlankAt(2, 2);
    computeModifiedNest(); // the name entry is cancelled: nothing written
    EXPECT_EQ(environ[3][3], lightCode);
    EXPECT_EQ(environ[1][1], humidityCode);
    EXPECT_EQ(environ[2][2], openCode);
    // environ is indexed by x, then y, both from 1: this is column 3 of the middle row "0110", a
    // wall. Read as row 3, column 2, it would be open.
    EXPECT_EQ(environ[3][2], wallCode);
    // Stops the test unless there is an entry to read; the lists count from 1, so p[1] is the
    // first.
    ASSERT_EQ(foodPlaces.n, 1);
    ASSERT_EQ(lightPlaces.n, 1);
    EXPECT_EQ(foodPlaces.p[1].x, 3);
    EXPECT_EQ(lightPlaces.p[1].y, 3);
    EXPECT_TRUE(world.dir.entries().count("nests"));
    EXPECT_TRUE(std::filesystem::is_empty(world.dir.path() / "nests"));
}

TEST(EditedNest, ANameThatIsNoFileNameOrAnExistingNestAsksAgain) {
    ExperimentWorld world({"00", "01"});
    std::ofstream(world.dir.path() / "nests" / "mine.nst") << "kept";
    // The path is refused without using an answer, the first "mine" takes false and the second
    // takes true, so "other" is left unread.
    world.platform.texts = {"../up", "mine", "mine", "other"};
    world.platform.answers = {false, true};
    EXPECT_TRUE(saveModifiedNest());
    // Refused name, refused overwrite, then the overwrite agreed.
    EXPECT_EQ(world.platform.texts.front(), "other");
    std::string problem;
    // Cleared so that the wall found below can only come from the file.
    environ = {};
    ASSERT_TRUE(loadNestFile(world.dir.path() / "nests" / "mine.nst", &problem)) << problem;
    EXPECT_EQ(environ[2][2], wallCode);
    EXPECT_FALSE(std::filesystem::exists(world.dir.path() / "up.nst"));
}

// Every edit can be undone and redone, giving back the nest byte for byte;
// an edit after an undo ends what could be redone.
TEST(EditedNest, UndoAndRedoGiveBackEachNestByteForByte) {
    ExperimentWorld world({"00000", "00100", "00000", "00000"});
    NestViewActions actions;
    // The places are read back into the nest before it is written, so the text includes the latest
    // edit.
    auto nestText = [] {
        readNestFromPlaces();
        std::ostringstream out;
        fileOutNest(out, false);
        return out.str();
    };
    // nests[i] is the text after i edits, with the unedited nest at 0.
    std::vector<std::string> nests = {nestText()};
    const struct {
        int tool, x, y;
    } edits[] = {{id_Obstacle, 1, 2}, {id_Light, 3, 2}, {id_Food, 4, 3},
                 {id_Humidity, 1, 1}, {id_Blank, 1, 2}, {id_Obstacle, 4, 3}};
    for (const auto& e : edits) {
        creationMethod = e.tool;
        actions.processNestCreationAt(e.x, e.y);
        nests.push_back(nestText());
        // An edit that changed nothing would make the undo and redo comparisons for it
        // meaningless.
        EXPECT_NE(nests.back(), nests[nests.size() - 2]) << e.tool;
    }
    // The index is lowered right after the test, so the body sees 5 down to 0 for six edits.
    for (std::size_t i = nests.size() - 1; i-- > 0;) {
        ASSERT_TRUE(actions.history.undo());
        EXPECT_EQ(nestText(), nests[i]) << "undone to " << i;
    }
    EXPECT_FALSE(actions.history.undo());
    for (std::size_t i = 1; i < nests.size(); ++i) {
        ASSERT_TRUE(actions.history.redo());
        EXPECT_EQ(nestText(), nests[i]) << "redone to " << i;
    }
    EXPECT_FALSE(actions.history.redo());
    // Leaves one step to redo, which the new edit must discard.
    ASSERT_TRUE(actions.history.undo());
    creationMethod = id_Obstacle;
    actions.processNestCreationAt(2, 4);
    EXPECT_FALSE(actions.history.canRedo());
    creationMethod = 0;
}

TEST(RandomPlacement, ANestWithNoOpenPlaceToDrawGivesNoPlace) {
    // Five places are open, but all lie in the last column or the last row, and these are not
    // drawn. A place outside the nest is the sign of failure, so callers must test for it.
    ExperimentWorld world({"110", "110", "000"});
    const point p = randomPlacementPlace();
    EXPECT_FALSE(insideNest(p.x, p.y));
}

TEST(ProgramDirectory, IsMadeFromTheBundleAndNeverReplacesTheUsersFiles) {
    test::TempDir bundle, home;
    std::filesystem::create_directories(bundle.path() / "exp" / "default");
    std::ofstream(bundle.path() / "exp" / "default" / "seed.exp") << "bundled";
    std::ofstream(bundle.path() / "readme") << "bundled";
    const auto dir = home.path() / "volmi";
    // The directory already exists with one file of its own, so preparing it must fill in what is
    // lacking, file by file, rather than skip or replace the whole.
    std::filesystem::create_directories(dir / "exp" / "default");
    std::ofstream(dir / "exp" / "default" / "seed.exp") << "mine";
    std::string problem;
    ASSERT_TRUE(prepareProgramDirectory(dir, bundle.path(), &problem)) << problem;
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    EXPECT_EQ(read(dir / "exp" / "default" / "seed.exp"), "mine");
    EXPECT_EQ(read(dir / "readme"), "bundled");
    EXPECT_FALSE(prepareProgramDirectory(dir, bundle.path() / "missing", &problem));
    EXPECT_NE(problem.find("missing"), std::string::npos);
}

} // namespace
} // namespace volmi
