#pragma once
// What the program remembers between starts (the windows' layout, sizes and
// places; the recent experiments), in one settings file of the user's
// configuration folder, or where VOLMI_SETTINGS or setSettingsFile puts it
// (tests, screenshots).
#include "shell/launch/recent_experiments.h"

#include <QSettings>
#include <QString>
#include <QWidget>

#include <memory>

namespace volmi::ui {

QString settingsFile();
// Puts the file there from now on; the empty text goes back to the default.
void setSettingsFile(const QString& file);
std::unique_ptr<QSettings> openSettings();

// The size and place of `window`, kept under `key`, and given back to it
// (moved onto this screen as far as it fits); false, the window left as it
// is, when none was kept.
void keepGeometry(const QWidget& window, const QString& key);
bool restoreGeometry(QWidget& window, const QString& key);

RecentExperiments readRecentExperiments();
void keepRecentExperiments(const RecentExperiments& recent);
// `file` becomes the newest of the kept recent experiments.
void rememberExperiment(const std::filesystem::path& file);

} // namespace volmi::ui
