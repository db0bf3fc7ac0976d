/*
 * Starts this same executable again as a detached process in replay mode, so the replay goes on
 * when the calling program ends.
 */
#include "ui/replay/replay_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace volmi::ui {

QStringList replayArguments(const QString& programDirectory, const QString& folder) {
    // A relative folder is taken from the program directory; an absolute one passes unchanged.
    return {"--dir", programDirectory, "--replay", QDir(programDirectory).absoluteFilePath(folder)};
}

bool startReplayProgram(const QString& folder, QString* error) {
    QProcess program;
    program.setProgram(QCoreApplication::applicationFilePath());
    program.setArguments(replayArguments(QDir::currentPath(), folder));
    if (program.startDetached())
        return true;
    *error = program.errorString();
    return false;
}

} // namespace volmi::ui
