// The nest view's zoom through its widget: Ctrl+wheel keeps the place under
// the mouse under it, Ctrl+plus, Ctrl+minus and Ctrl+0 step and fit, clicks
// edit the place under them at any zoom, and a zoomed place is drawn at the
// size it is shown.
#include "kernel/agent.h"
#include "kernel/places/agents_place.h"
#include "shell/simulation/control_ids.h"
#include "ui/support/ui_world.h"
#include "ui/support/zoomed_view.h"

#include <QScrollBar>
#include <QSignalSpy>

using namespace volmi;
using namespace volmi::testing;

namespace {

void clickAt(ui::TSimView& view, QPoint at) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
}

// Once the scroll bars that a zoom needs are shown.
void scrollTo(ui::TSimView& view, int x, int y) {
    QApplication::processEvents();
    view.horizontalScrollBar()->setValue(x);
    view.verticalScrollBar()->setValue(y);
    QCOMPARE(view.horizontalScrollBar()->value(), x);
    QCOMPARE(view.verticalScrollBar()->value(), y);
}

// The nest's painted rectangle in the view: what differs from the
// background around it.
QRect paintedNest(ui::TSimView& view) {
    const QImage shown = view.viewport()->grab().toImage();
    const QRgb background = view.palette().color(QPalette::Mid).rgb();
    QRect nest;
    for (int x = 0; x < shown.width(); ++x)
        for (int y = 0; y < shown.height(); ++y)
            if (shown.pixel(x, y) != background)
                nest |= QRect(x, y, 1, 1);
    return nest;
}

} // namespace

class NestZoomTest : public QObject {
    Q_OBJECT
private slots:
    void init() { world = std::make_unique<UiWorld>(UiWorld::newExperiment(true)); }
    void cleanup() { world.reset(); }

    // A wall is put under the mouse, the wheel turned there, and the wall
    // cleared with a click at the same pixel: only if the place under the
    // mouse stayed is the nest as before.
    void theWheelKeepsThePlaceUnderTheMouse_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<int>("notches");
        QTest::newRow("in from the normal size") << 20 << QPoint() << QPoint(310, 290) << 1;
        QTest::newRow("in by three notches") << 20 << QPoint() << QPoint(400, 420) << 3;
        QTest::newRow("in, scrolled") << 40 << QPoint(333, 280) << QPoint(151, 77) << 1;
        QTest::newRow("in to the largest") << 56 << QPoint(900, 1000) << QPoint(420, 300) << 4;
        QTest::newRow("out, scrolled") << 64 << QPoint(700, 950) << QPoint(250, 199) << -1;
        QTest::newRow("out by two notches") << 80 << QPoint(1200, 800) << QPoint(401, 355) << -2;
        QTest::newRow("out near a corner") << 48 << QPoint(420, 440) << QPoint(12, 9) << -1;
    }
    void theWheelKeepsThePlaceUnderTheMouse() {
        QFETCH(int, size);
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, mouse);
        QFETCH(int, notches);
        ui::TSimView& view = world->view();
        view.setPixelsPerPlace(size);
        QCOMPARE(view.pixelsPerPlace(), size);
        scrollTo(view, scroll.x(), scroll.y());
        world->click(id_Blank);
        clickAt(view, mouse);
        const std::vector<point> before = walls();
        world->click(id_Obstacle);
        clickAt(view, mouse);
        QCOMPARE(walls().size(), before.size() + 1);
        ctrlWheel(view, mouse, notches);
        QVERIFY(notches > 0 ? view.pixelsPerPlace() > size : view.pixelsPerPlace() < size);
        world->click(id_Blank);
        clickAt(view, mouse);
        QVERIFY(walls() == before);
    }

    // At three times the normal size, a click edits the place the view
    // shows under it, at the first and last pixels of the place too.
    void clicksAtThreeTimesEditThePlaceUnderThem_data() {
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QPoint>("within");
        QTest::newRow("corner place") << QPoint() << QPoint(2, 2) << QPoint(30, 30);
        QTest::newRow("first pixel") << QPoint(130, 70) << QPoint(7, 4) << QPoint(0, 0);
        QTest::newRow("last pixel") << QPoint(130, 70) << QPoint(7, 4) << QPoint(59, 59);
        QTest::newRow("far scrolled") << QPoint(1080, 1100) << QPoint(27, 28) << QPoint(5, 44);
    }
    void clicksAtThreeTimesEditThePlaceUnderThem() {
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, place);
        QFETCH(QPoint, within);
        ui::TSimView& view = world->view();
        view.setPixelsPerPlace(60);
        QCOMPARE(view.pixelsPerPlace(), 60);
        scrollTo(view, scroll.x(), scroll.y());
        // The nest is larger than the view: its corner is scrolled off by
        // the bars' values.
        const QPoint at = (place - QPoint(1, 1)) * 60 + within - scroll;
        world->click(id_Blank);
        clickAt(view, at);
        QVERIFY(!The_Simulation->obsValue(place.x(), place.y()));
        const QImage open = view.viewport()->grab().toImage();
        const std::vector<point> before = walls();
        world->click(id_Obstacle);
        clickAt(view, at);
        std::vector<point> expected = before;
        expected.push_back({place.x(), place.y()});
        std::sort(expected.begin(), expected.end(),
                  [](point a, point b) { return std::pair(a.x, a.y) < std::pair(b.x, b.y); });
        QVERIFY(walls() == expected);
        // The wall is drawn on the place's square, and on those of the walls
        // beside it, whose pieces join it.
        QApplication::processEvents();
        QTest::qWait(40);
        const QImage walled = view.viewport()->grab().toImage();
        QRect drawn;
        for (int x = 0; x < open.width(); ++x)
            for (int y = 0; y < open.height(); ++y)
                if (open.pixel(x, y) != walled.pixel(x, y))
                    drawn |= QRect(x, y, 1, 1);
        QVERIFY(!drawn.isEmpty());
        const QRect square(at - within, QSize(60, 60));
        QRect allowed = square;
        for (const point wall : walls())
            if (std::abs(wall.x - place.x()) <= 1 && std::abs(wall.y - place.y()) <= 1)
                allowed |= square.translated((wall.x - place.x()) * 60, (wall.y - place.y()) * 60);
        QVERIFY(drawn.contains(square.center()));
        QVERIFY2(allowed.contains(drawn), qPrintable(QDebug::toString(drawn)));
    }

    void theKeysStepAndFit() {
        ui::TSimView& view = world->view();
        QSignalSpy changes(&view, &ui::TSimView::zoomChanged);
        QCOMPARE(view.pixelsPerPlace(), 20);
        std::vector<int> sizes{20};
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(&view, Qt::Key_Plus, Qt::ControlModifier);
            QVERIFY(view.pixelsPerPlace() > sizes.back());
            sizes.push_back(view.pixelsPerPlace());
        }
        QCOMPARE(changes.count(), 3);
        QCOMPARE(changes.last().at(0).toInt(), sizes.back());
        for (int i = 2; i >= 0; --i) {
            QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(view.pixelsPerPlace(), sizes[i]);
        }
        view.setPixelsPerPlace(70);
        scrollTo(view, 400, 500);
        QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
        // The largest whole size that shows the nest, the nest centred.
        const QSize area = view.viewport()->size();
        const int fitting = std::min(area.width(), area.height()) / 30;
        QCOMPARE(view.pixelsPerPlace(), fitting);
        QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
        QCOMPARE(view.verticalScrollBar()->maximum(), 0);
        const QRect nest = paintedNest(view);
        QCOMPARE(nest.size(), QSize(30 * fitting, 30 * fitting));
        QVERIFY(std::abs(nest.left() - (area.width() - nest.right() - 1)) <= 1);
        QVERIFY(std::abs(nest.top() - (area.height() - nest.bottom() - 1)) <= 1);
        QCOMPARE(changes.last().at(0).toInt(), fitting);
    }

    // Agents go to the place under the mouse at every zoom: one with a left
    // click, as many as the placement dialog says with a right click.
    void agentsArePlacedUnderTheMouse_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<int>("button");
        QTest::newRow("one at 28") << 28 << QPoint(50, 100) << QPoint(4, 9) << int(Qt::LeftButton);
        QTest::newRow("three at 40")
            << 40 << QPoint(400, 333) << QPoint(17, 12) << int(Qt::RightButton);
        QTest::newRow("one at 80")
            << 80 << QPoint(1500, 1700) << QPoint(25, 28) << int(Qt::LeftButton);
        QTest::newRow("three at 66")
            << 66 << QPoint(900, 10) << QPoint(22, 5) << int(Qt::RightButton);
    }
    void agentsArePlacedUnderTheMouse() {
        QFETCH(int, size);
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, place);
        QFETCH(int, button);
        world.reset();
        world = std::make_unique<UiWorld>(UiWorld::newExperiment(false));
        ui::TSimView& view = world->view();
        view.placementDialog = [](int& n) {
            n = 3;
            return int(id_Here);
        };
        view.setPixelsPerPlace(size);
        scrollTo(view, scroll.x(), scroll.y());
        world->click(id_Ants);
        const QPoint at = (place - QPoint(1, 1)) * size + QPoint(size / 2, size / 2) - scroll;
        QTest::mouseClick(view.viewport(), Qt::MouseButton(button), {}, at);
        std::vector<point> ants;
        for (int x = 1; x <= The_Display.envirWidth; ++x)
            for (int y = 1; y <= The_Display.envirHeight; ++y)
                for (Agent* agent : The_Simulation->placeAt(x, y)->agents)
                    if (agent->myType() == TKey("ant"))
                        ants.push_back({x, y});
        const std::vector<point> expected(button == Qt::LeftButton ? 1 : 3, {place.x(), place.y()});
        QVERIFY(ants == expected);
    }

    void aZoomedPlaceIsDrawnAtItsSize() {
        world->click(id_Light);
        world->clickPlace(5, 6);
        world->view().setPixelsPerPlace(40);
        QApplication::processEvents();
        checkLightIsDrawnAtItsSize(world->view(), 5, 6);
    }

private:
    std::unique_ptr<UiWorld> world;
};

QTEST_MAIN(NestZoomTest)
#include "nest_zoom_test.moc"
