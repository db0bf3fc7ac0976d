#pragma once
// The rows of the current-tasks window: one per worker or queen with an
// index, its type and index on the left and its current task on the right.
#include <string>
#include <vector>

namespace volmi {

class Scheduler;

// Control numbers of a row: these plus the agent's index.
constexpr int taskNameControlBase = 200;
constexpr int taskTextControlBase = 300;
constexpr int maxTaskRows = 80;
// Longest text a row's control holds.
constexpr std::size_t maxTaskRowText = 20;

constexpr int taskNameControl(int index) {
    return index + taskNameControlBase;
}
constexpr int taskTextControl(int index) {
    return index + taskTextControlBase;
}
// Window height for n rows, pixels.
constexpr int tasksWindowHeight(int n) {
    return n * 30 + 40;
}

struct TaskRow {
    int index;
    std::string name; // "ant #7"
    std::string task; // the name of the running task, "default" at first
};

class TaskRows {
public:
    enum class Update { row, noRow, rebuilt };

    // Rebuilds every row from the scheduler, each with the task "default".
    void updateAll(const Scheduler& scheduler);
    // Writes the agent's row; when no agent has that index any more, every
    // row is rebuilt instead. An agent without a row (beyond the last one)
    // changes nothing.
    Update updateAgent(const Scheduler& scheduler, int index, const std::string& taskName);

    const std::vector<TaskRow>& rows() const { return rows_; }
    // The row of that index; null when it has none.
    const TaskRow* rowOf(int index) const;
    // Number of workers and queens at the latest rebuild, at most maxTaskRows.
    int previousNumber() const { return previousNumber_; }
    int windowHeight() const { return tasksWindowHeight(previousNumber_); }

private:
    std::vector<TaskRow> rows_;
    int previousNumber_ = 0;
};

} // namespace volmi
