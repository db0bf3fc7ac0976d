/*
 * Runs a list of jobs one by one in this process, or several at once in forked children. A child
 * sends lines through a pipe, the cycles it reaches and then one summary or error, while the
 * parent polls the pipes and feeds the progress. When a pipe closes, the parent reaps the child
 * and files its last message as a job summary or as the error of the series. An error or a stop
 * signal keeps further runs from starting, and running children are waited for before anything is
 * returned.
 */
#include "batch/series/parallel_runs.h"

#include "batch/series/interruption.h"
#include "batch/experiment/run_lock.h"
#include "batch/series/run_report.h"
#include "foundations/text_utils.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

namespace volmi::batch {

namespace {

using Clock = std::chrono::steady_clock;

// Writes messages to the parent; a parent that has gone reads nothing.
class ParentPipe {
public:
    explicit ParentPipe(int fd) : fd_(fd) {}

    void send(const RunMessage& message) {
        const std::string line = encodeRunMessage(message) + "\n";
        // write() may take only part of the line, so the loop goes on from the first byte not yet
        // sent.
        for (std::size_t at = 0; at < line.size();) {
            const ssize_t n = write(fd_, line.data() + at, line.size() - at);
            if (n <= 0)
                return;
            at += static_cast<std::size_t>(n);
        }
    }
    // A few times a second at most.
    void cycleReached(long cycle) {
        // The cheap mask comes first, so the clock is read only at multiples of 256 cycles; of
        // those, one is sent if 250 ms have passed since the last.
        if ((cycle & 255) != 0 || Clock::now() - lastSent_ < std::chrono::milliseconds(250))
            return;
        lastSent_ = Clock::now();
        send(CycleReached{cycle});
    }

private:
    int fd_;
    Clock::time_point lastSent_{};
};

// "run 003 of trial/p002"
std::string nameOf(const RunJob& job) {
    return "run " + IntToPChar(job.run, 3) + " of " + job.plan->name;
}

// The child's whole life after the fork. It ties itself to the parent before taking over the run's
// lock, and takes the lock before running, so no run starts without both. Whatever happens on
// these paths, one summary or one error is sent last, which is what finish() looks for.
[[noreturn]] void runInChild(const RunJob& job, pid_t parent, int fd) {
    ParentPipe pipe(fd);
    BatchError error;
    std::optional<RunSummary> summary;
    if (!endWithParent(parent))
        error = {exitUsage, "the series stopped before " + nameOf(job) + " began"};
    else if (!takeOverRunLock(job.plan->directory, job.run, parent))
        error = {exitUsage, nameOf(job) + " is being run by another process"};
    else
        summary = runOne(*job.plan, job.run, error, [&](long cycle) { pipe.cycleReached(cycle); });
    if (summary)
        pipe.send(*summary);
    else
        pipe.send(error);
    close(fd);
    // _exit skips the exit handlers and stdio buffers copied from the parent. A stop signal
    // travels in the status: SIGTERM, 15, gives 143, and finish() takes the 128 off again.
    _exit(stopSignal() != 0 ? 128 + stopSignal() : 0);
}

struct Child {
    std::size_t job = 0; // its place in the list of jobs
    pid_t pid = 0;
    int pipe = -1;
    std::string received;           // the part of a line not read yet
    std::optional<RunMessage> last; // the last message but cycles
};

// Forks a child that runs one run and reports through a pipe.
std::optional<Child> start(const std::vector<RunJob>& jobs, std::size_t job) {
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    // Text still buffered at the fork would be copied into the child and could be written twice.
    std::fflush(nullptr);
    // Taken before the fork, so that the child can compare it with getppid() and notice a parent
    // that has died meanwhile.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(ends[0]);
        runInChild(jobs[job], parent, ends[1]);
    }
    // The end of the pipe shows only once every copy of its write end is closed. Closing this one
    // before the next fork also keeps later children from inheriting it.
    close(ends[1]);
    return Child{job, pid, ends[0], {}, std::nullopt};
}

// The runs in hand and what they reported.
class Children {
public:
    Children(const std::vector<RunJob>& jobs, int processes, Progress& progress)
        : jobs_(jobs), processes_(processes), progress_(progress), done_(jobs.size()) {}

    std::optional<JobSummaries> run(BatchError& error);

private:
    bool startMore();
    void stopAll();
    void waitForMessages();
    // Reads what a child wrote; false when its pipe is closed.
    bool read(Child& child);
    void handleLine(Child& child, const std::string& line);
    void finish(Child& child);
    void fail(const BatchError& error);

    const std::vector<RunJob>& jobs_;
    int processes_;
    Progress& progress_;
    std::vector<Child> running_;
    std::size_t next_ = 0;
    bool stopsPassedOn_ = false;
    JobSummaries done_;
    std::optional<BatchError> error_;
};

// Fills the free places: with five jobs and two processes it starts jobs 0 and 1, then job 2 once
// one of them has ended. False only when a process could not be started; an error or signal noted
// before just starts nothing and answers true.
bool Children::startMore() {
    while (!error_ && stopSignal() == 0 && next_ < jobs_.size() &&
           static_cast<int>(running_.size()) < processes_) {
        std::optional<Child> child = start(jobs_, next_);
        if (!child) {
            fail({exitUnreadable, "cannot start a process for " + nameOf(jobs_[next_])});
            return false;
        }
        running_.push_back(*child);
        progress_.runStarted(child->job);
        ++next_;
    }
    return true;
}

// Children in the terminal's process group have the signal already.
void Children::stopAll() {
    // Passed on once, although the loops of run() call this at each turn.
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
    // Goes backwards because fds[i] belongs to running_[i]: erasing child 1 of three moves child 2
    // into its place, and that one has been dealt with already. Any event leads to a read, since a
    // closed pipe may report a hang-up without POLLIN.
    for (std::size_t i = fds.size(); i-- > 0;)
        if (fds[i].revents != 0 && !read(running_[i])) {
            finish(running_[i]);
            running_.erase(running_.begin() + static_cast<long>(i));
        }
}

bool Children::read(Child& child) {
    char buffer[4096];
    // One read for each poll: a second could block on an empty pipe and hold up the other
    // children.
    const ssize_t n = ::read(child.pipe, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
        return true;
    if (n <= 0)
        return false;
    child.received.append(buffer, static_cast<std::size_t>(n));
    // Lines may arrive in pieces. After "cycle\t25" nothing is handled; when "6\n" follows, the
    // whole line gives cycle 256. What comes after the last newline waits in `received`.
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
        progress_.runCycle(child.job, reached->cycle);
        return;
    }
    // Cycles return above, so they never replace the summary or error kept here.
    child.last = message;
}

void Children::finish(Child& child) {
    close(child.pipe);
    int status = 0;
    // Repeated when a signal interrupts it, so that the child is reaped and `status` is really
    // filled.
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) > 128)
        noteStopSignal(WEXITSTATUS(status) - 128);
    // The report counts before the way the child ended: a run that sent its summary has one even
    // if a signal then stopped it. Only a child without a report is judged by its status.
    const RunSummary* summary = child.last ? std::get_if<RunSummary>(&*child.last) : nullptr;
    if (summary) {
        done_[child.job] = *summary;
        progress_.runEnded(child.job, *summary);
        return;
    }
    if (const BatchError* error = child.last ? std::get_if<BatchError>(&*child.last) : nullptr) {
        fail(*error);
        return;
    }
    const std::string run = nameOf(jobs_[child.job]);
    if (WIFSIGNALED(status)) {
        // Noting the signal stops the whole series. A child killed by signal 9 gives the error
        // status 137.
        noteStopSignal(WTERMSIG(status));
        fail({128 + WTERMSIG(status), run + " was stopped by signal " +
                                          std::to_string(WTERMSIG(status)) +
                                          " before it ended; go on with --resume"});
        return;
    }
    fail({exitUnreadable, run + " stopped without reporting"});
}

void Children::fail(const BatchError& error) {
    // Children that end later may fail too; the first error is the one reported.
    if (!error_)
        error_ = error;
}

std::optional<JobSummaries> Children::run(BatchError& error) {
    while (startMore() && (!running_.empty() || next_ < jobs_.size())) {
        stopAll();
        // Nothing is running though jobs remain, so an error or a signal kept startMore() from
        // starting them; without this exit the loop would go on forever.
        if (running_.empty())
            break;
        waitForMessages();
        progress_.tick();
    }
    // Whatever stopped the series, the children still running end first.
    while (!running_.empty()) {
        stopAll();
        waitForMessages();
    }
    // A stop signal alone is no error here: the summaries are returned, with none for the jobs
    // that did not start.
    if (error_) {
        error = *error_;
        return std::nullopt;
    }
    return done_;
}

// One run after the other in this process; a signal that asks to stop ends
// the run in hand and starts no other.
std::optional<JobSummaries> runHere(const std::vector<RunJob>& jobs, BatchError& error,
                                    Progress& progress) {
    JobSummaries summaries(jobs.size());
    for (std::size_t job = 0; job < jobs.size() && stopSignal() == 0; ++job) {
        progress.runStarted(job);
        summaries[job] = runOne(*jobs[job].plan, jobs[job].run, error,
                                [&](long cycle) { progress.runCycle(job, cycle); });
        // runOne has filled `error`; the summaries of the earlier runs are given up.
        if (!summaries[job])
            return std::nullopt;
        progress.runEnded(job, *summaries[job]);
    }
    return summaries;
}

} // namespace

std::vector<RunJob> jobsOf(const SeriesPlan& plan) {
    std::vector<RunJob> jobs;
    for (int run : plan.runs)
        jobs.push_back({&plan, run});
    return jobs;
}

std::optional<JobSummaries> runJobs(const std::vector<RunJob>& jobs, int processes,
                                    BatchError& error, Progress& progress) {
    // A single job gains nothing from a process of its own.
    if (processes > 1 && jobs.size() > 1)
        return Children(jobs, processes, progress).run(error);
    return runHere(jobs, error, progress);
}

} // namespace volmi::batch
