// Perception compared with a plain scan written straight from the rule, on
// many random fields: for each name in surface order, the greatest
// round-half-even(intensity - distance) over the first record of every place,
// kept when above 0, with the first record that reaches it.
#include "field/test_grid.h"
#include "foundations/text_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace volmi::fieldtest {
namespace {

struct Expected {
    TKey name;
    std::int64_t value;
    const Stimulus* record; // the registry's record that the perceived one copies
};

// The surface of one name as the rule reads it: the first record of every
// place, in registry order.
struct ReferenceList {
    TKey name;
    std::vector<const Stimulus*> firsts;
};

std::vector<ReferenceList> referenceSurface() {
    std::vector<ReferenceList> surface;
    for (const SurfaceList* list : The_Environment->allSurfaceStimuli()) {
        ReferenceList& named = surface.emplace_back(ReferenceList{list->name, {}});
        for (Stimulus* record : The_Environment->allStimuliNamed(list->name))
            if (named.firsts.empty() || named.firsts.back()->origin != record->origin)
                named.firsts.push_back(record);
    }
    return surface;
}

Expected referenceScan(const TPlace& at, const ReferenceList& list) {
    Expected best{list.name, 0, nullptr};
    for (const Stimulus* record : list.firsts) {
        const std::int64_t diff = roundHalfEven(
            double(record->strength) - at.distanceTo(record->origin->x(), record->origin->y()));
        if (diff > best.value)
            best = {list.name, diff, record};
    }
    return best;
}

// Walls of a random density, sometimes a closed box of random size (places
// that cannot reach each other), sometimes a corridor too long for the tables.
WallRule randomWalls(std::mt19937& random) {
    const int layout = static_cast<int>(random() % 4);
    if (layout == 0)
        return serpentineWall;
    auto walls = std::make_shared<std::array<std::array<bool, 31>, 31>>();
    const unsigned density = random() % 35;
    for (auto& column : *walls)
        for (bool& wall : column)
            wall = random() % 100 < density;
    if (layout == 1) {
        const int left = 1 + static_cast<int>(random() % 12),
                  top = 1 + static_cast<int>(random() % 12);
        const int side = 3 + static_cast<int>(random() % 8);
        for (int x = left; x <= left + side; ++x)
            for (int y = top; y <= top + side; ++y)
                (*walls)[x][y] = x == left || x == left + side || y == top || y == top + side;
    }
    return [walls](int x, int y) { return (*walls)[x][y]; };
}

// Whole numbers (many equal values), halves, and any fraction, up to about
// `top`; when it may be strong, now and then one felt everywhere.
float randomIntensity(std::mt19937& random, int top, bool mayBeStrong) {
    switch (random() % 8) {
    case 0:
        return 1.0f;
    case 1:
    case 2:
        return static_cast<float>(1 + random() % top) + 0.5f;
    case 3:
        return 1.0f + static_cast<float>(random() % (100 * top)) / 100.0f;
    case 4:
        if (mayBeStrong)
            return static_cast<float>(200 + random() % 2000);
        [[fallthrough]];
    default:
        return static_cast<float>(1 + random() % top);
    }
}

class RandomField {
public:
    explicit RandomField(unsigned seed)
        : random_(seed), grid_(10 + static_cast<int>(random_() % 21),
                               10 + static_cast<int>(random_() % 21), randomWalls(random_)) {
        grid_.computeDistances();
        names_ = 1 + draw(6);
        strongest_ = std::array{3, 6, 12, 40}[draw(4)];
        chooseWhereToFile();
        for (int k = 0; k < 40 + draw(300); ++k)
            fileOne();
    }

    // A new cycle after agents have withdrawn, re-filed or filed anew, or
    // left a place and come back to it unchanged: none, a few, or many.
    void nextCycle() {
        const int changes = std::array{0, 1 + draw(3), 1 + draw(40), 1 + draw(40)}[draw(4)];
        for (int k = 0; k < changes; ++k) {
            switch (draw(5)) {
            case 0:
                leaveAndComeBack();
                break;
            case 1:
            case 2:
                withdrawOne();
                break;
            default:
                fileOne();
            }
        }
        ++globalTime;
    }

    int draw(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    TestGrid& grid() { return grid_; }

private:
    // In some fields the sources crowd into a corner of the nest, so that
    // places hold several records and emitters re-file where they already
    // have one; only some fields file on walls.
    void chooseWhereToFile() {
        onWalls_ = draw(4) == 0;
        if (draw(2))
            return;
        side_ = 3 + draw(6);
        left_ = 1 + draw(grid_.width() - side_ + 1);
        top_ = 1 + draw(grid_.height() - side_ + 1);
    }
    TPlace& anyPlace() {
        const int width = side_ ? side_ : grid_.width(), height = side_ ? side_ : grid_.height();
        for (int tries = 0;; ++tries) {
            TPlace& place = grid_.at(left_ + draw(width), top_ + draw(height));
            if (onWalls_ || !place.isObstacle() || tries == 100)
                return place;
        }
    }
    int anyName() { return draw(names_); }
    static TKey nameOf(int name) { return "name" + std::to_string(name); }
    Agent* anyEmitter() { return emitter(draw(8)); }

    void fileOne() {
        const int name = anyName();
        emit(anyPlace(), nameOf(name), randomIntensity(random_, strongest_, name == 0),
             anyEmitter());
    }
    void withdrawOne() {
        Stimulus stimulus(nameOf(anyName()), 1);
        stimulus.setPropagator(anyEmitter());
        anyPlace().dePropagateStimulus(stimulus);
    }

    // The place's records of a name withdrawn and filed again as they were:
    // the place now comes last in the name's order.
    void leaveAndComeBack() {
        TPlace& place = anyPlace();
        const TKey name = nameOf(anyName());
        TNewSortedCollection<Stimulus>* list = place.stimuliAtKey(name);
        if (!list)
            return;
        std::vector<std::pair<float, Agent*>> records;
        for (Stimulus* record : *list)
            records.emplace_back(record->strength, record->propagator);
        for (auto [intensity, by] : records) {
            Stimulus stimulus(name, intensity);
            stimulus.setPropagator(by);
            place.dePropagateStimulus(stimulus);
        }
        for (auto [intensity, by] : records)
            emit(place, name, intensity, by);
    }

    std::mt19937 random_;
    TestGrid grid_;
    int names_ = 1;
    int strongest_ = 1; // about the strongest intensity filed
    bool onWalls_ = false;
    int left_ = 1, top_ = 1, side_ = 0; // side 0: the whole nest
};

// What an agent senses there of every name: the values above 0, by name.
void expectSameValuesSensed(TPlace& at, const std::vector<ReferenceList>& surface) {
    std::vector<NameId> names;
    std::vector<Perceived> expected;
    for (const ReferenceList& list : surface) {
        names.push_back(nameIdOf(list.name));
        if (const std::int64_t value = referenceScan(at, list).value; value > 0)
            expected.push_back({nameIdOf(list.name), float(value)});
    }
    std::vector<Perceived> sensed;
    at.perceiveNamed(names, sensed);
    ASSERT_EQ(sensed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sensed[i].id, expected[i].id);
        EXPECT_EQ(sensed[i].intensity, expected[i].intensity) << nameOfId(expected[i].id);
    }
}

void expectSamePerception(TPlace& at, const std::vector<ReferenceList>& surface) {
    std::vector<Expected> expected;
    for (const ReferenceList& list : surface)
        if (Expected best = referenceScan(at, list); best.record)
            expected.push_back(best);
    const StimulusList perceived = at.allStimuli();
    ASSERT_EQ(perceived.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Stimulus& got = *perceived[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(want.name.str());
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.strength, static_cast<float>(want.value));
        EXPECT_EQ(got.origin, want.record->origin);
        EXPECT_EQ(got.propagator, want.record->propagator);
        EXPECT_EQ(got.propagationDecrement, want.record->propagationDecrement);
        EXPECT_FALSE(got.computeFlag);
    }
    for (const ReferenceList& list : surface)
        EXPECT_EQ(at.intensityOf(list.name), referenceScan(at, list).value) << list.name;
    EXPECT_EQ(at.intensityOf("unfiled"), 0);
    expectSameValuesSensed(at, surface);
}

// Every place senses in some cycles; in the others only some do, so that
// places fall one or more changes of the field behind; some of them read one
// name only, as an agent following a gradient does.
TEST(Perception, EqualsThePlainScanOnRandomFields) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("field " + std::to_string(seed));
        RandomField field(seed);
        for (int cycle = 0; cycle < 10; ++cycle) {
            field.nextCycle();
            const std::vector<ReferenceList> surface = referenceSurface();
            const bool everyPlace = cycle % 3 == 0;
            for (int x = 1; x <= field.grid().width(); ++x)
                for (int y = 1; y <= field.grid().height(); ++y) {
                    if (!everyPlace && field.draw(4) != 0)
                        continue;
                    SCOPED_TRACE(std::to_string(x) + "@" + std::to_string(y));
                    TPlace& place = field.grid().at(x, y);
                    if (!surface.empty() && field.draw(5) == 0) {
                        const ReferenceList& one =
                            surface[field.draw(static_cast<int>(surface.size()))];
                        ASSERT_EQ(place.intensityOf(one.name), referenceScan(place, one).value);
                    } else {
                        ASSERT_NO_FATAL_FAILURE(expectSamePerception(place, surface));
                    }
                }
        }
    }
}

// The surface kept from cycle to cycle, brought up to date from the places
// that changed, holds what building it anew gives: the first record of every
// place, strongest first, in registry order among equals, found by its place.
void expectSurfaceOfTheRegistry(const std::vector<ReferenceList>& reference) {
    const auto surface = The_Environment->allSurfaceStimuli();
    ASSERT_EQ(surface.size(), reference.size());
    for (std::size_t n = 0; n < surface.size(); ++n) {
        const SurfaceList& list = *surface[n];
        SCOPED_TRACE(list.name.str());
        std::vector<const Stimulus*> sorted = reference[n].firsts;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Stimulus* a, const Stimulus* b) {
            return a->strength > b->strength;
        });
        ASSERT_EQ(list.size(), sorted.size());
        float strongest = 0;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const TPlace& origin = *sorted[i]->origin;
            EXPECT_EQ(list.intensities[i], sorted[i]->strength) << i;
            EXPECT_EQ(list.cells[i].x, origin.x()) << i;
            EXPECT_EQ(list.cells[i].y, origin.y()) << i;
            EXPECT_EQ(list.records[i].propagator, sorted[i]->propagator) << i;
            EXPECT_EQ(list.at[origin.x()][origin.y()], i + 1);
            EXPECT_TRUE(list.occupied.test(cellIndex(origin.x(), origin.y())));
            if (i > 0 && sorted[i - 1]->strength == sorted[i]->strength) {
                EXPECT_LT(list.ranks[i - 1], list.ranks[i]) << "among equals, registry order";
            }
            strongest = std::max(strongest, sorted[i]->strength);
        }
        EXPECT_EQ(list.occupied.count(), sorted.size());
        EXPECT_EQ(list.strongest, strongest);
        std::size_t covered = 0;
        for (float intensity : list.intensities)
            covered += PerceivedField::placesCoveredBy(intensity);
        EXPECT_EQ(list.placesCovered(), covered) << "the field's cost follows the sources";
    }
}

TEST(Perception, TheSurfaceFollowsTheRegistryFromCycleToCycle) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("field " + std::to_string(seed));
        RandomField field(seed);
        for (int cycle = 0; cycle < 20; ++cycle) {
            field.nextCycle();
            ASSERT_NO_FATAL_FAILURE(expectSurfaceOfTheRegistry(referenceSurface()));
        }
    }
}

// Places that last perceived a name long ago, many changes of the name
// since, at any point of the log of changes: those whose changes are
// forgotten weigh the sources anew, among them the source that now gives
// them the most, which came just after they perceived.
TEST(Perception, APlaceFarBehindTheChangesWeighsTheSourcesAnew) {
    TestGrid grid(30, 30);
    grid.computeDistances();
    ++globalTime;
    for (int i = 0; i < 20; ++i)
        emit(grid.at(1 + i, 30), "smell", 3, emitter(0));
    std::vector<TPlace*> behind;
    for (int x = 1; x <= 30; ++x)
        for (int y = 10; y <= 12; ++y) {
            behind.push_back(&grid.at(x, y));
            EXPECT_EQ(behind.back()->intensityOf("smell"), 0);
        }
    ++globalTime;
    emit(grid.at(15, 9), "smell", 40, emitter(1));
    for (TPlace* place : behind) {
        ++globalTime;
        emit(grid.at(1, 30), "smell", float(3 + globalTime % 2), emitter(0));
        const std::vector<ReferenceList> surface = referenceSurface();
        ASSERT_EQ(surface.size(), 1u);
        ASSERT_EQ(place->intensityOf("smell"), referenceScan(*place, surface[0]).value)
            << place->x() << "@" << place->y();
    }
}

// A name whose values change at every cycle, read at one place a cycle, is
// never worth a field; read at every place once, it is read from a field at
// once from the next values on, until its reads drop again. The values are
// the rule's either way.
TEST(Perception, ReadsAFieldOnlyWhenTheReadsPayForIt) {
    TestGrid grid(30, 30);
    grid.computeDistances();
    const NameId trail = nameIdOf("trail");
    const std::vector<NameId> names{trail};
    std::vector<Perceived> sensed;
    auto nextValues = [&, intensity = 10.0f]() mutable {
        ++globalTime;
        emit(grid.at(5, 5), "trail", intensity += 1, emitter(0));
        emit(grid.at(25, 20), "trail", intensity / 2, emitter(1));
    };
    auto field = [&] { return The_Environment->allSurfaceStimuliNamed(trail)->fieldWorthReading(); };
    auto readEverywhere = [&] {
        const std::vector<ReferenceList> surface = referenceSurface();
        for (int x = 1; x <= 30; ++x)
            for (int y = 1; y <= 30; ++y)
                ASSERT_NO_FATAL_FAILURE(expectSameValuesSensed(grid.at(x, y), surface));
    };
    for (int cycle = 0; cycle < 5; ++cycle) {
        nextValues();
        grid.at(1 + cycle, 7).perceiveNamed(names, sensed);
        EXPECT_EQ(field(), nullptr) << "cycle " << cycle;
    }
    readEverywhere();
    EXPECT_NE(field(), nullptr);
    for (int cycle = 0; cycle < 3; ++cycle) {
        nextValues();
        grid.at(1 + cycle, 7).perceiveNamed(names, sensed);
        EXPECT_NE(field(), nullptr) << "cycle " << cycle;
        readEverywhere();
    }
    nextValues();
    grid.at(1, 7).perceiveNamed(names, sensed);
    nextValues();
    grid.at(1, 7).perceiveNamed(names, sensed);
    EXPECT_EQ(field(), nullptr);
}

TEST(Perception, FollowsTheDistancesComputedAgainWithinACycle) {
    // A wall across the nest at x = 3: the source is felt at full intensity
    // on the other side, until an opening is made and distances are computed
    // again.
    TestGrid grid(5, 3, [](int x, int) { return x == 3; });
    grid.computeDistances();
    globalTime = 1;
    emit(grid.at(1, 1), "trail", 5, emitter(0));
    TPlace& across = grid.at(5, 1);
    EXPECT_EQ(across.intensityOf("trail"), 5);
    ASSERT_EQ(across.allStimuli().size(), 1u);

    dynamic_cast<TestWall&>(grid.at(3, 1)).opened = true;
    grid.computeDistances();
    EXPECT_EQ(across.intensityOf("trail"), 1);
    const StimulusList perceived = across.allStimuli();
    ASSERT_EQ(perceived.size(), 1u);
    EXPECT_EQ(perceived[0]->strength, 1);
}

} // namespace
} // namespace volmi::fieldtest
