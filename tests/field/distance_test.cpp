/*
 * Checks the step counts that distanceTo() gives, where a diagonal step costs one like a straight
 * one. Hand-worked cases come first; then ringWalk(), an independent breadth-first walk over the
 * open neighbours, serves as the reference for whole tables. Neighbours have to be computed before
 * a place's own table or the reference walk, since both spread through them; computeDistances()
 * prepares the whole grid. The last test covers walks longer than the table can hold.
 */
#include "field/test_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace volmi::fieldtest {
namespace {

using Table = std::array<std::array<int, TPlace::maxSide + 1>, TPlace::maxSide + 1>;

// The walk ring by ring, with a frontier list searched linearly and a ring
// counter that never wraps: the true distances, beyond 255 too.
Table ringWalk(TPlace& from) {
    // Zero means "not reached yet" while walking, and stays for the start itself and for places
    // without a way to it.
    Table table{};
    const TNewCollection<TPlace>& first = from.myNonObstacleNeighbours();
    std::vector<TPlace*> frontier(first.begin(), first.end());
    for (int ring = 1; !frontier.empty(); ++ring) {
        const std::vector<TPlace*> snapshot = std::move(frontier);
        frontier.clear();
        // The whole ring is numbered before it is expanded: neighbours within the same ring then
        // read nonzero and are not queued a second time.
        for (TPlace* p : snapshot)
            table[p->x()][p->y()] = ring;
        for (TPlace* p : snapshot)
            for (TPlace* q : p->myNonObstacleNeighbours())
                if (table[q->x()][q->y()] == 0 && q != &from &&
                    std::find(frontier.begin(), frontier.end(), q) == frontier.end())
                    frontier.push_back(q);
    }
    return table;
}

int farthest(const Table& table) {
    int most = 0;
    for (const auto& column : table)
        most = std::max(most, *std::max_element(column.begin(), column.end()));
    return most;
}

// The table of `from` holds the walk's distances up to 255 and 0 beyond.
void expectTableOfRingWalk(TestGrid& grid, TPlace& from) {
    const Table expected = ringWalk(from);
    // Runs over the full table and not just the nest, so in a 12 x 20 nest the entries outside it
    // must read 0 as well.
    for (int x = 1; x <= TPlace::maxSide; ++x)
        for (int y = 1; y <= TPlace::maxSide; ++y) {
            const int walked = expected[x][y] <= TPlace::maxDistance ? expected[x][y] : 0;
            ASSERT_EQ(from.distanceTo(x, y), walked)
                << "from " << from.x() << "@" << from.y() << " to " << x << "@" << y << " in "
                << grid.width() << " x " << grid.height();
        }
}

// An expected 0 stands for the place itself, for a wall as target and for a target that cannot be
// reached.
struct DistanceCase {
    std::string nest;
    WallRule isWall;
    point from, to;
    int expected;
};

// Leaves one gap, at row 30. From 9@1 it takes 29 steps down to 10@30 and 29 up again to 11@1,
// hence 58.
bool straightWall(int x, int y) {
    return x == 10 && y <= 29;
}

TEST(Distances, AreTheLeastNumberOfStepsThroughOpenPlaces) {
    const DistanceCase cases[] = {
        {"open", {}, {1, 1}, {30, 30}, 29},
        {"open", {}, {1, 1}, {30, 1}, 29},
        {"open", {}, {7, 3}, {7, 3}, 0},
        {"straight wall", straightWall, {9, 1}, {10, 30}, 29},
        {"straight wall", straightWall, {9, 1}, {11, 1}, 58},
        {"straight wall", straightWall, {9, 1}, {10, 5}, 0},
        // A wall measures from its open neighbours, as if one stood on it.
        {"straight wall", straightWall, {10, 5}, {11, 5}, 1},
        {"straight wall", straightWall, {10, 5}, {10, 5}, 0},
        {"chamber", chamberWall, {7, 7}, {1, 1}, 0},
        {"chamber", chamberWall, {1, 1}, {7, 7}, 0},
        {"chamber", chamberWall, {6, 6}, {8, 8}, 2},
        // A diagonal step between two walls is allowed.
        {"pinch",
         [](int x, int y) { return (x == 2 && y == 1) || (x == 1 && y == 2); },
         {1, 1},
         {2, 2},
         1},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.nest + " from " + std::to_string(c.from.x) + "@" + std::to_string(c.from.y) +
                     " to " + std::to_string(c.to.x) + "@" + std::to_string(c.to.y));
        TestGrid grid(30, 30, c.isWall);
        grid.computeNeighbours();
        TPlace& from = grid.at(c.from.x, c.from.y);
        EXPECT_TRUE(from.computeTPlacePropagatingNeighbours());
        EXPECT_EQ(from.distanceTo(c.to.x, c.to.y), c.expected);
    }
}

TEST(Distances, EqualTheRingWalkOnEveryKindOfNest) {
    // The fixed seed repeats the same walls on every run of a build, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    std::bernoulli_distribution wallChance(0.3);
    std::array<std::array<bool, 31>, 31> scattered{};
    for (auto& column : scattered)
        for (auto&& cell : column)
            cell = wallChance(random);

    struct Nest {
        int width, height;
        WallRule isWall;
    };
    const Nest nests[] = {
        {30, 30, {}},
        {30, 30, straightWall},
        {30, 30, chamberWall},
        {30, 30, [&](int x, int y) { return scattered[x][y]; }},
        {12, 20, [&](int x, int y) { return scattered[x][y]; }},
    };
    for (const Nest& nest : nests) {
        TestGrid grid(nest.width, nest.height, nest.isWall);
        grid.computeDistances();
        // Samples the starts to save time: 10 columns by 8 rows in a 30 x 30 nest. Column 10 is
        // among them, so walls of straightWall serve as starts too.
        for (int x = 1; x <= nest.width; x += 3)
            for (int y = 1; y <= nest.height; y += 4)
                expectTableOfRingWalk(grid, grid.at(x, y));
    }
}

TEST(Distances, AWalkLongerThan255StepsIsRefusedAndCutThere) {
    TestGrid grid(30, 30, serpentineWall);
    grid.computeNeighbours();

    TPlace& end = grid.at(1, 1);
    // Without a walk beyond the limit the refusal below would prove nothing.
    ASSERT_GT(farthest(ringWalk(end)), TPlace::maxDistance) << "the corridor must be long enough";
    EXPECT_FALSE(end.computeTPlacePropagatingNeighbours());
    // A refused table is still filled up to the limit; only the farther entries read 0.
    expectTableOfRingWalk(grid, end);

    TPlace& middle = grid.at(15, 15);
    ASSERT_LE(farthest(ringWalk(middle)), TPlace::maxDistance);
    EXPECT_TRUE(middle.computeTPlacePropagatingNeighbours());
    expectTableOfRingWalk(grid, middle);

    // One place over the limit is enough to make the result for the whole grid false, although the
    // middle succeeded.
    EXPECT_FALSE(grid.computeDistances());
}

} // namespace
} // namespace volmi::fieldtest
