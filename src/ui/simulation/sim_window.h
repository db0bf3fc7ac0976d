#pragma once
// The simulation window: the nest view on the left and the control panel on
// the right, in one of three modes (nest editing, agent creation,
// simulation), with the menus, the status bar and the docks (the
// demography bars, its two charts, the current tasks) around them. It shows
// the simulated time and the model's messages, lets the user choose the
// tracked stimulus, and opens the other windows.
#include "shell/simulation/app_state.h"
#include "shell/simulation/run_speed.h"
#include "shell/simulation/time_texts.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QCheckBox;
class QGroupBox;
class QSlider;
class QVBoxLayout;

namespace volmi::ui {

class TSimView;
class TDemoWindow;
class TDemographyWindow;
class TTasksWindow;

class TSimWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TSimWindow(QWidget* parent = nullptr);
    ~TSimWindow() override;

    // Builds the view on the simulation in hand and enters the mode that
    // creation and nestCreation give.
    void setUpWindow();
    // One cycle unless paused, then the time texts.
    void work();
    // How fast the idle loop runs cycles, and the rate it reaches.
    RunSpeed& speed() { return speed_; }
    // Shows the speed chosen and the rate reached.
    void showSpeed();
    // Whether work runs cycles: simulation mode, not paused.
    bool isSimulating() const;

    void openWithNestCreation();
    void openWithCreation();
    void openWithSimulation();

    // The control with that number; null for none.
    QWidget* control(int id) const;
    TSimView* view() const { return view_; }
    TDemoWindow* bigDisplay() const;
    TDemographyWindow* demographyWindow() const;
    TTasksWindow* tasksWindow() const;

    // Handlers of the panel's controls, by control number.
    void command(int id);
    void doShowStimulus(const QString& text);
    void showTime(bool whateverTheCycle = false);
    void showMessage(const std::string& text);
    // Redraws the demography window if it is open.
    void updateDemography();
    // Rebuilds the rows of the tasks window if it is open.
    void updateTasks();
    // An agent started a task; index 0: the set of moving agents changed.
    void updateAgentTask(unsigned index, const std::string& taskName);
    // Milliseconds from an agent's new task to its row.
    static constexpr int tasksInterval = 100;
    // Whether the window may close; in simulation mode after asking whether
    // to save.
    bool canClose();

    // Called when the user asks to quit and the window may close.
    std::function<void()> quitRequested;
    // Called for the Help button.
    std::function<void()> helpRequested;
    // Called for Open and New experiment once the user agreed to leave this
    // one: the launcher, in the mode of that number.
    std::function<void(int launcherMode)> launcherRequested;
    // Called for an entry of the recent experiments.
    std::function<void(const std::filesystem::path& file)> recentRequested;

    // The docks, by their object names: "dock.bars", "dock.counts",
    // "dock.shares", "dock.tasks".
    QDockWidget* dock(const char* name) const;
    // The menus' action of that object name ("action.step", ...); null for none.
    QAction* action(const char* name) const;
    // Lists the recent experiments in the File menu again.
    void showRecentExperiments();
    // Writes the view as it is shown into `file`, a PNG or SVG picture;
    // false, after saying why, when it cannot.
    bool exportView(const QString& file);
    // The window's size, place and docks, kept in the settings and read back.
    void saveLayout() const;
    void restoreLayout();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPanel();
    QGroupBox* buildNestGroup();
    QGroupBox* buildCreationGroup();
    QWidget* buildSimulationGroup();
    QWidget* buildTimeFrame();
    QWidget* buildTrackFrame();
    QWidget* buildSaveFrame();
    QWidget* buildWindowsFrame();
    // The menus; their actions of the panel's controls follow them.
    void buildMenus();
    QMenu* buildFileMenu();
    QMenu* buildEditMenu();
    QMenu* buildSimulationMenu();
    QMenu* buildViewMenu();
    QMenu* buildHelpMenu();
    // An action of the menus; with a control number, it stands for that
    // control: enabled with it, and doing what it does.
    QAction* menuAction(QMenu* menu, const char* name, const QString& text, const QString& tip,
                        const QList<QKeySequence>& keys = {}, int controlId = 0,
                        std::function<void()> act = {});
    void buildStatusBar();
    void buildDocks();
    QDockWidget* addDock(const char* name, const QString& title, Qt::DockWidgetArea area,
                         QWidget* content);
    bool tasksShown() const;
    void showPendingTasks();
    void keepTheNestInView();
    // The user chose to leave this experiment for the launcher's mode.
    void leaveForLauncher(int launcherMode);
    void askExportFile(const QString& format);
    void askReplayFolder();
    void openRecent(const std::filesystem::path& file);
    // Registers a control under its number (also its object name).
    template <class W> W* add(int id, W* widget);
    struct CreationButton {
        int id;
        const char* label;
    };
    // A creation button with its cursor's picture, and its label.
    QWidget* creationButton(int id, int labelId, const char* label);
    QGroupBox* buttonGroup(int titleId, const char* title,
                           std::initializer_list<CreationButton> buttons, int firstLabelId,
                           const char* hint);
    void enableControl(int id);
    void disableControl(int id);
    void enterMode(InterfaceMode mode);
    void pointHooksAtWindow();
    void updateButtonStates();
    void fillStimulus();
    void changeCursor();
    // Draws the nest again where it is shown: the big display while it is open.
    void redrawNest();

    void doStart();
    void doStop();
    // Pauses, then makes one cycle.
    void doStep();
    void setSpeed(int step);
    // A seed in hand begins its run from the seed file; false when it
    // could not.
    bool beginSeedRun();
    // One cycle, and what follows it: the next run, the end of the
    // program, a write failure.
    void runCycle();
    // Undoes (or redoes) the last nest edit while the nest is edited.
    void undoNestEdit(bool redo);
    void doDisplay();
    void doTime();
    void doChangeFont();
    void doDemo();
    void doShowDemog();
    void doShowTasks();
    void doSnapshot();
    void stopForWriteFailure();
    // The run ended in the cycle just made: the series goes on.
    void continueSeries();
    void ok2();

    TSimView* view_ = nullptr;
    QPointer<TDemoWindow> demo_;
    QPointer<TDemographyWindow> demographyPtr_;
    QPointer<TTasksWindow> tasksPtr_;
    // Asked at every task an agent takes up, so kept at hand.
    QDockWidget* tasksDock_ = nullptr;
    // The task each agent took up last since the rows were last written.
    std::map<unsigned, std::string> pendingTasks_;
    QTimer tasksTimer_;
    std::map<int, QWidget*> controls_;
    std::multimap<int, QAction*> controlActions_;
    QMenu* recentMenu_ = nullptr;
    QMenu* stimulusMenu_ = nullptr;
    QLabel* statusTime_ = nullptr;
    QLabel* statusSpeed_ = nullptr;
    QLabel* statusMessage_ = nullptr;
    QComboBox* stimList_ = nullptr;
    QCheckBox* showTimeBox_ = nullptr;
    QCheckBox* displayBox_ = nullptr;
    QLabel* day_ = nullptr;
    QLabel* hour_ = nullptr;
    QLabel* cycle_ = nullptr;
    QLabel* message_ = nullptr;
    QSlider* speedSlider_ = nullptr;
    QLabel* speedText_ = nullptr;
    RunSpeed speed_;
    std::string prevDay_, prevHour_;
    // Set by the manager when a run ends inside a cycle; the series goes on
    // once the cycle is over, never from within it.
    bool runEnded_ = false;
    // The user agreed to quit: closing the window asks nothing more.
    bool quitting_ = false;
    std::vector<std::string> trackableStimuli_;
};

} // namespace volmi::ui
