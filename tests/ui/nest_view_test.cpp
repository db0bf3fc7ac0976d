// The nest view under the mouse: which place a click selects, nest editing,
// agents placed one at a time or many, the edited nest saved, and a damaged
// situation refused with the simulation in hand kept.
#include "experiments/situation/nest_file.h"
#include "kernel/agent.h"
#include "kernel/places/agents_place.h"
#include "kernel/places/nest_layout.h"
#include "kernel/scheduler.h"
#include "shell/simulation/control_ids.h"
#include "ui/support/ui_world.h"

#include <QAbstractButton>

#include <fstream>

using namespace volmi;
using volmi::testing::UiWorld;

namespace {

// Any nonzero obstacle value counts as a wall. Places are numbered from 1, so the border is column
// 1 and row 1.
bool isWall(int x, int y) {
    return The_Simulation->obsValue(x, y);
}

// Places at which agents of that type lie.
std::vector<point> placesOf(const char* type) {
    // A place is listed once for each matching agent on it, so the size of the result counts
    // agents, not distinct places.
    std::vector<point> found;
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            for (Agent* agent : The_Simulation->placeAt(x, y)->agents)
                if (agent->myType() == TKey(type))
                    found.push_back({x, y});
    return found;
}

// Opens every place of the last column and row, then clicks Ok to place agents.
void openTheLastColumnAndRow(UiWorld& world) {
    // Blank stays the tool in use and the nest is still being edited on return; the caller clicks
    // id_Ok2 itself. The corner (30, 30) is clicked twice, which must leave it open.
    world.click(id_Blank);
    for (int i = 1; i <= 30; ++i) {
        world.clickPlace(30, i);
        world.clickPlace(i, 30);
    }
}

} // namespace

// Each test builds its own UiWorld and reads the outcome from the globals The_Simulation and
// The_Display, so these hold the state of that world only. newExperiment(true) starts in nest
// editing, newExperiment(false) directly at placing agents, and defaultExperiment() with a loaded
// simulation.
class NestViewTest : public QObject {
    Q_OBJECT
private slots:
    // With the origin at x = 10 and 20 pixels a place, column 1 covers x 10 to 29 and column 2
    // begins at 30. The two clicks lie on either side of that edge: (29 - 10) / 20 = 0 gives
    // column 1, (30 - 10) / 20 = 1 gives column 2. In y, 90 / 20 = 4 gives row 5.
    void aClickSelectsThePlaceUnderItWhateverTheOrigin() {
        UiWorld world(UiWorld::newExperiment(true));
        The_Display.sox = 10;
        The_Display.soy = 0;
        world.view().attach();
        world.click(id_Blank);
        QVERIFY(isWall(1, 5));
        QTest::mouseClick(world.view().viewport(), Qt::LeftButton, {}, QPoint(29, 90));
        QVERIFY(!isWall(1, 5));
        world.click(id_Obstacle);
        QTest::mouseClick(world.view().viewport(), Qt::LeftButton, {}, QPoint(30, 90));
        QVERIFY(isWall(2, 5));
        QVERIFY(world.view().actions.nestModified);
    }

    void aNewWallRepicksThePiecesOfTheWallsBesideIt() {
        UiWorld world(UiWorld::newExperiment(true));
        world.click(id_Obstacle);
        world.clickPlace(4, 5);
        // The cast is unchecked, so this may be asked only of a place that holds a wall. The place
        // is looked up afresh on each call, so no pointer is kept across an edit.
        auto piece = [](int x, int y) {
            return static_cast<Obstacle*>(The_Simulation->placeAt(x, y))->image;
        };
        // The image number is a sum of one bit per neighbouring wall: 1 for right, 2 for left, 8
        // for above. A wall standing alone has 0.
        QCOMPARE(piece(4, 5), 0u);
        world.clickPlace(5, 5);
        QCOMPARE(piece(4, 5), 1u); // a wall on its right
        QCOMPARE(piece(5, 5), 2u); // a wall on its left
        world.clickPlace(5, 4);
        QCOMPARE(piece(5, 5), 2u + 8u); // and one above
    }

    // The tool in use is the one shown pressed; Ctrl+Z and Ctrl+Shift+Z
    // undo and redo the edits on the nest drawn.
    void theToolInUseIsPressedAndEditsAreUndone() {
        UiWorld world(UiWorld::newExperiment(true));
        auto pressed = [&](int id) {
            return static_cast<QAbstractButton*>(world.control(id))->isChecked();
        };
        world.click(id_Obstacle);
        world.clickPlace(4, 5);
        world.click(id_Light);
        QVERIFY(pressed(id_Light));
        QVERIFY(!pressed(id_Obstacle));
        QVERIFY(isWall(4, 5));
        // Qt matches a window's shortcuts only while that window is active, so the keys wait for
        // activation.
        world.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&world.window()));
        QTest::keyClick(&world.window(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!isWall(4, 5));
        QTest::keyClick(&world.window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(isWall(4, 5));
    }

    void aLightOrHumidityOnAWallClearsTheWallFirst() {
        UiWorld world(UiWorld::newExperiment(true));
        // Both places must start as walls, or the later checks would pass without anything being
        // cleared.
        QVERIFY(isWall(1, 1) && isWall(2, 1));
        world.click(id_Light);
        world.clickPlace(1, 1);
        world.click(id_Humidity);
        world.clickPlace(2, 1);
        QVERIFY(!isWall(1, 1) && !isWall(2, 1));
        QVERIFY(The_Simulation->placeAt(1, 1)->hasAgentType("light"));
        QVERIFY(The_Simulation->placeAt(2, 1)->hasAgentType("humidity"));
    }

    void aRandomPlacementNeverUsesTheLastColumnOrRow() {
        UiWorld world(UiWorld::newExperiment(true));
        // With the last column and row open, walls no longer keep the ants off them; only the
        // range of the random choice can.
        openTheLastColumnAndRow(world);
        world.platform.texts = {}; // the edited nest is kept unsaved
        world.click(id_Ok2);
        QVERIFY(isWall(1, 1));
        // Stands in for the placement dialog: n receives the number of agents and the return value
        // is the button chosen. It stays set for later right clicks.
        world.view().placementDialog = [](int& n) {
            n = 300;
            return int(id_Random);
        };
        world.click(id_Ants);
        world.clickPlace(12, 12, Qt::RightButton);
        const std::vector<point> ants = placesOf("ant");
        // Ants sharing a place are counted one by one, so none of the 300 may be lost when several
        // land together.
        QCOMPARE(int(ants.size()), 300);
        for (const point& p : ants) {
            QVERIFY(p.x < 30 && p.y < 30);
            QVERIFY(!isWall(p.x, p.y));
        }
    }

    void aRandomPlacementUsesTheFirstPlaceWhenItIsOpen() {
        UiWorld world(UiWorld::newExperiment(true));
        world.click(id_Blank);
        world.clickPlace(1, 1);
        world.platform.texts = {};
        world.click(id_Ok2);
        world.view().placementDialog = [](int& n) {
            n = 4;
            return int(id_Random);
        };
        world.click(id_Larvae);
        world.clickPlace(20, 20, Qt::RightButton);
        const std::vector<point> larvae = placesOf("larva");
        QCOMPARE(int(larvae.size()), 4);
        // All four larvae must lie on (1, 1) although the click was at (20, 20): a random
        // placement ignores the place clicked, and does not spread out when the first place is
        // open.
        for (const point& p : larvae)
            QVERIFY(p.x == 1 && p.y == 1);
    }

    void aSecondQueenOfAMonogynousSpeciesIsAskedFor() {
        UiWorld world(UiWorld::newExperiment(false));
        QVERIFY(!the_Species->polygyny);
        world.click(id_Queens);
        world.clickPlace(5, 5);
        QCOMPARE(int(placesOf("queen").size()), 1);
        QVERIFY(world.platform.shown.empty()); // the first queen asks nothing
        world.view().placementDialog = [](int& n) {
            n = 1;
            return int(id_Here);
        };
        // The answer is queued before the click, because the question is put and answered while
        // the click is handled. A refusal must leave both the queen count and the species as they
        // were.
        world.platform.answers = {false};
        world.clickPlace(6, 6, Qt::RightButton);
        QCOMPARE(world.platform.shown.size(), size_t(1));
        QCOMPARE(world.platform.shown[0], "ask: " + GetStr(1));
        QCOMPARE(int(placesOf("queen").size()), 1);
        QVERIFY(!the_Species->polygyny);

        // Agreeing does two things: it places the second queen and turns the species itself
        // polygynous.
        world.platform.answers = {true};
        world.clickPlace(6, 6, Qt::RightButton);
        QCOMPARE(int(placesOf("queen").size()), 2);
        QVERIFY(the_Species->polygyny);
    }

    void anEditedNestIsSavedUnderItsNameAndReadsBackTheSame() {
        UiWorld world(UiWorld::newExperiment(true));
        world.click(id_Obstacle);
        world.clickPlace(5, 5);
        world.click(id_Light);
        world.clickPlace(6, 6);
        world.click(id_Food);
        world.clickPlace(7, 7);
        world.click(id_Blank);
        world.clickPlace(11, 2); // a piece of an inner wall
        // "default" exists: refused once, then a new name.
        world.platform.texts = {"default", "trial"};
        // Answers the question about replacing "default" with no, which makes the program ask for
        // a name again and take "trial".
        world.platform.answers = {false};
        world.click(id_Ok2);
        QVERIFY(creation && !nestCreation);
        QCOMPARE(world.platform.shown.front(), "enter: " + GetStr(5) + " [myNest]");
        QCOMPARE(world.platform.shown[1], "ask: " + GetStr(6));
        // A copy, since the global is emptied below. The name is qualified because POSIX systems
        // have a global environ of their own.
        const Tenvir edited = volmi::environ;
        QCOMPARE(edited[5][5], int(wallCode));
        QCOMPARE(edited[6][6], int(lightCode));
        QCOMPARE(edited[7][7], int(foodCode));
        QCOMPARE(edited[11][2], int(openCode));
        // Emptied first, so that the equality below can come only from what the file holds.
        volmi::environ = {};
        std::string problem;
        QVERIFY2(loadNestFile(world.dir / "nests" / "trial.nst", &problem), problem.c_str());
        QVERIFY(volmi::environ == edited);
    }

    // The field of the tracked stimulus is drawn as soon as a situation is
    // loaded, the same as after its first cycle.
    void theTrackedFieldIsDrawnRightAfterALoad() {
        UiWorld world(UiWorld::defaultExperiment());
        auto fieldPixels = [&] {
            // The tracked values are drawn in shades of pure green.
            const QImage& canvas = world.view().surface.image();
            int marked = 0;
            for (int x = 0; x < canvas.width(); ++x)
                for (int y = 0; y < canvas.height(); ++y) {
                    const QColor c = canvas.pixelColor(x, y);
                    // Black also has no red or blue, so green above 0 is needed to leave it out.
                    marked += c.red() == 0 && c.blue() == 0 && c.green() > 0;
                }
            return marked;
        };
        world.window().doShowStimulus("light");
        const int shown = fieldPixels();
        // Without this, two drawings that both lack the field would compare equal.
        QVERIFY(shown > 0);
        world.click(id_Start);
        // Called directly, this runs a single cycle without the event loop, so the field is
        // compared after exactly one.
        world.window().work();
        world.click(id_Stop);
        world.view().redrawAll();
        QCOMPARE(fieldPixels(), shown);
    }

    void aDamagedSituationIsRefusedAndTheSimulationInHandGoesOn() {
        UiWorld world(UiWorld::defaultExperiment());
        world.click(id_Start);
        for (int i = 0; i < 30; ++i)
            world.window().work();
        const Simulation* inHand = The_Simulation;
        const long time = globalTime;
        {
            // The inner block closes both streams at its end, so the damaged file is fully written
            // before it is opened below.
            std::ifstream seed(world.dir / "exp" / "default" / "seed.exp", std::ios::binary);
            std::string all((std::istreambuf_iterator<char>(seed)), {});
            std::ofstream damaged(world.dir / "damaged.exp", std::ios::binary);
            // Cuts the text 40 characters from the start of the heading, that is 28 past its 12
            // characters, so the file breaks off within or just after the start of the agents.
            damaged << all.substr(0, all.find("BEGIN AGENTS") + 40);
        }
        ui::StartChoice choice;
        choice.experimentFile = world.dir / "damaged.exp";
        choice.kind = ui::StartChoice::loadPredefined;
        QVERIFY(!world.app->openExperiment(choice));
        QCOMPARE(world.platform.shown.size(), size_t(1));
        QVERIFY(QString::fromStdString(world.platform.shown[0]).contains("damaged.exp, line "));
        // The same pointer and the same time show that the refused load neither replaced the
        // simulation nor reset its clock.
        QCOMPARE(The_Simulation, inHand);
        QCOMPARE(globalTime, time);
        // The simulation was never stopped, so one more cycle must still advance the time by one.
        world.window().work();
        QCOMPARE(globalTime, time + 1);
    }
};

// Supplies main for this test program. The moc file is included after it because a Q_OBJECT class
// defined in a source file needs its generated code in that same file.
QTEST_MAIN(NestViewTest)
#include "nest_view_test.moc"
