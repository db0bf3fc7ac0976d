/*
 * Checks how a place links to the eight places around it, and how it is tied to the global
 * registry. Each place keeps two arrays indexed by direction, one with walls and one without, and
 * a collection of the open neighbours in direction order. Directions run clockwise from 0 for up,
 * with y growing downwards, so 2 is right and 4 is down.
 */
#include "field/test_grid.h"

#include <gtest/gtest.h>

#include <set>

namespace volmi::fieldtest {
namespace {

TEST(Neighbours, PlacesOnTheBorderHaveOnlyTheDirectionsInsideTheNest) {
    struct Case {
        int x, y;
        std::set<int> directions;
    };
    const Case cases[] = {
        {1, 1, {2, 3, 4}},
        {30, 30, {0, 6, 7}},
        {30, 1, {4, 5, 6}},
        {15, 1, {2, 3, 4, 5, 6}},
        {15, 15, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    TestGrid grid(30, 30);
    grid.computeNeighbours();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "place " << c.x << "@" << c.y);
        TPlace& place = grid.at(c.x, c.y);
        for (int k = 0; k < 8; ++k) {
            const bool inside = c.directions.count(k) > 0;
            // The grid is asked only for directions inside the nest; elsewhere the entry must be
            // null.
            TPlace* expected = inside ? &grid.at(c.x + offsets[k].x, c.y + offsets[k].y) : nullptr;
            EXPECT_EQ(place.neighbours[k], expected) << "direction " << k;
            EXPECT_EQ(place.nonObstacleNeighbours[k], expected) << "direction " << k;
        }
        // The collection leaves out the null entries: 3 places in a corner, 5 on an edge, 8
        // inside.
        EXPECT_EQ(place.myNonObstacleNeighbours().Count(), static_cast<int>(c.directions.size()));
    }
}

TEST(Neighbours, AWallIsANeighbourButNotAnOpenOne) {
    TestGrid grid(10, 10, [](int x, int y) { return x == 6 && y == 5; });
    grid.computeNeighbours();
    TPlace& place = grid.at(5, 5);
    TPlace& wall = grid.at(6, 5);

    EXPECT_EQ(place.neighbours[2], &wall);
    EXPECT_EQ(place.nonObstacleNeighbours[2], nullptr);
    const TNewCollection<TPlace>& open = place.myNonObstacleNeighbours();
    EXPECT_FALSE(open.contains(&wall));
    // The others, in direction order: up, up-right, down-right, down, ...
    const std::vector<TPlace*> expected = {&grid.at(5, 4), &grid.at(6, 4), &grid.at(6, 6),
                                           &grid.at(5, 6), &grid.at(4, 6), &grid.at(4, 5),
                                           &grid.at(4, 4)};
    // Direction 2 is skipped without leaving a gap, so seven places remain.
    EXPECT_EQ(std::vector<TPlace*>(open.begin(), open.end()), expected);
}

TEST(Neighbours, ComputingAgainFollowsAnEditedNest) {
    TestGrid grid(5, 5);
    grid.computeNeighbours();
    TPlace& place = grid.at(3, 3);
    EXPECT_EQ(place.myNonObstacleNeighbours().Count(), 8);

    TestWall wall(4, 3);
    // The lookup decides what stands at each coordinate, so the wall replaces 4@3 for this place
    // alone; the grid is unchanged.
    place.computeNeighbours(
        [&](int x, int y) { return x == 4 && y == 3 ? &wall : &grid.at(x, y); });
    // The collection is rebuilt, not extended: 7 places, where adding to the old 8 would give 15.
    EXPECT_EQ(place.myNonObstacleNeighbours().Count(), 7);
    EXPECT_FALSE(place.myNonObstacleNeighbours().contains(&wall));
}

TEST(Place, IsNamedByItsCoordinatesAndCreatesTheRegistry) {
    // Removes any registry left by an earlier test, so that the place below has to create its own.
    destroyEnvironment();
    {
        TPlace place(12, 7);
        EXPECT_EQ(place.name, TKey("12@7"));
        EXPECT_NE(The_Environment, nullptr);
        destroyEnvironment(); // the place is freed after the registry: tolerated
    }
    // Freeing the place must not bring the registry back.
    EXPECT_EQ(The_Environment, nullptr);
}

} // namespace
} // namespace volmi::fieldtest
