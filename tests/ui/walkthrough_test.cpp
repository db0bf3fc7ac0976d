// The program used as a researcher uses it, through its widgets: the
// launcher, a new experiment on the bundled species and nest, the nest
// edited, a queen and ten workers placed, the settings confirmed, 2000 cycles
// run with the demography and tasks windows open, the situation saved, quit;
// then the program started again and the experiment loaded from the
// launcher, the same as it was saved. With VOLMI_SCREENSHOTS set to a
// folder, each step leaves a screenshot there.
#include "kernel/agent.h"
#include "kernel/scheduler.h"
#include "shell/simulation/control_ids.h"
#include "shell/launch/launch_ids.h"
#include "ui/simulation/demo_window.h"
#include "ui/watch/demography_window.h"
#include "ui/support/modal_dialogs.h"
#include "ui/support/screenshot.h"
#include "ui/watch/sample_chart.h"
#include "ui/watch/tasks_window.h"
#include "ui/support/ui_world.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineSeries>
#include <QToolButton>

#include <fstream>

using namespace volmi;
using namespace volmi::testing;

namespace {

// Gives the whole file as bytes, or an empty string if it cannot be opened.
std::string contents(const std::filesystem::path& file) {
    // Binary mode keeps the carriage returns, which the search for the end of a demography record
    // relies on.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Visits each place of the nest and adds 1 for each agent there whose type equals the key, so an
// agent that stands on no place is not counted.
int count(const char* type) {
    int n = 0;
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            for (Agent* agent : The_Simulation->placeAt(x, y)->agents)
                n += agent->myType() == TKey(type);
    return n;
}

// "q;a;c;l;e" of the chart's last point.
std::string lastCounts(ui::TDemographyWindow& window) {
    std::string counts;
    // The names stand in the order of the fields in a demography record, because the two strings
    // are compared as they are.
    for (const char* name : {"queens", "workers", "cocoons", "larvae", "eggs"}) {
        const QLineSeries* series = window.countsChart()->series(name);
        if (!counts.empty())
            counts += ';';
        // The series must hold at least one point, as last() has no value for an empty list. One
        // queen and ten workers alone give "1;10;0;0;0".
        counts += std::to_string(qRound(series->points().last().y()));
    }
    return counts;
}

// The mode buttons are QToolButtons, which clickButton would not find because it looks for
// QPushButtons. The control number is the object name.
void pressMode(QWidget* launcher, int id) {
    auto* button = launcher->findChild<QToolButton*>(QString::number(id));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Closes the splash dialog, then acts on the launcher.
void throughTheLauncher(const std::function<void(QWidget*)>& act) {
    // The launcher's answer is armed before the click that closes the splash dialog, as start-up
    // then goes straight on to the launcher. `act` is captured by value because the handlers run
    // after this function has returned.
    onNextDialog([act](QWidget* splash) {
        screenshot(*splash, "0-splash");
        onNextDialog([act](QWidget* launcher) { act(launcher); });
        QTest::mouseClick(splash->findChild<QPushButton*>(), Qt::LeftButton);
    });
}

} // namespace

// Runs the program twice on one program directory. The first UiWorld lives in an inner block, so
// it is destroyed, and its globals released, before the second is built.
class WalkthroughTest : public QObject {
    Q_OBJECT
private slots:
    void aNewExperimentFromTheLauncherToASavedSituationAndBack() {
        // Declared outside the block because they carry the saved file and its cycle over to the
        // second run.
        std::string saved;
        long savedTime = 0;
        {
            // The dialogs open inside the constructor, so their answers are passed in and cannot
            // use `world` yet.
            UiWorld world(std::nullopt, [] {
                throughTheLauncher([](QWidget* launcher) {
                    pressMode(launcher, id_Create);
                    choose(launcher, id_SpeciesList, "default.spc");
                    choose(launcher, id_NestList, "default.nst");
                    // Clicks near the left edge, where a check box has its box.
                    QTest::mouseClick(launcher->findChild<QCheckBox*>(QString::number(id_NestEdit)),
                                      Qt::LeftButton, {}, QPoint(6, 6));
                    screenshot(*launcher, "1-launcher");
                    clickButton(launcher, "10");
                });
            });
            QVERIFY(world.started);
            QVERIFY(nestCreation);
            world.click(id_Obstacle);
            // Six obstacles form a wall at x = 6 from y = 20 to 25, with the light on one side at
            // (4, 22) and the food past its end at (8, 27).
            for (int y = 20; y <= 25; ++y)
                world.clickPlace(6, y);
            world.click(id_Light);
            world.clickPlace(4, 22);
            world.click(id_Food);
            world.clickPlace(8, 27);
            screenshot(world.window(), "2-nest-editing");

            // Queued before the click, since leaving the edited nest asks for a name; the answer
            // becomes walk.nst.
            world.platform.texts = {"walk"};
            world.click(id_Ok2);
            QVERIFY(std::filesystem::exists(world.dir / "nests" / "walk.nst"));
            QVERIFY(world.window().demographyWindow());
            world.click(id_Queens);
            world.clickPlace(15, 16);
            world.click(id_Ants);
            // The right click on the place opens a dialog for the number of ants, so its answer
            // has to be waiting by then.
            onNextDialog([](QWidget* dialog) {
                typeInto(dialog, "403", "10");
                clickButton(dialog, "402");
            });
            world.clickPlace(16, 16, Qt::RightButton);
            QCOMPARE(count("queen"), 1);
            QCOMPARE(count("ant"), 10);
            screenshot(world.window(), "3-agent-creation");

            onNextDialog([](QWidget* dialog) {
                typeInto(dialog, "30", "walk");
                typeInto(dialog, "31", "A walk through the program");
                screenshot(*dialog, "4-settings");
                clickButton(dialog, "10");
            });
            world.click(id_Ok2);
            QVERIFY(std::filesystem::exists(world.dir / "exp" / "walk" / "seed.exp"));
            // The settings came from a dialog of the program's own and not through the platform,
            // so they add nothing here.
            QCOMPARE(world.platform.shown.size(), size_t(1)); // the nest's name only

            // Setting the index from code does not emit activated(), so the stimulus is also
            // chosen by calling doShowStimulus.
            auto* list = static_cast<QComboBox*>(world.control(id_Stimulus));
            list->setCurrentIndex(list->findText("light"));
            world.window().doShowStimulus("light");
            world.click(id_ShowTasks);
            QVERIFY(The_Display.displayIndex);
            world.click(id_Start);
            // Each call advances the clock by one while running, so the loop stops at exactly
            // 2000, the cycle looked up in the file below. Without Start it would not end.
            while (globalTime < 2000)
                world.window().work();
            world.click(id_Stop);
            // Takes a sample now, so that the chart's last point belongs to cycle 2000.
            world.window().demographyWindow()->sampleNow();
            // The chart's last point is the demography file's record of the cycle.
            const std::string demography = contents(world.dir / "exp" / "walk" / "demograp.001");
            // The leading line break ties the match to the start of a line, and + 1 steps over it.
            // If no record is found, npos + 1 wraps to 0 and the comparison fails on the start of
            // the file.
            const std::string record = demography.substr(demography.rfind("\n2000;") + 1);
            // The record is cut before its carriage return, leaving for example "2000;1;10;0;0;0".
            QCOMPARE(record.substr(0, record.find('\r')),
                     "2000;" + lastCounts(*world.window().demographyWindow()));
            screenshot(world.window(), "5-simulation");
            // Zoomed in and back, the view draws the nest as it was.
            const QImage normal = world.view().surface.image();
            // The zoom is remembered because zoomToFit picks its own. `normal` keeps its pixels
            // while the view redraws, as a QImage copy detaches on writing.
            const int shown = world.view().pixelsPerPlace();
            world.view().setPixelsPerPlace(60);
            screenshot(world.window(), "5-simulation-zoomed");
            world.view().zoomToFit();
            screenshot(world.window(), "5-simulation-fitted");
            world.view().setPixelsPerPlace(shown);
            QCOMPARE(world.view().surface.image(), normal);
            screenshot(*world.window().dock("dock.counts"), "6-demography");
            screenshot(*world.window().dock("dock.tasks"), "7-current-tasks");

            world.click(id_Demo);
            QVERIFY(world.window().bigDisplay()->isVisible());
            // The scale is a global shared by both displays: 40 while the big one is open, and 20
            // again once it closes.
            QCOMPARE(int(The_Display.scale), 40);
            screenshot(*world.window().bigDisplay(), "8-big-display");
            world.window().bigDisplay()->close();
            QCOMPARE(int(The_Display.scale), 20);
            QVERIFY(world.window().isVisible());

            world.click(id_Snapshot);
            // The manager's entry names the file just written; the first snapshot gets number 001.
            const auto file = The_Manager->toSave[sv_fileOut].dataFile;
            QCOMPARE(file.filename().string(), std::string("simul001.exp"));
            saved = contents(file);
            savedTime = globalTime;
            world.platform.threeWayAnswers = {Answer::no};
            world.click(id_Quit);
            QCOMPARE(world.platform.shown.back(), "ask3: " + GetStr(7));
            QVERIFY(!world.app->isRunning());
        }
        // The last argument, false, keeps the directory and settings of the first run, so the
        // launcher can offer what was saved there. The experiment is picked before the file that
        // belongs to it.
        UiWorld again(
            std::nullopt,
            [] {
                throughTheLauncher([](QWidget* launcher) {
                    pressMode(launcher, id_Load);
                    choose(launcher, id_LoadExpList, "walk");
                    choose(launcher, id_LoadFileList, "simul001.exp");
                    screenshot(*launcher, "9-launcher-load");
                    clickButton(launcher, "10");
                });
            },
            false);
        QVERIFY(again.started);
        // The constructor set the clock to 0, so this value can only have come from the loaded
        // file.
        QCOMPARE(globalTime, savedTime);
        // Compares the agents found on the places with the scheduler's own count, which have to
        // agree after loading.
        QCOMPARE(count("queen") + count("ant"), The_Scheduler->countAntsAndQueens());
        // No cycle runs between loading and saving, so the new file must match the old one byte
        // for byte; state lost on the way would show as a difference.
        again.click(id_Snapshot);
        QCOMPARE(contents(The_Manager->toSave[sv_fileOut].dataFile), saved);
    }
};

QTEST_MAIN(WalkthroughTest)
#include "walkthrough_test.moc"
