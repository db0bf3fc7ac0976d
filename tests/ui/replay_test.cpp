// The replay window on a short run made by volmi-batch: at each time shown,
// the nest shows agents on exactly the places the position file holds for
// it, going forward and back, by the buttons, the slider and playing; the
// bars and charts hold the demography file's records up to that time; a
// damaged file is named with its line and the rest is shown. With
// VOLMI_SCREENSHOTS set to a folder, the window is also pictured there.
#include "foundations/data_records.h"
#include "kernel/global_time.h"
#include "ui/pictures/picture_book.h"
#include "ui/replay/replay_nest_area.h"
#include "ui/replay/replay_view.h"
#include "ui/replay/replay_window.h"
#include "ui/watch/demo_bar_panel.h"
#include "ui/watch/sample_chart.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace volmi;
using namespace volmi::ui;
namespace fs = std::filesystem;

namespace {

using Places = std::set<std::pair<int, int>>;

using test::recordsOf;

// The places the position file holds, by cycle, read as its prolog says:
// I = (Y-1) * W + X.
std::map<long, Places> positionsIn(const fs::path& file, int width) {
    std::map<long, Places> positions;
    for (const auto& record : recordsOf(file)) {
        Places& places = positions[std::stol(record[0])];
        for (std::size_t i = 1; i < record.size(); ++i)
            if (const int code = std::stoi(record[i]); code > 0)
                places.insert({(code - 1) % width + 1, (code - 1) / width + 1});
    }
    return positions;
}

// The places on which the view draws something other than the nest alone.
Places placesWithAgents(TReplayView& view, const ReplayRun& run) {
    const QImage shown = view.grab().toImage();
    TReplayView bare;
    bare.setPlaceSize(view.placeSize());
    bare.showFrame(run, nullptr);
    const QImage nest = bare.grab().toImage();
    Places places;
    const int size = view.placeSize();
    for (int x = 1; x <= run.nest().width; ++x)
        for (int y = 1; y <= run.nest().height; ++y) {
            const QRect square((x - 1) * size, (y - 1) * size, size, size);
            if (shown.copy(square) != nest.copy(square))
                places.insert({x, y});
        }
    return places;
}

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

class ReplayTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    fs::path run_; // the experiment's folder
    int width_ = 0;
    std::map<long, Places> positions_;

    // Both checks at the time shown; false once a check failed.
    bool shownRight(TReplayWindow& window, const fs::path& folder) {
        checkShownPlaces(window);
        checkToolTips(window);
        checkCharts(window, folder);
        return !QTest::currentTestFailed();
    }

    void clickOn(TReplayWindow& window, const char* button) {
        auto* control = window.findChild<QToolButton*>(button);
        QVERIFY(control);
        QTest::mouseClick(control, Qt::LeftButton);
    }

    // The view at the player's time shows the places of the file's last
    // position record at or before it.
    void checkShownPlaces(TReplayWindow& window) {
        const long cycle = window.player().cycle();
        auto record = positions_.upper_bound(cycle);
        QVERIFY(record != positions_.begin());
        --record;
        QCOMPARE(placesWithAgents(*window.view(), window.run()), record->second);
        QCOMPARE(window.slider()->value(), window.player().record());
    }

    // The tooltip of each place with agents names them by their index in
    // the position file.
    void checkToolTips(TReplayWindow& window) {
        const long cycle = window.player().cycle();
        std::vector<std::string> record;
        for (const auto& line : recordsOf(run_ / "position.001"))
            if (std::stol(line[0]) <= cycle)
                record = line;
        QVERIFY(!record.empty());
        for (std::size_t agent = 1; agent < record.size(); ++agent) {
            const int code = std::stoi(record[agent]);
            if (code == 0)
                continue;
            const int size = window.view()->placeSize();
            const QPoint centre(((code - 1) % width_) * size + size / 2,
                                ((code - 1) / width_) * size + size / 2);
            const QStringList tip = window.view()->toolTipAt(centre).split('\n');
            const bool named = std::any_of(tip.begin(), tip.end(), [&](const QString& line) {
                return line.section(':', 0, 0).endsWith(" " + QString::number(agent));
            });
            QVERIFY2(named, qPrintable(tip.join(" | ") + " lacks agent " + QString::number(agent)));
        }
    }

    // The counts chart holds every demography record up to the time shown,
    // the bars the last of them.
    void checkCharts(TReplayWindow& window, const fs::path& folder) {
        const long cycle = window.player().cycle();
        QList<QPointF> expected;
        for (const auto& record : recordsOf(folder / "demograp.001"))
            if (std::stol(record[0]) <= cycle)
                expected.append({std::stod(record[0]) / cyclesPerDay, std::stod(record[2])});
        QCOMPARE(window.countsChart()->series("workers")->points(), expected);
        const std::vector<DemographyBar> bars = window.barPanel()->bars();
        if (expected.isEmpty()) {
            QVERIFY(bars.empty());
            return;
        }
        const auto workers = std::find_if(bars.begin(), bars.end(), [](const DemographyBar& bar) {
            return bar.row == demo_Workers;
        });
        QVERIFY(workers != bars.end());
        QCOMPARE(std::stoi(workers->countText), static_cast<int>(expected.back().y()));
        checkTasksChart(window, folder);
    }

    // The tasks chart has a point for each record of the current-task file
    // up to the time shown, at the time of its first line: the tasks noted
    // last.
    void checkTasksChart(TReplayWindow& window, const fs::path& folder) {
        const auto lines = recordsOf(folder / "currTask.001");
        QList<double> days;
        for (std::size_t line = 0; line < lines.size(); line += 2)
            if (const long time = std::stol(lines[line][0]); time <= window.player().cycle())
                days.append(static_cast<double>(time) / cyclesPerDay);
        QList<double> longest;
        for (QAbstractSeries* series : window.tasksChart()->chart()->series()) {
            QList<double> shown;
            for (const QPointF& point : static_cast<QLineSeries*>(series)->points())
                shown.append(point.x());
            if (shown.size() > longest.size())
                longest = shown;
        }
        QCOMPARE(longest, days);
    }

private slots:
    void initTestCase() {
        const fs::path program = dir_.path().toStdString();
        for (const char* sub : {"species", "nests", "exp"})
            fs::copy(fs::path(VOLMI_DATA) / sub, program / sub, fs::copy_options::recursive);
        QProcess tool;
        tool.start(VOLMI_BATCH_TOOL,
                   {"--dir", QString::fromStdString(program.string()), "run",
                    QString::fromStdString((program / "exp/default/seed.exp").string()),
                    "--duration", "600", "--seed", "5", "--record",
                    "situation=600,demography=100,position=50,currtask=50", "--quiet"});
        QVERIFY(tool.waitForFinished(120000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        run_ = program / "exp" / "default";
        for (const auto& line : recordsOf(run_ / "simul001.exp"))
            if (line[0].rfind("Width = ", 0) == 0)
                width_ = std::stoi(line[0].substr(8));
        QVERIFY(width_ > 0);
        positions_ = positionsIn(run_ / "position.001", width_);
        QVERIFY(positions_.size() == 12);
        pictureBook().create();
    }
    void cleanupTestCase() { pictureBook().release(); }

    void showsThePlacesOfThePositionFileGoingForwardAndBack() {
        TReplayWindow window(run_);
        QVERIFY(window.run().problems().empty());
        QCOMPARE(window.run().nest().width, width_);
        const int last = window.slider()->maximum();
        QVERIFY(last > 10);
        // It opens on the first position record, not on the current-task
        // line before it.
        QCOMPARE(window.player().cycle(), positions_.begin()->first);
        QVERIFY(shownRight(window, run_));
        for (int step = window.slider()->value(); step < last; ++step) {
            clickOn(window, "replayStepForward");
            QVERIFY(shownRight(window, run_));
        }
        QCOMPARE(window.player().cycle(), 600L);
        // Back by the slider, then by the button.
        window.slider()->setValue(last / 2);
        QCOMPARE(window.player().record(), last / 2);
        QVERIFY(shownRight(window, run_));
        for (int step = 0; step < 4; ++step) {
            clickOn(window, "replayStepBack");
            QVERIFY(shownRight(window, run_));
        }
    }

    void playsToEitherEndMovingTheSlider() {
        TReplayWindow window(run_);
        window.player().setSpeedStep(3); // 3 h a second: 600 cycles in under half a second
        clickOn(window, "replayPlay");
        QTRY_COMPARE_WITH_TIMEOUT(window.player().cycle(), 600L, 5000);
        QCOMPARE(window.slider()->value(), window.slider()->maximum());
        QVERIFY(shownRight(window, run_));
        clickOn(window, "replayPlayBack");
        QTest::qWait(100);
        QVERIFY(window.player().cycle() < 600);
        QTRY_COMPARE_WITH_TIMEOUT(window.slider()->value(), 0, 5000);
        QCOMPARE(window.player().cycle(), window.run().cycles().front());
        checkCharts(window, run_);
    }

    void showsTheRunChosen() {
        TReplayWindow window(run_);
        auto* runs = window.findChild<QComboBox*>("replayRuns");
        QVERIFY(runs);
        QCOMPARE(runs->count(), 2);
        runs->setCurrentIndex(1);
        emit runs->activated(1);
        QVERIFY(window.windowTitle().contains("run 002"));
        const std::map<long, Places> second = positionsIn(run_ / "position.002", width_);
        QVERIFY(second != positions_);
        window.slider()->setValue(window.slider()->maximum());
        QCOMPARE(placesWithAgents(*window.view(), window.run()), second.rbegin()->second);
    }

    void namesADamagedLineAndShowsWhatWasRead() {
        QTemporaryDir copy;
        const fs::path folder = copy.path().toStdString();
        fs::copy(run_, folder, fs::copy_options::recursive);
        // The position record of cycle 400 damaged: the records after it are
        // not read, those before it are shown.
        std::ifstream in(run_ / "position.001", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {}), damaged;
        int line = 0, damagedLine = 0;
        for (std::stringstream lines(text); std::getline(lines, text);) {
            ++line;
            if (text.rfind("400;", 0) == 0) {
                text = "400;1;x\r";
                damagedLine = line;
            }
            damaged += text + "\n";
        }
        write(folder / "position.001", damaged);
        fs::remove(folder / "currTask.001");

        TReplayWindow window(folder);
        QTRY_VERIFY(window.problemsLabel()->isVisibleTo(&window));
        const QString problems = window.problemsLabel()->text();
        QVERIFY2(problems.contains(QString::fromStdString((folder / "position.001").string() +
                                                          ", line " + std::to_string(damagedLine) +
                                                          ": the position \"x\"")),
                 qPrintable(problems));
        QVERIFY2(problems.contains(QString::fromStdString((folder / "currTask.001").string())),
                 qPrintable(problems));
        // The demography's records still reach the end; the nest stays at the
        // last position read.
        window.slider()->setValue(window.slider()->maximum());
        QCOMPARE(window.player().cycle(), 600L);
        QCOMPARE(placesWithAgents(*window.view(), window.run()), positions_.at(350));
        checkCharts(window, folder);
    }

    // The nest zooms as the nest view does: shown whole where the area is
    // small, Ctrl and the wheel keep the place under the mouse under it, the
    // agents are drawn and named at every size, Ctrl+0 fits.
    void zoomsKeepingThePlaceUnderTheMouse() {
        TReplayWindow window(run_);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TReplayNestArea& area = *window.nestArea();
        TReplayView& view = *window.view();
        const QSize room = area.maximumViewportSize();
        QVERIFY(view.placeSize() <= NestZoom::normal);
        QVERIFY(view.placeSize() * width_ <= room.width());
        QVERIFY(view.placeSize() * window.run().nest().height <= room.height());
        window.slider()->setValue(window.slider()->maximum() / 2);

        const QPoint mouse(room.width() / 3, room.height() / 2);
        for (const int notches : {1, 2, 3, -1}) {
            const point before = view.placeAt(view.mapFrom(area.viewport(), mouse));
            QVERIFY(before.x > 0);
            QWheelEvent wheel(mouse, area.viewport()->mapToGlobal(mouse), {}, {0, 120 * notches},
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area.viewport(), &wheel);
            const point after = view.placeAt(view.mapFrom(area.viewport(), mouse));
            QCOMPARE(after.x, before.x);
            QCOMPARE(after.y, before.y);
            QVERIFY(shownRight(window, run_));
        }
        QVERIFY(view.placeSize() > NestZoom::normal);
        QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view.placeSize(), std::min(room.width() / width_,
                                            room.height() / window.run().nest().height));
        QVERIFY(shownRight(window, run_));
    }

    // Pictures of the window, whole and with a damaged file, at the device
    // pixel ratio QT_SCALE_FACTOR gives.
    void screenshots() {
        const QString folder = qEnvironmentVariable("VOLMI_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("VOLMI_SCREENSHOTS names no folder");
        QTemporaryDir copy;
        const fs::path damaged = copy.path().toStdString();
        fs::copy(run_, damaged, fs::copy_options::recursive);
        write(damaged / "demograp.001", "/Experiment:default\r\n300;1;2;x;0;0\r\n");
        for (const auto& [shown, name] : {std::pair(run_, "replay"), {damaged, "replay-damaged"}}) {
            TReplayWindow window(shown);
            window.resize(1200, 840);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.slider()->setValue(window.slider()->maximum() * 2 / 3);
            // The charts lay their new series' legends out at the next turns
            // of the event loop.
            QTest::qWait(200);
            QVERIFY(window.grab().save(folder + "/" + name + ".png"));
        }
    }

    void opensAFolderWithoutARunSayingSo() {
        QTemporaryDir empty;
        TReplayWindow window(empty.path().toStdString());
        QVERIFY(window.problemsLabel()->text().contains("position.001"));
        QCOMPARE(window.player().records(), 0);
        clickOn(window, "replayPlay");
        clickOn(window, "replayStepForward");
        QCOMPARE(window.player().cycle(), 0L);
    }
    // `volmi --replay`: closing the replay ends the program even while another
    // of its windows (the help it opened) is still shown.
    void closingTheReplayEndsTheProgramWithAnotherWindowOpen() {
        TReplayWindow* window = openReplay(QString::fromStdString(run_.string()));
        QWidget help;
        help.show();
        QTimer::singleShot(0, window, &QWidget::close);
        QTimer::singleShot(5000, [] { QCoreApplication::exit(2); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(ReplayTest)
#include "replay_test.moc"
