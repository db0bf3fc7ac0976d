/*
 * Keeps a list of rows with texts copied from the scheduler's agents. A rebuild fills it by
 * ascending index up to a fixed limit, while a single update finds one row and rewrites its texts.
 * The rows don't follow the scheduler by themselves, so they change only through these two calls.
 */
#include "shell/watch/task_rows.h"

#include "kernel/agent.h"
#include "kernel/scheduler.h"

#include <algorithm>

namespace volmi {

namespace {

std::string cut(const std::string& text) {
    return text.substr(0, maxTaskRowText);
}

// The name is made from row.index, so the index must be set before this call.
void write(TaskRow& row, const Agent& agent, const std::string& taskName) {
    row.name = cut(agent.myType().str() + " #" + std::to_string(row.index));
    row.task = cut(taskName);
}

} // namespace

void TaskRows::updateAll(const Scheduler& scheduler) {
    rows_.clear();
    previousNumber_ = std::min(scheduler.countAntsAndQueens(), maxTaskRows);
    // Indices handed out so far run from 1 to movingAgentIndex - 1.
    for (int k = 1;
         k < scheduler.movingAgentIndex && static_cast<int>(rows_.size()) < previousNumber_; ++k)
        if (const Agent* agent = scheduler.agentWithIndex(k))
            write(rows_.emplace_back(TaskRow{k, "", ""}), *agent, "default");
}

TaskRows::Update TaskRows::updateAgent(const Scheduler& scheduler, int index,
                                       const std::string& taskName) {
    const Agent* agent = index > 0 ? scheduler.agentWithIndex(index) : nullptr;
    if (!agent) {
        // The rebuild sets every task to "default"; the taskName passed in is not used.
        updateAll(scheduler);
        return Update::rebuilt;
    }
    // rows_ is ours to change here.
    auto* row = const_cast<TaskRow*>(rowOf(index));
    if (!row)
        return Update::noRow;
    write(*row, *agent, taskName);
    return Update::row;
}

const TaskRow* TaskRows::rowOf(int index) const {
    // Indices can have gaps, so a row's place in the list doesn't give its index and the row must
    // be searched for. The pointer returned holds only until the next rebuild.
    auto found = std::find_if(rows_.begin(), rows_.end(),
                              [index](const TaskRow& row) { return row.index == index; });
    return found == rows_.end() ? nullptr : &*found;
}

} // namespace volmi
