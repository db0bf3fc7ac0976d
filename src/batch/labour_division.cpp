/*
 * Measures how strictly workers keep to tasks, from counts of work per worker and task.
 * readTaskFrequencies turns a file into LabourCounts, pool joins several of them, labourIndices
 * computes entropies and mutual information, and printLabour writes the result. A worker's vector
 * is indexed by position in `tasks`, so counts that are pooled must list their tasks in the same
 * order.
 */
#include "batch/labour_division.h"

#include "foundations/text_file.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace volmi::batch {

namespace {

// An empty field between two semicolons is kept, but one after a final semicolon is not: "a;b;"
// gives two parts.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, ';')) parts.push_back(part);
    return parts;
}

double entropy(const std::vector<double>& totals, double all) {
    double h = 0;
    for (double t : totals)
        if (t > 0) h -= (t / all) * std::log(t / all);
    return h;
}

// Worker columns of a header line: column position -> worker index.
std::map<std::size_t, int> workerColumns(const std::vector<std::string>& header) {
    std::map<std::size_t, int> columns;
    // Column 0 holds the row's title. "ant12" gives worker 12, and columns with another start are
    // left out.
    for (std::size_t c = 1; c < header.size(); ++c)
        if (header[c].rfind("ant", 0) == 0) columns[c] = std::atoi(header[c].c_str() + 3);
    return columns;
}

} // namespace

std::optional<LabourCounts> readTaskFrequencies(const std::filesystem::path& file,
                                                long fromCycle) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    LineReader reader(in);
    LabourCounts counts;
    std::string line;
    bool keep = false;
    std::map<std::size_t, int> columns;
    std::size_t row = 0;
    while (reader.readLine(line)) {
        if (line.rfind("PERIOD FROM ", 0) == 0) {
            // The 12 skips the length of "PERIOD FROM ". A whole period is kept or dropped by its
            // first cycle, and rows ahead of any period line are not counted.
            keep = std::atol(line.c_str() + 12) >= fromCycle;
            row = 0;
            continue;
        }
        if (line.empty() || line[0] == '/') continue;
        const std::vector<std::string> parts = fields(line);
        if (parts[0] == "TASKS") {
            columns = workerColumns(parts);
            continue;
        }
        // Rows are matched by position within their period, not by name, so all periods must list
        // the tasks in the same order. Names are gathered from dropped periods too, which keeps
        // the positions right.
        if (row == counts.tasks.size()) counts.tasks.push_back(parts[0]);
        const std::size_t task = row++;
        if (!keep) continue;
        for (const auto& [column, worker] : columns) {
            if (column >= parts.size()) continue;
            std::vector<double>& tasks = counts.workers[worker];
            // The list of tasks may have grown since this worker's last row; new places start at
            // 0.
            tasks.resize(counts.tasks.size());
            tasks[task] += std::atof(parts[column].c_str());
        }
    }
    return counts;
}

// `offset` keeps workers of different runs apart: worker 3 with offset 100 becomes 103. An index
// already present is replaced, not added to.
void pool(LabourCounts& total, const LabourCounts& more, int offset) {
    if (total.tasks.empty()) total.tasks = more.tasks;
    for (const auto& [worker, tasks] : more.workers) total.workers[worker + offset] = tasks;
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
            // On a tie the earlier task stays the busiest.
            if (tasks[t] > tasks[busiest]) busiest = t;
        }
        if (sum <= 0) continue; // a worker that never worked in the period
        workerTotals.push_back(sum);
        all += sum;
        ++result.workers;
        ++result.specialists[counts.tasks[busiest]];
    }
    if (all <= 0) return result;
    for (const auto& [worker, tasks] : counts.workers)
        for (double c : tasks)
            if (c > 0) joint -= (c / all) * std::log(c / all);
    result.hWorkers = entropy(workerTotals, all);
    result.hTasks = entropy(taskTotals, all);
    result.mutualInformation = result.hWorkers + result.hTasks - joint;
    // An entropy is 0 when all work falls to one task or one worker; the ratios that would divide
    // by it keep their initial value.
    if (result.hTasks > 0) result.dol = result.mutualInformation / result.hTasks;
    if (result.hWorkers > 0) result.dolWorkers = result.mutualInformation / result.hWorkers;
    if (result.hWorkers > 0 && result.hTasks > 0)
        result.dolBoth = result.mutualInformation / std::sqrt(result.hWorkers * result.hTasks);
    return result;
}

void printLabour(std::ostream& out, const std::string& title, const LabourIndices& indices) {
    // The buffer holds 199 characters, title included, and snprintf cuts what goes beyond, so
    // titles have to stay short.
    char line[200];
    std::snprintf(line, sizeof line,
                  "%s: %d workers, DOL I/Ht %.3f, I/Hw %.3f, I/sqrt(Hw Ht) %.3f "
                  "(Hw %.3f, Ht %.3f, I %.3f)\n",
                  title.c_str(), indices.workers, indices.dol, indices.dolWorkers, indices.dolBoth,
                  indices.hWorkers, indices.hTasks, indices.mutualInformation);
    out << line << "  workers by their most frequent task:";
    for (const auto& [task, workers] : indices.specialists) out << ' ' << task << '=' << workers;
    out << '\n';
}

} // namespace volmi::batch
