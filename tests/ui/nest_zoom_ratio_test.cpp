// On a screen of pixel ratio 2, the nest is drawn at twice the pixels of
// its size in the view, the pictures drawn at that size, at the normal size
// and zoomed alike.
#include "shell/simulation/control_ids.h"
#include "ui/pictures/picture_book.h"
#include "ui/support/ui_world.h"
#include "ui/support/zoomed_view.h"

using namespace volmi;
using namespace volmi::testing;

class NestZoomRatioTest : public QObject {
    Q_OBJECT
private slots:
    void placesAreDrawnAtTheScreensPixels() {
        UiWorld world(UiWorld::newExperiment(true));
        ui::TSimView& view = world.view();
        QCOMPARE(view.devicePixelRatioF(), 2.0);
        world.click(id_Light);
        world.clickPlace(8, 9);
        QApplication::processEvents();
        for (const int size : {20, 32, 40}) {
            view.setPixelsPerPlace(size);
            QApplication::processEvents();
            QCOMPARE(view.surface.image().width(), 2 * size * The_Display.envirWidth);
            checkLightIsDrawnAtItsSize(view, 8, 9);
            QVERIFY(!QTest::currentTestFailed());
        }
    }

    // The creation cursors keep their size on the screen and are drawn at
    // its pixels, the tip of the arrow the hot spot.
    void theCreationCursorsAreDrawnAtTheScreensPixels() {
        UiWorld world(UiWorld::newExperiment(true));
        for (const char* name : {"QUEENS", "ANTS", "OBSTACLE", "FOOD"}) {
            const QCursor cursor = ui::pictureBook().cursor(name);
            const QPixmap pixmap = cursor.pixmap();
            QCOMPARE(pixmap.size(), QSize(64, 64));
            QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(32, 32));
            QCOMPARE(cursor.hotSpot(), QPoint(1, 1));
        }
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    NestZoomRatioTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "nest_zoom_ratio_test.moc"
