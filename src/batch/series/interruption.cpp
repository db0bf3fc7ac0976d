#include "batch/series/interruption.h"

#include "experiments/manager/exp_manager.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace volmi::batch {

namespace {

volatile std::sig_atomic_t caught = 0;

void noteSignal(int signal) {
    if (caught == 0)
        caught = signal;
}

void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

void ignoreWriteSignals() {
    handle(SIGPIPE, SIG_IGN);
    handle(SIGXFSZ, SIG_IGN);
}

void setUpSignals() {
    // No SA_RESTART: a wait for children wakes up at once.
    handle(SIGINT, noteSignal);
    handle(SIGTERM, noteSignal);
    ignoreWriteSignals();
    // A large situation takes a while to load: a signal stops it too.
    stopLoading = [] { return caught != 0; };
}

int stopSignal() {
    return caught;
}

void noteStopSignal(int signal) {
    noteSignal(signal);
}

bool endWithParent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have died before the request was made.
    return getppid() == parent;
}

} // namespace volmi::batch
