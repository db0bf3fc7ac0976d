#pragma once
// What the program remembers between starts (the windows' layout, sizes and
// places; the recent experiments), in one settings file of the user's
// configuration folder, or where VOLMI_SETTINGS or setSettingsFile puts it
// (tests, screenshots).
#include "shell/recent_experiments.h"

#include <QSettings>
#include <QString>

#include <memory>

namespace volmi::ui {

QString settingsFile();
// Puts the file there from now on; the empty text goes back to the default.
void setSettingsFile(const QString& file);
std::unique_ptr<QSettings> openSettings();

RecentExperiments readRecentExperiments();
void keepRecentExperiments(const RecentExperiments& recent);
// `file` becomes the newest of the kept recent experiments.
void rememberExperiment(const std::filesystem::path& file);

} // namespace volmi::ui
