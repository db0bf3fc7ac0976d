#pragma once
// A scrolling view of the nest that the model draws in: the places are drawn
// on an off-screen canvas, and what changed reaches the screen at most once
// a frame. The nest view and the big display are both such views. The
// canvas holds the nest alone, at the view's size of a place times the
// screen's pixel ratio, so that it reaches the screen pixel for pixel; the
// view shows it with its corner at (sox, soy) of `The_Display`.
#include "ui/simulation/pixmap_surface.h"

#include <QAbstractScrollArea>
#include <QTimer>

namespace volmi::ui {

class NestCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit NestCanvas(QWidget* parent = nullptr);
    ~NestCanvas() override;

    // Makes this view the one the model draws in, sizes the canvas for the
    // nest at the view's size of a place and the screen's pixel ratio, and
    // draws every place.
    void attach();
    bool isAttached() const;
    // Draws every place again.
    void redrawAll();

    PixmapSurface surface;

protected:
    // Pixels of the view to a place.
    int shownScale() const { return shownScale_; }
    // Draws every place again at that size when the view is attached.
    void setShownScale(int pixels);
    void paintEvent(QPaintEvent* event) override;

private:
    // Copies what the model drew since the last frame to the screen.
    void showChanges();
    // The nest's rectangle in the view.
    QRect nestInView() const;
    // Pixels of the canvas to a pixel of the view.
    double canvasPerViewPixel() const;

    QTimer frameTimer_;
    int shownScale_ = 20;
    // The pixel ratio the canvas was drawn for.
    double canvasRatio_ = 1;
};

} // namespace volmi::ui
