#pragma once
// The desktop program started on a program directory of its own, made from
// the bundled data, with a fixed seed and a scripted platform installed
// after start-up, so that every question is answered from a queue.
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/scripted_platform.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/trace.h"
#include "kernel/places/agents_place.h"
#include "kernel/global_time.h"
#include "kernel/simulation.h"
#include "kernel/tasks/stimulus.h"
#include "shell/simulation/app_state.h"
#include "shell/launch/program_directory.h"
#include "ui/simulation/sim_view.h"
#include "ui/simulation/sim_window.h"
#include "ui/app/settings_file.h"
#include "ui/app/volmi_application.h"

#include <QApplication>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace volmi::testing {

// Answers from queues as ScriptedPlatform does, and turns the event loop
// where the desktop platform does outside a modal dialog (its waiting
// notice), so that what the loop runs meanwhile shows in the tests.
class UiScriptedPlatform : public ScriptedPlatform {
public:
    void showWaitingNotice(const std::string& text) override {
        noticeShown = true;
        notices.push_back(text);
        if (onNotice)
            onNotice();
        QApplication::processEvents();
    }
    void removeWaitingNotice() override { noticeShown = false; }
    std::vector<std::string> notices;
    // Runs as each notice is shown.
    std::function<void()> onNotice;
};

class UiWorld {
public:
    // Starts as chosen, or with the splash dialog and the launcher, which
    // `answerDialogs` answers (see modal_dialogs.h); `choice` paths are
    // relative to the program directory. With `fresh`, the directory and the
    // settings are made anew; otherwise the program finds them as a previous
    // run left them.
    explicit UiWorld(std::optional<ui::StartChoice> choice,
                     const std::function<void()>& answerDialogs = {}, bool fresh = true) {
        dir = std::filesystem::current_path() / "program";
        // What the program remembers between starts stays beside it.
        const std::filesystem::path settings = dir.parent_path() / "settings.ini";
        if (fresh) {
            std::filesystem::remove_all(dir);
            std::filesystem::remove(settings);
        }
        ui::setSettingsFile(QString::fromStdString(settings.string()));
        std::string problem;
        QVERIFY2(prepareProgramDirectory(dir, VOLMI_DATA, &problem), problem.c_str());
        std::filesystem::current_path(dir);
        startTrace(dir);
        static const bool stimulusMade = (initDefaultStimulus(), true);
        (void)stimulusMade;
        setRandomSeed(7);
        globalTime = 0;
        The_Display = TDisplay{};
        the_Species = std::make_unique<TSpecies>();
        creation = nestCreation = false;
        app = std::make_unique<ui::TVolmiApplication>();
        app->seriesSeed = 7;
        if (answerDialogs)
            answerDialogs();
        if (choice) {
            for (std::filesystem::path* p :
                 {&choice->speciesFile, &choice->nestFile, &choice->experimentFile})
                if (!p->empty())
                    *p = dir / *p;
            started = app->initMainWindow(*choice);
        } else {
            started = app->initMainWindow();
        }
        setPlatform(&platform);
    }
    ~UiWorld() {
        app.reset();
        setPlatform(nullptr);
        The_Manager.reset();
        std::filesystem::current_path(dir.parent_path());
    }

    static ui::StartChoice defaultExperiment() {
        ui::StartChoice choice;
        choice.experimentFile = "exp/default/seed.exp";
        return choice;
    }
    static ui::StartChoice newExperiment(bool editNest) {
        ui::StartChoice choice;
        choice.kind = ui::StartChoice::createExperiment;
        choice.speciesFile = "species/default.spc";
        choice.nestFile = "nests/default.nst";
        choice.editNest = editNest;
        return choice;
    }

    ui::TSimWindow& window() const { return app->mainWindow(); }
    ui::TSimView& view() const { return *window().view(); }
    QWidget* control(int id) const { return window().control(id); }
    // Clicks a control where a check box has its box.
    void click(int id) const {
        QWidget* w = control(id);
        QTest::mouseClick(w, Qt::LeftButton, {},
                          QPoint(std::min(8, w->width() / 2), w->height() / 2));
    }
    // Clicks the middle of place (x, y) of the nest view, at its zoom.
    void clickPlace(int x, int y, Qt::MouseButton button = Qt::LeftButton) const {
        const int scale = view().pixelsPerPlace();
        QTest::mouseClick(view().viewport(), button, {},
                          QPoint(The_Display.sox + (x - 1) * scale + scale / 2,
                                 The_Display.soy + (y - 1) * scale + scale / 2));
    }

    std::filesystem::path dir;
    std::unique_ptr<ui::TVolmiApplication> app;
    UiScriptedPlatform platform;
    bool started = false;
};

} // namespace volmi::testing
