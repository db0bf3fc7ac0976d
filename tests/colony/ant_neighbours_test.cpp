// The neighbouring places an adult may step to (ahead, or in its other
// directions) and the places it compares when following stimuli.
#include "ant_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace volmi {
namespace {

using namespace testing;

using Places = std::vector<std::pair<int, int>>;

// Turns lists of neighbouring places into coordinates so that both their content and their order
// can be compared. The tests place adults with a known heading and ask for the places ahead, the
// other directions and the places sensed. Coordinates start at 1 with y growing downwards, and
// headings run clockwise from 0, straight up, to 7, up-left.
Places coordinates(const Neighbours& places) {
    Places found;
    for (const AgentsPlace* p : places)
        found.emplace_back(p->x(), p->y());
    return found;
}

class AdultNeighbours : public ::testing::Test {
protected:
    // All around (2, 2) is open; up-right of (3, 2) is a wall.
    ColonyWorld world{{"0001", "0000", "0000"}, adultProperties()};

    template <class T> T* adultFacing(int heading, int x = 2, int y = 2) {
        T* adult = world.put(newAgent<T>(1), x, y);
        adult->angle = heading;
        return adult;
    }
};

TEST_F(AdultNeighbours, AheadInOrderUpLeftUpUpRight) {
    AntAgent* ant = adultFacing<AntAgent>(0);
    EXPECT_EQ(coordinates(ant->autorizedNeighbours()), (Places{{1, 1}, {2, 1}, {3, 1}}));
}

TEST_F(AdultNeighbours, WallsAreLeftOutAheadAndInTheOtherDirections) {
    struct Case {
        int heading;
        Places ahead, others;
    };
    // From (3, 2) with heading 0, up-left and up are open and up-right is the wall, which leaves
    // two places ahead. The other five follow clockwise from the right. With heading 7 the wall
    // falls among the others, so four remain there.
    const Case cases[] = {
        {0, {{2, 1}, {3, 1}}, {{4, 2}, {4, 3}, {3, 3}, {2, 3}, {2, 2}}},
        {2, {{4, 2}, {4, 3}}, {{3, 3}, {2, 3}, {2, 2}, {2, 1}, {3, 1}}},
        {7, {{2, 2}, {2, 1}, {3, 1}}, {{4, 2}, {4, 3}, {3, 3}, {2, 3}}},
    };
    for (const Case& c : cases) {
        AntAgent* ant = adultFacing<AntAgent>(c.heading, 3, 2);
        EXPECT_EQ(coordinates(ant->autorizedNeighbours()), c.ahead) << c.heading;
        EXPECT_EQ(coordinates(ant->extraAutorizedNeighbours()), c.others) << c.heading;
    }
}

TEST_F(AdultNeighbours, AWorkerDoesNotStepOntoAnotherWorkerButAQueenDoes) {
    adultFacing<AntAgent>(4, 1, 1);   // up-left of the middle place
    adultFacing<QueenAgent>(4, 1, 2); // left of it
    // Both stand at (2, 2) with left, up-left and up ahead of them. The worker loses (1, 1) to the
    // other worker, and the queen loses (1, 2) to the other queen.
    AntAgent* worker = adultFacing<AntAgent>(7);
    QueenAgent* queen = adultFacing<QueenAgent>(7);

    EXPECT_EQ(coordinates(worker->autorizedNeighbours()), (Places{{1, 2}, {2, 1}}));
    EXPECT_EQ(coordinates(queen->autorizedNeighbours()), (Places{{1, 1}, {2, 1}}));
}

TEST_F(AdultNeighbours, SensingComparesEveryOpenNeighbourFromStraightAhead) {
    adultFacing<AntAgent>(0, 2, 3); // occupied places are sensed all the same
    AntAgent* ant = adultFacing<AntAgent>(3, 3, 2);
    // The list starts at heading 3, down-right, and goes round clockwise, skipping the wall at (4,
    // 1).
    EXPECT_EQ(coordinates(ant->extraSensingNeighbours()),
              (Places{{4, 3}, {3, 3}, {2, 3}, {2, 2}, {2, 1}, {3, 1}, {4, 2}}));
}

TEST_F(AdultNeighbours, AWorkerInACornerFacingOutWandersSideways) {
    AntAgent* ant = adultFacing<AntAgent>(0, 1, 1);
    EXPECT_TRUE(ant->autorizedNeighbours().empty());
    int mark = 0;
    TPrimitive move = primitive("move");
    ant->runAgentPrimitive(move, mark, 100, 1);

    EXPECT_EQ(mark, 1);
    ASSERT_NE(ant->place, nullptr);
    // Which open neighbour is taken is left open.
    EXPECT_NE(ant->place, world.at(1, 1));
    EXPECT_EQ(ant->wait, TMovingAgent::stepWait);
}

} // namespace
} // namespace volmi
