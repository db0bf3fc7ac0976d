// Costs of the stimulus field: all distance tables of a nest (once per nest),
// and sensing, surface building and filing (every cycle, for every agent).
#include "field/test_grid.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace volmi::fieldtest {
namespace {

// A maze of one-place corridors carved from a 15 x 15 lattice of cells at odd
// coordinates by a depth-first walk; the same maze on every run.
WallRule corridorMaze() {
    constexpr int cells = 15;
    auto open = std::make_shared<std::array<std::array<bool, 31>, 31>>();
    std::mt19937 random(1);
    std::vector<point> path{{1, 1}};
    (*open)[1][1] = true;
    while (!path.empty()) {
        const point here = path.back();
        std::vector<point> unvisited;
        for (point step : {point{2, 0}, point{-2, 0}, point{0, 2}, point{0, -2}}) {
            const point next{here.x + step.x, here.y + step.y};
            if (next.x >= 1 && next.x <= 2 * cells - 1 && next.y >= 1 && next.y <= 2 * cells - 1 &&
                !(*open)[next.x][next.y])
                unvisited.push_back(next);
        }
        if (unvisited.empty()) {
            path.pop_back();
            continue;
        }
        const point next = unvisited[random() % unvisited.size()];
        (*open)[(here.x + next.x) / 2][(here.y + next.y) / 2] = true;
        (*open)[next.x][next.y] = true;
        path.push_back(next);
    }
    return [open](int x, int y) { return !(*open)[x][y]; };
}

void allDistanceTables(benchmark::State& state, const WallRule& isWall) {
    TestGrid grid(30, 30, isWall);
    bool withinReach = true;
    for (auto _ : state) {
        withinReach = grid.computeDistances();
        benchmark::ClobberMemory();
    }
    state.counters["within_reach"] = withinReach;
}

void BM_AllDistanceTablesOpen(benchmark::State& state) {
    allDistanceTables(state, {});
}
void BM_AllDistanceTablesMaze(benchmark::State& state) {
    allDistanceTables(state, corridorMaze());
}
BENCHMARK(BM_AllDistanceTablesOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllDistanceTablesMaze)->Unit(benchmark::kMillisecond);

// 20 stimulus names on 100 places of an open 30 x 30 nest (every third place
// of every third row). With range(0) = 5 each name lies on 5 of the places
// (one name per place); with 100 every name lies on every one of them.
class Field : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override {
        grid = std::make_unique<TestGrid>(30, 30);
        grid->computeDistances();
        globalTime = 1;
        placesPerName = static_cast<int>(state.range(0));
        std::mt19937 random(2);
        for (int name = 0; name < names; ++name)
            for (int k = 0; k < placesPerName; ++k)
                emit(place(spotOf(name, k)), nameOf(name), static_cast<float>(1 + random() % 40),
                     emitter(0));
    }
    void TearDown(benchmark::State&) override { grid.reset(); }

    // Place number 0..99 of the field.
    TPlace& place(int spot) { return grid->at(1 + 3 * (spot % 10), 1 + 3 * (spot / 10)); }
    int spotOf(int name, int k) const { return placesPerName == 100 ? k : k * names + name; }
    static TKey nameOf(int name) { return "stimulus" + std::to_string(name); }

    // A new cycle in which the first source of every name, in the top rows
    // of the nest, changed between two weak intensities; the surface is built.
    void changeFarSources() {
        ++globalTime;
        for (int name = 0; name < names; ++name)
            emit(place(spotOf(name, 0)), nameOf(name), globalTime % 2 ? 1.0f : 2.0f, emitter(0));
        The_Environment->allSurfaceStimuli();
    }

    static constexpr int names = 20;
    int placesPerName = 0;
    std::unique_ptr<TestGrid> grid;
};

// Sensing again at a place in the same cycle: what it perceived is kept.
BENCHMARK_DEFINE_F(Field, AllStimuli)(benchmark::State& state) {
    TPlace& sensing = grid->at(15, 15);
    for (auto _ : state)
        benchmark::DoNotOptimize(sensing.allStimuli());
}
BENCHMARK_REGISTER_F(Field, AllStimuli)->Arg(5)->Arg(100);

// The same into a list of the previous answer, whose records are rewritten.
BENCHMARK_DEFINE_F(Field, AllStimuliIntoAList)(benchmark::State& state) {
    TPlace& sensing = grid->at(15, 15);
    StimulusList perceived;
    for (auto _ : state) {
        sensing.allStimuli(perceived);
        benchmark::DoNotOptimize(perceived.data());
    }
}
BENCHMARK_REGISTER_F(Field, AllStimuliIntoAList)->Arg(5)->Arg(100);

// Sensing after each change of far sources. With range(1) = 1 one place
// senses every time: it brings what it perceived up to date from the sources
// that changed. With 2 two places take turns, each sensing two changes after
// its last time: what it perceives is taken again from the sources, walking
// out from the place or scanning them. The times include pausing the clock
// around the change.
BENCHMARK_DEFINE_F(Field, AllStimuliAfterChanges)(benchmark::State& state) {
    TPlace* sensing[] = {&grid->at(15, 15), &grid->at(14, 15)};
    const auto places = static_cast<std::size_t>(state.range(1));
    StimulusList perceived;
    for (auto _ : state) {
        state.PauseTiming();
        changeFarSources();
        state.ResumeTiming();
        sensing[static_cast<std::size_t>(globalTime) % places]->allStimuli(perceived);
    }
}
BENCHMARK_REGISTER_F(Field, AllStimuliAfterChanges)
    ->Args({5, 1})
    ->Args({100, 1})
    ->Args({5, 2})
    ->Args({100, 2});

BENCHMARK_DEFINE_F(Field, IntensityOf)(benchmark::State& state) {
    TPlace& sensing = grid->at(15, 15);
    const TKey name = "stimulus7";
    for (auto _ : state)
        benchmark::DoNotOptimize(sensing.intensityOf(name));
}
BENCHMARK_REGISTER_F(Field, IntensityOf)->Arg(5)->Arg(100);

// The surface rebuilt for a new cycle.
BENCHMARK_DEFINE_F(Field, SurfaceOfANewCycle)(benchmark::State& state) {
    for (auto _ : state) {
        ++globalTime;
        benchmark::DoNotOptimize(The_Environment->allSurfaceStimuli());
    }
}
BENCHMARK_REGISTER_F(Field, SurfaceOfANewCycle)->Arg(5)->Arg(100);

// One stimulus of an agent stepping to the next place: withdrawn, filed again.
// Its name lies on other places too, or (range(1) = 1) only where it steps.
BENCHMARK_DEFINE_F(Field, StimulusMovesOnePlace)(benchmark::State& state) {
    Stimulus stimulus(state.range(1) ? "alone" : "stimulus3", 12);
    stimulus.setPropagator(emitter(1));
    TPlace* from = &grid->at(15, 15);
    TPlace* to = &grid->at(16, 15);
    from->propagateStimulus(stimulus);
    for (auto _ : state) {
        from->dePropagateStimulus(stimulus);
        to->propagateStimulus(stimulus);
        std::swap(from, to);
    }
}
BENCHMARK_REGISTER_F(Field, StimulusMovesOnePlace)->Args({5, 0})->Args({100, 0})->Args({5, 1});

} // namespace
} // namespace volmi::fieldtest
