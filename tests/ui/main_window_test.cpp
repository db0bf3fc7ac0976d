// The simulation window as a desktop program's main window: its menus do what
// the panel's controls do, leaving for the launcher asks the save question
// first, the docks and the window keep their layout between starts, the view
// is exported as PNG and SVG, and the recent experiments are kept and opened.
#include "kernel/global_time.h"
#include "shell/simulation/control_ids.h"
#include "shell/launch/launch_ids.h"
#include "shell/watch/task_rows.h"
#include "ui/dialogs/font_dialog.h"
#include "ui/dialogs/help_dialog.h"
#include "ui/launch/launch_dialog.h"
#include "ui/dialogs/position_dialog.h"
#include "ui/support/modal_dialogs.h"
#include "ui/support/screenshot.h"
#include "ui/support/ui_world.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QSlider>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>

#include <algorithm>

using namespace volmi;
using namespace volmi::testing;

namespace {

QAction* action(const UiWorld& world, const char* name) {
    QAction* found = world.window().action(name);
    [&] { QVERIFY2(found, name); }();
    return found;
}

// Turns the event loop until the simulation reaches `time`.
void runUntil(long time) {
    for (int turn = 0; turn < 100000 && globalTime < time; ++turn)
        QApplication::processEvents();
}

long asked(const UiWorld& world, const std::string& question) {
    return std::count(world.platform.shown.begin(), world.platform.shown.end(),
                      "ask3: " + question);
}

// The share of pixels whose colour differs by more than a shade.
double differing(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return 1;
    long count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QColor p = x.pixelColor(col, row), q = y.pixelColor(col, row);
            count += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                               std::abs(p.blue() - q.blue())}) > 48;
        }
    return static_cast<double>(count) / (x.width() * x.height());
}

QStringList recentEntries(const UiWorld& world) {
    QStringList files;
    for (QAction* entry : world.window().findChild<QMenu*>("menu.recent")->actions())
        if (!entry->isSeparator() && entry->objectName() != "action.clearRecent")
            files << entry->toolTip();
    return files;
}

QString absolute(const UiWorld& world, const char* file) {
    return QString::fromStdString((world.dir / file).lexically_normal().string());
}

struct DockPlace {
    bool shown, floating;
    Qt::DockWidgetArea area;
    QRect floatingFrame;
    bool operator==(const DockPlace&) const = default;
};

DockPlace placeOf(QMainWindow& window, const char* name) {
    QDockWidget* dock = window.findChild<QDockWidget*>(name);
    return {dock->isVisible(), dock->isFloating(), window.dockWidgetArea(dock),
            dock->isFloating() ? dock->geometry() : QRect()};
}

// Every button, list, field and slider that `window` shows has a tooltip.
void expectTips(QWidget& window) {
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const auto* field = qobject_cast<QLineEdit*>(control);
        const bool isControl = qobject_cast<QAbstractButton*>(control) ||
                               qobject_cast<QComboBox*>(control) ||
                               qobject_cast<QSlider*>(control) || (field && !field->isReadOnly());
        // A list's own field is the list's.
        if (isControl && control->isVisibleTo(&window) &&
            !qobject_cast<QComboBox*>(control->parentWidget()))
            QVERIFY2(!control->toolTip().isEmpty(),
                     qPrintable(window.windowTitle() + ": " + control->objectName() + " " +
                                control->metaObject()->className()));
    }
}

const char* const dockNames[] = {"dock.bars", "dock.counts", "dock.shares", "dock.tasks"};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // An action that stands for a control is enabled in the modes that show
    // that control, and only then; every action and every control of the
    // window, its docks, the launcher and the small dialogs has a tooltip.
    void theMenusFollowTheMode() {
        const struct {
            ui::StartChoice start;
            std::vector<const char*> enabled, disabled;
        } modes[] = {
            {UiWorld::newExperiment(true),
             {"action.undo", "action.redo", "action.quit", "action.exportPng", "action.open"},
             {"action.step", "action.startStop", "action.save", "action.settings"}},
            {UiWorld::newExperiment(false),
             {"action.quit", "action.exportSvg", "action.new", "action.manual"},
             {"action.step", "action.startStop", "action.undo", "action.faster"}},
            {UiWorld::defaultExperiment(),
             {"action.step", "action.startStop", "action.save", "action.bigDisplay",
              "action.predefined", "action.settings", "action.faster", "action.display"},
             {"action.undo", "action.redo"}},
        };
        for (const auto& mode : modes) {
            UiWorld world(mode.start);
            QVERIFY(world.started);
            for (const char* name : mode.enabled)
                QVERIFY2(action(world, name)->isEnabled(), name);
            for (const char* name : mode.disabled)
                QVERIFY2(!action(world, name)->isEnabled(), name);
        }
        UiWorld world(UiWorld::defaultExperiment());
        for (QAction* a : world.window().findChildren<QAction*>())
            if (a->objectName().startsWith("action."))
                QVERIFY2(!a->toolTip().isEmpty() && a->toolTip() != a->text().remove('&'),
                         qPrintable(a->objectName()));
        for (QAction* entry : world.window().menuBar()->actions()) {
            QMenu* menu = entry->menu();
            menu->popup(world.window().mapToGlobal(QPoint(0, 0)));
            screenshot(*menu, qPrintable("menu-" + entry->text().remove('&').toLower()));
            menu->hide();
        }
        world.click(id_ShowDemog);
        screenshot(world.window(), "docks-first-shown");
        expectTips(world.window());
        ui::TLaunchDialog launcher(world.dir);
        ui::TPositionDialog placement(nullptr);
        ui::TFontDialog displaySettings;
        ui::THelpDialog helpChoice;
        for (QWidget* dialog : std::initializer_list<QWidget*>{&launcher, &placement,
                                                               &displaySettings, &helpChoice})
            expectTips(*dialog);
        for (int mode : {int(id_Load), int(id_Predefined), int(id_Create)}) {
            launcher.chooseMode(mode);
            expectTips(launcher);
        }
    }

    // Step makes one cycle and pauses, from the menu and from its key, even
    // while the simulation runs; Space starts and stops it.
    void stepFromTheMenuOrItsKeyMakesExactlyOneCycle() {
        UiWorld world(UiWorld::defaultExperiment());
        QVERIFY(world.started);
        world.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&world.window()));
        const long start = globalTime;
        action(world, "action.step")->trigger();
        QCOMPARE(globalTime, start + 1);
        QTest::keyClick(&world.window(), Qt::Key_F10);
        QCOMPARE(globalTime, start + 2);
        QTest::keyClick(&world.window(), Qt::Key_Space);
        QVERIFY(!world.view().isPaused());
        runUntil(start + 50);
        QVERIFY(globalTime >= start + 50);
        const long running = globalTime;
        action(world, "action.step")->trigger();
        QVERIFY(world.view().isPaused());
        QCOMPARE(globalTime, running + 1);
        for (int turn = 0; turn < 20; ++turn)
            QApplication::processEvents();
        QCOMPARE(globalTime, running + 1);
        QTest::keyClick(&world.window(), Qt::Key_Space);
        QVERIFY(!world.view().isPaused());
        action(world, "action.startStop")->trigger();
        QVERIFY(world.view().isPaused());

        // The zoom's entries and keys, wherever the keyboard is in the window.
        world.control(id_Step)->setFocus();
        const int before = world.view().pixelsPerPlace();
        action(world, "action.zoomIn")->trigger();
        QVERIFY(world.view().pixelsPerPlace() > before);
        QTest::keyClick(world.control(id_Step), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(world.view().pixelsPerPlace(), before);
        world.view().setPixelsPerPlace(NestZoom::largest); // more than the view holds
        QTest::keyClick(world.control(id_Step), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(world.view().pixelsPerPlace(), world.view().zoom().fitting());
    }

    // The tasks dock shows the task each agent took up last, a moment later
    // or at once when the simulation stops; a rebuild of the rows drops what
    // was still to be shown.
    void theTasksDockShowsEachAgentsLatestTask() {
        UiWorld world(UiWorld::defaultExperiment());
        world.click(id_ShowTasks);
        QWidget* rows = world.window().findChild<QDockWidget*>("dock.tasks")->widget();
        auto task = [&] {
            return rows->findChild<QLabel*>(QString::number(taskTextControl(1)))->text();
        };
        QCOMPARE(task(), QString("default"));
        world.window().updateAgentTask(1, "first");
        world.window().updateAgentTask(1, "latest");
        QTRY_COMPARE(task(), QString("latest"));
        world.window().updateAgentTask(1, "stale");
        world.window().updateAgentTask(0, "");
        QTest::qWait(3 * ui::TSimWindow::tasksInterval);
        QCOMPARE(task(), QString("default"));
        // Stopped, the rows are as the agents are, at once.
        world.window().updateAgentTask(1, "at the stop");
        world.window().command(id_Stop);
        QCOMPARE(task(), QString("at the stop"));
    }

    // New and Open experiment ask whether to save; cancelled, the experiment
    // goes on; otherwise the launcher opens in the mode asked and begins what
    // is chosen there, or ends the program.
    void leavingForTheLauncherAsksTheSaveQuestionFirst() {
        UiWorld world(UiWorld::defaultExperiment());
        world.platform.threeWayAnswers = {Answer::cancel};
        action(world, "action.new")->trigger();
        QCOMPARE(asked(world, GetStr(7)), 1);
        QVERIFY(world.window().isVisible());
        QVERIFY(interfaceMode() == InterfaceMode::simulation);

        world.window().command(id_Start);
        world.platform.threeWayAnswers = {Answer::no};
        bool inCreateMode = false;
        onNextDialog([&](QWidget* launcher) {
            inCreateMode =
                launcher->findChild<QToolButton*>(QString::number(id_Create))->isChecked();
            QVERIFY(!world.window().isVisible());
            choose(launcher, id_SpeciesList, "default.spc");
            choose(launcher, id_NestList, "default.nst");
            clickButton(launcher, "10");
        });
        action(world, "action.new")->trigger();
        QCOMPARE(asked(world, GetStr(7)), 2);
        QVERIFY(inCreateMode);
        QVERIFY(creation);
        QCOMPARE(globalTime, 0L);
        QVERIFY(world.window().isVisible());
        QVERIFY(world.app->isRunning());

        world.platform.threeWayAnswers = {};
        bool inLoadMode = false;
        onNextDialog([&](QWidget* launcher) {
            inLoadMode = launcher->findChild<QToolButton*>(QString::number(id_Load))->isChecked();
            clickButton(launcher, "11");
        });
        action(world, "action.open")->trigger();
        QVERIFY(inLoadMode);
        // Agent creation is not asked about.
        QCOMPARE(asked(world, GetStr(7)), 2);
        QVERIFY(!world.app->isRunning());
    }

    // The docks shown, floated, moved or closed, and the window's size, are
    // as they were when the program ended.
    void theLayoutSurvivesARestart() {
        std::vector<DockPlace> before;
        const QSize size(1400, 900);
        {
            UiWorld world(UiWorld::defaultExperiment());
            ui::TSimWindow& window = world.window();
            world.click(id_ShowDemog);
            world.click(id_ShowTasks);
            window.resize(size);
            QTRY_COMPARE(window.size(), size);
            QDockWidget* counts = window.dock("dock.counts");
            counts->setFloating(true);
            counts->setGeometry(40, 60, 300, 180); // within a small screen at scale 2 too
            window.addDockWidget(Qt::LeftDockWidgetArea, window.dock("dock.tasks"));
            window.dock("dock.shares")->close();
            QApplication::processEvents();
            for (const char* name : dockNames)
                before.push_back(placeOf(window, name));
            screenshot(window, "docks-moved");
            screenshot(*counts, "dock-floating");
            world.platform.threeWayAnswers = {Answer::no};
            world.click(id_Quit);
        }
        QCOMPARE(before[0].shown, true);
        QCOMPARE(before[1].floating, true);
        QCOMPARE(before[2].shown, false);
        QCOMPARE(before[3].area, Qt::LeftDockWidgetArea);
        UiWorld world(UiWorld::defaultExperiment(), {}, false);
        QTRY_COMPARE(world.window().size(), size);
        for (std::size_t i = 0; i < std::size(dockNames); ++i)
            QTRY_VERIFY2(placeOf(world.window(), dockNames[i]) == before[i], dockNames[i]);
    }

    // A place kept on a larger screen (or a second one since unplugged)
    // brings the window back onto this screen, title bar first.
    void aWindowKeptOffThisScreenComesBackOnIt() {
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        for (const QPoint kept : {QPoint(5000, 4000), QPoint(-3000, -2000)}) {
            {
                UiWorld world(UiWorld::defaultExperiment());
                world.window().move(kept);
                QTRY_COMPARE(world.window().pos(), kept);
                world.platform.threeWayAnswers = {Answer::no};
                world.click(id_Quit);
            }
            UiWorld world(UiWorld::defaultExperiment(), {}, false);
            const QRect shown = world.window().geometry();
            const QString at = QString("%1,%2").arg(shown.x()).arg(shown.y());
            QVERIFY2(free.contains(shown.topLeft()), qPrintable(at));
        }
    }

    // Where the docks leave the view too small for the nest at 20 pixels a
    // place, the view shows the whole nest smaller, and follows the window
    // as it is resized, until the user zooms.
    void theWholeNestShowsWhereTheDocksLeaveLittleRoom() {
        UiWorld world(UiWorld::defaultExperiment());
        ui::TSimWindow& window = world.window();
        ui::TSimView& view = world.view();
        world.click(id_ShowDemog);
        world.click(id_ShowTasks);
        const auto nestFits = [&] {
            const int size = view.pixelsPerPlace();
            return size * The_Display.envirWidth <= view.viewport()->width() &&
                   size * The_Display.envirHeight <= view.viewport()->height();
        };
        for (const QSize size : {QSize(1000, 780), QSize(1600, 1000), QSize(950, 770)}) {
            window.resize(size);
            QTRY_COMPARE(window.size(), size);
            QTRY_VERIFY2(nestFits(), qPrintable(QString::number(size.width())));
            QVERIFY(view.pixelsPerPlace() <= NestZoom::normal);
            QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
        }
        view.setPixelsPerPlace(40);
        window.resize(QSize(1000, 780));
        QTRY_COMPARE(window.size(), QSize(1000, 780));
        QCOMPARE(view.pixelsPerPlace(), 40);
        QVERIFY(!nestFits());
    }

    // The exported PNG is the nest as the view shows it, the tracked
    // stimulus's values included; the SVG draws the same; a file that cannot
    // be written is named.
    void theViewIsExportedAsPngAndSvg() {
        UiWorld world(UiWorld::defaultExperiment());
        action(world, "action.step")->trigger(); // the stimuli's first values
        QMenu* stimuli = world.window().findChild<QMenu*>("menu.stimulus");
        QVERIFY(stimuli->actions().size() > 1);
        QAction* tracked = stimuli->actions().last();
        tracked->trigger();
        QCOMPARE(static_cast<QComboBox*>(world.control(id_Stimulus))->currentText(),
                 tracked->text());
        QVERIFY(The_Display.trackedStimulus == TKey(tracked->text().toStdString()));
        // Zoomed in, at a size none of the pictures is drawn at first.
        world.view().setPixelsPerPlace(33);
        const QImage shown = world.view().surface.image();
        const double ratio = world.window().devicePixelRatioF();
        const QSize nest(33 * The_Display.envirWidth, 33 * The_Display.envirHeight);
        QCOMPARE(shown.size(), nest * ratio);

        const QString png = QString::fromStdString((world.dir / "nest.png").string());
        QVERIFY(world.window().exportView(png));
        const QImage exported(png);
        QCOMPARE(exported.size(), shown.size());
        QCOMPARE(differing(exported, shown), 0.0);

        const QString svg = QString::fromStdString((world.dir / "nest.svg").string());
        QVERIFY(world.window().exportView(svg));
        QSvgRenderer drawing(svg);
        QVERIFY(drawing.isValid());
        QCOMPARE(drawing.viewBox(), QRect(QPoint(), nest));
        QImage rendered(shown.size(), QImage::Format_RGB32);
        rendered.fill(Qt::white);
        QPainter painter(&rendered);
        drawing.render(&painter);
        painter.end();
        const double apart = differing(rendered, shown);
        QVERIFY2(apart < 0.02, qPrintable(QString::number(apart)));
        screenshot(rendered, "export-svg-rendered");
        screenshot(exported, "export-png");

        const std::string nowhere = (world.dir / "none" / "nest.png").string();
        QVERIFY(!world.window().exportView(QString::fromStdString(nowhere)));
        QVERIFY(world.platform.shown.back().find(nowhere) != std::string::npos);
    }

    // Opened and saved experiments come first in File > Recent Experiments;
    // an entry opens its experiment after the save question, and one whose
    // file is gone says so and leaves the list.
    void theRecentExperimentsAreKeptAndOpened() {
        QString seed;
        {
            UiWorld world(UiWorld::defaultExperiment());
            seed = absolute(world, "exp/default/seed.exp");
            QCOMPARE(recentEntries(world), QStringList{seed});
            action(world, "action.step")->trigger();
            action(world, "action.save")->trigger();
            const QString saved = QString::fromStdString(
                std::filesystem::absolute(The_Manager->toSave[sv_fileOut].dataFile)
                    .lexically_normal()
                    .string());
            QCOMPARE(recentEntries(world), (QStringList{saved, seed}));

            world.platform.threeWayAnswers = {Answer::no};
            QMenu* recent = world.window().findChild<QMenu*>("menu.recent");
            recent->actions().at(1)->trigger();
            QCOMPARE(asked(world, GetStr(7)), 1);
            QCOMPARE(globalTime, 0L); // the seed, loaded again
            QCOMPARE(recentEntries(world), (QStringList{seed, saved}));

            std::filesystem::remove(saved.toStdString());
            recent->actions().at(1)->trigger();
            QVERIFY(world.platform.shown.back().find(saved.toStdString()) != std::string::npos);
            QCOMPARE(asked(world, GetStr(7)), 1);
            QCOMPARE(recentEntries(world), QStringList{seed});
        }
        UiWorld again(UiWorld::defaultExperiment(), {}, false);
        QCOMPARE(recentEntries(again), QStringList{seed});
        action(again, "action.clearRecent")->trigger();
        QCOMPARE(recentEntries(again), QStringList{});
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
