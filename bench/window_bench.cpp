// Cost of a cycle of the bundled mature colony in the simulation window
// (offscreen), with "Show Animation" on and off, against the same cycles
// headless. Every measure starts afresh from the same file and seed, so all
// three run the same cycles; the median of several rounds is reported.
#include "colony/species.h"
#include "experiments/environment_agents.h"
#include "experiments/exp_manager.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/trace.h"
#include "kernel/global_time.h"
#include "kernel/simulation.h"
#include "kernel/stimulus.h"
#include "shell/control_ids.h"
#include "shell/program_directory.h"
#include "ui/app/settings_file.h"
#include "ui/simulation/sim_window.h"
#include "ui/app/volmi_application.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace volmi {
namespace {

constexpr long warmUp = 500;
constexpr long measured = 20000;
constexpr int rounds = 5;

std::filesystem::path mature() {
    return std::filesystem::current_path() / "private" / "mature.exp";
}

void resetProgram() {
    setRandomSeed(11);
    globalTime = 0;
    The_Display = TDisplay{};
    the_Species = std::make_unique<TSpecies>();
}

// Seconds per cycle of the cycles after the warm-up.
double headless() {
    resetProgram();
    The_Manager = std::make_unique<TExpManager>();
    The_Manager->initialPredefinedFile(mature());
    addEnvirAgents();
    for (long i = 0; i < warmUp; ++i)
        The_Simulation->run();
    QElapsedTimer clock;
    clock.start();
    for (long i = 0; i < measured; ++i)
        The_Simulation->run();
    const double seconds = clock.nsecsElapsed() * 1e-9;
    delete The_Simulation;
    The_Simulation = nullptr;
    The_Manager.reset();
    return seconds / measured;
}

// The same cycles run by the window's idle loop.
double inWindow(bool animation) {
    resetProgram();
    ui::StartChoice choice;
    choice.kind = ui::StartChoice::loadPredefined;
    choice.experimentFile = mature();
    ui::TVolmiApplication app;
    app.initMainWindow(choice);
    ui::TSimWindow& window = app.mainWindow();
    if (!animation)
        static_cast<QCheckBox*>(window.control(id_Display))->click();
    window.command(id_Start);
    auto runUntil = [](long time) {
        while (globalTime < time)
            QApplication::processEvents();
    };
    runUntil(warmUp);
    QElapsedTimer clock;
    clock.start();
    runUntil(warmUp + measured);
    return clock.nsecsElapsed() * 1e-9 / measured;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace volmi

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / "volmi-window-bench";
    std::filesystem::remove_all(dir);
    std::string problem;
    if (!volmi::prepareProgramDirectory(dir, VOLMI_DATA, &problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    std::filesystem::current_path(dir);
    volmi::ui::setSettingsFile(QString::fromStdString((dir / "settings.ini").string()));
    volmi::startTrace(dir);
    volmi::initDefaultStimulus();
    std::vector<double> plain, animated, still;
    for (int r = 0; r < volmi::rounds; ++r) {
        plain.push_back(volmi::headless());
        animated.push_back(volmi::inWindow(true));
        still.push_back(volmi::inWindow(false));
    }
    const double h = volmi::median(plain), a = volmi::median(animated), s = volmi::median(still);
    std::printf("mature colony, %ld cycles after %ld, median of %d rounds\n", volmi::measured,
                volmi::warmUp, volmi::rounds);
    std::printf("headless           %8.2f us per cycle\n", h * 1e6);
    std::printf("window, animation  %8.2f us per cycle  (%.2f times headless)\n", a * 1e6, a / h);
    std::printf("window, no animation %6.2f us per cycle  (%.2f times headless)\n", s * 1e6, s / h);
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir);
    return 0;
}
