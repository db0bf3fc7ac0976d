// The simulation window: the controls of each mode, Start and Stop, the time
// texts, the tracked stimulus and how its field is drawn.
#include "kernel/scheduler.h"
#include "shell/simulation/control_ids.h"
#include "shell/simulation/sim_window_modes.h"
#include "ui/simulation/demo_window.h"
#include "ui/watch/demography_window.h"
#include "ui/support/modal_dialogs.h"
#include "ui/watch/tasks_window.h"
#include "ui/support/ui_world.h"
#include "ui/app/window_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

using namespace volmi;
using namespace volmi::testing;

namespace {

// Every control of `ids` is visible and enabled (or hidden and disabled),
// but those of `except`.
void expectShown(const UiWorld& world, const std::vector<int>& ids, bool shown,
                 const std::vector<int>& except = {}) {
    // The groups overlap, so an id listed in both `ids` and `except` is passed over. A failing
    // QVERIFY2 returns from this helper and not from the test that called it.
    for (int id : ids) {
        if (std::find(except.begin(), except.end(), id) != except.end())
            continue;
        QWidget* w = world.control(id);
        if (!w)
            continue; // a number the window does not use
        // isVisibleTo asks whether the control would show if the window did, so the result does
        // not depend on the window itself being on the screen.
        QVERIFY2(w->isVisibleTo(&world.window()) == shown, qPrintable(QString::number(id)));
        QVERIFY2(w->isEnabled() == shown, qPrintable(QString::number(id)));
    }
}

QString text(const UiWorld& world, int id) {
    // The cast is unchecked: `id` has to name an existing QLabel, since a missing control would be
    // dereferenced as null.
    return static_cast<QLabel*>(world.control(id))->text();
}

// The first open place of the nest that perceives `name` as `value`.
const AgentsPlace* placeSensing(const char* name, int value) {
    // Places are numbered from 1, and x runs in the outer loop, so "first" means the lowest x and,
    // within it, the lowest y.
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y) {
            AgentsPlace* place = The_Simulation->placeAt(x, y);
            // The intensity is a fraction and is compared after rounding, so 14.6 is found as 15.
            if (!place->isObstacle() && qRound(place->intensityOf(name)) == value)
                return place;
        }
    // Null tells the caller that no open place has this value; it has to be checked before use.
    return nullptr;
}

} // namespace

// Qt Test runs the private slots one after the other. Each test builds its own UiWorld, which
// empties the program directory and sets the clock, the display settings and the random seed anew,
// so a test may change these globals freely.
class SimWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Walks one program through nest editing, agent creation and simulation by pressing id_Ok2
    // twice, and after each step compares the three control groups, the mode flags and the help
    // context.
    void eachModeShowsItsGroupOnly() {
        UiWorld world(UiWorld::newExperiment(true));
        QVERIFY(world.started);
        expectShown(world, nestGroup(), true);
        // Controls shared with the nest group are left out, because the check before this one
        // requires them to be shown.
        expectShown(world, creationGroup(), false, nestGroup());
        expectShown(world, simulationGroup(), false);
        QCOMPARE(helpContextId, int(help_NestEditing));

        world.platform.texts = {}; // the unedited nest is not offered for saving
        world.click(id_Ok2);
        QVERIFY(creation && !nestCreation);
        expectShown(world, creationGroup(), true);
        expectShown(world, nestGroup(), false, creationGroup());
        expectShown(world, simulationGroup(), false);
        QCOMPARE(helpContextId, int(help_AgentCreation));

        // The answer is armed before the click, because the settings dialog opens while the click
        // is being handled; the timer in onNextDialog then finds it from the event loop.
        onNextDialog([](QWidget* settings) {
            typeInto(settings, "30", "modes");
            clickButton(settings, "10");
        });
        world.click(id_Ok2);
        QVERIFY(!creation && !nestCreation);
        expectShown(world, nestGroup(), false);
        expectShown(world, creationGroup(), false);
        // Lists single controls instead of the whole simulation group, since some of that group
        // stay hidden while paused, such as id_MaskStop below.
        expectShown(world,
                    {id_MaskStart, id_InfoPaused, id_Start, id_Stop, id_Stimulus, id_Snapshot,
                     id_Quit, id_Demo},
                    true);
        QVERIFY(!world.control(id_MaskStop)->isVisibleTo(&world.window()));
        QVERIFY(world.view().isPaused());
        QCOMPARE(helpContextId, int(help_Simulation));
    }

    // Calls work() by hand, so the number of cycles is exact: a paused call must leave the clock
    // alone and a running call must add one.
    void startAndStopTogglePauseAndPictures() {
        UiWorld world(UiWorld::defaultExperiment());
        QVERIFY(world.started);
        auto visible = [&](int id) { return world.control(id)->isVisibleTo(&world.window()); };
        QVERIFY(world.view().isPaused() && visible(id_MaskStart) && !visible(id_MaskStop));
        // Serves both comparisons: from 0, say, the paused work() has to leave 0 and the one after
        // Start has to give 1.
        const long before = globalTime;
        world.window().work();
        QCOMPARE(globalTime, before);

        world.click(id_Start);
        QVERIFY(!world.view().isPaused());
        QVERIFY(!visible(id_MaskStart) && visible(id_MaskStop) && !visible(id_InfoPaused));
        world.window().work();
        QCOMPARE(globalTime, before + 1);

        world.click(id_Stop);
        QVERIFY(world.view().isPaused());
        QVERIFY(visible(id_MaskStart) && !visible(id_MaskStop) && visible(id_InfoPaused));
    }

    void showTimeOffFreezesTheTextsAndOnRefreshesThemAtOnce() {
        UiWorld world(UiWorld::defaultExperiment());
        world.click(id_Start);
        // The 40 cycles end on a multiple of 20 if the clock began at one, and there the text must
        // equal the clock.
        for (int i = 0; i < 40; ++i)
            world.window().work();
        QCOMPARE(text(world, id_Cycles), QString::number(globalTime));
        world.click(id_ShowTime);
        QVERIFY(!The_Display.showTime);
        // Read after the click, so that whatever the click itself does to the text is already part
        // of the frozen value.
        const QString frozen = text(world, id_Cycles);
        for (int i = 0; i < 47; ++i)
            world.window().work();
        QCOMPARE(text(world, id_Cycles), frozen);
        world.click(id_ShowTime);
        QCOMPARE(text(world, id_Cycles), QString::number(globalTime));
        // Keeps the comparison above meaningful: from a start at 0 the clock stands at 40 + 47 =
        // 87, and 87 % 20 is 7, so the match cannot come from a refresh on a round cycle.
        QVERIFY(globalTime % 20 != 0);
    }

    void messagesAreShownOnlyWithTheAnimation() {
        UiWorld world(UiWorld::defaultExperiment());
        // The message is sent straight to the display routine, which puts the current cycle in
        // front of it.
        displayMessageProc(0, "Saving data");
        QCOMPARE(text(world, id_Message), QString("(Time: %1) Saving data").arg(globalTime));
        world.click(id_Display);
        QVERIFY(!The_Display.displayFlag);
        QVERIFY(world.control(id_InfoNoDisplay)->isVisibleTo(&world.window()));
        displayMessageProc(0, "Food Decrease");
        // Asks just that the new message is absent; the old text may stay or be cleared.
        QVERIFY(!text(world, id_Message).contains("Food"));
    }

    void aRecordThatCannotBeWrittenPausesTheSimulationAndSaysSo() {
        UiWorld world(UiWorld::defaultExperiment());
        world.click(id_Start);
        world.window().work();
        // The failure is planted between two cycles. The next work() has to find it, pause, report
        // it once with the file's name, and clear it so that it is not reported again.
        The_Manager->writeFailure = WriteFailure{"exp/default/demograp.001", "No space left"};
        world.window().work();
        QVERIFY(world.view().isPaused());
        QVERIFY(world.control(id_InfoPaused)->isVisibleTo(&world.window()));
        QCOMPARE(world.platform.shown.size(), size_t(1));
        QVERIFY(QString::fromStdString(world.platform.shown[0]).contains("demograp.001"));
        QVERIFY(!The_Manager->writeFailure);
    }

    void choosingTheSameStimulusAgainDoesNotRedraw() {
        UiWorld world(UiWorld::defaultExperiment());
        auto* list = static_cast<QComboBox*>(world.control(id_Stimulus));
        QVERIFY(list->findText("light") >= 0);
        QCOMPARE(list->currentText(), QString("-none-"));
        // Discards the changes left over from start-up, so that the next takeChanged() tells of
        // doShowStimulus alone.
        world.view().surface.takeChanged();
        world.window().doShowStimulus("light");
        QCOMPARE(The_Display.trackedStimulus, TKey("light"));
        QVERIFY(!world.view().surface.takeChanged().isNull());
        // The stimulus is already tracked, so this call must leave nothing to take.
        world.window().doShowStimulus("light");
        QVERIFY(world.view().surface.takeChanged().isNull());
    }

    // One light source of 20 in a 30 by 30 nest: the scale runs from 0 to
    // 20, 12 colour units a step, strong values dark.
    void aTrackedLightIsColouredByItsStrength() {
        UiWorld world(UiWorld::defaultExperiment());
        QVERIFY(world.started);
        world.click(id_Start);
        world.window().work();
        world.click(id_Stop);
        world.window().doShowStimulus("light");
        const QImage& canvas = world.view().surface.image();
        // Green is 255 less 12 for each unit of strength: 255 - 12 * 20 = 15, 255 - 12 * 15 = 75
        // and 255 - 12 = 243. Red and blue stay 0.
        const struct { int value, green; } cases[] = {{20, 15}, {15, 75}, {1, 243}};
        for (const auto& c : cases) {
            const AgentsPlace* place = placeSensing("light", c.value);
            QVERIFY2(place, qPrintable(QString::number(c.value)));
            // The far corner of the 9 by 9 square, clear of the source's
            // picture, on the canvas that holds the nest from its corner.
            const int corner = The_Display.scale / 2 + 8;
            // At a scale of 20 the corner is 20 / 2 + 8 = 18, the last of the nine pixels 10 to
            // 18. The offsets sox and soy are part of the view's coordinates and are taken off for
            // the canvas.
            const QColor square(canvas.pixel(placePixelX(place->x()) - The_Display.sox + corner,
                                             placePixelY(place->y()) - The_Display.soy + corner));
            QCOMPARE(square.green(), c.green);
            QCOMPARE(square.red(), 0);
            QCOMPARE(square.blue(), 0);
        }
    }

    // Quit asks once whether to save; quitting then closes the windows,
    // which ask nothing more. Closing the window by its frame asks once too.
    void quittingAsksOnce_data() {
        // Qt Test calls this function first and then runs quittingAsksOnce once for each row, with
        // the row's name in its report.
        QTest::addColumn<bool>("byTheFrame");
        QTest::newRow("Quit button") << false;
        QTest::newRow("window frame") << true;
    }
    void quittingAsksOnce() {
        QFETCH(bool, byTheFrame);
        UiWorld world(UiWorld::defaultExperiment());
        // Two answers are queued although one question is expected, so a second question would be
        // answered and then show up in the count below.
        world.platform.threeWayAnswers = {Answer::no, Answer::no};
        if (byTheFrame)
            world.window().close();
        else
            world.click(id_Quit);
        world.window().close(); // what the end of the program does to every window
        QCOMPARE(std::count(world.platform.shown.begin(), world.platform.shown.end(),
                            "ask3: " + GetStr(7)),
                 1);
        QVERIFY(!world.app->isRunning());
    }

    // A window opens beside those shown, never over them, cut down when the
    // room is short; the big display closes with Escape.
    void windowsOpenBesideTheOthersAndEscapeClosesTheBigDisplay() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        std::vector<QRect> shown = {QRect(screen.topLeft(), screen.size() / 2)};
        // The two equal sizes must end up in different spots. The last is as wide as the screen,
        // and its frame adds 8 pixels, so it fits only when made narrower.
        for (const QSize size : {QSize(200, 150), QSize(200, 150), QSize(screen.width(), 100)}) {
            QWidget window;
            window.resize(size);
            window.setMinimumSize(120, 80);
            ui::placeBeside(window, shown);
            // move() places a window by its frame: a title bar and borders around it.
            const QRect frame(window.pos(), window.size() + QSize(8, 34));
            for (const QRect& other : shown)
                QVERIFY2(!frame.intersects(other),
                         qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
            QVERIFY(screen.contains(frame));
            // Each placed window becomes an obstacle for the next one.
            shown.push_back(frame);
        }
        UiWorld world(UiWorld::defaultExperiment());
        world.click(id_Demo);
        QVERIFY(world.window().bigDisplay()->isVisible());
        // The key goes to the big display itself, and the main window has to outlive its closing.
        QTest::keyClick(world.window().bigDisplay(), Qt::Key_Escape);
        QVERIFY(!world.window().bigDisplay()->isVisible());
        QVERIFY(world.window().isVisible());
    }
};

// The test class is declared in a .cpp file, so the moc output for it has to be included here,
// after the class.
QTEST_MAIN(SimWindowTest)
#include "sim_window_test.moc"
