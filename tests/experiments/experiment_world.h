#pragma once
// An experiment in a program directory of its own: a temporary volmiDir with
// its species, nests, private and exp directories, a scripted platform, a
// fresh manager, the species of the fixture tiny.spc and a small nest built
// through the manager. The program's globals are restored when the world goes.
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/manager/platform.h"
#include "experiments/scripted_platform.h"
#include "experiments/situation/situation_state.h"
#include "foundations/display.h"
#include "foundations/temp_dir.h"
#include "foundations/trace.h"
#include "kernel/global_time.h"
#include "kernel/places/nest_layout.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace volmi::testing {

// "/Date: " line written by the scripted platform.
inline const std::string testDateLine = "/Date: 3/7/2026";

class ExperimentWorld {
public:
    // `rows` holds one text per row of place codes ('0' to '4').
    explicit ExperimentWorld(const std::vector<std::string>& rows)
        : savedDir_(volmiDir), savedDisplay_(The_Display) {
        for (const char* sub : {"species", "nests", "private", "exp"})
            std::filesystem::create_directory(dir.path() / sub);
        volmiDir = dir.path();
        setPlatform(&platform);
        The_Manager = std::make_unique<TExpManager>();
        the_Species = std::make_unique<TSpecies>();
        readSpecies();
        setNest(rows);
        manager().initSimulation();
        manager().initEnvironment();
    }
    ~ExperimentWorld() {
        destroySimulation();
        the_Species = std::make_unique<TSpecies>();
        The_Manager.reset();
        saveHistory = nullptr;
        displayMessageProc = nullptr;
        environ = {};
        lightPlaces = foodPlaces = humidPlaces = {};
        The_Display = savedDisplay_;
        globalTime = 0;
        setPlatform(nullptr);
        volmiDir = savedDir_;
    }
    ExperimentWorld(const ExperimentWorld&) = delete;
    ExperimentWorld& operator=(const ExperimentWorld&) = delete;

    TExpManager& manager() { return *The_Manager; }
    Simulation& simulation() { return *The_Simulation; }
    Scheduler& scheduler() { return *The_Scheduler; }

    // Records only the kinds given with their frequencies.
    void record(const std::vector<std::pair<int, long>>& kinds) {
        for (int i = 1; i <= sv_max; ++i)
            manager().toSave[i].existing = false;
        for (auto [kind, frequency] : kinds) {
            manager().toSave[kind].existing = true;
            manager().toSave[kind].frequency = frequency;
        }
    }
    // Names the experiment and creates its files for the current run.
    void name(const std::string& shortName, const std::string& longName = "Trial run") {
        manager().expShortName = shortName;
        manager().expLongName = longName;
        ASSERT_TRUE(manager().assignOrCreateFiles());
        manager().informScheduler();
    }
    template <class T> T* put(T* agent, int x, int y) {
        simulation().addAgentAt(agent, x, y);
        return agent;
    }
    void cycles(int n) {
        for (int i = 0; i < n; ++i)
            simulation().run();
    }
    std::filesystem::path expFile(const std::string& shortName, const std::string& name) const {
        return dir.path() / "exp" / shortName / name;
    }

    test::TempDir dir;
    ScriptedPlatform platform;

private:
    void readSpecies() {
        std::ifstream in(std::string(VOLMI_FIXTURES) + "/experiments/tiny.spc", std::ios::binary);
        LineReader lines(in);
        std::string error;
        ASSERT_TRUE(manager().fileInSpecies(lines, true, &error)) << error;
    }
    static void setNest(const std::vector<std::string>& rows) {
        The_Display.envirHeight = static_cast<int>(rows.size());
        The_Display.envirWidth = static_cast<int>(rows[0].size());
        environ = {};
        lightPlaces = foodPlaces = humidPlaces = {};
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            for (int x = 1; x <= The_Display.envirWidth; ++x) {
                const int code = rows[y - 1][x - 1] - '0';
                environ[x][y] = code;
                PlaceList* list = code == lightCode      ? &lightPlaces
                                  : code == humidityCode ? &humidPlaces
                                  : code == foodCode     ? &foodPlaces
                                                         : nullptr;
                if (list)
                    list->p[++list->n] = {x, y};
            }
    }

    std::filesystem::path savedDir_;
    TDisplay savedDisplay_;
};

} // namespace volmi::testing
