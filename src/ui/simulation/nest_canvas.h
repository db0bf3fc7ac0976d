#pragma once
// A scrolling view of the nest that the model draws in: the places are drawn
// on an off-screen canvas, and what changed reaches the screen at most once
// a frame. The nest view and the big display are both such views.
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
    // nest at the current origin and scale, and draws every place.
    void attach();
    bool isAttached() const;
    // Draws every place again.
    void redrawAll();

    PixmapSurface surface;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Copies what the model drew since the last frame to the screen.
    void showChanges();

    QTimer frameTimer_;
};

} // namespace volmi::ui
