// A worker's record in situation files, with the agents it carries.
#include "ant_world.h"
#include "colony/brood/brood_kinds.h"

#include <gtest/gtest.h>

#include <functional>

namespace volmi {
namespace {

using namespace testing;

// Swaps only the first match. If the text is absent it records a failure and returns the record
// unchanged, so a damaged case that no longer fits the record format fails here instead of passing
// an undamaged record on to its test.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Each test starts with a worker at (2, 2) that already carries a larva. The members are
// initialised in the order they are declared, so the world must stay first: the two agents are put
// into it.
class CarrierRecord : public ::testing::Test {
protected:
    ColonyWorld world{{"000", "000", "000"}, adultProperties()};
    AntAgent* ant = world.put(newAgent<AntAgent>(1), 2, 2);
    LarvaAgent* larva = world.put(newAgent<LarvaAgent>(3), 2, 2);

    void SetUp() override {
        int mark = 0;
        // The larva is named by its stimulus, not by its class. The assertion below is fatal, and
        // a fatal failure in SetUp keeps the test body from running without a carried larva.
        TPrimitive carryOne = primitive("carryOne", {"locLarva"});
        ant->runAgentPrimitive(carryOne, mark, 100, 1);
        ASSERT_TRUE(ant->carriedAgents.contains(larva));
    }
};

TEST_F(CarrierRecord, AWorkerCarryingALarvaReadsBackCarryingIt) {
    const std::string record = written(*ant);
    // The class line must be part of the search, because "NO CARRIED AGENTS" also contains
    // "CARRIED AGENTS".
    EXPECT_NE(record.find("CARRIED AGENTS\r\nClass LarvaAgent\r\n"), std::string::npos);

    auto* copy = dynamic_cast<AntAgent*>(readBack(record));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->carriedAgents.Count(), 1);
    auto* carried = dynamic_cast<LarvaAgent*>(copy->carriedAgents.At(0));
    ASSERT_NE(carried, nullptr);
    // A carried agent stands on no place but still has to be scheduled, so it is looked for among
    // the added agents.
    EXPECT_EQ(carried->place, nullptr);
    EXPECT_EQ(carried->lineage, 3);
    EXPECT_TRUE(The_Scheduler->addedAgents.contains(carried));
    EXPECT_EQ(copy->place, world.at(2, 2));
    // Writing the copy again must give the same text, which covers every field in the record
    // without naming them.
    EXPECT_EQ(written(*copy), record);
}

TEST_F(CarrierRecord, AWorkerCarryingNothingReadsBackEmptyHanded) {
    int mark = 0;
    // Undoes the carrying done by SetUp, so the record gets its empty form.
    TPrimitive putDown = primitive("putDown");
    ant->runAgentPrimitive(putDown, mark, 100, 1);
    const std::string record = written(*ant);
    EXPECT_NE(record.find("NO CARRIED AGENTS\r\n"), std::string::npos);

    auto* copy = dynamic_cast<AntAgent*>(readBack(record));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->carriedAgents.empty());
    EXPECT_EQ(written(*copy), record);
}

TEST_F(CarrierRecord, AnIndexIsReadWholeAndRefusedBeyondTheHighest) {
    const std::string record = written(*ant);
    // Built from the worker's real index so that the replacement finds its line.
    const std::string index = "Index = " + std::to_string(ant->myIndex()) + "\r\n";
    const std::string highest = std::to_string(Scheduler::maxMovingAgentIndex);
    struct Case {
        std::string index;
        int read; // -1: the record is refused
    };
    // 300 does not fit in one byte, where it would come back as 44. The case after "0" appends a
    // digit rather than adding one: a highest index of 999 would become 9991.
    const Case cases[] = {
        {"300", 300}, {highest, Scheduler::maxMovingAgentIndex}, {"0", 0}, {highest + "1", -1},
        {"-1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Agent* copy = readBack(replaced(record, index, "Index = " + c.index + "\r\n"));
        if (c.read < 0) {
            EXPECT_EQ(copy, nullptr);
            continue;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->myIndex(), c.read);
    }
}

TEST_F(CarrierRecord, ADamagedCarriedRecordIsRefusedAndLeavesNothingBehind) {
    const std::string record = written(*ant);
    struct Case {
        const char* what;
        std::string text;
        // Handed to readBack: true sets the agent on its place, false leaves that out.
        bool setInPlace;
    };
    // The worker stands at (2, 2), so the position 0, 0 can only be that of the carried larva. For
    // the cut inside the carried record, "Maturing Time" is searched from "CARRIED" onwards, which
    // skips the worker's own line of that name.
    const Case cases[] = {
        {"carried agent with a position, put in place",
         replaced(record, "Position.x 0\r\nPosition.y 0", "Position.x 1\r\nPosition.y 1"), true},
        {"carried agent with a position, only scheduled",
         replaced(record, "Position.x 0\r\nPosition.y 0", "Position.x 1\r\nPosition.y 1"), false},
        {"unknown carried class", replaced(record, "Class LarvaAgent", "Class GhostAgent"), true},
        {"file ends inside the carried record",
         record.substr(0, record.find("Maturing Time", record.find("CARRIED"))), true},
        {"file ends before END CARRIED", record.substr(0, record.find("END CARRIED")), true},
    };
    // Counted before the cases, since the fixture's own larva is there already; a refused record
    // must not change the number.
    const int larvae = The_Scheduler->countAgentsFromClass("LarvaAgent");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readBack(c.text, c.setInPlace), nullptr);
        // (1, 1) is the position written into the damaged larva, so a larva wrongly set down would
        // show up here.
        EXPECT_TRUE(world.at(1, 1)->isEmpty());
        EXPECT_EQ(world.at(2, 2)->agents.Count(), 1) << "only the original worker";
        EXPECT_EQ(The_Scheduler->countAgentsFromClass("LarvaAgent"), larvae);
    }
}

} // namespace
} // namespace volmi
