#pragma once
// The nest view of the simulation window: the mouse edits the nest and
// places agents, and the pause flag decides whether the idle loop runs a
// cycle.
#include "shell/nest_view_actions.h"
#include "ui/simulation/nest_canvas.h"

#include <functional>

namespace volmi::ui {

class TSimView : public NestCanvas {
    Q_OBJECT
public:
    explicit TSimView(QWidget* parent = nullptr);

    void runSimulation() { isPaused_ = false; }
    void stopSimulation() { isPaused_ = true; }
    bool isPaused() const { return isPaused_; }

    void runNestCreation();
    // False, after saying why, when the edited nest cannot be used.
    bool stopNestCreation();
    void runCreation();
    void stopCreation();

    // Sets the scroll ranges for the nest and the view's size.
    void updateScrollBars();

    // Runs the placement dialog for a right click: its result, and the
    // number of agents unless cancelled.
    std::function<int(int& creationNumber)> placementDialog;
    // Called when agents were placed.
    std::function<void()> agentsChanged;

    NestViewActions actions;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void leftClickAt(const point& place);
    void rightClickAt(const point& place);

    bool isPaused_ = true;
};

} // namespace volmi::ui
