#pragma once
// The bar panel of the demography window: its background picture (the row
// labels, a rule and an empty slot per row) with the five bars and their
// counts drawn over it each time it is painted.
#include "shell/watch/demography_bars.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

namespace volmi::ui {

class TDemoButton : public QWidget {
    Q_OBJECT
public:
    explicit TDemoButton(QWidget* parent = nullptr);

    // The bars for the counts shown, by default the scheduler's counts now
    // (none without a simulation).
    std::vector<DemographyBar> bars() const;
    // Shows these counts instead of the scheduler's (a replay); none shows
    // no bars.
    void showCounts(const std::optional<DemographyCounts>& counts);
    // The colour of the panel's background.
    static QColor backgroundColour();
    // Where a bar is drawn on the panel.
    static QRect barRect(const DemographyBar& bar);
    // The colour of a class's bar on line 0 (top) to 7 of its picture: a
    // dark band, then a mid and a bright shade.
    static QColor barColour(DemographyClass row, int line);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Made at the first painting, and again when the pixel ratio changes.
    QPixmap background_;
    // hQ, hA, hC, hL, hE: 8 by 8 pictures of horizontal colour bands.
    std::array<QPixmap, demographyClasses> barPictures_;
    bool ownCounts_ = false;
    std::optional<DemographyCounts> counts_;
};

} // namespace volmi::ui
