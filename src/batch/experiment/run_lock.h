#pragma once
// A lock file per run (runNNN.lock beside its files) so that two processes
// never run one run at once: it names the process that holds it and its
// host. A lock whose process has ended on this host is stale and taken over.
#include "batch/series/run_series.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace volmi::batch {

std::filesystem::path runLockFile(const std::filesystem::path& directory, int run);

// Locks every run of `runs` for this process, or none: false, with `error`
// naming the run and the process that holds it, when another live process
// holds one of them, or the experiment's lock when it cannot be taken.
bool lockRuns(const std::filesystem::path& directory, const std::vector<int>& runs,
              BatchError& error);

// Removes the locks whose process has ended on this host: a series killed
// after a run ended but before it let go of its lock leaves one behind.
void removeStaleLocks(const std::filesystem::path& directory);

// Empty when no live process holds a run of the experiment; otherwise says
// which run is being run by which process.
std::string runInProgress(const std::filesystem::path& directory);

// In a child process: takes over the lock of `run` from its parent. False
// when the lock is no longer the parent's.
bool takeOverRunLock(const std::filesystem::path& directory, int run, pid_t parent);

// Removes the lock of `run` when this process holds it.
void unlockRun(const std::filesystem::path& directory, int run);

} // namespace volmi::batch
