#pragma once
// The desktop program's application object: it owns the chosen file names
// and the simulation window, begins the experiment, and runs the model from
// the event loop's idle time, one cycle a turn, so that every click and
// dialog is handled between two cycles.
#include "ui/app/qt_platform.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace volmi::ui {

class TSimWindow;

// How the program begins: a new experiment from a species and a nest, or a
// situation file loaded.
struct StartChoice {
    enum Kind { createExperiment, loadExperiment, loadPredefined } kind = loadExperiment;
    std::filesystem::path speciesFile, nestFile, experimentFile;
    bool editNest = false;
};

class TVolmiApplication : public QObject {
    Q_OBJECT
public:
    TVolmiApplication();
    ~TVolmiApplication() override;

    // Creates the window and the manager, shows the splash dialog, then lets
    // the user choose in the launcher how to begin. False when the user quit.
    bool initMainWindow();
    // The same, beginning as chosen instead of asking (tests, benchmarks).
    // False, after saying why, when the files cannot be read.
    bool initMainWindow(const StartChoice& choice);
    // Runs the launcher, which begins the chosen experiment itself; Quit ends
    // the program. False when the user quit. With a mode's number (200, 201,
    // 202), the launcher opens in that mode.
    bool doLaunchDialog(int mode = 0);
    // Leaves the experiment in hand for the launcher, in that mode.
    void returnToLauncher(int mode);
    // Begins another experiment; on failure, after saying why, the one in
    // hand goes on as it was.
    bool openExperiment(const StartChoice& choice);
    TSimWindow& mainWindow() const { return *window_; }
    QtPlatform& qtPlatform() { return *platform_; }

    // Help at context `id`; with `ask`, the user first chooses the manual or
    // the help of the window in use.
    void help(bool ask, int id);
    void quitApplication();
    // Whether the idle loop runs (it stops when the program quits).
    bool isRunning() const { return idle_.isActive(); }

    std::filesystem::path nestFileName, speciesFileName, expFileName, helpFileName;
    // The seed of the series made in this program, set before the window
    // is made: run r draws from runSeed(seriesSeed, r).
    std::uint64_t seriesSeed = 0;

    // Runs cycles: one turn of the idle loop (public for tests).
    void idleAction();

private:
    void createWindowAndManager();
    bool begin(const StartChoice& choice);
    // Shows the experiment just begun; one loaded from a file becomes the
    // newest recent experiment.
    void enterExperiment(bool fromFile);
    // Counts the cycles of a turn into the window's speed.
    void countCycles(long cycles);

    std::unique_ptr<TSimWindow> window_;
    std::unique_ptr<QtPlatform> platform_;
    QTimer idle_;
    bool inCycles_ = false;
    QElapsedTimer sinceLastTurn_;
};

} // namespace volmi::ui
