/*
 * Builds one list of control numbers for each mode and, for a given mode, pairs its own list with
 * the other two joined. Each list is built on the first call and returned by reference from then
 * on. The nest and creation lists both hold id_Ok2, so in those two modes the same control is in
 * the hidden and in the shown list. The hidden list must therefore be applied first, or the button
 * would end up hidden.
 */
#include "shell/simulation/sim_window_modes.h"

#include "shell/simulation/control_ids.h"

#include <array>
#include <utility>

namespace volmi {

namespace {

// Both ends belong to the range: 120 to 126 adds seven numbers. A first above last adds none.
std::vector<int> withRange(std::vector<int> ids, int first, int last) {
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

const std::vector<int>& simulationGroup() {
    // The ranges are 120 to 126 and 104 to 117. id_Step, id_Speed and id_SpeedText, 127 to 129,
    // lie past the first range and so are named singly.
    static const std::vector<int> group = withRange(
        withRange({id_MaskStart, id_InfoPaused, id_Snapshot, id_Predefined, id_Settings,
                   id_ChangeFont, id_ShowDemog, id_ShowTasks, id_Stimulus, id_Quit, id_Demo,
                   id_Step, id_Speed, id_SpeedText},
                  id_Start, id_Cycles),
        id_FirstSimStatic, id_LastSimStatic);
    return group;
}

const std::vector<int>& nestGroup() {
    // The ranges 500 to 503 and 504 to 515 meet without overlapping; id_Food, 516, comes just
    // after them and is named by itself.
    static const std::vector<int> group =
        withRange(withRange({id_Ok2, id_NestTitle, id_Food}, id_Blank, id_Humidity),
                  id_FirstNestCreStatic, id_LastNestCreStatic);
    return group;
}

const std::vector<int>& creationGroup() {
    static const std::vector<int> group =
        withRange(withRange({id_Ok2, id_AgentsTitle}, id_Ants, id_Cocoons), id_FirstCreStatic,
                  id_LastCreStatic);
    return group;
}

ModeControls controlsOf(InterfaceMode mode) {
    switch (mode) {
    case InterfaceMode::nestEditing:
        return {joined(simulationGroup(), creationGroup()), nestGroup()};
    case InterfaceMode::agentCreation:
        return {joined(simulationGroup(), nestGroup()), creationGroup()};
    case InterfaceMode::simulation:
        break;
    }
    // Reached for the simulation mode. Here id_Ok2 is twice in the hidden list and not in the
    // shown one.
    return {joined(creationGroup(), nestGroup()), simulationGroup()};
}

const char* creationCursorOf(int controlId) {
    static const std::array<std::pair<int, const char*>, 10> cursors{{{id_Queens, "QUEENS"},
                                                                      {id_Ants, "ANTS"},
                                                                      {id_Cocoons, "COCOONS"},
                                                                      {id_Larvae, "LARVAE"},
                                                                      {id_Eggs, "EGGS"},
                                                                      {id_Blank, "BLANK"},
                                                                      {id_Obstacle, "OBSTACLE"},
                                                                      {id_Humidity, "HUMIDITY"},
                                                                      {id_Light, "LIGHT"},
                                                                      {id_Food, "FOOD"}}};
    for (const auto& [id, name] : cursors)
        if (id == controlId)
            return name;
    return "";
}

} // namespace volmi
