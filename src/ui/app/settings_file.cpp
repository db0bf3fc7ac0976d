/*
 * Keeps window geometry and recent experiments through a QSettings object opened afresh for each
 * read or write, on the INI file settingsFile names at that moment. A path from setSettingsFile
 * comes before VOLMI_SETTINGS, which comes before the default. As no QSettings object is held, a
 * changed path counts from the next call on.
 */
#include "ui/app/settings_file.h"

#include "ui/app/window_placement.h"

#include <QStandardPaths>
#include <QStringList>

namespace volmi::ui {

namespace {

QString& chosenFile() {
    static QString file;
    return file;
}

const char* const recentKey = "recentExperiments";

} // namespace

QString settingsFile() {
    if (!chosenFile().isEmpty())
        return chosenFile();
    const QString given = qEnvironmentVariable("VOLMI_SETTINGS");
    if (!given.isEmpty())
        return given;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/volmi.ini";
}

void setSettingsFile(const QString& file) {
    chosenFile() = file;
}

std::unique_ptr<QSettings> openSettings() {
    return std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
}

void keepGeometry(const QWidget& window, const QString& key) {
    // The temporary QSettings writes its change out when it is destroyed at the end of the
    // statement.
    openSettings()->setValue(key + "/geometry", window.saveGeometry());
}

bool restoreGeometry(QWidget& window, const QString& key) {
    // With nothing kept, the byte array is empty and Qt refuses it, so keepOnScreen moves a window
    // only after a real restore.
    if (!window.restoreGeometry(openSettings()->value(key + "/geometry").toByteArray()))
        return false;
    keepOnScreen(window);
    return true;
}

RecentExperiments readRecentExperiments() {
    std::vector<std::string> kept;
    for (const QString& file : openSettings()->value(recentKey).toStringList())
        kept.push_back(file.toStdString());
    return RecentExperiments(kept);
}

void keepRecentExperiments(const RecentExperiments& recent) {
    QStringList files;
    for (const std::string& file : recent.toKeep())
        files << QString::fromStdString(file);
    openSettings()->setValue(recentKey, files);
}

void rememberExperiment(const std::filesystem::path& file) {
    RecentExperiments recent = readRecentExperiments();
    recent.add(file);
    keepRecentExperiments(recent);
}

} // namespace volmi::ui
