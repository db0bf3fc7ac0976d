#include "ui/watch/tasks_window.h"

#include "kernel/scheduler.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace volmi::ui {

namespace {

constexpr int rowPitch = 30;
constexpr int nameX = 10, taskX = 120;
constexpr int labelWidth = 100, labelHeight = 25;
// The least height the window may be given: its heading and a few rows.
constexpr int shortest = 5 * rowPitch;

const QColor rowShade(0, 0, 0, 12);
const QColor headingColour(110, 110, 110);

// Every other row on a faint band, so that an agent and its task read as one.
class RowsArea : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int y = 2 * rowPitch; y < height(); y += 2 * rowPitch)
            painter.fillRect(0, y - 3, width(), rowPitch, rowShade);
    }
};

} // namespace

TTasksWindow::TTasksWindow(QWidget* parent) : QWidget(parent, Qt::Tool), scroll_(new QScrollArea) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Current Tasks"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    updateAll();
}

void TTasksWindow::updateAll() {
    if (The_Scheduler)
        rows_.updateAll(*The_Scheduler);
    else
        rows_ = TaskRows();
    showRows();
}

void TTasksWindow::updateAgent(int index, const std::string& taskName) {
    if (!The_Scheduler)
        return;
    switch (rows_.updateAgent(*The_Scheduler, index, taskName)) {
    case TaskRows::Update::rebuilt:
        showRows();
        break;
    case TaskRows::Update::row: {
        const TaskRow* row = rows_.rowOf(index);
        const auto& [name, task] = labels_.at(index);
        name->setText(QString::fromStdString(row->name));
        task->setText(QString::fromStdString(row->task));
        break;
    }
    case TaskRows::Update::noRow:
        break;
    }
}

void TTasksWindow::showRows() {
    // The old rows go with their area.
    rowsArea_ = new RowsArea;
    rowsArea_->setFixedSize(windowWidth, rows_.windowHeight());
    heading(tr("Agent"), nameX);
    heading(tr("Task"), taskX);
    labels_.clear();
    int y = rowPitch;
    for (const TaskRow& row : rows_.rows()) {
        labels_[row.index] = {rowLabel(taskNameControl(row.index), row.name, nameX, y),
                              rowLabel(taskTextControl(row.index), row.task, taskX, y)};
        y += rowPitch;
    }
    scroll_->setWidget(rowsArea_);
    changeSize(rows_.windowHeight());
}

QLabel* TTasksWindow::rowLabel(int controlNumber, const std::string& text, int x, int y) {
    auto* label = new QLabel(QString::fromStdString(text), rowsArea_);
    label->setObjectName(QString::number(controlNumber));
    label->setGeometry(x, y, labelWidth, labelHeight);
    return label;
}

void TTasksWindow::heading(const QString& text, int x) {
    auto* label = new QLabel(text, rowsArea_);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, headingColour);
    label->setPalette(colours);
    label->setGeometry(x, 4, labelWidth, labelHeight);
}

// Keeps the left, top and width; the window is as tall as its rows, at
// most the screen's height. It may be made shorter, down to a few rows, so
// that it finds room beside other windows: its rows then scroll, beside a
// scroll bar.
void TTasksWindow::changeSize(int height) {
    const QScreen* screen = this->screen();
    const int room = screen ? screen->availableGeometry().height() - 60 : height;
    const int scrollBar = scroll_->verticalScrollBar()->sizeHint().width();
    const int tallest = std::min(height, room);
    const int shown = this->height() < tallest && isVisible() ? this->height() : tallest;
    setMinimumSize(windowWidth, std::min(tallest, shortest));
    setMaximumSize(windowWidth + scrollBar, tallest);
    resize(windowWidth + (shown < height ? scrollBar : 0), shown);
}

} // namespace volmi::ui
