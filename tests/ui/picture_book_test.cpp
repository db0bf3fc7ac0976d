// The picture book fills every picture table the model draws from, with
// pictures that tell headings, carried items and creation modes apart.
#include "ui/pictures/picture_book.h"

#include <QtTest>

#include <vector>

using namespace volmi;
using volmi::ui::pictureBook;

namespace {

// Copies a handle out of its table when the entry is built, so a list taken before release() still
// holds the old handles. The table text carries the index too and serves as the failure message;
// size is the side of the square picture in pixels.
struct Entry {
    QString table;
    PictureHandle handle;
    int size;
};

using HeadingTable = std::array<PictureHandle, 16>;
using ScaleTable = std::array<PictureHandle, 3>;

// Gives the tables by pointer, so each read sees the handles they hold at that moment. Slots 0 to
// 7 are the eight headings at 20 pixels, and slots 8 to 15 the same headings at 40.
std::vector<std::pair<QString, const HeadingTable*>> headingTables() {
    return {{"HAntBMP", &HAntBMP},         {"HC_EggBMP", &HC_EggBMP},
            {"HC_LarvaBMP", &HC_LarvaBMP}, {"HC_CocoonBMP", &HC_CocoonBMP},
            {"HC_FoodBMP", &HC_FoodBMP},   {"queens", &HQueenBMP}};
}

// In these tables the index is the scale: slot 1 is the 20-pixel picture and slot 2 the 40-pixel
// one. Slot 0 is not among the used entries.
std::vector<std::pair<QString, const ScaleTable*>> scaleTables() {
    return {{"HEggBMP", &HEggBMP},
            {"HLarvaBMP", &HLarvaBMP},
            {"HCocoonBMP", &HCocoonBMP},
            {"HFoodBMP", &HFoodBMP},
            {"HHumidityBMP", &HHumidityBMP},
            {"HLightBMP", &HLightBMP},
            {"feeding places", &HFoodPlaceBMP}};
}

// Every entry the model can draw, with the size its picture must have.
std::vector<Entry> usedEntries() {
    std::vector<Entry> entries{{"HPlaceBMP", HPlaceBMP, 20}};
    for (std::size_t i = 0; i < OBMP.size(); ++i)
        entries.push_back({QString("OBMP[%1]").arg(i), OBMP[i], 20});
    // Slots 3 and 11, for example, are the same heading, expected at 20 and at 40 pixels.
    for (const auto& [name, table] : headingTables())
        for (int i = 0; i < 16; ++i)
            entries.push_back({QString("%1[%2]").arg(name).arg(i), (*table)[i], i < 8 ? 20 : 40});
    for (const auto& [name, table] : scaleTables())
        for (int i = 1; i <= 2; ++i)
            entries.push_back({QString("%1[%2]").arg(name).arg(i), (*table)[i], 20 * i});
    return entries;
}

// An unknown handle gives a null image instead of a crash, so a caller that needs a picture has to
// check isNull(). The image stays valid after the book drops the pixmap.
QImage imageOf(PictureHandle handle) {
    const QPixmap* picture = pictureBook().picture(handle);
    return picture ? picture->toImage() : QImage();
}

// One pixel that is even slightly transparent makes the answer false. A null image counts as
// opaque, since the loops never run.
bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
    return true;
}

// Sums the differences of the three channels, from 0 for equal colours to 765 for black against
// white; alpha is left out. (90, 90, 90) against (100, 85, 90) gives 15.
int colourDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

const char* const cursorNames[] = {"QUEENS", "ANTS",     "COCOONS",  "LARVAE", "EGGS",
                                   "BLANK",  "OBSTACLE", "HUMIDITY", "LIGHT",  "FOOD"};

} // namespace

// Qt Test runs init() and cleanup() around each test, so every test starts with freshly filled
// tables. The tests reach the pictures through the handles in the global tables, never by drawing
// a nest.
class PictureBookTest : public QObject {
    Q_OBJECT

private slots:
    void init() { pictureBook().create(); }
    // The release test has already called release() itself by the time this runs, so a second call
    // in a row must do no harm.
    void cleanup() { pictureBook().release(); }

    void everyEntryHasAPictureOfItsScale() {
        for (const Entry& entry : usedEntries()) {
            const QImage image = imageOf(entry.handle);
            QVERIFY2(!image.isNull(), qPrintable(entry.table));
            QCOMPARE(image.size(), QSize(entry.size, entry.size));
        }
    }

    // Each picture again at the sizes a zoom asks for, more of them than the
    // book keeps, one asked for again once dropped: drawn at that size, as
    // opaque or transparent as at its own, and the 20-pixel pictures asked
    // for at 40 are the 40-pixel ones.
    void everyPictureIsDrawnAtTheSizeAskedFor() {
        for (const int size : {24, 33, 60, 80, 160, 17, 24, 40}) {
            for (const Entry& entry : usedEntries()) {
                const QPixmap* picture = pictureBook().picture(entry.handle, size);
                QVERIFY2(picture, qPrintable(entry.table));
                // Turned into an image at once, because a later request at another size may make
                // the book drop this picture.
                const QImage image = picture->toImage();
                QCOMPARE(image.size(), QSize(size, size));
                // A wall scaled with blended borders would gain see-through pixels at its edge and
                // fail here.
                QCOMPARE(isOpaque(image), isOpaque(imageOf(entry.handle)));
            }
        }
        // Heading 3 asked for at 40 must match slot 11 pixel for pixel.
        for (const auto& [name, table] : headingTables())
            for (int heading = 0; heading < 8; ++heading)
                QVERIFY2(pictureBook().picture((*table)[heading], 40)->toImage() ==
                             imageOf((*table)[heading + 8]),
                         qPrintable(name));
        for (const auto& [name, table] : scaleTables())
            QVERIFY2(pictureBook().picture((*table)[1], 40)->toImage() == imageOf((*table)[2]),
                     qPrintable(name));
        // This compares addresses, not pixels: asking for a picture at its own size must give the
        // very pixmap that a request without a size gives.
        QCOMPARE(pictureBook().picture(HPlaceBMP, 20), pictureBook().picture(HPlaceBMP));
    }

    void placesAreOpaqueAndAgentsTransparentAroundThemselves() {
        QVERIFY(isOpaque(imageOf(HPlaceBMP)));
        for (PictureHandle wall : OBMP)
            QVERIFY(isOpaque(imageOf(wall)));
        for (const Entry& entry : usedEntries()) {
            if (entry.table.startsWith("HPlaceBMP") || entry.table.startsWith("OBMP"))
                continue;
            const QImage image = imageOf(entry.handle);
            // The bottom left corner stands for the surroundings, so a picture that reaches into
            // that corner fails.
            QVERIFY2(qAlpha(image.pixel(0, image.height() - 1)) == 0, qPrintable(entry.table));
            QVERIFY2(image != QImage(image.size(), image.format()), qPrintable(entry.table));
        }
    }

    // A side toward a wall neighbour runs on to the edge as the inside of a
    // wall does (piece 15, walls all round); a side toward an open place is
    // edged there.
    void wallPiecesJoinTheirWallNeighbours() {
        const QImage inside = imageOf(OBMP[15]);
        // Each bit is paired with the middle pixel of its side on a 20-pixel piece: 1 right, 2
        // left, 4 bottom, 8 top. Piece 5 is 1 + 4, with walls to the right and below.
        const struct {
            int bit;
            QPoint edge;
        } sides[] = {{1, {19, 10}}, {2, {0, 10}}, {4, {10, 19}}, {8, {10, 0}}};
        for (int piece = 0; piece < 16; ++piece) {
            const QImage wall = imageOf(OBMP[piece]);
            for (const auto& side : sides) {
                const int distance = colourDistance(wall.pixel(side.edge), inside.pixel(side.edge));
                const bool towardWall = piece & side.bit;
                // The gap between the limits keeps the two cases apart: a distance from 20 to 50
                // fails either way. For piece 5 the right and bottom pixels must be near those of
                // piece 15, the left and top ones far from them.
                QVERIFY2(towardWall ? distance < 20 : distance > 50,
                         qPrintable(QString("piece %1 side %2").arg(piece).arg(side.bit)));
            }
        }
    }

    // Pictures of different sizes are unequal anyway, so the pairs that test the drawing are those
    // within slots 0 to 7 and within 8 to 15.
    void headingsGiveDistinctPictures() {
        for (const auto& [name, table] : headingTables())
            for (int first = 0; first < 16; ++first)
                for (int second = first + 1; second < 16; ++second)
                    QVERIFY2(imageOf((*table)[first]) != imageOf((*table)[second]),
                             qPrintable(QString("%1 %2 %3").arg(name).arg(first).arg(second)));
    }

    // Compares the same slot across the six tables, so heading and size are equal and only the
    // load or the kind of ant can make the difference.
    void carriedItemsAndQueensDifferFromEachOtherAndFromTheEmptyWorker() {
        const auto tables = headingTables();
        for (int entry = 0; entry < 16; ++entry)
            for (std::size_t first = 0; first < tables.size(); ++first)
                for (std::size_t second = first + 1; second < tables.size(); ++second)
                    QVERIFY2(imageOf((*tables[first].second)[entry]) !=
                                 imageOf((*tables[second].second)[entry]),
                             qPrintable(tables[first].first + " " + tables[second].first));
    }

    void releaseZeroesTheTablesAndForgetsThePictures() {
        // The handles must be copied before the release, which sets the tables to 0; afterwards
        // they could no longer be looked up.
        const std::vector<Entry> before = usedEntries();
        pictureBook().release();
        for (const Entry& entry : usedEntries())
            QCOMPARE(entry.handle, PictureHandle(0));
        for (const Entry& entry : before)
            QVERIFY(pictureBook().picture(entry.handle) == nullptr);
        QVERIFY(pictureBook().picture(0) == nullptr);
    }

    // Each creation mode has a cursor of its own, pointing with an opaque tip
    // at its hot spot; any other name gives the arrow.
    void namedCursorsDifferFromTheArrowAndFromEachOther() {
        std::vector<QImage> seen;
        for (const char* name : cursorNames) {
            const QCursor cursor = pictureBook().cursor(name);
            QCOMPARE(cursor.shape(), Qt::BitmapCursor);
            const QImage image = cursor.pixmap().toImage();
            // This holds at pixel ratio 1; at ratio 2 the cursor's pixmap has 64 pixels a side.
            QCOMPARE(image.size(), QSize(32, 32));
            QVERIFY2(qAlpha(image.pixel(cursor.hotSpot())) == 255, name);
            for (const QImage& other : seen)
                QVERIFY2(image != other, name);
            seen.push_back(image);
        }
        QCOMPARE(pictureBook().cursor("SPIDERS").shape(), Qt::ArrowCursor);
        QCOMPARE(pictureBook().cursor("").shape(), Qt::ArrowCursor);
    }
};

// Supplies the application object, which must exist before init() makes any pixmap.
QTEST_MAIN(PictureBookTest)
#include "picture_book_test.moc"
