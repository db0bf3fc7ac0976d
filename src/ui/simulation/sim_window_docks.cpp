// The simulation window's docks: the demography bars, the chart of the
// colony's numbers, the chart of the workers' tasks and the current tasks,
// each docked beside the view, floated or closed; and the window's layout
// kept in the settings between starts.
#include "foundations/display.h"
#include "ui/app/settings_file.h"
#include "ui/app/window_placement.h"
#include "ui/simulation/sim_window.h"
#include "ui/watch/demo_bar_panel.h"
#include "ui/watch/demography_window.h"
#include "ui/watch/sample_chart.h"
#include "ui/watch/tasks_window.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QGridLayout>
#include <QGuiApplication>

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

const char* const geometryKey = "simulationWindow/geometry";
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
    addDock("dock.tasks", tr("Current Tasks"), Qt::RightDockWidgetArea, tasksPtr_);
    addDock("dock.counts", tr("Colony chart"), Qt::BottomDockWidgetArea,
            demographyPtr_->countsChart());
    addDock("dock.shares", tr("Workers' tasks chart"), Qt::BottomDockWidgetArea,
            demographyPtr_->tasksChart());
    // The task of each agent is drawn beside it while the tasks are shown.
    connect(dock("dock.tasks"), &QDockWidget::visibilityChanged, this, [this](bool shown) {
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
    // Floated with its title bar's button, a dock opens beside the windows
    // shown rather than over the nest; dragged, it stays where it is put.
    connect(dock, &QDockWidget::topLevelChanged, this, [this, dock](bool floating) {
        if (floating && QGuiApplication::mouseButtons() == Qt::NoButton)
            placeBesideMoving(*dock, *this, {});
    });
    return dock;
}

QDockWidget* TSimWindow::dock(const char* name) const {
    return findChild<QDockWidget*>(name, Qt::FindDirectChildrenOnly);
}

void TSimWindow::saveLayout() const {
    const auto settings = openSettings();
    settings->setValue(geometryKey, saveGeometry());
    settings->setValue(stateKey, saveState());
}

void TSimWindow::restoreLayout() {
    const auto settings = openSettings();
    restoreGeometry(settings->value(geometryKey).toByteArray());
    restoreState(settings->value(stateKey).toByteArray());
}

} // namespace volmi::ui
