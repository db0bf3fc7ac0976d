// Cost of a cycle of the bundled mature colony in the simulation window
// (offscreen, the demography and current-tasks docks open), with "Show
// Animation" on and off, against the same cycles headless. Every measure
// starts afresh from the same file and seed, so all three run the same
// cycles, each in a process of its own (this program with --measure KIND):
// in one process the headless cycles' cost swings with what ran before them.
// The median of several rounds is reported.
#include "colony/species/species.h"
#include "experiments/manager/environment_agents.h"
#include "experiments/manager/exp_manager.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/trace.h"
#include "kernel/global_time.h"
#include "kernel/simulation.h"
#include "kernel/tasks/stimulus.h"
#include "shell/simulation/control_ids.h"
#include "shell/launch/program_directory.h"
#include "ui/app/settings_file.h"
#include "ui/simulation/sim_window.h"
#include "ui/app/volmi_application.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <vector>

namespace volmi {
namespace {

// Each measure leaves 500 cycles untimed and then times 20000, so a run spans 20500 cycles, and
// this is repeated for five rounds.
constexpr long warmUp = 500;
constexpr long measured = 20000;
constexpr int rounds = 5;

// The path hangs on the current directory, so this gives the prepared copy only after main has
// moved into its temporary directory.
std::filesystem::path mature() {
    return std::filesystem::current_path() / "private" / "mature.exp";
}

// These globals outlive a measure, so each measure calls this before it loads anything. Without
// the fixed seed and the time set back to 0, the runs would not go through the same cycles.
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
    // The simulation goes before the manager does, and the pointer is cleared so that the next
    // round does not meet a dangling address.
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
    window.command(id_ShowDemog);
    window.command(id_ShowTasks);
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

// Takes a copy, so the caller's order stays. The list must not be empty; of five values it returns
// the third smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char* const kinds[] = {"headless", "animation", "no-animation"};

// Prints the seconds per cycle of one measure of that kind, made in a program
// directory of this process's own.
int measureOne(const std::string& kind) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("volmi-window-bench-" + std::to_string(QCoreApplication::applicationPid()));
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
    const double seconds = kind == kinds[0] ? volmi::headless() : volmi::inWindow(kind == kinds[1]);
    std::printf("%.9g\n", seconds);
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir);
    return 0;
}

double measureApart(const char* kind) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--measure", kind});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "the %s measure failed\n", kind);
        std::exit(1);
    }
    return child.readAllStandardOutput().trimmed().toDouble();
}

} // namespace
} // namespace volmi

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--measure")
        return volmi::measureOne(argv[2]);
    std::vector<double> times[3];
    for (int r = 0; r < volmi::rounds; ++r)
        for (int k = 0; k < 3; ++k)
            times[k].push_back(volmi::measureApart(volmi::kinds[k]));
    const double h = volmi::median(times[0]), a = volmi::median(times[1]),
                 s = volmi::median(times[2]);
    std::printf("mature colony, %ld cycles after %ld, median of %d rounds, each measure in a "
                "process of its own, docks open\n",
                volmi::measured, volmi::warmUp, volmi::rounds);
    std::printf("headless           %8.2f us per cycle\n", h * 1e6);
    std::printf("window, animation  %8.2f us per cycle  (%.2f times headless)\n", a * 1e6, a / h);
    std::printf("window, no animation %6.2f us per cycle  (%.2f times headless)\n", s * 1e6, s / h);
    return 0;
}
