// The simulation window's docks: the demography bars, the chart of the
// colony's numbers, the chart of the workers' tasks and the current tasks,
// each docked beside the view, floated or closed; and the window's layout
// kept in the settings between starts.
#include "foundations/display.h"
#include "ui/app/settings_file.h"
#include "ui/app/window_placement.h"
#include "ui/simulation/sim_view.h"
#include "ui/simulation/sim_window.h"
#include "ui/watch/demo_bar_panel.h"
#include "ui/watch/demography_window.h"
#include "ui/watch/sample_chart.h"
#include "ui/watch/tasks_window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace volmi::ui {

namespace {

// The bar panel on its own colour, at its own size, in the top left corner.
QWidget* barsOnTheirColour(QWidget* bars) {
    auto* holder = new QWidget;
    QPalette colours = holder->palette();
    colours.setColor(QPalette::Window, TDemoButton::backgroundColour());
    holder->setPalette(colours);
    holder->setAutoFillBackground(true);
    auto* layout = new QGridLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bars, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    return holder;
}

const char* const layoutKey = "simulationWindow";
const char* const stateKey = "simulationWindow/docks";

} // namespace

// The demography window keeps sampling the colony for its charts; its parts
// stand each in a dock of their own.
void TSimWindow::buildDocks() {
    demographyPtr_ = new TDemographyWindow(QString(), this);
    tasksPtr_ = new TTasksWindow;
    setDockOptions(AnimatedDocks | AllowTabbedDocks | AllowNestedDocks);
    addDock("dock.bars", tr("Demography"), Qt::RightDockWidgetArea,
            barsOnTheirColour(demographyPtr_->barPanel()));
    addDock("dock.counts", tr("Colony chart"), Qt::RightDockWidgetArea,
            demographyPtr_->countsChart());
    addDock("dock.shares", tr("Workers' tasks chart"), Qt::RightDockWidgetArea,
            demographyPtr_->tasksChart());
    // The tasks share the place of the workers' tasks chart, as a tab, so
    // that the view keeps its room on a small screen.
    tasksDock_ = addDock("dock.tasks", tr("Current Tasks"), Qt::RightDockWidgetArea, tasksPtr_);
    tabifyDockWidget(dock("dock.shares"), tasksDock_);
    // The task of each agent is drawn beside it while the tasks are shown.
    connect(tasksDock_, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (!shown)
            return;
        tasksPtr_->updateAll();
        if (!The_Display.displayIndex) {
            The_Display.displayIndex = true;
            redrawNest();
        }
    });
}

QDockWidget* TSimWindow::addDock(const char* name, const QString& title, Qt::DockWidgetArea area,
                                 QWidget* content) {
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(name);
    dock->setWidget(content);
    dock->toggleViewAction()->setToolTip(tr("Show or close the dock: %1").arg(title));
    const std::pair<const char*, QString> buttons[] = {
        {"qt_dockwidget_floatbutton", tr("Float the dock in a window of its own, or dock it again")},
        {"qt_dockwidget_closebutton", tr("Close the dock (View menu: show it again)")}};
    for (const auto& [button, tip] : buttons)
        if (auto* b = dock->findChild<QAbstractButton*>(button))
            b->setToolTip(tip);
    addDockWidget(area, dock);
    dock->hide();
    // Floated with its title bar's button, a dock opens beside the window
    // rather than over the nest; dragged, it stays where it is put.
    connect(dock, &QDockWidget::topLevelChanged, this, [this, dock](bool floating) {
        if (floating && QGuiApplication::mouseButtons() == Qt::NoButton)
            placeBeside(*dock, framesOf({this}));
    });
    return dock;
}

QDockWidget* TSimWindow::dock(const char* name) const {
    return findChild<QDockWidget*>(name, Qt::FindDirectChildrenOnly);
}

// Docks opened beside the view take its room: the window grows, as far as
// the screen allows, so that the view still shows the whole nest at its
// normal size.
void TSimWindow::keepTheNestInView() {
    if (isMaximized() || isFullScreen() || !screen())
        return;
    // The docks just shown take their room first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout()->activate();
    // The nest at its normal size, and a margin around it.
    const int margin = 20;
    const QSize nest(NestZoom::normal * The_Display.envirWidth + 2 * margin,
                     NestZoom::normal * The_Display.envirHeight + 2 * margin);
    const QSize missing = (nest - view_->viewport()->size()).expandedTo(QSize(0, 0));
    if (missing.isNull())
        return;
    const QRect free = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const QSize grown = (size() + missing).boundedTo(free.size() - frame).expandedTo(size());
    resize(grown);
    keepOnScreen(*this);
}

void TSimWindow::saveLayout() const {
    keepGeometry(*this, layoutKey);
    openSettings()->setValue(stateKey, saveState());
}

void TSimWindow::restoreLayout() {
    ui::restoreGeometry(*this, layoutKey);
    restoreState(openSettings()->value(stateKey).toByteArray());
}

} // namespace volmi::ui
