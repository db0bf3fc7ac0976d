#include "ui/pictures/picture_book.h"

#include "ui/pictures/ant_drawings.h"
#include "ui/pictures/creation_cursors.h"
#include "ui/pictures/item_drawings.h"
#include "ui/pictures/nest_drawings.h"

namespace volmi::ui {

namespace {

// An adult turned to one of the eight headings, 0 up, clockwise by 45°.
Drawing turned(int heading, const Drawing& adult) {
    return [heading, adult](QPainter& painter, Detail detail) {
        painter.translate(canvasUnits / 2, canvasUnits / 2);
        painter.rotate(45.0 * heading);
        adult(painter, detail);
    };
}

Drawing workerCarrying(Carried carried) {
    return [carried](QPainter& painter, Detail detail) { drawWorker(painter, detail, carried); };
}

// The model draws lying brood and food shifted right and down by a random
// offset of 0..13 (egg), 0..7 by 0..12 (larva) and 0..7 (food) units, and
// cocoons unshifted: each item sits in the corner that the largest offset
// still keeps inside its place.
struct LyingItem {
    std::array<PictureHandle, 3>* table;
    void (*draw)(QPainter&, Detail);
    QPointF spot;
    double angle;
};

Drawing lying(const LyingItem& item) {
    return [item](QPainter& painter, Detail detail) {
        painter.translate(item.spot);
        painter.rotate(item.angle);
        item.draw(painter, detail);
    };
}

void clearTables() {
    HPlaceBMP = 0;
    OBMP.fill(0);
    for (auto* table : {&HAntBMP, &HQueenBMP, &HC_EggBMP, &HC_LarvaBMP, &HC_CocoonBMP, &HC_FoodBMP})
        table->fill(0);
    for (auto* table : {&HEggBMP, &HLarvaBMP, &HCocoonBMP, &HFoodBMP, &HFoodPlaceBMP, &HHumidityBMP,
                        &HLightBMP})
        table->fill(0);
}

} // namespace

void PictureBook::create() {
    release();
    HPlaceBMP =
        add(opaque(drawnPicture(20, [](QPainter& painter, Detail) { drawFloor(painter); })));
    for (int piece = 0; piece < static_cast<int>(OBMP.size()); ++piece)
        OBMP[piece] = add(opaque(drawnPicture(
            20, [piece](QPainter& painter, Detail) { drawWallPiece(painter, piece); })));
    createScale(1);
    createScale(2);
    cursors = creationCursors();
}

void PictureBook::createScale(int scaleIndex) {
    const int size = 20 * scaleIndex;
    const std::pair<std::array<PictureHandle, 16>*, Carried> workers[] = {
        {&HAntBMP, Carried::nothing},
        {&HC_EggBMP, Carried::egg},
        {&HC_LarvaBMP, Carried::larva},
        {&HC_CocoonBMP, Carried::cocoon},
        {&HC_FoodBMP, Carried::food}};
    for (int heading = 0; heading < 8; ++heading) {
        const int entry = (scaleIndex - 1) * 8 + heading;
        for (const auto& [table, carried] : workers)
            (*table)[entry] = add(drawnPicture(size, turned(heading, workerCarrying(carried))));
        HQueenBMP[entry] =
            add(drawnPicture(size, turned(heading, [](QPainter& painter, Detail detail) {
                                 drawQueen(painter, detail);
                             })));
    }
    const LyingItem items[] = {{&HEggBMP, drawEgg, {3.3, 3.4}, -35},
                               {&HLarvaBMP, drawLarva, {6.4, 4.1}, 0},
                               {&HCocoonBMP, drawCocoon, {10, 10}, -35},
                               {&HFoodBMP, drawSeed, {6.3, 6.3}, -25}};
    for (const LyingItem& item : items)
        (*item.table)[scaleIndex] = add(drawnPicture(size, lying(item)));
    HLightBMP[scaleIndex] = add(drawnPicture(size, drawLightSource));
    HHumidityBMP[scaleIndex] = add(drawnPicture(size, drawHumiditySource));
    HFoodPlaceBMP[scaleIndex] = add(drawnPicture(size, drawFeedingPlace));
}

void PictureBook::release() {
    clearTables();
    pictures.clear();
    cursors.clear();
}

PictureHandle PictureBook::add(QPixmap picture) {
    pictures.push_back(std::move(picture));
    return static_cast<PictureHandle>(pictures.size());
}

const QPixmap* PictureBook::picture(PictureHandle handle) const {
    if (handle == 0 || handle > pictures.size())
        return nullptr;
    return &pictures[handle - 1];
}

QCursor PictureBook::cursor(const std::string& name) const {
    const auto found = cursors.find(name);
    return found == cursors.end() ? QCursor(Qt::ArrowCursor) : found->second;
}

PictureBook& pictureBook() {
    static PictureBook book;
    return book;
}

} // namespace volmi::ui
