// The demography and current-tasks windows on a small colony of the bundled
// species: the bars they draw, the rows they list, the charts they keep.
#include "colony/bio_agent.h"
#include "colony/colony_world.h"
#include "foundations/trace.h"
#include "kernel/scheduler.h"
#include "kernel/tasks/stimulus.h"
#include "shell/watch/demography_bars.h"
#include "ui/watch/demo_bar_panel.h"
#include "ui/watch/demography_window.h"
#include "ui/watch/sample_chart.h"
#include "ui/watch/tasks_window.h"

#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>

using namespace volmi;
using namespace volmi::ui;

namespace {

// An open nest of 10 by 8 places with the bundled species.
class SmallColony {
public:
    // Replaces the global the_Species with one read from the bundled file. It is not put back
    // afterwards, so that species stays in place until the next SmallColony is built.
    SmallColony() : world_(std::vector<std::string>(8, "0000000000"), {}) {
        std::ifstream file(std::string(VOLMI_DATA) + "/species/default.spc", std::ios::binary);
        LineReader reader(file);
        the_Species = std::make_unique<TSpecies>();
        the_Species->fileIn(reader, true);
    }

    // `n` agents of the class, on places taken in turn.
    void add(const std::string& className, int n) {
        // placed_ runs on from call to call, so agents of different classes get different places:
        // ten columns of one row, then the next of the eight rows. After 80 agents the places come
        // round again, and the 81st lands on 1, 1 beside the first.
        for (int i = 0; i < n; ++i, ++placed_)
            world_.put(the_Species->newAgentFromClass(className, 0), 1 + placed_ % 10,
                       1 + (placed_ / 10) % 8);
    }
    // Leaves its place and the scheduler, as a dying agent does.
    static void kill(Agent* agent) {
        // Only a TBioAgent has a place to leave. On failure QVERIFY returns from this function
        // alone, and the calling test goes on.
        auto* living = dynamic_cast<TBioAgent*>(agent);
        QVERIFY(living);
        living->place->removeAgent(living);
        int marker = 0;
        // The scheduler lets go of the agent during a later cycle, so the tests run cycles(1)
        // before they count on its being gone.
        living->primDie(marker, 0, 0);
    }
    void cycles(int n) { world_.cycles(n); }
    Simulation& simulation() { return world_.simulation(); }

private:
    testing::ColonyWorld world_;
    int placed_ = 0;
};

// findChildren follows the widget tree and not the numbers, so the names are sorted. They are
// sorted as text, which is also the order of the numbers while they have three digits.
QStringList labelNames(const TTasksWindow& window) {
    QStringList names;
    for (const QLabel* label : window.rowsArea()->findChildren<QLabel*>())
        if (!label->objectName().isEmpty()) // not the column headings
            names << label->objectName();
    names.sort();
    return names;
}

// findChild gives one match, so where two labels share a number this cannot tell which of them it
// read. A missing label gives a text that names the number, which makes a failed comparison
// readable.
QString labelText(const TTasksWindow& window, int controlNumber) {
    const auto* label = window.rowsArea()->findChild<QLabel*>(QString::number(controlNumber));
    return label ? label->text() : QString("(no label %1)").arg(controlNumber);
}

// Tries the eight line colours of every class, so a pixel counts as part of a bar whichever row it
// lies in.
bool isBarColour(QRgb pixel) {
    for (int row = 0; row < demographyClasses; ++row)
        for (int line = 0; line < 8; ++line)
            if (pixel == TDemoButton::barColour(static_cast<DemographyClass>(row), line).rgb())
                return true;
    return false;
}

} // namespace

class DemographyWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // QTEST_MAIN supplies the main function of this program, so the trace and the default stimulus
    // have to be started here.
    void initTestCase() {
        startTrace(".");
        initDefaultStimulus();
    }

    void barsShowTheColonyScaledToTheLongest() {
        SmallColony colony;
        colony.add("QueenAgent", 2);
        colony.add("AntAgent", 40);
        colony.add("LarvaAgent", 10);
        colony.add("EggAgent", 20);
        TDemographyWindow window("Default ant");
        QCOMPARE(window.windowTitle(), QString("Default ant"));
        QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(window.barPanel()->size(), QSize(300, 150));

        const std::vector<DemographyBar> bars = window.barPanel()->bars();
        QCOMPARE(bars.size(), std::size_t(5));
        // The rows are queens, workers, cocoons, larvae and eggs. The largest count, 40, gets the
        // full length of 185 and the others are scaled to it with the fraction cut: 2 * 185 / 40 =
        // 9.25 gives 9, 10 larvae give 46 and 20 eggs give 92.
        const int lengths[] = {9, 185, 0, 46, 92};
        const char* texts[] = {"002", "040", "000", "010", "020"};
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(bars[row].length, lengths[row]);
            QCOMPARE(bars[row].countText, std::string(texts[row]));
        }

        const QImage panel = window.barPanel()->grab().toImage();
        const QRect workers = TDemoButton::barRect(bars[demo_Workers]);
        const QRect eggs = TDemoButton::barRect(bars[demo_Eggs]);
        const QRgb workersMid = TDemoButton::barColour(demo_Workers, 3).rgb();
        QCOMPARE(panel.pixel(workers.left() + 150, workers.top() + 3), workersMid);
        QVERIFY(!isBarColour(panel.pixel(workers.right() + 3, workers.top() + 3)));
        QCOMPARE(panel.pixel(eggs.left() + 80, eggs.top() + 3),
                 TDemoButton::barColour(demo_Eggs, 3).rgb());
        QVERIFY(!isBarColour(panel.pixel(eggs.right() + 3, eggs.top() + 3)));
    }

    void noAgentDrawsNoBar() {
        SmallColony colony;
        TDemographyWindow window("Default ant");
        QVERIFY(window.barPanel()->bars().empty());
        const QImage panel = window.barPanel()->grab().toImage();
        // Without bars there is no rectangle to test, so the whole panel is searched, and the
        // message names the place of a stray pixel.
        for (int y = 0; y < panel.height(); ++y)
            for (int x = 0; x < panel.width(); ++x)
                QVERIFY2(!isBarColour(panel.pixel(x, y)),
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
    }

    void tasksWindowListsIndexedAgentsByControlNumber() {
        SmallColony colony;
        colony.add("AntAgent", 2);
        // Sets the index that the next worker gets. The gap between 2 and 5 shows that control
        // numbers follow the index and not the position of the row.
        The_Scheduler->movingAgentIndex = 5;
        colony.add("AntAgent", 1);
        colony.add("EggAgent", 3);
        TTasksWindow window;
        QCOMPARE(window.windowTitle(), QString("Current Tasks"));
        QCOMPARE(labelNames(window), QStringList({"201", "202", "205", "301", "302", "305"}));
        QCOMPARE(window.height(), 130);
        QCOMPARE(window.width(), 230);
        QCOMPARE(labelText(window, 205), QString("ant #5"));
        QCOMPARE(labelText(window, 305), QString("default"));

        window.updateAgent(5, "hungryAnt");
        QCOMPARE(labelText(window, 205), QString("ant #5"));
        QCOMPARE(labelText(window, 305), QString("hungryAnt"));
        // The update reaches one row; the first worker keeps its task.
        QCOMPARE(labelText(window, 301), QString("default"));
    }

    // From index 101 on, a name's number is another row's task number.
    void anUpdateWritesItsOwnRowWhenNumbersCoincide() {
        SmallColony colony;
        colony.add("AntAgent", 101);
        // Of the 101 workers 29 die, which leaves 72 rows.
        for (unsigned index = 2; index <= 30; ++index) // room for index 101 in 80 rows
            SmallColony::kill(The_Scheduler->agentWithIndex(index));
        colony.cycles(1);
        TTasksWindow window;
        window.updateAgent(1, "food");
        window.updateAgent(101, "cureEgg");
        QStringList texts;
        // The name of worker 101 has number 200 + 101 = 301 and the task of worker 1 has 300 + 1 =
        // 301. Both labels are collected, since a lookup by number alone would find one and could
        // hide a task written over a name.
        for (const QLabel* label : window.rowsArea()->findChildren<QLabel*>("301"))
            texts << label->text();
        texts.sort();
        QCOMPARE(texts, QStringList({"ant #101", "food"}));
        QCOMPARE(labelText(window, 401), QString("cureEgg"));
    }

    void anUpdateForADeadAgentRebuildsTheRows() {
        SmallColony colony;
        colony.add("AntAgent", 3);
        TTasksWindow window;
        window.updateAgent(1, "food");
        SmallColony::kill(The_Scheduler->agentWithIndex(2));
        colony.cycles(1); // the dead worker leaves the scheduler
        window.updateAgent(2, "food");
        QCOMPARE(labelNames(window), QStringList({"201", "203", "301", "303"}));
        // The rebuild also takes worker 1 from "food" back to the default.
        QCOMPARE(labelText(window, 301), QString("default"));
        QCOMPARE(window.height(), 100);
    }

    void chartsTakeOnePointPerSampleAndStartOverWithANewRun() {
        SmallColony colony;
        colony.add("QueenAgent", 1);
        colony.add("AntAgent", 12);
        colony.add("LarvaAgent", 4);
        colony.add("EggAgent", 6);
        TDemographyWindow window("Default ant");
        for (int i = 0; i < 3; ++i) {
            colony.cycles(40);
            window.sampleNow();
        }
        const QLineSeries* workers = window.countsChart()->series("workers");
        QVERIFY(workers);
        QCOMPARE(workers->count(), 4); // the window's first point and three samples
        // No cycle has run since the last sample, so the counts taken now must equal its points.
        int q, a, c, l, e;
        The_Scheduler->countActiveAgents(q, a, c, l, e);
        const int counts[] = {q, a, c, l, e};
        const char* names[] = {"queens", "workers", "cocoons", "larvae", "eggs"};
        for (int row = 0; row < 5; ++row) {
            const QPointF last = window.countsChart()->series(names[row])->points().last();
            QCOMPARE(last.x(), globalTime / 12500.0);
            QCOMPARE(last.y(), double(counts[row]));
        }
        double shares = 0;
        for (QAbstractSeries* series : window.tasksChart()->chart()->series()) {
            const auto* line = static_cast<QLineSeries*>(series);
            // A series may have no point at the latest time; those that have one hold the shares
            // of that moment, which add up to 100 but for rounding.
            if (line->points().last().x() == globalTime / 12500.0)
                shares += line->points().last().y();
        }
        QVERIFY(qAbs(shares - 100) < 1e-9);

        // Cleaning up begins a new run, and the next sample replaces the four points with one at
        // 0, 0. The pointer taken earlier is still used, so the chart has to empty its series and
        // not delete it.
        colony.simulation().cleanUpEnvironment();
        window.sampleNow();
        QCOMPARE(workers->count(), 1);
        QCOMPARE(workers->points().last(), QPointF(0, 0));
    }

    // Agents placed before the first cycle (or while paused) change the
    // point of that time instead of leaving the chart to start from nothing.
    void theTimerSamplesWhenTheTimeMovesOrTheColonyChanges() {
        SmallColony colony;
        TDemographyWindow window("Default ant");
        const QLineSeries* workers = window.countsChart()->series("workers");
        // The window enters a first point when it opens, before its timer has fired.
        QCOMPARE(workers->points(), QList<QPointF>({{0, 0}}));
        colony.add("AntAgent", 3);
        // Waiting runs the event loop, and three intervals leave room for a late timer.
        QTest::qWait(3 * TDemographyWindow::samplingInterval);
        QCOMPARE(workers->points(), QList<QPointF>({{0, 3}}));
        const QLineSeries* idle = window.tasksChart()->series("no task");
        QVERIFY(idle);
        QCOMPARE(idle->points(), QList<QPointF>({{0, 100}}));
        // Neither the time nor the colony changes during this wait, so no second point may come.
        QTest::qWait(3 * TDemographyWindow::samplingInterval);
        QCOMPARE(workers->count(), 1);
        colony.cycles(5);
        QTest::qWait(3 * TDemographyWindow::samplingInterval);
        // The time has moved once, so one point is added, however often the timer fires in the
        // wait.
        QCOMPARE(workers->count(), 2);
    }

    void aSeriesMetLateRisesFromZeroAndTheLastPointCanBeTakenBack() {
        TSampleChart chart("Tasks", "%", "tasks.png");
        chart.appendPoint(0, {{"default", 100}});
        chart.appendPoint(0.5, {{"default", 60}, {"food", 40}});
        // "food" first comes with the second point, yet its series also gets a 0 at time 0.
        QCOMPARE(chart.series("food")->points(), QList<QPointF>({{0, 0}, {0.5, 40}}));
        QCOMPARE(chart.series("default")->points(), QList<QPointF>({{0, 100}, {0.5, 60}}));
        // Takes the point at 0.5 from both series and leaves the one at 0. The new point does not
        // name "food", which then gets 0 and not a gap.
        chart.removeLastPoint();
        chart.appendPoint(0.5, {{"default", 100}});
        QCOMPARE(chart.series("food")->points(), QList<QPointF>({{0, 0}, {0.5, 0}}));
        QCOMPARE(chart.series("default")->points(), QList<QPointF>({{0, 100}, {0.5, 100}}));
    }

    void chartsSaveAsPng() {
        SmallColony colony;
        colony.add("AntAgent", 3);
        TDemographyWindow window("Default ant");
        QTemporaryDir dir;
        const QString path = dir.filePath("tasks.png");
        QVERIFY(window.tasksChart()->saveAs(path));
        const QImage saved(path);
        QVERIFY(!saved.isNull());
        QVERIFY(saved.width() > 100 && saved.height() > 100);
        // The folder "missing" does not exist and saveAs does not make it, so the failure has to
        // come back as false.
        QVERIFY(!window.countsChart()->saveAs(dir.filePath("missing/counts.png")));
    }
};

QTEST_MAIN(DemographyWindowsTest)
#include "demography_windows_test.moc"
