#pragma once
// The current-tasks window: every worker and queen with an index, by type
// and index, with the task it is performing. More rows than the screen holds
// scroll.
#include "shell/watch/task_rows.h"

#include <QWidget>

#include <map>
#include <string>
#include <utility>

class QLabel;
class QScrollArea;

namespace volmi::ui {

class TTasksWindow : public QWidget {
    Q_OBJECT
public:
    // The window deletes itself when closed.
    explicit TTasksWindow(QWidget* parent = nullptr);

    // Rebuilds every row from the scheduler.
    void updateAll();
    // Writes the agent's row; rebuilds every row when no agent has that index.
    void updateAgent(int index, const std::string& taskName);

    const TaskRows& rows() const { return rows_; }
    // The widget holding the rows' labels, named after their control numbers.
    QWidget* rowsArea() const { return rowsArea_; }

    static constexpr int windowWidth = 230;

private:
    void showRows();
    void changeSize(int height);
    QLabel* rowLabel(int controlNumber, const std::string& text, int x, int y);
    void heading(const QString& text, int x);

    QScrollArea* scroll_;
    QWidget* rowsArea_ = nullptr;
    TaskRows rows_;
    // The name and task labels of each row, by agent index. From index 101 on
    // a name's control number is also another row's task number, so labels
    // are never looked up by their numbers.
    std::map<int, std::pair<QLabel*, QLabel*>> labels_;
};

} // namespace volmi::ui
