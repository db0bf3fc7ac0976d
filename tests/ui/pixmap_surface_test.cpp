// The off-screen canvas draws only the places that changed; so nothing
// drawn for a place may reach its neighbours, or it would stay there after
// the place has changed (an agent's index left behind on a wall).
#include "foundations/display.h"
#include "ui/simulation/pixmap_surface.h"

#include <QTest>

using namespace volmi;
using namespace volmi::ui;

class PixmapSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void aPlacesIndexStaysInsideItsPlace() {
        The_Display.envirWidth = The_Display.envirHeight = 5;
        The_Display.scale = 20;
        The_Display.sox = The_Display.soy = 0;
        bool showIndex = true;
        PixmapSurface* canvas = nullptr;
        const Colour white{255, 255, 255}, grey{90, 90, 90};
        PixmapSurface surface(nullptr, [&](int x, int y) {
            const int left = (x - 1) * 20, top = (y - 1) * 20;
            canvas->fillSquare(left, top, 20, white);
            if (showIndex && x == 2 && y == 2)
                canvas->writeText("888", left + 10, top + 10, 12, 800, grey);
        });
        canvas = &surface;
        surface.resize(QSize(100, 100));
        for (int x = 1; x <= 5; ++x)
            for (int y = 1; y <= 5; ++y)
                surface.fillSquare((x - 1) * 20, (y - 1) * 20, 20, white);
        const QImage shown = surface.image();
        bool inked = false;
        for (int px = 20; px < 40; ++px)
            for (int py = 20; py < 40; ++py)
                inked = inked || shown.pixelColor(px, py) != Qt::white;
        QVERIFY(inked); // the index is drawn
        // The agent moves in again: its place alone is drawn, with the
        // index; then it goes, and its place alone is drawn without.
        surface.fillSquare(20, 20, 20, white);
        surface.image();
        showIndex = false;
        surface.fillSquare(20, 20, 20, white);
        const QImage after = surface.image();
        for (int px = 0; px < 100; ++px)
            for (int py = 0; py < 100; ++py)
                QVERIFY2(after.pixelColor(px, py) == Qt::white,
                         qPrintable(QString("pixel %1, %2").arg(px).arg(py)));
    }

    // A tracked stimulus's value is written 8 model pixels high on a place of
    // 20: on a nest zoomed out to fit a small window it would be a blot of
    // three or four pixels, so it is left out there; a size at which it can
    // be read draws it, and so does the same size at pixel ratio 2.
    void aTextTooSmallToReadIsLeftOut() {
        The_Display.envirWidth = The_Display.envirHeight = 5;
        The_Display.scale = 20;
        The_Display.sox = The_Display.soy = 0;
        const Colour white{255, 255, 255};
        for (const auto& [placePixels, drawn] : {std::pair(9, false), {12, false}, {16, true},
                                                 {18, true}, {20, true}}) {
            PixmapSurface* canvas = nullptr;
            PixmapSurface surface(nullptr, [&](int x, int y) {
                canvas->fillSquare((x - 1) * 20, (y - 1) * 20, 20, white);
                if (x == 2 && y == 2)
                    canvas->writeText("7", 22, 22, 8, 800, Colour{});
            });
            canvas = &surface;
            surface.setPlacePixels(placePixels);
            surface.resize(QSize(5 * placePixels, 5 * placePixels));
            surface.fillSquare(20, 20, 20, white);
            const QImage shown = surface.image();
            bool inked = false;
            for (int px = placePixels; px < 2 * placePixels; ++px)
                for (int py = placePixels; py < 2 * placePixels; ++py)
                    inked = inked || shown.pixelColor(px, py) != Qt::white;
            QCOMPARE(inked, drawn);
        }
    }
};

QTEST_MAIN(PixmapSurfaceTest)
#include "pixmap_surface_test.moc"
