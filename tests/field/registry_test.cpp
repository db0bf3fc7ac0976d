/*
 * Checks how stimuli are filed, changed, withdrawn and ordered in the global registry, and when
 * places sense the change. A place files a copy of a stimulus under its name, with one record per
 * emitter. Sensing reads a surface that is fixed when sensing begins in a cycle, so later changes
 * show only after globalTime advances. The closing test runs the same work through the calls for
 * single stimuli and for whole piles and compares the resulting state.
 */
#include "field/test_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace volmi::fieldtest {
namespace {

using Records = std::vector<std::pair<float, Agent*>>;

// The registry's list of that name at the place, strongest first at filing.
Records recordsAt(TPlace& place, const TKey& name) {
    Records records;
    // A name without records at the place has no list at all, which gives an empty result here.
    if (TNewSortedCollection<Stimulus>* list = place.stimuliAtKey(name))
        for (Stimulus* record : *list)
            records.emplace_back(record->strength, record->propagator);
    return records;
}

// The names come in the registry's order, and only those felt at the place. This is a sensing
// call, so it shows the surface of the current cycle and not what was filed since.
std::vector<std::string> perceivedNames(TPlace& place) {
    std::vector<std::string> names;
    for (const auto& stimulus : place.allStimuli())
        names.push_back(stimulus->name);
    return names;
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // Sensing subtracts distances, so the tables have to be there before a test emits and
        // senses.
        grid.computeDistances();
        globalTime = 1;
    }
    void nextCycle() { ++globalTime; }

    TestGrid grid{10, 10};
    // Refers into the grid, which therefore has to be declared, and so built, before it.
    TPlace& place = grid.at(4, 4);
    Agent* const a = emitter(0);
    Agent* const b = emitter(1);
    Agent* const c = emitter(2);
};

TEST_F(Registry, FilesACopyOfEveryStimulusOfIntensityOneOrMore) {
    struct Case {
        float intensity;
        bool filed;
    };
    // The limit of 1 is inclusive, and neither NaN nor infinity is filed although infinity is
    // above it.
    const Case cases[] = {{0.99f, false},
                          {1.0f, true},
                          {std::numeric_limits<float>::quiet_NaN(), false},
                          {std::numeric_limits<float>::infinity(), false}};
    for (const Case& filing : cases) {
        SCOPED_TRACE(filing.intensity);
        // The position in the array makes a name for each case, "call0" to "call3", so no case
        // finds the record of another.
        const TKey name = "call" + std::to_string(&filing - cases);
        Stimulus stimulus(name, filing.intensity);
        stimulus.setPropagator(a);
        place.propagateStimulus(stimulus);
        TNewSortedCollection<Stimulus>* list = place.stimuliAtKey(name);
        ASSERT_EQ(list != nullptr, filing.filed);
        if (!filing.filed)
            continue;
        ASSERT_EQ(list->Count(), 1);
        Stimulus* record = list->At(0);
        EXPECT_NE(record, &stimulus);
        EXPECT_EQ(record->origin, &place);
        // Filing also writes the place into the caller's stimulus, not just into the copy.
        EXPECT_EQ(stimulus.origin, &place);
        stimulus.setIntensity(30);
        EXPECT_EQ(record->strength, filing.intensity)
            << "the record is independent of the caller's";
    }
}

TEST_F(Registry, ReFilingChangesTheEmittersRecordWhereItStands) {
    emit(place, "walk", 5, b);
    emit(place, "walk", 4, a);
    emit(place, "walk", 7, a);
    // The record of the second emitter goes from 4 to 7 but keeps its position behind the 5:
    // re-filing does not sort again.
    EXPECT_EQ(recordsAt(place, "walk"), (Records{{5, b}, {7, a}}));

    emit(place, "walk", 0.5f, a); // too weak to file: the record stays
    EXPECT_EQ(recordsAt(place, "walk"), (Records{{5, b}, {7, a}}));
}

TEST_F(Registry, KeepsTheInsertionOrderOfStrengthAndTheSurfaceTakesTheFirst) {
    emit(place, "alarm", 3, a);
    emit(place, "alarm", 8, b);
    EXPECT_EQ(recordsAt(place, "alarm"), (Records{{8, b}, {3, a}}));

    emit(place, "alarm", 9, a);
    // The 9 stays behind the 8, so the list is no longer in falling order. Code that reads it
    // cannot take the first record for the strongest.
    EXPECT_EQ(recordsAt(place, "alarm"), (Records{{8, b}, {9, a}}));
    emit(place, "alarm", 8, c); // an equal record goes after its equals
    // Neither the 8 nor the 9 is weaker than the new 8, so it passes both and lands at the end.
    EXPECT_EQ(recordsAt(place, "alarm"), (Records{{8, b}, {9, a}, {8, c}}));
    nextCycle();
    // The surface takes the first record, 8, and the 9 behind it is not felt.
    EXPECT_EQ(place.intensityOf("alarm"), 8);
    EXPECT_EQ(The_Environment->maxValueOf("alarm"), 8);
}

TEST_F(Registry, WithdrawingTheLastRecordRemovesTheNameFromTheNextSurfaceOn) {
    emit(place, "food", 5, a);
    // Senses once before the withdrawal, which fixes this cycle's surface with the food in it.
    EXPECT_EQ(place.intensityOf("food"), 5);

    // Same name and intensity but another emitter: the record belongs to its emitter, and nobody
    // else's withdrawal removes it.
    Stimulus unknown("food", 5);
    unknown.setPropagator(b);
    place.dePropagateStimulus(unknown); // not filed: nothing happens
    EXPECT_EQ(recordsAt(place, "food"), (Records{{5, a}}));

    Stimulus mine("food", 5);
    mine.setPropagator(a);
    place.dePropagateStimulus(mine);
    EXPECT_EQ(place.stimuliAtKey("food"), nullptr);
    EXPECT_TRUE(The_Environment->allStimuliNamed("food").empty());
    EXPECT_EQ(place.intensityOf("food"), 5) << "this cycle's surface still holds it";

    nextCycle();
    EXPECT_EQ(place.intensityOf("food"), 0);
    EXPECT_EQ(The_Environment->maxValueOf("food"), 0);
    EXPECT_TRUE(place.allStimuli().empty());
    place.dePropagateStimulus(mine); // withdrawing twice does nothing
}

TEST_F(Registry, ANameFiledAgainComesAfterTheNamesThatStayed) {
    emit(place, "first", 5, a);
    emit(place, "second", 5, a);
    Stimulus first("first", 5);
    first.setPropagator(a);
    place.dePropagateStimulus(first);
    place.propagateStimulus(first);
    // Withdrawing its only record dropped "first" from the order of names, so filing it again puts
    // it behind "second". Nothing was sensed before, so the current cycle already shows this.
    EXPECT_EQ(perceivedNames(place), (std::vector<std::string>{"second", "first"}));
}

TEST_F(Registry, ClearingAPlaceRemovesItsRecordsOfEveryName) {
    TPlace& other = grid.at(8, 8);
    emit(place, "only here", 4, a);
    emit(place, "only here", 3, b);
    emit(place, "shared", 5, a);
    emit(other, "shared", 6, b);

    place.unstoreAllStimuli();
    EXPECT_EQ(place.stimuliAtKey("shared"), nullptr);
    // Only the records of the cleared place go; the same name on another place keeps its own.
    EXPECT_EQ(recordsAt(other, "shared"), (Records{{6, b}}));
    EXPECT_TRUE(The_Environment->allStimuliNamed("only here").empty());
    // The name went with its last record: filed again, it comes last.
    emit(other, "only here", 10, a);
    nextCycle();
    // The other place is 4 steps away, so "shared" arrives as 6 - 4 = 2 and "only here" as 10 - 4
    // = 6. Both are felt, and the order can be seen.
    EXPECT_EQ(perceivedNames(place), (std::vector<std::string>{"shared", "only here"}));
}

TEST_F(Registry, AFreedPlaceTakesItsRecordsWithIt) {
    {
        // The inner scope frees this place while the registry lives on. A record points to its
        // place of origin, so one left behind would point to freed memory.
        TPlace spare(10, 10);
        emit(spare, "spare", 5, a);
        EXPECT_EQ(The_Environment->allStimuliNamed("spare").Count(), 1);
    }
    EXPECT_TRUE(The_Environment->allStimuliNamed("spare").empty());
}

TEST_F(Registry, WhatIsFiledAfterSensingBeganIsSeenFromTheNextCycle) {
    globalTime = 40;
    emit(place, "brood", 4, a);
    EXPECT_EQ(place.intensityOf("brood"), 4); // sensing begins in cycle 40

    emit(place, "late", 6, b);
    emit(place, "brood", 9, a);
    EXPECT_EQ(place.intensityOf("late"), 0);
    // The record already holds 9, but the surface keeps the value it had when sensing began.
    EXPECT_EQ(place.intensityOf("brood"), 4);
    EXPECT_EQ(perceivedNames(place), std::vector<std::string>{"brood"});

    globalTime = 41;
    EXPECT_EQ(place.intensityOf("late"), 6);
    EXPECT_EQ(place.intensityOf("brood"), 9);
}

TEST_F(Registry, RecordsThatReachAPlaceAreTheRegistrysOwnOfEveryEmitter) {
    TPlace& near = grid.at(4, 6); // 2 steps from place
    emit(near, "aggress", 2.5f, a);
    emit(near, "aggress", 2, b);
    emit(place, "aggress", 1, b);

    TNewCollection<Stimulus> all = The_Environment->allStimuliNamed("aggress");
    ASSERT_EQ(all.Count(), 3);
    // The same pointers, not equal copies: the collection lists the registry's own records, place
    // by place in the order in which the places first filed the name.
    EXPECT_EQ(all.At(0), near.stimuliAtKey("aggress")->At(0));
    EXPECT_EQ(all.At(2), place.stimuliAtKey("aggress")->At(0));

    // 2.5 reaches 2 steps, 2 does not; a record at the place itself reaches it.
    TNewCollection<Stimulus> reaching = place.allStimuliNamed("aggress");
    // Reach goes by the difference before rounding: 2.5 - 2 = 0.5 is enough here, although it
    // would round to an intensity of 0.
    EXPECT_EQ(std::vector<Stimulus*>(reaching.begin(), reaching.end()),
              (std::vector<Stimulus*>{all.At(0), all.At(2)}));
    EXPECT_TRUE(place.allStimuliNamed("nothing").empty());
}

// Withdrawing and filing the stimuli of a pile at once leaves the registry as
// one call per stimulus does: the records at the place and their order, the
// order of the places of the name, and the order of the names.
TEST(RegistryAtOnce, LeavesTheRecordsAsOneCallPerStimulus) {
    struct Case {
        const char* what;
        Records before;             // at the pile's place, filed in this order
        std::vector<int> withdrawn; // none: all of `before`
        Records filed;
        bool elsewhere; // the name lies on another place too
    };
    // Enough equal smells for a sort that would not keep their order to show.
    static std::array<std::max_align_t, 60> tokens;
    auto many = [](int count) {
        Records records;
        // Intensities repeat as 1, 3, 5, 2, 4, so 60 records hold twelve of each, and only their
        // emitters tell equal ones apart.
        for (int n = 0; n < count; ++n)
            records.emplace_back(float(1 + n * 7 % 5), reinterpret_cast<Agent*>(&tokens[n]));
        return records;
    };
    // The cases differ in whether the name survives the withdrawal. If no record of it is left, it
    // goes to the end of the names when filed again; if another emitter or place still holds it,
    // it keeps its position.
    const Case cases[] = {
        {"a large pile", many(60), {}, many(60), false},
        {"a whole pile, ties and a smell too weak",
         {{3, emitter(0)}, {5, emitter(1)}},
         {0, 1},
         {{4, emitter(1)}, {6, emitter(0)}, {4, emitter(2)}, {0.5f, emitter(3)}, {6, emitter(4)}},
         false},
        {"another emitter's record stays",
         {{3, emitter(0)}, {9, emitter(5)}, {5, emitter(1)}},
         {0, 1},
         {{4, emitter(1)}, {6, emitter(0)}, {4, emitter(2)}},
         true},
        {"nothing there before", {}, {}, {{2, emitter(0)}, {2, emitter(1)}, {7, emitter(2)}}, true},
        {"a pile filed anew elsewhere", {{3, emitter(0)}}, {0}, {{3, emitter(0)}}, true},
        {"all withdrawn, nothing filed", {{3, emitter(0)}}, {0}, {}, false},
    };
    // Holds the three orders that the two ways must agree on.
    struct State {
        Records here;
        std::vector<std::pair<int, int>> places; // of the pile's name, in order
        std::vector<std::string> names;
    };
    auto run = [](const Case& c, bool atOnce) {
        TestGrid grid(5, 5);
        grid.computeDistances();
        globalTime = 1;
        TPlace& here = grid.at(2, 2);
        for (auto [intensity, by] : c.before)
            emit(here, "food", intensity, by);
        if (c.elsewhere)
            emit(grid.at(4, 4), "food", 2, emitter(6));
        // Filed after "food", this second name shows whether "food" kept its position or moved
        // behind it.
        emit(grid.at(4, 4), "other", 2, emitter(6));
        std::vector<std::unique_ptr<Stimulus>> withdrawn, filed;
        for (int n : c.withdrawn) {
            // The intensity is 1 whatever the record holds, 3 or 5 for instance, so a withdrawal
            // has to find its record by name and emitter.
            withdrawn.push_back(std::make_unique<Stimulus>("food", 1));
            withdrawn.back()->setPropagator(emitter(n));
        }
        // An empty list of withdrawals means the whole pile, taken in the order it was filed.
        for (auto [intensity, by] : c.before)
            if (c.withdrawn.empty()) {
                withdrawn.push_back(std::make_unique<Stimulus>("food", 1));
                withdrawn.back()->setPropagator(by);
            }
        for (auto [intensity, by] : c.filed) {
            filed.push_back(std::make_unique<Stimulus>("food", intensity));
            filed.back()->setPropagator(by);
        }
        // Plain pointers for the calls; the two vectors above own the stimuli and keep them alive
        // until the run ends.
        std::vector<Stimulus*> out, in;
        for (auto& s : withdrawn)
            out.push_back(s.get());
        for (auto& s : filed)
            in.push_back(s.get());
        // Both ways withdraw before they file. The other way round, an emitter in both lists would
        // have its record changed in place and then removed.
        if (atOnce) {
            here.dePropagateStimuli(out);
            here.propagateStimuli(in);
        } else {
            for (Stimulus* s : out)
                here.dePropagateStimulus(*s);
            for (Stimulus* s : in)
                here.propagateStimulus(*s);
        }
        // Place 3@3 is one step from both filing places, so even an intensity of 2 arrives as 1
        // and its name is seen.
        State state{recordsAt(here, "food"), {}, perceivedNames(grid.at(3, 3))};
        // Gives one entry per record, so a pile repeats its coordinates, and a place that withdrew
        // everything and filed again comes after those that stayed.
        for (Stimulus* record : The_Environment->allStimuliNamed("food"))
            state.places.emplace_back(record->origin->x(), record->origin->y());
        return state;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The single calls are the reference: the test asserts that both ways agree, not what the
        // state itself should be.
        const State oneByOne = run(c, false), atOnce = run(c, true);
        EXPECT_EQ(atOnce.here, oneByOne.here);
        EXPECT_EQ(atOnce.places, oneByOne.places);
        EXPECT_EQ(atOnce.names, oneByOne.names);
    }
}

} // namespace
} // namespace volmi::fieldtest
