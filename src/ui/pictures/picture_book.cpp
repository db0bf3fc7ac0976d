/*
 * Draws the nest's pictures, hands out numbered handles for them and writes those handles into the
 * global picture tables the core draws from. Filling starts with the floor and walls, then repeats
 * the agents, brood, sources and food at 20 and 40 pixels. Each entry keeps its drawing function,
 * so a request for another width draws the picture anew and caches it with the pictures of that
 * width. Handles are positions in the entry list, so tables, entries and cached widths have to be
 * cleared together.
 */
#include "ui/pictures/picture_book.h"

#include "ui/pictures/ant_drawings.h"
#include "ui/pictures/creation_cursors.h"
#include "ui/pictures/item_drawings.h"
#include "ui/pictures/nest_drawings.h"

#include <QApplication>

#include <algorithm>

namespace volmi::ui {

namespace {

// An adult turned to one of the eight headings, 0 up, clockwise by 45°.
Drawing turned(int heading, const Drawing& adult) {
    // The origin moves to the middle of the canvas before the rotation, so the adult has to be
    // drawn about the origin and facing up. Heading 2 turns it by 90 degrees, to the right.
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
        // Moving before turning keeps the spot in plain canvas units and turns the item about that
        // spot, not about the canvas corner.
        painter.translate(item.spot);
        painter.rotate(item.angle);
        item.draw(painter, detail);
    };
}

// A picture of the book drawn at `size` pixels.
QPixmap pictureOf(int size, const Drawing& draw, bool isOpaque) {
    QPixmap picture = drawnPicture(size, draw);
    return isOpaque ? opaque(picture) : picture;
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
    // A second call starts from an empty book, so handles count from 1 again.
    release();
    HPlaceBMP = add(20, [](QPainter& painter, Detail) { drawFloor(painter); }, true);
    // The index in the table is the piece number itself: a piece with walls to the right and below
    // is entry 1 + 4 = 5.
    for (int piece = 0; piece < static_cast<int>(OBMP.size()); ++piece)
        OBMP[piece] =
            add(20, [piece](QPainter& painter, Detail) { drawWallPiece(painter, piece); }, true);
    createScale(1);
    createScale(2);
    cursors = creationCursors(qApp ? qApp->devicePixelRatio() : 1.0);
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
        // Heading 3 at 40 pixels, for example, goes to entry (2 - 1) * 8 + 3 = 11.
        const int entry = (scaleIndex - 1) * 8 + heading;
        for (const auto& [table, carried] : workers)
            (*table)[entry] = add(size, turned(heading, workerCarrying(carried)));
        HQueenBMP[entry] = add(size, turned(heading, [](QPainter& painter, Detail detail) {
                                   drawQueen(painter, detail);
                               }));
    }
    const LyingItem items[] = {{&HEggBMP, drawEgg, {3.3, 3.4}, -35},
                               {&HLarvaBMP, drawLarva, {6.4, 4.1}, 0},
                               {&HCocoonBMP, drawCocoon, {10, 10}, -35},
                               {&HFoodBMP, drawSeed, {6.3, 6.3}, -25}};
    // Entry 0 of these tables is not written here and keeps the 0 from clearTables, the handle
    // without a picture.
    for (const LyingItem& item : items)
        (*item.table)[scaleIndex] = add(size, lying(item));
    HLightBMP[scaleIndex] = add(size, drawLightSource);
    HHumidityBMP[scaleIndex] = add(size, drawHumiditySource);
    HFoodPlaceBMP[scaleIndex] = add(size, drawFeedingPlace);
}

void PictureBook::release() {
    clearTables();
    pictures.clear();
    // The cached widths hold one slot per handle, so they cannot outlive the entries they were
    // sized for.
    sizes.clear();
    cursors.clear();
}

PictureHandle PictureBook::add(int size, Drawing draw, bool isOpaque) {
    // Drawn before the entry is stored, because the move below empties `draw`.
    QPixmap registered = pictureOf(size, draw, isOpaque);
    pictures.push_back({std::move(draw), isOpaque, std::move(registered)});
    // The count after the push is the new handle: the first picture gets 1, and 0 stays free for
    // "no picture".
    return static_cast<PictureHandle>(pictures.size());
}

const QPixmap* PictureBook::picture(PictureHandle handle) const {
    if (handle == 0 || handle > pictures.size())
        return nullptr;
    return &pictures[handle - 1].registered;
}

const QPixmap* PictureBook::picture(PictureHandle handle, int size) {
    const QPixmap* registered = picture(handle);
    // The registered picture also serves a width of 0 or less, for which nothing can be drawn.
    if (!registered || registered->width() == size || size <= 0)
        return registered;
    QPixmap& drawn = drawnAt(size)[handle - 1];
    if (drawn.isNull()) {
        const Entry& entry = pictures[handle - 1];
        drawn = pictureOf(size, entry.draw, entry.isOpaque);
    }
    // The pointer holds until drawnAt drops this width or the book is released; reordering the
    // widths leaves the pictures where they are.
    return &drawn;
}

std::vector<QPixmap>& PictureBook::drawnAt(int size) {
    // A zoom and the big display need two sizes at a time, and a pixel
    // ratio changed between screens two more; older sizes are dropped.
    constexpr std::size_t keptSizes = 4;
    auto found = std::find_if(sizes.begin(), sizes.end(),
                              [size](const auto& drawn) { return drawn.first == size; });
    if (found == sizes.end()) {
        if (sizes.size() == keptSizes)
            sizes.pop_back();
        // Only empty slots are made here; picture() fills each one when its handle is first asked
        // for at this width.
        sizes.emplace_back(size, std::vector<QPixmap>(pictures.size()));
        found = std::prev(sizes.end());
    }
    // Brings the width just used to the front and keeps the order of the others, so pop_back drops
    // the one unused for longest: 20, 40, 25 becomes 25, 20, 40 when 25 is asked for.
    std::rotate(sizes.begin(), found, std::next(found));
    return sizes.front().second;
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
