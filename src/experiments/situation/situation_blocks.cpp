// The blocks of a situation file after the nest: global variables, number of
// agents, display settings, the manager's settings, the species and the
// agents. Writers append to an open file; readers consume from the current
// position and stop at the end of the file.
#include "colony/food/food_agent.h"
#include "colony/adults/queen_agent.h"
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/section_reader.h"
#include "foundations/display.h"
#include "foundations/text_utils.h"
#include "kernel/agent.h"
#include "kernel/places/agents_place.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"

#include <algorithm>
#include <cstdint>

namespace volmi {

namespace {

std::string onOff(bool flag) {
    return flag ? "on" : "off";
}

bool isOn(const std::string& line) {
    return lastWord(line) == "on";
}

// The settings dialog's comment box has several lines; the block reads the
// comment by position, so its line breaks are stored as blanks.
std::string oneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool lineEnd = text[i] == '\r' || text[i] == '\n';
        if (!lineEnd) {
            line += text[i];
        } else if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            line += ' ';
        }
    }
    return line;
}

// The display settings recognised by the first word of their line.
struct DisplayFlagLine {
    const char* word;
    bool TDisplay::*field;
};
constexpr DisplayFlagLine displayFlags[] = {
    {"display", &TDisplay::displayFlag}, {"intensity", &TDisplay::showIntensity},
    {"use", &TDisplay::showColor},       {"index", &TDisplay::displayIndex},
    {"time", &TDisplay::showTime},
};
struct DisplaySizeLine {
    const char* word;
    std::uint8_t TDisplay::*field;
};
constexpr DisplaySizeLine displaySizes[] = {
    {"stimulus", &TDisplay::stimSize},
    {"color", &TDisplay::stimColor},
    {"number", &TDisplay::indexSize},
};

void readDisplayLine(const std::string& line) {
    const std::string word = lowerCase(firstWord(line));
    for (const DisplayFlagLine& flag : displayFlags)
        if (word == flag.word)
            The_Display.*flag.field = isOn(line);
    for (const DisplaySizeLine& size : displaySizes)
        if (word == size.word)
            The_Display.*size.field = static_cast<std::uint8_t>(ivalue(lastWord(line)));
    if (word == "tracked")
        The_Display.trackedStimulus = TKey(lastWord(line));
}

bool heldByAPlace(const Agent* agent) {
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            if (AgentsPlace* place = The_Simulation->placeAt(x, y); place && place->holds(agent))
                return true;
    return false;
}

// An agent read at the top level must lie on a place of the nest. One that
// does not (a carried agent's position, a record cut short, or turned away
// by its place) leaves the scheduler, and is destroyed unless the place that
// turned it away keeps it.
bool isOnItsPlace(Agent* agent) {
    if (agent->place && agent->place->agents.contains(agent))
        return true;
    The_Scheduler->forget(agent);
    if (!heldByAPlace(agent))
        delete agent;
    return false;
}

// The lowest lineage that no agent read carries and no queen read names as
// her mother. A food item's lineage is not in its record.
int lineageAfterAgentsRead() {
    int next = 1;
    for (const Agent* agent : The_Scheduler->addedAgents) {
        if (const auto* bio = dynamic_cast<const TBioAgent*>(agent);
            bio && !dynamic_cast<const FoodAgent*>(agent))
            next = std::max(next, bio->lineage + 1);
        if (const auto* queen = dynamic_cast<const QueenAgent*>(agent))
            next = std::max(next, queen->myMother + 1);
    }
    return next;
}

// Agents read back are not new: the running numbers that their creation
// handed out are taken back. The next queen lineage is the file's, unless an
// agent read carries it already; the next moving-agent index, which the file
// does not hold, goes after the highest index read, so that new agents never
// share an index.
void keepRunningNumbers(int lineageNumber, int movingAgentIndex) {
    The_Scheduler->lineageNumber = std::max(lineageNumber, lineageAfterAgentsRead());
    The_Scheduler->movingAgentIndex = movingAgentIndex;
    for (const Agent* agent : The_Scheduler->addedAgents)
        The_Scheduler->movingAgentIndex =
            std::max(The_Scheduler->movingAgentIndex, agent->myIndex() + 1);
}

} // namespace

// ---- global variables ----

void TExpManager::fileOutGlobalVars(std::ostream& out) const {
    putLine(out, "BEGIN GLOBAL VARS");
    putLine(out, "Time " + Si(globalTime));
    putLine(out, "Polygyny " + onOff(the_Species->polygyny));
    putLine(out, "Next queen index " + Si(The_Scheduler->lineageNumber));
    putLine(out, "END GLOBAL VARS");
}

bool TExpManager::fileInGlobalVars(SectionReader& in, bool mustInit) {
    if (mustInit) {
        initSimulation();
        std::string problem;
        if (!initEnvironment(&problem))
            return in.fail("the nest cannot be used: " + problem);
    }
    std::string time, polygyny, queenIndex;
    if (!in.skipTo("BEGIN GLOBAL VARS") || !in.readLine(time, "the \"Time\" line") ||
        !in.readLine(polygyny, "the \"Polygyny\" line") ||
        !in.readLine(queenIndex, "the \"Next queen index\" line"))
        return false;
    globalTime = ivalue(lastWord(time));
    the_Species->polygyny = isOn(polygyny);
    The_Scheduler->lineageNumber = ivalue(lastWord(queenIndex));
    return in.skipTo("END GLOBAL VARS");
}

// ---- number of agents ----

void TExpManager::fileOutNumberOfAgents(std::ostream& out) const {
    int q, a, c, l, e;
    The_Scheduler->countActiveAgents(q, a, c, l, e);
    putLine(out, "BEGIN NUMBER OF AGENTS");
    putLine(out, "Queen(s): " + Si(q));
    putLine(out, "Worker(s): " + Si(a));
    putLine(out, "Cocoon(s): " + Si(c));
    putLine(out, "Larva(e): " + Si(l));
    putLine(out, "Egg(s): " + Si(e));
    putLine(out, "END NUMBER OF AGENTS");
}

// ---- display ----

void TExpManager::fileOutDisplay(std::ostream& out) const {
    const TDisplay& d = The_Display;
    putLine(out, "BEGIN DISPLAY");
    putLine(out, "Display " + onOff(d.displayFlag));
    putLine(out, "Time " + onOff(d.showTime));
    putLine(out, "Intensity " + onOff(d.showIntensity));
    putLine(out, "Use Color " + onOff(d.showColor));
    putLine(out, "Index " + onOff(d.displayIndex));
    putLine(out, "Stimulus Font Size = " + Si(d.stimSize));
    putLine(out, "Color = " + Si(d.stimColor));
    putLine(out, "Number Font Size = " + Si(d.indexSize));
    putLine(out, "Tracked Stimulus = " + d.trackedStimulus);
    putLine(out, "END DISPLAY");
}

bool TExpManager::fileInDisplay(SectionReader& in) {
    if (!in.skipTo("BEGIN DISPLAY"))
        return false;
    std::string line;
    while (in.readLine(line, "\"END DISPLAY\"")) {
        if (line == "END DISPLAY")
            return true;
        readDisplayLine(line);
    }
    return false;
}

// ---- manager ----

void TExpManager::fileOut(std::ostream& out) const {
    putLine(out, "BEGIN MANAGER");
    putLine(out, "Type of file = " + Si(typeOfFile));
    putLine(out, "Simulation Index = " + Si(currentExpIndex));
    putLine(out, oneLine(expShortName));
    putLine(out, oneLine(expLongName));
    putLine(out, oneLine(expComment));
    putLine(out, Si(expDuration));
    putLine(out, Si(expRepeat));
    putLine(out, "BEGIN SAVEDATA");
    for (int i = 1; i <= sv_max; ++i) {
        putLine(out, "SAVE DATA");
        putLine(out, Si(i));
        putLine(out, toSave[i].existing ? "1" : "0");
        putLine(out, Si(toSave[i].existing ? toSave[i].frequency : 0));
    }
    putLine(out, "END SAVEDATA");
    putLine(out, "END MANAGER");
}

namespace {

// The highest run number a file may give: far more runs than any series
// holds, and room to count on from it.
constexpr int maxRunIndex = 999999;

// The run number a file gives: a run's files are numbered by it, and later
// runs follow it.
bool readRunIndex(SectionReader& in, int& index) {
    std::string line;
    if (!in.readLine(line, "the \"Simulation Index\" line"))
        return false;
    const std::string word = lastWord(line);
    if (!parseWhole(word, index) || index < 1 || index > maxRunIndex)
        return in.fail("the \"Simulation Index\" must be a whole number from 1 to " +
                       Si(maxRunIndex) + ", not \"" + word + "\"");
    return true;
}

} // namespace

bool TExpManager::fileIn(SectionReader& in) {
    std::string type, shortName, longName, comment;
    long duration = 0, repeat = 0;
    int index = 0;
    if (!in.skipTo("BEGIN MANAGER") || !in.readLine(type, "the \"Type of file\" line") ||
        !readRunIndex(in, index) || !in.readLine(shortName, "the short name") ||
        !in.readLine(longName, "the long name") || !in.readLine(comment, "the comment") ||
        !in.readInteger(duration, "the duration") || !in.readInteger(repeat, "the repeat count"))
        return false;
    typeOfFile = ivalue(lastWord(type));
    currentExpIndex = index;
    expShortName = shortName.substr(0, 8);
    expLongName = longName.substr(0, 255);
    expComment = comment.substr(0, 255);
    expDuration = duration;
    expRepeat = static_cast<int>(std::clamp<long>(repeat, -32768, 32767));
    return in.skipTo("BEGIN SAVEDATA") && readSaveData(in) && in.skipTo("END MANAGER");
}

bool TExpManager::readSaveData(SectionReader& in) {
    std::string line;
    while (in.readLine(line, "\"END SAVEDATA\"")) {
        if (line == "END SAVEDATA")
            return true;
        if (line != "SAVE DATA")
            continue;
        long kind = 0, flag = 0, frequency = 0;
        if (!in.readInteger(kind, "the kind of recorded data"))
            return false;
        if (kind < 1 || kind > sv_max)
            return in.fail("expected a kind of recorded data from 1 to 7, found " + Si(kind));
        if (!in.readInteger(flag, "whether the kind is recorded") ||
            !in.readInteger(frequency, "the frequency"))
            return false;
        toSave[kind].existing = flag == 1;
        toSave[kind].frequency = frequency;
    }
    return false;
}

// ---- species ----

void TExpManager::fileOutSpecies(std::ostream& out) const {
    the_Species->fileOut(out);
}

bool TExpManager::fileInSpecies(LineReader& in, bool fileInTasks, std::string* error) {
    return the_Species->fileIn(in, fileInTasks, error);
}

// ---- agents ----

void TExpManager::fileOutAgents(std::ostream& out) const {
    putLine(out, "BEGIN AGENTS");
    for (const TNewCollection<Agent>* list :
         {&The_Scheduler->activeAgents, &The_Scheduler->addedAgents, &The_Scheduler->passiveAgents})
        for (Agent* agent : *list)
            if (agent->place)
                agent->fileOut(out);
    putLine(out, "END AGENTS");
}

bool TExpManager::fileInAgents(SectionReader& in) {
    if (!in.skipTo("BEGIN AGENTS"))
        return false;
    const int lineageNumber = The_Scheduler->lineageNumber;
    const int movingAgentIndex = The_Scheduler->movingAgentIndex;
    std::string line;
    while (in.readLine(line, "an agent record or \"END AGENTS\"")) {
        if (line == "END AGENTS") {
            keepRunningNumbers(lineageNumber, movingAgentIndex);
            return true;
        }
        if (stopLoading && stopLoading())
            return in.fail("the loading was stopped before this agent");
        const std::string className = lastWord(line);
        Agent* agent = the_Species->newAgentFromClass(className, className == "FoodAgent" ? 20 : 0);
        if (!agent)
            return in.fail("expected the class of an agent, found \"" + className + "\"");
        const bool complete = agent->fileIn(in.lines(), true);
        if (!isOnItsPlace(agent) || !complete)
            return in.fail("the record of this " + className +
                           " is incomplete or does not put it on an open place of the nest");
        agent->dePropagateStimuli();
        agent->propagateStimuli();
    }
    return false;
}

} // namespace volmi
