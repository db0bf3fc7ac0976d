// The nest grid: the places built from the codes, walls and their pictures,
// and the rebuilding of cells while the nest is edited.
#include "kernel/grid_world.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace volmi {
namespace {

using gridtest::Drawn;
using gridtest::GridWorld;
using gridtest::RecordingSurface;
using gridtest::wallPicture;

enum class Kind { agents, wall, food, unbuilt };

// typeid compares the exact dynamic type, so a class derived from one of these would not pass for
// it. The null check comes first because typeid of a dereferenced null pointer throws. A place of
// another type fails the expectation and is then reported as agents.
Kind kindOf(const AgentsPlace* place) {
    if (!place)
        return Kind::unbuilt;
    if (typeid(*place) == typeid(Obstacle))
        return Kind::wall;
    if (typeid(*place) == typeid(FoodPlace))
        return Kind::food;
    EXPECT_EQ(typeid(*place), typeid(AgentsPlace));
    return Kind::agents;
}

// Codes 0, 2 and 3 give the same plain place; for 5 and -1 placeAt returns null. A place carries
// its own coordinates, counted from 1.
TEST(NestGrid, EachCodeBuildsItsKindOfPlaceAndOthersLeaveTheCellUnbuilt) {
    // Codes 0..4, then 5 and -1 ('/' is one below '0').
    GridWorld world({"01234"
                     "5/"});
    const Kind expected[] = {Kind::agents, Kind::wall,    Kind::agents, Kind::agents,
                             Kind::food,   Kind::unbuilt, Kind::unbuilt};
    for (int x = 1; x <= 7; ++x) {
        SCOPED_TRACE("column " + std::to_string(x));
        EXPECT_EQ(kindOf(world.at(x, 1)), expected[x - 1]);
        if (AgentsPlace* place = world.at(x, 1)) {
            EXPECT_EQ(place->x(), x);
            EXPECT_EQ(place->y(), 1);
        }
    }
}

TEST(NestGrid, OnlyWallsInsideTheNestAreObstacles) {
    GridWorld world({"1111", "1005", "1111"});
    Simulation& grid = world.simulation();
    EXPECT_TRUE(grid.obsValue(1, 1));
    EXPECT_TRUE(grid.obsValue(4, 3));
    EXPECT_FALSE(grid.obsValue(2, 2));
    EXPECT_FALSE(grid.obsValue(4, 2)); // unbuilt
    // Points one step past each side, negative ones and far ones get false, like an open cell.
    const point outside[] = {{0, 2}, {5, 2}, {2, 0}, {2, 4}, {-1, -1}, {31, 31}, {1000, 1}};
    for (const point& p : outside)
        EXPECT_FALSE(grid.obsValue(p.x, p.y)) << p.x << "," << p.y;
}

// A wall picks its picture from the walls at its four sides.
struct WallCase {
    const char* what;
    std::vector<std::string> rows;
    point wall;
    unsigned picture;
};

// The piece number is a sum over the sides that hold a wall: right 1, left 2, below 4, above 8.
// Walls left and above give 2 + 8 = 10; an isolated wall gives 0.
TEST(NestGrid, AWallShowsThePieceThatFitsTheWallsAtItsSides) {
    const WallCase cases[] = {
        {"isolated, diagonals ignored", {"101", "010", "101"}, {2, 2}, 0},
        {"walls left and above", {"010", "110", "000"}, {2, 2}, 10},
        {"walls on all four sides", {"010", "111", "010"}, {2, 2}, 15},
        {"wall to the right", {"000", "011", "000"}, {2, 2}, 1},
        {"wall below", {"000", "010", "010"}, {2, 2}, 4},
        {"the border counts as open", {"11", "00"}, {1, 1}, 1},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.what);
        GridWorld world(c.rows);
        The_Display.sox = 10;
        The_Display.soy = 5;
        RecordingSurface surface;
        world.drawOn(surface);
        world.at(c.wall.x, c.wall.y)->Display();
        // Cells are counted from 1 and drawn 20 wide, starting at the offsets: (2, 2) lies at 20 +
        // 10 = 30 and 20 + 5 = 25.
        const int left = (c.wall.x - 1) * 20 + 10, top = (c.wall.y - 1) * 20 + 5;
        ASSERT_EQ(surface.pictures.size(), 1u);
        EXPECT_EQ(surface.pictures[0], (Drawn{wallPicture(c.picture), left, top, 20}));
    }
}

TEST(NestGrid, AWallKeepsItsPictureUntilItIsMarkedChanged) {
    GridWorld world({"010", "010", "000"});
    The_Display.scale = 40;
    RecordingSurface surface;
    world.drawOn(surface);
    AgentsPlace* wall = world.at(2, 2);
    wall->Display();
    // Replacing the cell directly, not through putBlankAt, leaves the wall below it unaware: it
    // still draws 8, and picks 0 only after isChanged, which marks the wall rather than asking
    // about it.
    world.simulation().world[2][1] = std::make_unique<AgentsPlace>(2, 1);
    wall->Display();
    wall->isChanged();
    wall->Display();
    const std::vector<Drawn> expected = {
        {wallPicture(8), 40, 40, 40}, {wallPicture(8), 40, 40, 40}, {wallPicture(0), 40, 40, 40}};
    EXPECT_EQ(surface.pictures, expected);
}

TEST(NestEditing, AWallBuiltOrRemovedRedrawsTheCellAndRepicksTheWallsBesideIt) {
    // Walls left of and below (5, 5), one diagonal to it, open above and right.
    std::vector<std::string> rows = gridtest::openRows(9, 9);
    rows[4][3] = '1'; // (4, 5)
    rows[5][4] = '1'; // (5, 6)
    rows[5][5] = '1'; // (6, 6)
    GridWorld world(rows);
    RecordingSurface surface;
    world.drawOn(surface);
    // Lets the walls pick their pictures before the edit, so that the new ones below can only come
    // from picking again.
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            world.at(x, y)->Display();
    surface.pictures.clear();

    world.simulation().putObstacleAt(5, 5);
    EXPECT_TRUE(world.simulation().obsValue(5, 5));
    // The order counts too: the edited cell first, then the wall to its left, then the one below.
    // The diagonal wall at (6, 6) is not redrawn, as its picture does not depend on (5, 5).
    const std::vector<Drawn> built = {
        {wallPicture(6), 80, 80, 20},  // left 2 + below 4
        {wallPicture(1), 60, 80, 20},  // (4, 5): the new wall to its right
        {wallPicture(9), 80, 100, 20}, // (5, 6): right 1 + above 8
    };
    EXPECT_EQ(surface.pictures, built);

    surface.pictures.clear();
    world.simulation().putBlankAt(5, 5);
    const std::vector<Drawn> removed = {
        {gridtest::floorPicture, 80, 80, 20},
        {wallPicture(0), 60, 80, 20},
        {wallPicture(1), 80, 100, 20},
    };
    EXPECT_EQ(surface.pictures, removed);
}

TEST(NestEditing, ARebuiltCellIsNewAndEmptyAndCellsOutsideTheNestAreLeftAlone) {
    GridWorld world(gridtest::openRows(4, 4));
    Simulation& grid = world.simulation();
    grid.addAgentAt(gridtest::newPlacedAgent("ant", "ant", 5), 2, 2);
    ASSERT_EQ(gridtest::PlacedAgent::alive, 1);

    // Rebuilding replaces the place and destroys the agent lying on it, so a pointer to that agent
    // must not be used after this.
    grid.putFoodAt(2, 2);
    EXPECT_EQ(kindOf(world.at(2, 2)), Kind::food);
    EXPECT_TRUE(world.at(2, 2)->isEmpty());
    EXPECT_EQ(gridtest::PlacedAgent::alive, 0);
    grid.putObstacleAt(2, 2);
    EXPECT_EQ(kindOf(world.at(2, 2)), Kind::wall);
    grid.putBlankAt(2, 2);
    EXPECT_EQ(kindOf(world.at(2, 2)), Kind::agents);

    // The nest is 4 by 4; edits beyond it must neither fail nor build a place there.
    const point outside[] = {{0, 1}, {5, 1}, {1, 5}, {-3, 40}};
    for (const point& p : outside) {
        grid.putObstacleAt(p.x, p.y);
        grid.putFoodAt(p.x, p.y);
    }
    EXPECT_EQ(world.at(5, 1), nullptr);
    EXPECT_EQ(world.at(1, 5), nullptr);
}

} // namespace
} // namespace volmi
