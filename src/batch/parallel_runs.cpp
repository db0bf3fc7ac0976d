/*
 * Runs the runs of a series in child processes, at most `jobs` at once, and gathers their
 * summaries. Each child writes its messages as lines into a pipe; the parent polls the pipes,
 * shows cycles as progress and keeps the last other message as the child's result. A closed pipe
 * is the sign that a child has ended: it is then reaped and its result or error filed. After an
 * error or a stop signal no further run starts, but the children in hand are waited for.
 */
#include "batch/parallel_runs.h"

#include "batch/interruption.h"
#include "batch/run_lock.h"
#include "batch/run_report.h"
#include "foundations/text_utils.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>

namespace volmi::batch {

namespace {

using Clock = std::chrono::steady_clock;

// Writes messages to the parent; a parent that has gone reads nothing.
class ParentPipe {
public:
    explicit ParentPipe(int fd) : fd_(fd) {}

    // write may take only part of the line, so the loop goes on from where it stopped; on an error
    // the rest is given up.
    void send(const RunMessage& message) {
        const std::string line = encodeRunMessage(message) + "\n";
        for (std::size_t at = 0; at < line.size();) {
            const ssize_t n = write(fd_, line.data() + at, line.size() - at);
            if (n <= 0)
                return;
            at += static_cast<std::size_t>(n);
        }
    }
    // A few times a second at most.
    void cycleReached(long cycle) {
        // The clock is read only at multiples of 256 cycles, which keeps the cost per cycle small:
        // cycle 512 is sent if 250 ms have passed since the last one, cycle 513 is never sent.
        if ((cycle & 255) != 0 || Clock::now() - lastSent_ < std::chrono::milliseconds(250))
            return;
        lastSent_ = Clock::now();
        send(CycleReached{cycle});
    }

private:
    int fd_;
    Clock::time_point lastSent_{};
};

// The whole life of a child: tie it to the parent, take over the run's lock, run, and send either
// a summary or an error. The lock must be held before runOne begins.
[[noreturn]] void runInChild(const SeriesPlan& plan, int run, pid_t parent, int fd) {
    ParentPipe pipe(fd);
    BatchError error;
    std::optional<RunSummary> summary;
    if (!endWithParent(parent))
        error = {exitUsage, "the series stopped before run " + IntToPChar(run, 3) + " began"};
    else if (!takeOverRunLock(plan.directory, run, parent))
        error = {exitUsage, "run " + IntToPChar(run, 3) + " is being run by another process"};
    else
        summary = runOne(plan, run, error, [&](long cycle) { pipe.cycleReached(cycle); });
    if (summary)
        pipe.send(*summary);
    else
        pipe.send(error);
    close(fd);
    // _exit skips the exit handlers and stream buffers inherited from the parent. A stop signal is
    // passed on in the status, SIGINT (2) as 130 and SIGTERM (15) as 143, which finish() turns
    // back into the signal.
    _exit(stopSignal() != 0 ? 128 + stopSignal() : 0);
}

struct Child {
    int run = 0;
    pid_t pid = 0;
    int pipe = -1;
    std::string received;           // the part of a line not read yet
    std::optional<RunMessage> last; // the last message but cycles
};

// Forks a child that runs one run and reports through a pipe.
std::optional<Child> start(const SeriesPlan& plan, int run) {
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(ends[0]);
        runInChild(plan, run, parent, ends[1]);
    }
    // The parent must not keep the writing end open, or it would never see the end of the pipe
    // when the child exits.
    close(ends[1]);
    return Child{run, pid, ends[0], {}, std::nullopt};
}

// The runs in hand and what they reported.
class Children {
public:
    Children(const SeriesPlan& plan, int jobs, Progress* progress)
        : plan_(plan), jobs_(jobs), progress_(progress) {}

    std::optional<std::vector<RunSummary>> run(BatchError& error);

private:
    bool startMore();
    void stopAll();
    void waitForMessages();
    // Reads what a child wrote; false when its pipe is closed.
    bool read(Child& child);
    void handleLine(Child& child, const std::string& line);
    void finish(Child& child);
    void fail(const BatchError& error);

    const SeriesPlan& plan_;
    int jobs_;
    Progress* progress_;
    std::vector<Child> running_;
    std::size_t next_ = 0;
    bool stopsPassedOn_ = false;
    std::map<int, RunSummary> done_;
    std::optional<BatchError> error_;
};

// Fills the free places up to jobs_. False means only that a process could not be started; a stop
// signal or an earlier error starts nothing and still gives true.
bool Children::startMore() {
    while (!error_ && stopSignal() == 0 && next_ < plan_.runs.size() &&
           static_cast<int>(running_.size()) < jobs_) {
        std::optional<Child> child = start(plan_, plan_.runs[next_]);
        if (!child) {
            fail({exitUnreadable,
                  "cannot start a process for run " + std::to_string(plan_.runs[next_])});
            return false;
        }
        running_.push_back(*child);
        if (progress_)
            progress_->runStarted(child->run);
        ++next_;
    }
    return true;
}

// Children in the terminal's process group have the signal already.
void Children::stopAll() {
    if (stopsPassedOn_ || stopSignal() == 0)
        return;
    stopsPassedOn_ = true;
    for (const Child& child : running_)
        kill(child.pid, SIGTERM);
}

void Children::waitForMessages() {
    std::vector<pollfd> fds;
    for (const Child& child : running_)
        fds.push_back({child.pipe, POLLIN, 0});
    // A signal cuts the wait short; the progress line is refreshed meanwhile.
    if (poll(fds.data(), fds.size(), 1000) <= 0)
        return;
    // Goes backwards because finished children are erased: fds[i] belongs to running_[i], and
    // erasing shifts only the places already visited.
    for (std::size_t i = fds.size(); i-- > 0;)
        if (fds[i].revents != 0 && !read(running_[i])) {
            finish(running_[i]);
            running_.erase(running_.begin() + static_cast<long>(i));
        }
}

bool Children::read(Child& child) {
    char buffer[4096];
    const ssize_t n = ::read(child.pipe, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
        return true;
    if (n <= 0)
        return false;
    child.received.append(buffer, static_cast<std::size_t>(n));
    // A read can end in the middle of a line. After "abc\nde" the line "abc" is handled and "de"
    // waits for the next read.
    for (std::size_t end; (end = child.received.find('\n')) != std::string::npos;) {
        handleLine(child, child.received.substr(0, end));
        child.received.erase(0, end + 1);
    }
    return true;
}

void Children::handleLine(Child& child, const std::string& line) {
    std::optional<RunMessage> message = decodeRunMessage(line);
    if (!message)
        return;
    if (const auto* reached = std::get_if<CycleReached>(&*message)) {
        if (progress_)
            progress_->runCycle(child.run, reached->cycle);
        return;
    }
    child.last = message;
}

// Reaps the child and files its outcome. A summary comes first, even if the child was stopped by a
// signal; then an error it sent; and only without either is the way it ended turned into an error.
void Children::finish(Child& child) {
    close(child.pipe);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A signal noted by the child counts for the parent too, so startMore starts nothing more and
    // stopAll passes the stop on to the others.
    if (WIFEXITED(status) && WEXITSTATUS(status) > 128)
        noteStopSignal(WEXITSTATUS(status) - 128);
    const RunSummary* summary = child.last ? std::get_if<RunSummary>(&*child.last) : nullptr;
    if (summary) {
        done_[summary->run] = *summary;
        if (progress_)
            progress_->runEnded(*summary);
        return;
    }
    if (const BatchError* error = child.last ? std::get_if<BatchError>(&*child.last) : nullptr) {
        fail(*error);
        return;
    }
    const std::string run = IntToPChar(child.run, 3);
    if (WIFSIGNALED(status)) {
        noteStopSignal(WTERMSIG(status));
        fail({128 + WTERMSIG(status), "run " + run + " was stopped by signal " +
                                          std::to_string(WTERMSIG(status)) +
                                          " before it ended; go on with --resume"});
        return;
    }
    fail({exitUnreadable, "run " + run + " stopped without reporting"});
}

void Children::fail(const BatchError& error) {
    // The first error is kept; later ones are often only its consequences.
    if (!error_)
        error_ = error;
}

std::optional<std::vector<RunSummary>> Children::run(BatchError& error) {
    while (startMore() && (!running_.empty() || next_ < plan_.runs.size())) {
        stopAll();
        // Nothing is running and nothing more was started, as after a stop signal, so there is no
        // pipe to wait for.
        if (running_.empty())
            break;
        waitForMessages();
        if (progress_)
            progress_->tick();
    }
    // Whatever stopped the series, the children still running end first.
    while (!running_.empty()) {
        stopAll();
        waitForMessages();
    }
    if (error_) {
        error = *error_;
        return std::nullopt;
    }
    std::vector<RunSummary> summaries;
    // Summaries come in the order of the plan, not in the order of ending; runs without one, such
    // as those never started, are left out.
    for (int run : plan_.runs)
        if (done_.count(run) > 0)
            summaries.push_back(done_[run]);
    return summaries;
}

} // namespace

std::optional<std::vector<RunSummary>> runInProcesses(const SeriesPlan& plan, int jobs,
                                                      BatchError& error, Progress* progress) {
    return Children(plan, jobs, progress).run(error);
}

} // namespace volmi::batch
