// volmi: the desktop program.
//
//   volmi [--dir DIR] [--seed N] [--open FILE | --replay FOLDER]
//
// It works in a program directory (--dir, by default Volmi's folder in the
// user's data directory), made on first start from the bundled data and
// completed later with bundled files it lacks, never replacing the user's
// own. It opens with the launcher, in which the user chooses how to begin,
// or with the replay of a finished run.
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/trace.h"
#include "kernel/tasks/stimulus.h"
#include "shell/launch/experiment_start.h"
#include "shell/launch/program_directory.h"
#include "ui/app/volmi_application.h"
#include "ui/pictures/picture_book.h"
#include "ui/replay/replay_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QStandardPaths>

namespace fs = std::filesystem;

// The bundled program directory: installed, beside the program's own
// directory (share/volmi next to bin/); else the sources' data/.
fs::path bundledData() {
    const fs::path installed =
        fs::path(QCoreApplication::applicationDirPath().toStdString()) / VOLMI_INSTALLED_DATA;
    std::error_code ignored;
    return fs::is_directory(installed, ignored) ? installed.lexically_normal()
                                                : fs::path(VOLMI_BUNDLED_DATA);
}

// A file given with --open: a predefined one (under private/) is loaded as
// "Load Predefined" does, any other as "Load Experiment" does.
volmi::ui::StartChoice openChoice(const fs::path& dir, const QString& file) {
    volmi::ui::StartChoice choice;
    choice.experimentFile = dir / file.toStdString();
    if (volmi::isPredefinedFile(dir, choice.experimentFile))
        choice.kind = volmi::ui::StartChoice::loadPredefined;
    return choice;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Volmi");
    QCommandLineParser args;
    args.setApplicationDescription("Volmi simulates ant colonies.");
    args.addHelpOption();
    args.addOption({"dir", "The program directory.", "DIR"});
    args.addOption({"open",
                    "Opens this seed, simulation or predefined file (relative to the program "
                    "directory) instead of showing the launcher.",
                    "FILE"});
    args.addOption({"replay",
                    "Replays the finished runs of the experiment in this folder (such as "
                    "exp/NAME, relative to the current directory) instead of showing the "
                    "launcher.",
                    "FOLDER"});
    args.addOption({"seed",
                    "The seed of the series: run R of an experiment draws from it as "
                    "volmi-batch's run R does with the same --seed (default: from the clock).",
                    "N"});
    args.process(app);
    bool seedGiven = false;
    const qulonglong givenSeed = args.value("seed").toULongLong(&seedGiven);
    if (args.isSet("seed") && !seedGiven) {
        QMessageBox::critical(nullptr, "Volmi", "--seed needs a whole number from 0 to 2^64-1.");
        return 2;
    }

    for (const char* option : {"dir", "open", "replay"})
        if (args.isSet(option) && args.value(option).isEmpty()) {
            QMessageBox::critical(nullptr, "Volmi",
                                  QString("--%1 needs a file or folder name.").arg(option));
            return 2;
        }

    // Relative to where the program was started, not to its directory.
    const QString replayFolder =
        args.isSet("replay")
            ? QString::fromStdString(fs::absolute(args.value("replay").toStdString()).string())
            : QString();

    const fs::path dir =
        args.isSet("dir")
            ? fs::absolute(args.value("dir").toStdString())
            : fs::path(
                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
    std::string problem;
    if (!volmi::prepareProgramDirectory(dir, bundledData(), &problem)) {
        QMessageBox::critical(
            nullptr, "Volmi",
            QString::fromStdString("The program directory cannot be made: " + problem));
        return 1;
    }
    fs::current_path(dir);
    volmi::startTrace(dir);
    const std::uint64_t clockSeed = volmi::seedRandomFromTime();
    const std::uint64_t seriesSeed = seedGiven ? givenSeed : clockSeed;
    volmi::debug("Series seed " + std::to_string(seriesSeed));
    volmi::initDefaultStimulus();
    volmi::The_Display.scale = 20;

    if (args.isSet("replay")) {
        volmi::ui::pictureBook().create();
        volmi::ui::openReplay(replayFolder);
        const int status = QApplication::exec();
        volmi::ui::pictureBook().release();
        return status;
    }

    volmi::ui::TVolmiApplication volmiApp;
    volmiApp.seriesSeed = seriesSeed;
    if (!(args.isSet("open") ? volmiApp.initMainWindow(openChoice(dir, args.value("open")))
                             : volmiApp.initMainWindow()))
        return 0;
    return QApplication::exec();
}
