/*
 * Sums task-frequency periods into a table of counts, workers by tasks, and measures with
 * entropies how closely the two are bound. Periods come in through addPeriod, called directly or
 * by readTaskFrequencies; pool joins the tables of several runs, withoutTask drops a label, and
 * labourIndices reduces a table to the figures printLabour writes. Counts are matched to labels by
 * position alone, so tables and periods added together must list the same labels in the same
 * order.
 */
#include "batch/tables/labour_division.h"

#include "foundations/text_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace volmi::batch {

namespace {

// Shannon entropy in natural logarithms of totals that sum to `all`, which must be above 0. Totals
// of 0 are passed over, as their logarithm is not finite. {5, 5} of 10 gives 0.693, a single total
// gives 0.
double entropy(const std::vector<double>& totals, double all) {
    double h = 0;
    for (double t : totals)
        if (t > 0)
            h -= (t / all) * std::log(t / all);
    return h;
}

} // namespace

void addPeriod(LabourCounts& counts, const FrequencyPeriod& period, int run) {
    if (counts.tasks.empty())
        counts.tasks = period.tasks;
    for (std::size_t column = 0; column < period.columns.size(); ++column) {
        if (period.columns[column].type != "ant")
            continue;
        std::vector<double>& tasks = counts.workers[{run, period.columns[column].agent}];
        // A worker first met here gets a row of zeros; a known one keeps its sums.
        tasks.resize(counts.tasks.size());
        for (std::size_t task = 0; task < period.tasks.size() && task < tasks.size(); ++task)
            tasks[task] += static_cast<double>(period.counts[task][column]);
    }
}

std::optional<LabourCounts> readTaskFrequencies(const std::filesystem::path& file, long fromCycle,
                                                int run, DataFileError* error) {
    LabourCounts counts;
    DataFileError problem;
    const bool read = readTaskFrequencyFile(
        file,
        [&](const FrequencyPeriod& period) {
            // Labels are taken even from periods before `fromCycle`, so a file with no late enough
            // record still gives its labels, with no workers.
            if (counts.tasks.empty())
                counts.tasks = period.tasks;
            if (period.from >= fromCycle)
                addPeriod(counts, period, run);
        },
        problem);
    if (read)
        return counts;
    if (error)
        *error = problem;
    return std::nullopt;
}

void pool(LabourCounts& total, const LabourCounts& more) {
    if (total.tasks.empty())
        total.tasks = more.tasks;
    for (const auto& [worker, tasks] : more.workers) {
        std::vector<double>& pooled = total.workers[worker];
        // A new worker's row starts empty and is filled with zeros to the longer length. A key
        // present in both tables has its counts summed.
        pooled.resize(std::max(pooled.size(), tasks.size()));
        for (std::size_t t = 0; t < tasks.size(); ++t)
            pooled[t] += tasks[t];
    }
}

LabourCounts withoutTask(const LabourCounts& counts, const std::string& task) {
    LabourCounts kept;
    std::vector<std::size_t> columns;
    for (std::size_t t = 0; t < counts.tasks.size(); ++t) {
        if (counts.tasks[t] == task)
            continue;
        columns.push_back(t);
        kept.tasks.push_back(counts.tasks[t]);
    }
    for (const auto& [worker, tasks] : counts.workers) {
        std::vector<double>& row = kept.workers[worker];
        // Every worker keeps a row, even if all its work was the dropped task; labourIndices then
        // leaves it out of the worker count.
        for (std::size_t t : columns)
            row.push_back(t < tasks.size() ? tasks[t] : 0);
    }
    return kept;
}

LabourIndices labourIndices(const LabourCounts& counts) {
    LabourIndices result;
    const std::size_t taskCount = counts.tasks.size();
    std::vector<double> taskTotals(taskCount, 0), workerTotals;
    double all = 0, joint = 0;
    for (const auto& [worker, tasks] : counts.workers) {
        double sum = 0;
        std::size_t busiest = 0;
        for (std::size_t t = 0; t < tasks.size(); ++t) {
            sum += tasks[t];
            taskTotals[t] += tasks[t];
            // The strict comparison gives a tie to the label that comes first.
            if (tasks[t] > tasks[busiest])
                busiest = t;
        }
        if (sum <= 0)
            continue; // a worker that never worked in the period
        workerTotals.push_back(sum);
        all += sum;
        ++result.workers;
        ++result.specialists[counts.tasks[busiest]];
    }
    // With no counts at all the shares would divide by 0, so the zeroed result is returned.
    if (all <= 0)
        return result;
    for (const auto& [worker, tasks] : counts.workers)
        for (double c : tasks)
            if (c > 0)
                joint -= (c / all) * std::log(c / all);
    result.hWorkers = entropy(workerTotals, all);
    result.hTasks = entropy(taskTotals, all);
    result.mutualInformation = result.hWorkers + result.hTasks - joint;
    // An entropy of 0, as with a single task, leaves its index at 0; printLabour tells that case
    // by the entropy, not by the index.
    if (result.hTasks > 0)
        result.dol = result.mutualInformation / result.hTasks;
    if (result.hWorkers > 0)
        result.dolWorkers = result.mutualInformation / result.hWorkers;
    if (result.hWorkers > 0 && result.hTasks > 0)
        result.dolBoth = result.mutualInformation / std::sqrt(result.hWorkers * result.hTasks);
    return result;
}

namespace {

// An index as the summary prints it: "-" where an entropy of 0 leaves it
// undefined, as the tables leave its field empty.
std::string indexText(bool defined, double value) {
    if (!defined)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

} // namespace

void printLabour(std::ostream& out, const std::string& title, const LabourIndices& indices) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%s: %d workers, DOL I/Ht %s, I/Hw %s, I/sqrt(Hw Ht) %s "
                  "(Hw %.3f, Ht %.3f, I %.3f)\n",
                  title.c_str(), indices.workers,
                  indexText(indices.hTasks > 0, indices.dol).c_str(),
                  indexText(indices.hWorkers > 0, indices.dolWorkers).c_str(),
                  indexText(indices.hWorkers > 0 && indices.hTasks > 0, indices.dolBoth).c_str(),
                  indices.hWorkers, indices.hTasks, indices.mutualInformation);
    out << line << "  workers by their most frequent task:";
    for (const auto& [task, workers] : indices.specialists)
        out << ' ' << printable(task) << '=' << workers;
    out << '\n';
}

} // namespace volmi::batch
