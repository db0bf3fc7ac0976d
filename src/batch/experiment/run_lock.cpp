/*
 * Keeps two processes off the same run by means of small files holding a process id and a host
 * name. lockRuns claims several runs or none, takeOverRunLock passes a claim from parent to child,
 * and unlockRun gives it up. Claims and takeovers happen under ManifestLock, so that no other
 * process can step in between judging a holder dead and overwriting its file. The two functions
 * that scan the folder, and unlockRun, do not take that lock themselves.
 */
#include "batch/experiment/run_lock.h"

#include "batch/experiment/manifest.h"
#include "foundations/text_utils.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

struct Holder {
    pid_t pid = 0;
    std::string host;
};

std::string thisHost() {
    char name[256] = {};
    // One byte is held back so that the name ends in a zero even if it is cut off.
    gethostname(name, sizeof name - 1);
    return name;
}

std::optional<Holder> holderOf(const fs::path& lock) {
    std::ifstream in(lock);
    Holder holder;
    // An empty or half-written file gives no holder, which lockRun treats as free to take.
    if (!(in >> holder.pid >> holder.host))
        return std::nullopt;
    return holder;
}

// A zombie has ended although its pid still answers.
bool isZombie(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The line reads like "812 (my prog) Z 1". The program's name may itself contain spaces or
    // brackets, so the search is for the last one, and the state stands two characters after it.
    // Without /proc the line is empty and the process is not taken for a zombie.
    const std::size_t name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'Z';
}

// A process of another host cannot be asked: it counts as alive.
bool isAlive(const Holder& holder) {
    if (holder.host != thisHost())
        return true;
    // Signal 0 sends nothing and merely asks whether the process exists. Failures other than
    // ESRCH, such as missing permission for another user's process, still mean it is there. Ids of
    // zero or below would address process groups, so they are ruled out first.
    if (holder.pid <= 0 || (kill(holder.pid, 0) != 0 && errno == ESRCH))
        return false;
    return !isZombie(holder.pid);
}

// The flags choose the meaning: O_CREAT with O_EXCL claims a lock that must not exist yet, O_TRUNC
// overwrites one that must. Callers read errno after a failure.
bool writeHolder(const fs::path& lock, int flags) {
    const int fd = open(lock.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
    if (fd < 0)
        return false;
    const std::string text = std::to_string(getpid()) + " " + thisHost() + "\n";
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}

// "run 002 of trial is held by process ...", for the lock of run 2 of trial.
std::string heldBy(const fs::path& lock, const Holder& holder) {
    // For run002.lock the stem is "run002", and dropping three characters leaves "002".
    const std::string run = lock.stem().string().substr(3);
    return "run " + run + " of " + lock.parent_path().filename().string() + " is held by process " +
           std::to_string(holder.pid) + " on " + holder.host + ", which runs it or is to run it (" +
           lock.string() + "; remove that file if the process has ended)";
}

// Takes the lock of one run, or says who holds it. A stale lock, or one
// that cannot be read (its writer ended at once), is taken over.
bool lockRun(const fs::path& directory, int run, std::string& problem) {
    const fs::path lock = runLockFile(directory, run);
    if (writeHolder(lock, O_CREAT | O_EXCL))
        return true;
    if (errno != EEXIST) {
        problem = lock.string() + ": " + std::strerror(errno);
        return false;
    }
    const std::optional<Holder> holder = holderOf(lock);
    // Locking a run this process already holds succeeds. This has to come before the test for a
    // living holder, which would refuse the process its own lock.
    if (holder && holder->pid == getpid() && holder->host == thisHost())
        return true;
    if (holder && isAlive(*holder)) {
        problem = heldBy(lock, *holder);
        return false;
    }
    if (writeHolder(lock, O_TRUNC))
        return true;
    problem = lock.string() + ": " + std::strerror(errno);
    return false;
}

} // namespace

fs::path runLockFile(const fs::path& directory, int run) {
    return directory / ("run" + IntToPChar(run, 3) + ".lock");
}

bool lockRuns(const fs::path& directory, const std::vector<int>& runs, BatchError& error) {
    ManifestLock turn(directory);
    if (!turn.held(error))
        return false;
    std::string problem;
    std::vector<int> locked;
    for (int run : runs) {
        if (!lockRun(directory, run, problem)) {
            // Gives back the runs claimed so far. The manifest lock is still held here, so no
            // other process claims through lockRuns in the middle of this.
            for (int taken : locked)
                unlockRun(directory, taken);
            error = {exitUsage, problem};
            return false;
        }
        locked.push_back(run);
    }
    return true;
}

namespace {

// Calls `visit` with every run lock of the folder that names its holder;
// stops at the first call that answers true.
template <typename Visit> void visitRunLocks(const fs::path& directory, Visit visit) {
    // Three digits or more, as run 1000 no longer fits in three. The manifest's own lock file does
    // not match.
    static const std::regex lockName("run[0-9]{3,}\\.lock");
    std::error_code ignored;
    // With the error code, a folder that cannot be opened yields no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(directory, ignored)) {
        if (!std::regex_match(entry.path().filename().string(), lockName))
            continue;
        const std::optional<Holder> holder = holderOf(entry.path());
        if (holder && visit(entry.path(), *holder))
            return;
    }
}

} // namespace

void removeStaleLocks(const fs::path& directory) {
    visitRunLocks(directory, [](const fs::path& lock, const Holder& holder) {
        std::error_code ignored;
        if (!isAlive(holder))
            fs::remove(lock, ignored);
        // Keeps the walk going, as several locks may be stale.
        return false;
    });
}

std::string runInProgress(const fs::path& directory) {
    std::string running;
    visitRunLocks(directory, [&](const fs::path& lock, const Holder& holder) {
        // This process's own locks do not count as somebody else's run in progress.
        if (isAlive(holder) && holder.pid != getpid())
            running = heldBy(lock, holder);
        return !running.empty();
    });
    return running;
}

bool takeOverRunLock(const fs::path& directory, int run, pid_t parent) {
    ManifestLock turn(directory);
    if (!turn.held())
        return false;
    const fs::path lock = runLockFile(directory, run);
    const std::optional<Holder> holder = holderOf(lock);
    if (!holder || holder->pid != parent || holder->host != thisHost())
        return false;
    // Without O_CREAT this fails if the file has vanished meanwhile, rather than making a new
    // claim.
    return writeHolder(lock, O_TRUNC);
}

// The holder is checked first, so a parent calling this after its child took the lock over leaves
// the child's claim alone. Do not take a ManifestLock in here: lockRuns calls this while holding
// one and would wait for itself.
void unlockRun(const fs::path& directory, int run) {
    const fs::path lock = runLockFile(directory, run);
    const std::optional<Holder> holder = holderOf(lock);
    if (holder && holder->pid == getpid() && holder->host == thisHost()) {
        std::error_code ignored;
        fs::remove(lock, ignored);
    }
}

} // namespace volmi::batch
