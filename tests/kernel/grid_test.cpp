// The nest grid: the places built from the codes, wall pictures and redrawing
// after an edit, placing agents before and after the environment is
// computed, feeding-place marks, emitters on a place, emptying between runs,
// and the refusal of a nest too long to walk.
#include "colony/food/food_agent.h"
#include "colony/located_agent.h"
#include "colony/passive_agents.h"
#include "colony/species/species.h"
#include "field/test_grid.h"
#include "kernel/places/agents_place.h"
#include "kernel/grid_fixture.h"
#include "kernel/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace volmi {
namespace {

using kerneltest::TestSimulation;

const TKey call("call");
// Serves both as the agent type of a feeding place's mark and as the name of the stimulus that
// mark emits.
const TKey feedingMark("locFood");

// An active agent that counts its actions and emits one "call" stimulus.
class CallingAgent : public TLocatedAgent {
public:
    // The default of 10 is what the distance checks count on: three steps away a caller is sensed
    // at 7.
    explicit CallingAgent(float strength = 10) : strength_(strength) {}
    void initializeIdentity() override { identity = {"ant", "CallingAgent", 0}; }
    // Adds the "call" stimulus to whatever the base class sets up. The agent is named as its
    // propagator before the move, since the local pointer is null afterwards; from then on
    // personalStimuli owns the stimulus.
    void initializePersonalStimuli() override {
        TLocatedAgent::initializePersonalStimuli();
        auto stimulus = std::make_unique<Stimulus>(call, strength_);
        stimulus->setPropagator(this);
        personalStimuli.push_back(std::move(stimulus));
    }
    // Counts and does nothing else, so a caller stays on its place and the distances in the tests
    // hold.
    void performAction() override { ++acted; }

    int acted = 0;

private:
    float strength_;
};

// Records of that name filed at the place.
int recordsAt(AgentsPlace& place, const TKey& name) {
    // A place without a list for that name gives null, which counts as no records.
    const auto* records = place.stimuliAtKey(name);
    return records ? records->Count() : 0;
}

int agentsOfType(const AgentsPlace& place, const TKey& type) {
    return place.allAgentsNamed(type).Count();
}

// What kindOf can tell apart; unbuilt stands for a null place.
enum class Kind { agentsPlace, feedingPlace, wall, unbuilt };

// The null check has to come first because the later ones use the place. Light and humidity places
// have no kind of their own and come out as agentsPlace.
Kind kindOf(const AgentsPlace* place) {
    if (!place)
        return Kind::unbuilt;
    if (place->isObstacle())
        return Kind::wall;
    if (dynamic_cast<const FoodPlace*>(place))
        return Kind::feedingPlace;
    return Kind::agentsPlace;
}

TEST(Grid, EachCodeBuildsItsPlaceKindAndAnUnknownCodeNone) {
    struct Case {
        int code;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {openCode, Kind::agentsPlace},
        {wallCode, Kind::wall},
        {lightCode, Kind::agentsPlace},
        {humidityCode, Kind::agentsPlace},
        {foodCode, Kind::feedingPlace},
        {5, Kind::unbuilt},
        {-1, Kind::unbuilt},
    };
    // One row, the place of case i at column i + 1.
    TestSimulation grid(static_cast<int>(cases.size()), 1,
                        [&](int x, int) { return cases[x - 1].code; });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("code " + std::to_string(cases[i].code));
        // Columns count from 1 and the table from 0.
        const int x = static_cast<int>(i) + 1;
        const AgentsPlace* place = grid->placeAt(x, 1);
        EXPECT_EQ(kindOf(place), cases[i].kind);
        // The codes 5 and -1 leave no place to ask for its column.
        if (place) {
            EXPECT_EQ(place->x(), x);
        }
    }
}

// With walls everywhere inside, a false answer can come only from the bounds. The unequal sides
// expose swapped coordinates: (8, 9) is inside, but (9, 8) would not be.
TEST(Grid, ObsValueIsFalseOutsideTheGrid) {
    TestSimulation grid(8, 9, [](int, int) { return wallCode; });
    struct Case {
        int x, y;
        bool wall;
    };
    const Case cases[] = {{1, 1, true},  {8, 9, true},  {0, 5, false},
                          {9, 5, false}, {5, 0, false}, {5, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "@" + std::to_string(c.y));
        EXPECT_EQ(grid->obsValue(c.x, c.y), c.wall);
    }
}

// The picture number is a sum over the side walls: 1 for right, 4 for below, and 2 and 8 for the
// left and upper sides, so left and above give 10 and all four give 15. Diagonal walls and the
// border add nothing.
TEST(Grid, AWallPicksItsPictureFromItsSideWalls) {
    struct Case {
        const char* what;
        point wall;
        std::vector<point> others;
        unsigned image;
    };
    const std::vector<Case> cases = {
        {"isolated", {3, 3}, {}, 0},
        {"diagonal walls do not count", {3, 3}, {{2, 2}, {4, 4}, {2, 4}, {4, 2}}, 0},
        {"right", {3, 3}, {{4, 3}}, 1},
        {"below", {3, 3}, {{3, 4}}, 4},
        {"left and above", {3, 3}, {{2, 3}, {3, 2}}, 10},
        {"all four sides", {3, 3}, {{4, 3}, {2, 3}, {3, 4}, {3, 2}}, 15},
        {"the border counts as open", {1, 1}, {{2, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto isWall = [&](int x, int y) {
            if (x == c.wall.x && y == c.wall.y)
                return true;
            for (const point& p : c.others)
                if (p.x == x && p.y == y)
                    return true;
            return false;
        };
        TestSimulation grid(5, 5, [&](int x, int y) { return isWall(x, y) ? wallCode : openCode; });
        // A cast to a reference throws if the place is not an Obstacle, so a wrong kind of place
        // fails the test here instead of being used.
        auto& wall = dynamic_cast<Obstacle&>(grid.at(c.wall.x, c.wall.y));
        wall.computeImage();
        EXPECT_EQ(wall.image, c.image);
        // Picking the picture must leave no change pending.
        EXPECT_FALSE(wall.hasChanged);
    }
}

// What was drawn: the picture and the place of its square.
struct Drawn {
    PictureHandle picture;
    int x, y;
    // Lets whole lists be compared, so the tests check the order of drawing as well as the
    // pictures.
    bool operator==(const Drawn&) const = default;
};

// A surface that records the pictures drawn on it; installed in the display
// record, with its own picture handles, while it lives.
class RecordingSurface : public DrawingSurface {
public:
    // Lies below the wall handles, which run from 100 to 116, so floor and wall cannot be mistaken
    // for one another.
    static constexpr PictureHandle floor = 99;
    static PictureHandle wallPicture(unsigned image) { return 100 + image; }

    // The old surface and handles are copied in the initializer list, before the body overwrites
    // them.
    RecordingSurface()
        : savedSurface_(The_Display.HWind), savedFloor_(HPlaceBMP), savedWalls_(OBMP) {
        HPlaceBMP = floor;
        for (unsigned i = 0; i < OBMP.size(); ++i)
            OBMP[i] = wallPicture(i);
        The_Display.HWind = this;
    }
    // The surface and handles are globals that outlive the test; without this the display record
    // would go on pointing at a destroyed surface.
    ~RecordingSurface() override {
        The_Display.HWind = savedSurface_;
        HPlaceBMP = savedFloor_;
        OBMP = savedWalls_;
    }

    // The division gives the same square for any pixel within it: at size 20, x from 80 to 99
    // gives column 5.
    void drawPicture(PictureHandle picture, int x, int y, int size, bool) override {
        // Places are drawn at scale 20 from the origin: back to coordinates.
        drawn.push_back({picture, x / size + 1, y / size + 1});
    }
    // Squares and texts leave no record, so the expected lists hold pictures alone.
    void fillSquare(int, int, int, Colour) override {}
    void writeText(const std::string&, int, int, int, int, Colour) override {}

    std::vector<Drawn> drawn;

private:
    DrawingSurface* savedSurface_;
    PictureHandle savedFloor_;
    std::array<PictureHandle, 17> savedWalls_;
};

TEST(Grid, TurningAPlaceIntoAWallRedrawsItAndRepicksItsSideWalls) {
    // Walls above and to the left of (5, 5); open to its right and below.
    TestSimulation grid(9, 9, [](int x, int y) {
        const bool wall = (x == 5 && y == 4) || (x == 4 && y == 5);
        return wall ? wallCode : openCode;
    });
    // Set after the grid is built, because the grid has by then saved the display record and will
    // put it back. The zero origin and the scale of 20 are what drawPicture needs to recover
    // coordinates.
    The_Display.sox = The_Display.soy = 0;
    The_Display.scale = 20;
    RecordingSurface surface;
    // The two walls touch only at a corner, so both start with picture 0.
    grid.at(5, 4).Display();
    grid.at(4, 5).Display();
    ASSERT_EQ(surface.drawn, (std::vector<Drawn>{{RecordingSurface::wallPicture(0), 5, 4},
                                                 {RecordingSurface::wallPicture(0), 4, 5}}));
    // Drops the first drawings, so that the next check sees just what the edit redraws.
    surface.drawn.clear();

    grid->putObstacleAt(5, 5);

    EXPECT_TRUE(grid->obsValue(5, 5));
    // The new wall first, then its side walls in the order up, left, down,
    // right, each with (5, 5) now counted: below for (5, 4), right for (4, 5).
    const std::vector<Drawn> expected = {{RecordingSurface::wallPicture(2 + 8), 5, 5},
                                         {RecordingSurface::wallPicture(4), 5, 4},
                                         {RecordingSurface::wallPicture(1), 4, 5}};
    EXPECT_EQ(surface.drawn, expected);

    surface.drawn.clear();
    // Opening the place again undoes both side walls' pictures. The open places below and to the
    // right are not redrawn.
    grid->putBlankAt(5, 5);
    EXPECT_EQ(surface.drawn, (std::vector<Drawn>{{RecordingSurface::floor, 5, 5},
                                                 {RecordingSurface::wallPicture(0), 5, 4},
                                                 {RecordingSurface::wallPicture(0), 4, 5}}));
}

TEST(Grid, AnAgentPlacedBeforeTheEnvironmentIsSilentAndUnscheduled) {
    TestSimulation grid(5, 5);
    auto* early = newAgent<CallingAgent>();
    grid->addAgentAt(early, 2, 2);

    EXPECT_EQ(early->place, &grid.at(2, 2));
    EXPECT_TRUE(grid.at(2, 2).agents.contains(early));
    EXPECT_EQ(recordsAt(grid.at(2, 2), call), 0);
    EXPECT_TRUE(The_Scheduler->addedAgents.empty());

    // The computation files the stimuli of the agents already placed, but
    // does not schedule them.
    ASSERT_TRUE(grid->computeEnvironment());
    EXPECT_EQ(recordsAt(grid.at(2, 2), call), 1);
    // One run proves little through the action count, since a scheduled agent would not have acted
    // yet either; the empty list of active agents is the real evidence.
    grid->run();
    EXPECT_EQ(early->acted, 0);
    EXPECT_TRUE(The_Scheduler->activeAgents.empty());
}

TEST(Grid, AnAgentPlacedAfterTheEnvironmentEmitsAtOnceAndActsFromTheNextCycle) {
    TestSimulation grid(5, 5);
    ASSERT_TRUE(grid->computeEnvironment());
    auto* late = newAgent<CallingAgent>();
    grid->addAgentAt(late, 3, 3);

    EXPECT_EQ(recordsAt(grid.at(3, 3), call), 1);
    EXPECT_EQ(grid.at(1, 1).allStimuliNamed(call).Count(), 1); // 2 steps, strength 10
    EXPECT_TRUE(The_Scheduler->addedAgents.contains(late));

    // The first run moves the agent from the added to the active list without letting it act; the
    // second run is the first in which it acts.
    grid->run();
    EXPECT_EQ(late->acted, 0);
    EXPECT_TRUE(The_Scheduler->activeAgents.contains(late));
    grid->run();
    EXPECT_EQ(late->acted, 1);
}

// An unmounted agent still emits: its record is filed as it is placed. The run afterwards gives
// the scheduler the chance to take it up, and both lists must stay empty.
TEST(Grid, AnUnmountedAgentNeverEntersTheScheduler) {
    TestSimulation grid(5, 5);
    ASSERT_TRUE(grid->computeEnvironment());
    auto* light = newAgent<Light>();
    grid->addUnmountedAgentAt(light, 4, 4);
    EXPECT_EQ(recordsAt(grid.at(4, 4), "light"), 1);
    grid->run();
    EXPECT_TRUE(The_Scheduler->addedAgents.empty());
    EXPECT_TRUE(The_Scheduler->passiveAgents.empty());
}

TEST(Grid, FoodOnAFeedingPlaceBringsOneMarkThatLeavesWithTheLastItem) {
    TestSimulation grid(5, 5, [](int x, int y) { return x == 2 && y == 2 ? foodCode : openCode; });
    // Computed first, so that the mark's stimulus is filed as soon as the mark arrives.
    ASSERT_TRUE(grid->computeEnvironment());
    AgentsPlace& feeding = grid.at(2, 2);
    Agent* first = the_Species->newAgentFromClass("FoodAgent", 40);
    Agent* second = the_Species->newAgentFromClass("FoodAgent", 40);
    // Stops the test if the species could not make an agent of that class, before either pointer
    // is used.
    ASSERT_TRUE(first && second);

    grid->addAgentAt(first, 2, 2);
    ASSERT_EQ(agentsOfType(feeding, feedingMark), 1);
    EXPECT_EQ(recordsAt(feeding, feedingMark), 1);
    // The mark is the place's, not the scheduler's.
    EXPECT_EQ(The_Scheduler->addedAgents.Count(), 1);

    grid->addAgentAt(second, 2, 2);
    EXPECT_EQ(agentsOfType(feeding, feedingMark), 1);
    // A second mark is turned away: the place keeps it aside, unscheduled,
    // and destroys it with its own agents.
    Agent* extraMark = newAgent<FoodLocation>();
    // The result is true although the mark is not placed: true means the place has taken charge of
    // the agent, so the test must not delete it.
    EXPECT_TRUE(grid->addAgentAt(extraMark, 2, 2));
    EXPECT_EQ(agentsOfType(feeding, feedingMark), 1);
    EXPECT_FALSE(feeding.agents.contains(extraMark));
    EXPECT_EQ(extraMark->place, nullptr);
    EXPECT_EQ(The_Scheduler->addedAgents.Count(), 2); // the two food items

    // With the second item still there the mark stays; it goes when the last food item does.
    feeding.removeAgent(first);
    EXPECT_EQ(agentsOfType(feeding, feedingMark), 1);
    feeding.removeAgent(second);
    EXPECT_EQ(agentsOfType(feeding, feedingMark), 0);
    EXPECT_EQ(recordsAt(feeding, feedingMark), 0);
    EXPECT_TRUE(feeding.isEmpty());

    // Food coming back brings a new mark.
    first->setPlace(&feeding);
    // The first item is back on the place and will be destroyed with it, so the test does not
    // delete it.
    EXPECT_EQ(agentsOfType(feeding, feedingMark), 1);
    // Off its place, the second item is the test's to destroy. It leaves the scheduler first, so
    // that no list keeps a pointer to a deleted agent.
    The_Scheduler->forget(second);
    delete second;
}

TEST(Grid, AnAgentPutOnAWallNeitherEmitsNorActsAndGoesWithTheGrid) {
    TestSimulation grid(3, 1, [](int x, int) { return x == 2 ? wallCode : openCode; });
    ASSERT_TRUE(grid->computeEnvironment());
    auto* lost = newAgent<CallingAgent>();
    // As with a surplus mark, true hands the agent over even though it gets no place.
    EXPECT_TRUE(grid->addAgentAt(lost, 2, 1));
    EXPECT_EQ(lost->place, nullptr);
    EXPECT_TRUE(grid.at(2, 1).isEmpty());
    EXPECT_EQ(grid.at(1, 1).allStimuliNamed(call).Count(), 0);
    // Two runs are needed: even a scheduled agent would not act in the first one.
    grid->run();
    grid->run();
    EXPECT_EQ(lost->acted, 0);
    // The sanitizer's leak check holds the grid to destroying it.
}

TEST(Grid, AnAgentPutOutsideTheNestIsLeftToItsCaller) {
    // Code 9 builds no place, so (3, 3) lies within the bounds and yet has nothing to put an agent
    // on.
    TestSimulation grid(3, 3, [](int x, int y) { return x == 3 && y == 3 ? 9 : openCode; });
    auto* stray = newAgent<CallingAgent>();
    const point outside[] = {{3, 3}, {0, 1}, {4, 1}, {1, 4}, {-5, 40}};
    // A false result leaves the agent with its caller, which is why the same one can be tried at
    // every point and deleted at the end.
    for (const point& p : outside) {
        EXPECT_FALSE(grid->addAgentAt(stray, p.x, p.y)) << p.x << "@" << p.y;
        EXPECT_FALSE(grid->addUnmountedAgentAt(stray, p.x, p.y));
    }
    EXPECT_EQ(stray->place, nullptr);
    delete stray;
}

TEST(Grid, AgentsAreFoundByTypeInArrivalOrder) {
    TestSimulation grid(2, 2);
    Agent* firstLight = newAgent<Light>();
    Agent* humidity = newAgent<Humidity>();
    Agent* secondLight = newAgent<Light>();
    for (Agent* source : {firstLight, humidity, secondLight})
        grid->addUnmountedAgentAt(source, 1, 2);
    const AgentsPlace& place = grid.at(1, 2);
    EXPECT_TRUE(place.hasAgentType("humidity"));
    EXPECT_FALSE(place.hasAgentType("egg"));
    // Of several agents of a type, the one that arrived first is given; a type that is absent
    // gives null.
    EXPECT_EQ(place.giveAgentType("light"), firstLight);
    EXPECT_EQ(place.giveAgentType("egg"), nullptr);
    const TNewCollection<Agent> lights = place.allAgentsNamed("light");
    EXPECT_EQ(std::vector<Agent*>(lights.begin(), lights.end()),
              (std::vector<Agent*>{firstLight, secondLight}));
}

// The grid counts the types on each place: the count must follow every way
// an agent comes or goes, and a place outside a grid looks at its agents.
TEST(Grid, AnAgentTypeIsOnAPlaceFromItsFirstArrivalToItsLastDeparture) {
    TestSimulation grid(3, 3);
    {
        // This place belongs to no grid, so it has no count to consult. It goes at the end of the
        // block together with its agent.
        AgentsPlace alone(1, 1);
        alone.addAgent(newAgent<Humidity>());
        EXPECT_TRUE(alone.hasAgentType("humidity"));
        EXPECT_FALSE(alone.hasAgentType("light"));
    }
    ASSERT_TRUE(grid->computeEnvironment());
    AgentsPlace& place = grid.at(2, 2);
    Agent* first = newAgent<Light>();
    Agent* second = newAgent<Light>();
    grid->addUnmountedAgentAt(first, 2, 2);
    grid->addUnmountedAgentAt(second, 2, 2);
    // Two lights are on the place, so the type must outlast the first departure.
    place.removeAgent(first);
    EXPECT_TRUE(place.hasAgentType("light"));
    place.removeAgent(first); // no longer there: nothing more leaves
    EXPECT_TRUE(place.hasAgentType("light"));
    place.removeAgent(second);
    EXPECT_FALSE(place.hasAgentType("light"));
    EXPECT_FALSE(grid.at(1, 1).hasAgentType("light"));
    // An agent taken off one place can be put on another; from here on (1, 1) owns it.
    grid->addUnmountedAgentAt(first, 1, 1);
    EXPECT_TRUE(grid.at(1, 1).hasAgentType("light"));
    // The second light was never scheduled, so it can be deleted without the scheduler forgetting
    // it first.
    delete second;

    // Agents destroyed with their place, or by cleaning up, are gone too.
    grid->putBlankAt(1, 1);
    // The place is looked up afresh because the edit has put a new one at (1, 1).
    EXPECT_FALSE(grid.at(1, 1).hasAgentType("light"));
    grid->addUnmountedAgentAt(newAgent<Humidity>(), 1, 1);
    EXPECT_TRUE(grid.at(1, 1).hasAgentType("humidity"));
    grid->cleanUpEnvironment();
    EXPECT_FALSE(grid.at(1, 1).hasAgentType("humidity"));
}

TEST(Grid, AQueenIsAScheduledAgentOfTheSpeciesQueenClass) {
    TestSimulation grid(3, 3);
    ASSERT_TRUE(grid->computeEnvironment());
    // The queen class is shared by the whole program and is put back by hand at the end. The
    // checks in between are EXPECTs, since a failing ASSERT would leave the test before that line.
    const TKey savedQueenClass = the_Species->queenClass;
    the_Species->queenClass = "CallingAgent";
    // Being of the right class is not enough: this agent is unmounted and so does not count as a
    // queen.
    grid->addUnmountedAgentAt(newAgent<CallingAgent>(), 1, 1);
    EXPECT_FALSE(grid->hasQueen());
    // A queen counts while she still waits among the added agents, and after the run, when she is
    // active.
    grid->addAgentAt(newAgent<CallingAgent>(), 2, 2);
    EXPECT_TRUE(grid->hasQueen());
    grid->run();
    EXPECT_TRUE(grid->hasQueen());
    the_Species->queenClass = savedQueenClass;
}

// The mark comes from the kind of place, not from the food: the same item that brings one on a
// feeding place brings none here.
TEST(Grid, AnOpenPlaceGetsNoMarkForItsFood) {
    TestSimulation grid(3, 3);
    grid->addAgentAt(the_Species->newAgentFromClass("FoodAgent", 40), 2, 2);
    EXPECT_EQ(agentsOfType(grid.at(2, 2), feedingMark), 0);
}

// Three callers of strengths 30, 10 and 20 on (2, 2).
class EmittersOnAPlace : public ::testing::Test {
protected:
    // The strengths arrive out of order on purpose, so that a list sorted by strength differs from
    // one in order of arrival. A failed ASSERT here keeps the test bodies from running.
    void SetUp() override {
        ASSERT_TRUE(grid->computeEnvironment());
        for (float strength : {30.0f, 10.0f, 20.0f})
            grid->addAgentAt(newAgent<CallingAgent>(strength), 2, 2);
        emitters = place().whichAgentsPropagate(call);
    }
    AgentsPlace& place() { return grid.at(2, 2); }
    // Copies the pointers into a vector, so that a comparison covers both which agents are listed
    // and their order.
    std::vector<Agent*> listed(const TNewCollection<Agent>& agents) {
        return {agents.begin(), agents.end()};
    }

    TestSimulation grid{4, 4};
    TNewCollection<Agent> emitters;
};

TEST_F(EmittersOnAPlace, AreListedStrongestFirst) {
    const auto& placed = place().agents;
    EXPECT_EQ(listed(emitters), (std::vector<Agent*>{placed.At(0), placed.At(2), placed.At(1)}));
}

TEST_F(EmittersOnAPlace, SomeOfThemKeepTheirOrder) {
    // Asking for none gives an empty list, and asking for as many as there are, or more, gives all
    // three.
    EXPECT_TRUE(place().someAgentsPropagate(call, 0).empty());
    EXPECT_EQ(listed(place().someAgentsPropagate(call, 3)), listed(emitters));
    EXPECT_EQ(listed(place().someAgentsPropagate(call, 10)), listed(emitters));
    std::set<std::vector<Agent*>> seen;
    // The choice is random, so many draws are needed to meet each pair. If the three pairs are
    // equally likely, the chance of missing one in 60 draws is about 3 times (2/3)^60, less than
    // one in a billion.
    for (int draw = 0; draw < 60; ++draw) {
        const std::vector<Agent*> two = listed(place().someAgentsPropagate(call, 2));
        ASSERT_EQ(two.size(), 2u);
        // Positions in the full list stand for rank, so the first of the pair must be found before
        // the second.
        const auto firstAt = std::find(emitters.begin(), emitters.end(), two[0]);
        const auto secondAt = std::find(emitters.begin(), emitters.end(), two[1]);
        ASSERT_LT(firstAt, secondAt); // in the full list's order
        seen.insert(two);
    }
    EXPECT_EQ(seen.size(), 3u); // every pair can survive
}

TEST(Grid, CleaningUpEmptiesThePlacesAndKeepsThePeriodicActions) {
    TestSimulation grid(5, 5, [](int x, int y) { return x == 4 && y == 4 ? foodCode : openCode; });
    ASSERT_TRUE(grid->computeEnvironment());
    int fired = 0;
    // With a period of 1 the action fires in every cycle, hence twice after two runs.
    The_Scheduler->installAction(1, "Count", [&] { ++fired; });
    // Read after the installation, so the later comparison includes this action.
    const int actions = The_Scheduler->actionsNumber;
    grid->addAgentAt(newAgent<CallingAgent>(), 1, 1);
    grid->addAgentAt(newAgent<CallingAgent>(), 1, 1);
    grid->addUnmountedAgentAt(newAgent<Light>(), 3, 3);
    // Food on the feeding place also brings a mark, so the clean-up has to deal with scheduled,
    // unmounted and place-made agents at once.
    grid->addAgentAt(the_Species->newAgentFromClass("FoodAgent", 40), 4, 4);
    grid->run();
    grid->run();
    ASSERT_EQ(fired, 2);

    grid->cleanUpEnvironment();

    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 5; ++y)
            EXPECT_TRUE(grid.at(x, y).isEmpty()) << x << "@" << y;
    // Empty places are not enough: the registry shared by the grid must hold no stimulus of these
    // names either.
    for (const TKey& name : {call, TKey("light"), TKey("food"), feedingMark})
        EXPECT_TRUE(The_Environment->allStimuliNamed(name).empty()) << name.str();
    EXPECT_EQ(globalTime, 0);
    EXPECT_TRUE(The_Scheduler->activeAgents.empty());
    EXPECT_TRUE(The_Scheduler->passiveAgents.empty());
    EXPECT_EQ(The_Scheduler->actionsNumber, actions);
    // The computed distances survive, so the next run needs no new computation.
    EXPECT_TRUE(grid->environmentComputed);
    // The third firing shows that the action was kept, and the clock counts from 0 again.
    grid->run();
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(globalTime, 1);
}

TEST(Grid, ARunAfterCleaningUpSensesNothingOfTheRunBefore) {
    TestSimulation grid(5, 5);
    ASSERT_TRUE(grid->computeEnvironment());
    grid->addAgentAt(newAgent<CallingAgent>(), 1, 1);
    grid->run();
    grid->run();
    // From (1, 1) to (1, 4) is three steps, and a caller of strength 10 loses one for each: 10 - 3
    // = 7.
    ASSERT_EQ(grid.at(1, 4).intensityOf(call), 7);

    // Back at the same cycle number, the field frozen for it in the run
    // before must not be sensed again.
    grid->cleanUpEnvironment();
    // Two runs bring the clock back to the cycle at which the caller was sensed before.
    grid->run();
    grid->run();
    EXPECT_EQ(grid.at(1, 4).intensityOf(call), 0);
    grid->addAgentAt(newAgent<CallingAgent>(), 1, 1);
    grid->run();
    // A new caller is sensed at the old strength, so the distances were kept while the field was
    // dropped.
    EXPECT_EQ(grid.at(1, 4).intensityOf(call), 7);
}

TEST(Grid, ACellRebuiltAfterTheEnvironmentJoinsTheWalkAndItsAgentsTheScheduler) {
    // Two rows apart, walled off from each other.
    TestSimulation grid(3, 3, [](int, int y) { return y == 2 ? wallCode : openCode; });
    ASSERT_TRUE(grid->computeEnvironment());
    // A distance of 0 here means that there is no way between the two places.
    EXPECT_EQ(grid.at(1, 1).distanceTo(1, 3), 0);
    auto* kept = newAgent<CallingAgent>();
    grid->addAgentAt(kept, 1, 1);

    grid->putBlankAt(2, 2);
    // The new opening is crossed by two diagonal steps, (1, 1) to (2, 2) to (1, 3).
    EXPECT_EQ(grid.at(1, 1).distanceTo(1, 3), 2);
    // Index 3 is the neighbour diagonally below and to the right. Both tables must point at the
    // rebuilt place.
    EXPECT_EQ(grid.at(1, 1).neighbours[3], &grid.at(2, 2));
    EXPECT_EQ(grid.at(1, 1).nonObstacleNeighbours[3], &grid.at(2, 2));

    // Agents destroyed with a rebuilt cell leave the scheduler first.
    grid->addAgentAt(newAgent<CallingAgent>(), 2, 2);
    grid->putObstacleAt(2, 2);
    EXPECT_EQ(The_Scheduler->addedAgents.Count(), 1);
    EXPECT_EQ(The_Scheduler->addedAgents.At(0), kept);
    EXPECT_EQ(grid.at(1, 1).distanceTo(1, 3), 0);
    // The second run makes the kept caller act once. An agent destroyed with its cell but still
    // listed would be used here after its deletion.
    grid->run();
    grid->run();
    EXPECT_EQ(kept->acted, 1);
}

TEST(Grid, ANestTooLongToWalkIsRefusedAndStaysUncomputed) {
    TestSimulation winding(
        30, 30, [](int x, int y) { return fieldtest::serpentineWall(x, y) ? wallCode : openCode; });
    auto* early = newAgent<CallingAgent>();
    // Placed beforehand because a successful computation would file its stimulus; the count of 0
    // further down shows that none was filed.
    winding->addAgentAt(early, 1, 1);
    std::string error;
    EXPECT_FALSE(winding->computeEnvironment(&error));
    EXPECT_EQ(error, "some places of the nest are more than 255 steps apart");
    // Nothing behaves as if it had been computed.
    EXPECT_FALSE(winding->environmentComputed);
    EXPECT_EQ(recordsAt(winding.at(1, 1), call), 0);
    // An agent placed after the refusal is treated like one placed before any computation: it is
    // not scheduled.
    winding->addAgentAt(newAgent<CallingAgent>(), 3, 1);
    EXPECT_TRUE(The_Scheduler->addedAgents.empty());
}

TEST(Grid, TheEndOfTheSimulationTakesItsSchedulerAndRegistryAlong) {
    // Guards the nest data alone, because the test has to destroy the simulation itself and look
    // at the globals afterwards. It is declared first, so it restores them last.
    kerneltest::SavedNest saved;
    The_Display.envirWidth = The_Display.envirHeight = 2;
    environ = {};
    auto simulation = std::make_unique<Simulation>(environ);
    The_Simulation = simulation.get();
    ASSERT_TRUE(simulation->computeEnvironment());
    simulation->addAgentAt(newAgent<CallingAgent>(), 1, 1);
    simulation->run();
    // Shows that the registry existed, so that finding it null after the reset means something.
    ASSERT_NE(The_Environment, nullptr);

    // The agent is still placed and scheduled at this point, so the end has to cope with a nest in
    // use.
    simulation.reset();
    EXPECT_EQ(The_Simulation, nullptr);
    EXPECT_EQ(The_Scheduler, nullptr);
    EXPECT_EQ(The_Environment, nullptr);
}

TEST(Grid, AnOrdinaryFullSizeNestIsAccepted) {
    TestSimulation chambers(
        30, 30, [](int x, int y) { return fieldtest::chamberWall(x, y) ? wallCode : openCode; });
    std::string error;
    EXPECT_TRUE(chambers->computeEnvironment(&error)) << error;
    // The places are 29 columns apart and a step crosses at most one column, so 29 is the shortest
    // way possible: the walls force no detour.
    EXPECT_EQ(chambers.at(1, 1).distanceTo(30, 1), 29);
}

} // namespace
} // namespace volmi
