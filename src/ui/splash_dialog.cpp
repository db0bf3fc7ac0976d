/*
 * Shows a modal box about the program, with a painted ant beside the title and text and an OK
 * button below. The constructor builds all the widgets and layouts once, then fixes the dialog's
 * size to fit them. The ant is no stored picture: AntGlyph paints a disc at each paint event and
 * has drawAnt() draw the insect over it from strokes and ellipses.
 */
#include "ui/splash_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace volmi::ui {

namespace {

// The <br> tags make QLabel take this as rich text, so a literal < or & added here would have to
// be escaped.
const char* const aboutText =
    "Volmi simulates ant colonies as societies of agents. Queens, workers and brood live in a "
    "nest you design; every agent gives off stimuli that spread through the nest, and each "
    "worker chooses its tasks by what it senses, learning as it works, so that a division of "
    "labour emerges.<br><br>"
    "It is made for ethologists who want to test ideas about colony life: set up a species, a "
    "nest and a colony, run series of experiments, and record demography, positions and tasks "
    "for your own analysis.";

// One leg: from the thorax out to a knee, then back or forward to the foot.
void drawLeg(QPainter& painter, QPointF hip, QPointF knee, QPointF foot) {
    QPainterPath leg(hip);
    leg.lineTo(knee);
    leg.lineTo(foot);
    painter.drawPath(leg);
}

// An ant seen from above, head up, drawn in a 100 by 100 box.
void drawAnt(QPainter& painter) {
    const QColor body(70, 38, 16);
    QPen limb(body, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(limb);
    // drawPath() also fills with the current brush, so without this a bent leg could come out as a
    // solid triangle.
    painter.setBrush(Qt::NoBrush);
    for (double side : {-1.0, 1.0}) {
        // Mirrors a point about the line x = 50: at(20, 30) is 30, 30 on the left side and 70, 30
        // on the right.
        auto at = [side](double x, double y) { return QPointF(50 + side * x, y); };
        drawLeg(painter, at(4, 42), at(20, 30), at(27, 14));
        drawLeg(painter, at(5, 47), at(24, 46), at(34, 40));
        drawLeg(painter, at(4, 52), at(20, 62), at(30, 80));
        limb.setWidthF(2.4);
        // The painter holds a copy of the pen, so each new width has to be set again. The antennae
        // are thinner; the full width is restored for the other side's legs.
        painter.setPen(limb);
        drawLeg(painter, at(4, 24), at(14, 12), at(12, 2));
        limb.setWidthF(3.2);
        painter.setPen(limb);
    }

    // One gradient across all the body parts, in the box's coordinates, so the highlight runs down
    // a single line at x = 30 + 0.45 * 40 = 48.
    QLinearGradient shine(30, 0, 70, 0);
    shine.setColorAt(0, body.darker(130));
    shine.setColorAt(0.45, body.lighter(150));
    shine.setColorAt(1, body.darker(130));
    painter.setPen(QPen(body.darker(160), 1.2));
    painter.setBrush(shine);
    // Drawn after the limbs, to cover their inner ends, and from back to front, so that each part
    // overlaps the one behind it.
    painter.drawEllipse(QPointF(50, 73), 14, 19);  // gaster
    painter.drawEllipse(QPointF(50, 55.5), 4, 4);  // petiole
    painter.drawEllipse(QPointF(50, 45), 7.5, 10); // thorax
    painter.drawEllipse(QPointF(50, 28), 9, 8.5);  // head
}

class AntGlyph : public QWidget {
public:
    AntGlyph() { setFixedSize(112, 112); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(236, 222, 190));
        painter.drawEllipse(rect().adjusted(2, 2, -2, -2));
        // Only after the disc, which is placed in widget coordinates; it moves the 100 by 100 ant
        // into the 112 by 112 widget.
        painter.translate(6, 8);
        drawAnt(painter);
    }
};

} // namespace

TSplashDialog::TSplashDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About");
    setModal(true);

    auto* title = new QLabel("Volmi (Version 1.5)");
    title->setObjectName("version");
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* subtitle = new QLabel("A simulator of ant colonies for ethological experiments");
    subtitle->setStyleSheet("color: #6e3f14;");
    auto* text = new QLabel(aboutText);
    text->setWordWrap(true);
    // The height of wrapped text depends on its width, so fixing the width gives sizeHint() below
    // a definite height.
    text->setFixedWidth(380);

    auto* ok = new QPushButton("OK");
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 20, 22, 16);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // Has to come last, since the hint counts only what the layouts hold by then.
    setFixedSize(sizeHint());
}

} // namespace volmi::ui
