#pragma once
// A replay opened from the simulation window runs in a program of its own:
// the replay draws with the display state the simulation shares, so the two
// never share one process.
#include <QString>
#include <QStringList>

namespace volmi::ui {

// The arguments of that program: the program directory and the folder, each
// one argument as it is (no shell reads them).
QStringList replayArguments(const QString& programDirectory, const QString& folder);

// Starts it; false, with `error` saying why, when it cannot start.
bool startReplayProgram(const QString& folder, QString* error);

} // namespace volmi::ui
