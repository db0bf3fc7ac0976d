// volmi: the desktop program.
//
//   volmi [--dir DIR] [--load FILE | --create [--species NAME] [--nest NAME] [--edit-nest]]
//
// It works in a program directory (--dir, by default Volmi's folder in the
// user's data directory), made on first start from the bundled data and
// completed later with bundled files it lacks, never replacing the user's
// own. Without a choice it opens the bundled default experiment.
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/trace.h"
#include "kernel/stimulus.h"
#include "shell/program_directory.h"
#include "ui/volmi_application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QStandardPaths>

#include <iostream>

namespace {

namespace fs = std::filesystem;
using volmi::ui::StartChoice;

fs::path defaultProgramDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
}

StartChoice startChoiceOf(const QCommandLineParser& args, const fs::path& dir) {
    StartChoice choice;
    if (args.isSet("create")) {
        choice.kind = StartChoice::createExperiment;
        choice.speciesFile = dir / "species" / (args.value("species").toStdString() + ".spc");
        choice.nestFile = dir / "nests" / (args.value("nest").toStdString() + ".nst");
        choice.editNest = args.isSet("edit-nest");
    } else {
        choice.experimentFile = args.isSet("load") ? fs::absolute(args.value("load").toStdString())
                                                   : dir / "exp" / "default" / "seed.exp";
        choice.kind = choice.experimentFile.parent_path().parent_path().filename() == "exp"
                          ? StartChoice::loadExperiment
                          : StartChoice::loadPredefined;
    }
    return choice;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Volmi");
    QCommandLineParser args;
    args.setApplicationDescription("Volmi simulates ant colonies.");
    args.addHelpOption();
    args.addOptions({{"dir", "The program directory.", "DIR"},
                     {"load", "Open this situation file.", "FILE"},
                     {"create", "Create an experiment from a species and a nest."},
                     {"species", "The species of --create.", "NAME", "default"},
                     {"nest", "The nest of --create.", "NAME", "default"},
                     {"edit-nest", "Edit the nest before placing agents."}});
    args.process(app);

    const fs::path dir =
        args.isSet("dir") ? fs::absolute(args.value("dir").toStdString()) : defaultProgramDirectory();
    const StartChoice choice = startChoiceOf(args, dir);
    std::string problem;
    if (!volmi::prepareProgramDirectory(dir, VOLMI_BUNDLED_DATA, &problem)) {
        QMessageBox::critical(nullptr, "Volmi",
                              QString::fromStdString("The program directory cannot be made: " +
                                                     problem));
        return 1;
    }
    fs::current_path(dir);
    volmi::startTrace(dir);
    volmi::seedRandomFromTime();
    volmi::initDefaultStimulus();
    volmi::The_Display.scale = 20;

    volmi::ui::TVolmiApplication volmiApp;
    if (!volmiApp.initMainWindow(choice))
        return 1;
    return QApplication::exec();
}
