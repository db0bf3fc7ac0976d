#pragma once
// Stopping a series part-way: SIGINT and SIGTERM are caught and noted, and
// runs stop between two cycles when one came, so that their files end with
// whole records and the manifest marks them as interrupted.
#include <sys/types.h>

namespace volmi::batch {

// Ignores SIGPIPE and SIGXFSZ, so that a pipe to a parent that has gone or a
// file grown past the size limit is a failed write, which the command
// reports and cleans up after, not the end of the process.
void ignoreWriteSignals();

// Catches SIGINT and SIGTERM, and ignores the signals of failed writes.
void setUpSignals();

// The signal that asked to stop, 0 while none came.
int stopSignal();

// Notes `signal` as the one that asked to stop, unless one came already:
// a run stopped by a signal of its own stops the series.
void noteStopSignal(int signal);

// In a child process: it gets SIGTERM when its parent dies. False when the
// parent has died already.
bool endWithParent(pid_t parent);

} // namespace volmi::batch
