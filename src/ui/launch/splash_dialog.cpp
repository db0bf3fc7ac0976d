/*
 * Builds a modal box of fixed size with the emblem on the left, the words beside it and an OK
 * button below. The constructor does all the work, and AntGlyph repaints itself whenever Qt asks.
 */
#include "ui/launch/splash_dialog.h"

#include "ui/pictures/emblem_drawing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace volmi::ui {

namespace {

// The br tags make QLabel take the string for rich text, so a literal < or & added here would be
// read as markup.
const char* const aboutText =
    "Volmi simulates ant colonies as societies of agents. Queens, workers and brood live in a "
    "nest you design; every agent gives off stimuli that spread through the nest, and each "
    "worker chooses its tasks by what it senses, learning as it works, so that a division of "
    "labour emerges.<br><br>"
    "It is made for ethologists who want to test ideas about colony life: set up a species, a "
    "nest and a colony, run series of experiments, and record demography, positions and tasks "
    "for your own analysis.";

// The emblem on a sand-coloured disc.
class AntGlyph : public QWidget {
public:
    // A plain QWidget suggests no size to its layout, so without a fixed one the glyph could
    // shrink to nothing.
    AntGlyph() { setFixedSize(112, 112); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(236, 222, 190));
        // The inset of 2 keeps the smoothed edge of the disc from being cut off; the emblem's
        // inset of 6 gives it a 100 by 100 square.
        painter.drawEllipse(rect().adjusted(2, 2, -2, -2));
        drawAntEmblem(painter, QRectF(rect()).adjusted(6, 6, -6, -6), QColor(70, 38, 16));
    }
};

} // namespace

TSplashDialog::TSplashDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About");
    setModal(true);

    auto* title = new QLabel("Volmi (Version 1.5)");
    title->setObjectName("version");
    QFont titleFont = title->font();
    // Scaling the label's own font keeps the title in proportion to the user's settings: 10 points
    // become 16.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* subtitle = new QLabel("A simulator of ant colonies for ethological experiments");
    subtitle->setStyleSheet("color: #6e3f14;");
    auto* text = new QLabel(aboutText);
    text->setWordWrap(true);
    // Wrapped text has a height that depends on its width, so the fixed width gives the final size
    // calculation a definite height.
    text->setFixedWidth(380);

    auto* ok = new QPushButton("OK");
    // As the default button, OK also answers the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* words = new QVBoxLayout;
    words->setSpacing(6);
    words->addWidget(title);
    words->addWidget(subtitle);
    words->addSpacing(8);
    words->addWidget(text);
    auto* top = new QHBoxLayout;
    top->setSpacing(20);
    top->addWidget(new AntGlyph, 0, Qt::AlignTop);
    top->addLayout(words);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    // Labels, glyph and button were made without a parent. Joining them to the layout installed on
    // the dialog makes them its children, so they are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 20, 22, 16);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // This has to follow the filling of the layouts, since the size hint counts only what has been
    // added.
    setFixedSize(sizeHint());
}

} // namespace volmi::ui
