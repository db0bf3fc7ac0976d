/*
 * Runs the program's life on the Qt event loop. createWindowAndManager builds the window, platform
 * and manager and ties the window's callbacks to this object; then the launcher or a StartChoice
 * begins an experiment. Both ways meet in enterExperiment, which shows the window and starts the
 * timer whose timeouts run model cycles in idleAction. The window and The_Manager must exist by
 * then. Going back to the launcher or quitting stops that timer.
 */
#include "ui/app/volmi_application.h"

#include "colony/species/species.h"
#include "experiments/manager/environment_agents.h"
#include "experiments/manager/exp_manager.h"
#include "foundations/trace.h"
#include "kernel/simulation.h"
#include "shell/simulation/app_state.h"
#include "shell/simulation/control_ids.h"
#include "shell/launch/experiment_start.h"
#include "shell/launch/launch_ids.h"
#include "shell/simulation/run_speed.h"
#include "ui/dialogs/exp_dialog.h"
#include "ui/dialogs/help_dialog.h"
#include "ui/app/settings_file.h"
#include "ui/watch/help_viewer.h"
#include "ui/launch/launch_dialog.h"
#include "ui/pictures/picture_book.h"
#include "ui/simulation/sim_window.h"
#include "ui/launch/splash_dialog.h"

#include <QApplication>
#include <QElapsedTimer>

namespace volmi::ui {

TVolmiApplication::TVolmiApplication() {
    // A zero interval fires whenever the event loop has no other events waiting; idleAction
    // changes it later to suit the speed.
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, &TVolmiApplication::idleAction);
}

TVolmiApplication::~TVolmiApplication() {
    // The order matters: platform_ holds a plain pointer to the window and, as a member, is
    // destroyed only after this body. The dialog hook and the global platform are therefore
    // cleared before the window goes, so that neither leads back to it.
    runExpDialog = nullptr;
    setPlatform(nullptr);
    window_.reset();
    delete The_Simulation;
    The_Simulation = nullptr;
    pictureBook().release();
}

void TVolmiApplication::createWindowAndManager() {
    pictureBook().create();
    window_ = std::make_unique<TSimWindow>();
    helpFileName = volmiDir / "HELP" / "index.html";
    // The window must exist already, since the platform is given a plain pointer to it.
    platform_ = std::make_unique<QtPlatform>(window_.get(), helpFileName);
    platform_->onQuit = [this] { quitApplication(); };
    setPlatform(platform_.get());
    The_Manager = std::make_unique<TExpManager>();
    // Copied once: a later change of this object's seriesSeed does not reach this manager.
    The_Manager->seriesSeed = seriesSeed;
    window_->quitRequested = [this] { quitApplication(); };
    window_->helpRequested = [this] { help(true, help_Manual); };
    window_->launcherRequested = [this](int mode) { returnToLauncher(mode); };
    window_->recentRequested = [this](const std::filesystem::path& file) {
        // A new choice stands at loadExperiment; only a file recognised as predefined changes the
        // kind.
        StartChoice choice;
        choice.experimentFile = file;
        if (isPredefinedFile(volmiDir, file))
            choice.kind = StartChoice::loadPredefined;
        openExperiment(choice);
    };
    window_->restoreLayout();
    installExpDialog(window_.get());
}

bool TVolmiApplication::initMainWindow() {
    createWindowAndManager();
    TSplashDialog splash(window_.get());
    splash.exec();
    return doLaunchDialog();
}

bool TVolmiApplication::initMainWindow(const StartChoice& choice) {
    createWindowAndManager();
    return openExperiment(choice);
}

bool TVolmiApplication::doLaunchDialog(int mode) {
    the_Species->polygyny = false;
    TLaunchDialog launcher(volmiDir);
    if (mode != 0)
        launcher.chooseMode(mode);
    const int answer = launcher.exec();
    if (answer == launch_Quit) {
        quitApplication();
        return false;
    }
    // The launcher has already begun the experiment, so the names are only copied here. Any answer
    // but Quit and id_Create counts as loaded from a file.
    expFileName = launcher.expFileName();
    speciesFileName = launcher.speciesFileName();
    nestFileName = launcher.nestFileName();
    enterExperiment(answer != id_Create);
    return true;
}

// The window goes while the launcher stands alone, as at the start.
void TVolmiApplication::returnToLauncher(int mode) {
    window_->saveLayout();
    // The launcher's exec turns the event loop too, so the timer must stop before it opens.
    idle_.stop();
    window_->hide();
    doLaunchDialog(mode);
}

bool TVolmiApplication::openExperiment(const StartChoice& choice) {
    // On failure the window, the recent list and the timer are left untouched.
    if (!begin(choice))
        return false;
    enterExperiment(choice.kind != StartChoice::createExperiment);
    return true;
}

void TVolmiApplication::enterExperiment(bool fromFile) {
    if (fromFile) {
        // Made absolute, because a relative path would mean another file when the program next
        // starts in a different folder.
        rememberExperiment(std::filesystem::absolute(expFileName));
        window_->showRecentExperiments();
    }
    addEnvirAgents();
    window_->show();
    window_->setUpWindow();
    The_Manager->updateWindowTitle();
    idle_.start();
}

bool TVolmiApplication::begin(const StartChoice& choice) {
    std::string error;
    bool begun = false;
    switch (choice.kind) {
    case StartChoice::createExperiment:
        speciesFileName = choice.speciesFile;
        nestFileName = choice.nestFile;
        nestCreation = choice.editNest;
        begun = createExperiment(speciesFileName, nestFileName, &error);
        break;
    case StartChoice::loadExperiment:
    case StartChoice::loadPredefined:
        expFileName = choice.experimentFile;
        begun = loadExperiment(expFileName, choice.kind == StartChoice::loadPredefined, &error);
        break;
    }
    if (!begun) {
        platform().showError("Volmi", error);
        return false;
    }
    return true;
}

// A turn of the event loop costs about as much as a cycle of a small colony,
// so an idle turn runs cycles for a few milliseconds: clicks and dialogs are
// still handled between two cycles, within a slice a person cannot notice.
// While nothing runs, the turns slow down instead of spinning.
// At a chosen speed, a turn a frame makes that many cycles.
void TVolmiApplication::idleAction() {
    constexpr qint64 sliceNanoseconds = 4'000'000;
    constexpr int restingMilliseconds = 20;
    if (!window_->isSimulating()) {
        idle_.setInterval(restingMilliseconds);
        // Forgets the clock, so that the pause is not counted as running time when cycles resume.
        sinceLastTurn_.invalidate();
        return;
    }
    // A message box or the waiting notice turns the event loop: no cycle may
    // begin inside another, nor during the long work the notice stands for,
    // nor behind a modal dialog, whose answer the model waits for.
    if (inCycles_ || platform().noticeShown || QApplication::activeModalWidget())
        return;
    RunSpeed& speed = window_->speed();
    const int perFrame = speed.cyclesPerFrame();
    idle_.setInterval(perFrame > 0 ? RunSpeed::frameMilliseconds : 0);
    inCycles_ = true;
    QElapsedTimer slice;
    slice.start();
    long cycles = 0;
    // At least one cycle runs per turn. With perFrame 0 and cycles of 1.5 ms, the slice is checked
    // at 1.5, 3 and 4.5 ms and ends after three. With perFrame 10 it ends after ten, however long
    // they take. Stopping the simulation or idle_ during work() ends it early.
    do {
        window_->work();
        ++cycles;
    } while (window_->isSimulating() && idle_.isActive() &&
             (perFrame > 0 ? cycles < perFrame : slice.nsecsElapsed() < sliceNanoseconds));
    inCycles_ = false;
    countCycles(cycles);
}

void TVolmiApplication::countCycles(long cycles) {
    RunSpeed& speed = window_->speed();
    // The time runs from the end of the previous turn, so event handling in between counts: 30
    // cycles with 0.02 s since then are passed on as they are. The first turn after a pause has no
    // such start and only sets the clock.
    if (sinceLastTurn_.isValid()) {
        const double before = speed.cyclesPerSecond();
        speed.count(cycles, static_cast<double>(sinceLastTurn_.nsecsElapsed()) * 1e-9);
        if (speed.cyclesPerSecond() != before)
            window_->showSpeed();
    }
    sinceLastTurn_.start();
}

void TVolmiApplication::help(bool ask, int id) {
    int context = id;
    if (ask) {
        THelpDialog dialog(window_.get());
        const int chosen = dialog.exec();
        // Closing the dialog with another answer opens no help.
        if (chosen != helpChoice_Manual && chosen != helpChoice_Window)
            return;
        context = chosen == helpChoice_Manual ? help_Manual : helpContextId;
    }
    openHelp(helpFileName, context);
}

void TVolmiApplication::quitApplication() {
    // While the launcher stands alone the window is hidden, and returnToLauncher has saved its
    // layout already.
    if (window_ && window_->isVisible())
        window_->saveLayout();
    closeHelp();
    idle_.stop();
    QCoreApplication::quit();
}

} // namespace volmi::ui
