// Cost of simulation cycles of the bundled mature colony with the demography
// window open (its bars redrawn by the demography hook, its charts sampling
// from their timer) against the same cycles without it. Both run the event
// loop once per cycle, as the desktop program does, and the same cycles from
// the same seed.
#include "experiments/manager/environment_agents.h"
#include "experiments/manager/exp_manager.h"
#include "foundations/random.h"
#include "foundations/trace.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"
#include "kernel/tasks/stimulus.h"
#include "ui/watch/demography_window.h"
#include "ui/watch/sample_chart.h"

#include <QApplication>
#include <QLineSeries>
#include <QPointer>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace volmi {
namespace {

constexpr int cycles = 200000;

void loadMatureColony() {
    setRandomSeed(7);
    The_Manager = std::make_unique<TExpManager>();
    The_Manager->toSave[sv_fileOut].dataFile = std::string(VOLMI_DATA) + "/private/mature.exp";
    LoadError error;
    if (!The_Manager->loadSituation(&error))
        qFatal("%s", error.message().c_str());
    addEnvirAgents();
}

void runCycles(benchmark::State& state) {
    for (auto _ : state) {
        The_Simulation->run();
        QCoreApplication::processEvents();
    }
    state.counters["agents"] = The_Scheduler->activeAgents.Count();
    state.counters["per cycle (s)"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MatureColonyAlone(benchmark::State& state) {
    loadMatureColony();
    runCycles(state);
}
BENCHMARK(BM_MatureColonyAlone)->Iterations(cycles)->Unit(benchmark::kMicrosecond);

void BM_MatureColonyWithDemographyWindow(benchmark::State& state) {
    loadMatureColony();
    QPointer<ui::TDemographyWindow> window = new ui::TDemographyWindow("Default ant");
    window->show();
    long redraws = 0;
    updateDemographyProc = [window, &redraws] {
        ++redraws;
        if (window)
            window->updateGraphics();
    };
    runCycles(state);
    state.counters["bar redraws"] = static_cast<double>(redraws);
    state.counters["chart points"] = window->countsChart()->series("workers")->count();
    updateDemographyProc = nullptr;
    delete window;
}
BENCHMARK(BM_MatureColonyWithDemographyWindow)->Iterations(cycles)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace volmi

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    volmi::startTrace(".");
    volmi::initDefaultStimulus();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
