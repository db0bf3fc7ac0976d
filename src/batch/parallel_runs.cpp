#include "batch/parallel_runs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace volmi::batch {

namespace {

// A summary or an error travels from a child to its parent as one line.
std::string encode(const std::optional<RunSummary>& summary, const BatchError& error) {
    std::ostringstream line;
    if (!summary) {
        line << "error " << error.status << ' ' << error.message;
        return line.str();
    }
    const RunSummary& s = *summary;
    line << "ok " << s.run << ' ' << s.seed << ' ' << s.cycles << ' ' << s.reason << ' '
         << s.queens << ' ' << s.workers << ' ' << s.cocoons << ' ' << s.larvae << ' ' << s.eggs
         << ' ' << s.speciesChecksum << ' ' << s.fecondated << ' ' << s.intervalSpread << ' '
         << s.taskFrequencyFile.string();
    return line.str();
}

bool decode(const std::string& text, RunSummary& summary, BatchError& error) {
    std::istringstream line(text);
    std::string tag;
    line >> tag;
    if (tag == "ok") {
        std::string file;
        line >> summary.run >> summary.seed >> summary.cycles >> summary.reason >> summary.queens >>
            summary.workers >> summary.cocoons >> summary.larvae >> summary.eggs >>
            summary.speciesChecksum >> summary.fecondated >> summary.intervalSpread;
        std::getline(line >> std::ws, file);
        summary.taskFrequencyFile = file;
        return static_cast<bool>(line) || line.eof();
    }
    error.status = 3;
    line >> error.status;
    std::getline(line >> std::ws, error.message);
    if (tag != "error") error.message = "a run stopped without reporting";
    return false;
}

struct Child {
    int run;
    pid_t pid;
    int pipe;
};

// Forks a child that runs one run and writes its summary into a pipe.
std::optional<Child> start(const SeriesPlan& plan, int run) {
    int ends[2];
    if (pipe(ends) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        close(ends[0]);
        BatchError error;
        const std::string line = encode(runOne(plan, run, error, nullptr), error) + "\n";
        const ssize_t written = write(ends[1], line.data(), line.size());
        close(ends[1]);
        _exit(written == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    close(ends[1]);
    return Child{run, pid, ends[0]};
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

} // namespace

std::optional<std::vector<RunSummary>> runInProcesses(
    const SeriesPlan& plan, int jobs, BatchError& error,
    const std::function<void(const RunSummary&)>& onRunDone) {
    std::map<int, RunSummary> done;
    std::vector<Child> running;
    std::size_t next = 0;
    bool failed = false;
    while (next < plan.runs.size() || !running.empty()) {
        while (!failed && next < plan.runs.size() && static_cast<int>(running.size()) < jobs) {
            std::optional<Child> child = start(plan, plan.runs[next]);
            if (!child) {
                error = {3, "cannot start a process for run " + std::to_string(plan.runs[next])};
                failed = true;
                break;
            }
            running.push_back(*child);
            ++next;
        }
        if (running.empty()) break;
        // Children end in any order; their pipes are read in start order,
        // which keeps at most `jobs` running and loses nothing.
        Child child = running.front();
        running.erase(running.begin());
        const std::string report = readAll(child.pipe);
        waitpid(child.pid, nullptr, 0);
        RunSummary summary;
        BatchError childError;
        if (decode(report, summary, childError)) {
            done[summary.run] = summary;
            if (onRunDone) onRunDone(summary);
        } else if (!failed) {
            error = childError;
            failed = true;
        }
    }
    if (failed) return std::nullopt;
    std::vector<RunSummary> summaries;
    for (int run : plan.runs)
        if (done.count(run)) summaries.push_back(done[run]);
    return summaries;
}

} // namespace volmi::batch
