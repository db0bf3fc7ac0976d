#include "experiments/situation/restart_state.h"

#include "colony/adults/ant_agent.h"
#include "colony/brood/brood_agent.h"
#include "colony/adults/dino_queen_agent.h"
#include "colony/food/food_agent.h"
#include "colony/moving_agent.h"
#include "experiments/manager/exp_manager.h"
#include "foundations/display.h"
#include "foundations/number_format.h"
#include "foundations/random.h"
#include "foundations/text_file.h"
#include "foundations/text_utils.h"
#include "field/environment.h"
#include "kernel/places/agents_place.h"
#include "kernel/simulation.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace volmi {

namespace {

const std::string heading = "/The state of the run that its snapshot beside this file cannot hold";

// FNV-1a over the snapshot's text: a state belongs to one snapshot.
std::string checksumOf(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ull;
    std::ostringstream hex;
    hex << std::hex << hash;
    return hex.str();
}

// The agents of a snapshot in the order of their records: the agents of the
// lists that lie on a place, each followed by those it carries.
void addWithCarried(Agent* agent, std::vector<Agent*>& agents) {
    agents.push_back(agent);
    if (auto* carrier = dynamic_cast<TMovingAgent*>(agent))
        for (Agent* carried : carrier->carriedAgents)
            addWithCarried(carried, agents);
}

std::vector<Agent*> recordedAgents(std::initializer_list<const TNewCollection<Agent>*> lists) {
    std::vector<Agent*> agents;
    for (const TNewCollection<Agent>* list : lists)
        for (Agent* agent : *list)
            if (agent->place)
                addWithCarried(agent, agents);
    return agents;
}

// Numbers separated by blanks.
void appendNumber(std::string& text, std::int64_t number) {
    if (!text.empty())
        text += ' ';
    text += Si(number);
}

// The numbers of a list's agents among the recorded ones; -1 for an agent
// with no record (one that died in the snapshot's cycle and left its place).
std::string numbersOf(const TNewCollection<Agent>& list, const std::map<Agent*, int>& numbers) {
    std::string text;
    for (Agent* agent : list) {
        const auto found = numbers.find(agent);
        if (found == numbers.end())
            continue;
        appendNumber(text, found->second);
    }
    return text;
}

// The agents named by numbers among the recorded ones; false when a number
// is not that of a record.
bool agentsOf(const std::string& text, const std::vector<Agent*>& recorded,
              std::vector<Agent*>& agents) {
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        std::size_t number = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        if (error != std::errc() || end != word.data() + word.size() || number >= recorded.size())
            return false;
        agents.push_back(recorded[number]);
    }
    return true;
}

// The lines of a state file, by the words before " = "; a word may repeat.
std::multimap<std::string, std::string> readFields(std::istream& in) {
    std::multimap<std::string, std::string> fields;
    LineReader lines(in, 1 << 20);
    std::string line;
    while (lines.readLine(line) && line != "BEGIN AGENTS") {
        const std::size_t equals = line.find(" = ");
        if (!line.empty() && line[0] != '/' && equals != std::string::npos)
            fields.emplace(line.substr(0, equals), line.substr(equals + 3));
    }
    return fields;
}

std::string fieldOf(const std::multimap<std::string, std::string>& fields, const std::string& key) {
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

std::vector<std::string> allOf(const std::multimap<std::string, std::string>& fields,
                               const std::string& key) {
    std::vector<std::string> values;
    for (auto [from, to] = fields.equal_range(key); from != to; ++from)
        values.push_back(from->second);
    return values;
}

bool readText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return static_cast<bool>(in);
}

// Actions that only the agents install: a snapshot without such an agent
// would leave them out, though the run had them.
void installMissing(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name == "Food Decrease" || name == "Adding Food")
            FoodAgent::installFoodActions();
        else if (name == "Fecondation")
            The_Scheduler->installAction(DinoQueenAgent::fecondationInterval, name,
                                         fecondateQueen);
    }
}


std::string exact(float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

bool readExact(const std::string& word, float& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

// The strengths of an agent's own stimuli (and, for an agent with tasks, of
// its internal ones and what it perceived last): they change during a
// cycle, and the records do not hold them.
std::vector<Stimulus*> stimuliOf(Agent* agent) {
    std::vector<Stimulus*> stimuli;
    for (const auto& stimulus : agent->personalStimuli)
        stimuli.push_back(stimulus.get());
    if (auto* kernel = dynamic_cast<TKernelAgent*>(agent))
        for (const auto& stimulus : kernel->internalStimuli)
            stimuli.push_back(stimulus.get());
    return stimuli;
}

std::string strengthsOf(Agent* agent) {
    std::string text;
    for (const Stimulus* stimulus : stimuliOf(agent))
        text += exact(stimulus->strength) + " ";
    text += "|";
    // By name: the numbers of the names depend on the order in which a
    // process met them, which the desktop program and the batch tool differ
    // in, and a state is the same file whichever wrote it.
    std::vector<std::pair<std::string, float>> perceived;
    if (auto* kernel = dynamic_cast<TKernelAgent*>(agent))
        for (const Perceived& each : kernel->externalStimuli)
            perceived.emplace_back(nameOfId(each.id).str(), each.intensity);
    std::sort(perceived.begin(), perceived.end());
    for (const auto& [name, intensity] : perceived)
        text.append(" ").append(name).append(":").append(exact(intensity));
    return text;
}

bool takeUpStrengths(Agent* agent, const std::string& text) {
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos)
        return false;
    std::istringstream own(text.substr(0, bar)), perceived(text.substr(bar + 1));
    std::string word;
    for (Stimulus* stimulus : stimuliOf(agent))
        if (!(own >> word) || !readExact(word, stimulus->strength))
            return false;
    auto* kernel = dynamic_cast<TKernelAgent*>(agent);
    if (kernel)
        kernel->externalStimuli.clear();
    while (perceived >> word) {
        const std::size_t colon = word.rfind(':');
        Perceived value{};
        if (!kernel || colon == std::string::npos || colon == 0 ||
            !readExact(word.substr(colon + 1), value.intensity))
            return false;
        // Name numbers are given as the program meets the names: the state
        // holds the names.
        value.id = nameIdOf(TKey(word.substr(0, colon)));
        kernel->externalStimuli.push_back(value);
    }
    return !(own >> word);
}

// The brood whose group's sums another member has just filed.
std::string markedBroodOf(const std::vector<Agent*>& recorded) {
    std::string text;
    for (std::size_t i = 0; i < recorded.size(); ++i)
        if (auto* brood = dynamic_cast<TBroodAgent*>(recorded[i]); brood && brood->dontPropagate)
            appendNumber(text, static_cast<std::int64_t>(i));
    return text;
}

// A dominance queen's laying interval, which aggressions change, and the
// opponent her latest sensing chose: "Queen = N INTERVAL OPPONENT CHOSE SIGNAL".
std::string queenLine(int number, const DinoQueenAgent& queen, const std::map<Agent*, int>& numbers);
bool takeUpQueen(const std::string& line, const std::vector<Agent*>& recorded);

// How a record names its propagator: A and its record number, E and the
// place and class of an agent without a record (the light, humidity and
// feeding-place agents), - for none, ? for one the state cannot name.
std::string propagatorKey(Agent* propagator, const std::map<Agent*, int>& numbers) {
    if (!propagator)
        return "-";
    if (const auto found = numbers.find(propagator); found != numbers.end())
        return std::string("A").append(Si(found->second));
    if (!propagator->place)
        return "?";
    return "E" + Si(propagator->place->x()) + "," + Si(propagator->place->y()) + "," +
           propagator->myClass();
}

bool propagatorOf(const std::string& key, const std::vector<Agent*>& recorded,
                  const std::set<Agent*>& isRecorded, Agent*& propagator) {
    propagator = nullptr;
    if (key == "-")
        return true;
    if (key.starts_with("A")) {
        std::size_t number = 0;
        if (!parseWhole(key.substr(1), number) || number >= recorded.size())
            return false;
        propagator = recorded[number];
        return true;
    }
    std::istringstream in(key.starts_with("E") ? key.substr(1) : std::string());
    int x = 0, y = 0;
    char comma1 = 0, comma2 = 0;
    std::string cls;
    if (!(in >> x >> comma1 >> y >> comma2) || comma1 != ',' || comma2 != ',' ||
        !std::getline(in, cls))
        return false;
    AgentsPlace* place = The_Simulation->placeAt(x, y);
    for (Agent* agent : place ? place->agents : TNewCollection<Agent>{1})
        if (agent->myClass() == cls && !isRecorded.count(agent))
            propagator = agent;
    return propagator != nullptr;
}

void writeRecords(std::ostream& out, const std::map<Agent*, int>& numbers) {
    for (const RecordCopy& record : The_Environment->recordCopies())
        putLine(out, "Record = " + Si(record.x) + " " + Si(record.y) + " " +
                         propagatorKey(record.propagator, numbers) + " " +
                         Si(record.propagationDecrement) + " " + exact(record.strength) + " " +
                         nameOfId(record.id).str());
}

// The agents of each place that holds any, in their order: it decides the
// order of their records when a pile is filed again.
void writePlaces(std::ostream& out, const std::map<Agent*, int>& numbers) {
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y) {
            const AgentsPlace* place = The_Simulation->placeAt(x, y);
            if (!place || place->agents.empty())
                continue;
            std::string keys;
            for (Agent* agent : place->agents)
                keys.append(" ").append(propagatorKey(agent, numbers));
            putLine(out, "Place = " + Si(x) + " " + Si(y) + keys);
        }
}

// Every place takes the agents the state lists for it, in that order. The
// marks that the run had taken away with the last food item of a feeding
// place, and that the restart put back, go again.
bool takeUpPlaces(const std::vector<std::string>& lines, const std::vector<Agent*>& recorded) {
    const std::set<Agent*> isRecorded(recorded.begin(), recorded.end());
    std::map<std::pair<int, int>, std::vector<Agent*>> saved;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        int x = 0, y = 0;
        in >> x >> y;
        AgentsPlace* place = in ? The_Simulation->placeAt(x, y) : nullptr;
        if (!place)
            return false;
        std::vector<Agent*>& order = saved[{x, y}];
        std::string key;
        while (in >> key) {
            Agent* agent = nullptr;
            if (!propagatorOf(key, recorded, isRecorded, agent) || !place->agents.contains(agent))
                return false;
            order.push_back(agent);
        }
    }
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y) {
            AgentsPlace* place = The_Simulation->placeAt(x, y);
            if (!place)
                continue;
            const std::vector<Agent*>& order = saved[{x, y}];
            const std::set<Agent*> kept(order.begin(), order.end());
            std::vector<Agent*> gone;
            for (Agent* agent : place->agents)
                if (!kept.count(agent))
                    gone.push_back(agent);
            for (Agent* agent : gone) {
                if (isRecorded.count(agent))
                    return false;
                place->removeAgent(agent);
                The_Scheduler->forget(agent);
                delete agent;
            }
            if (order.size() != static_cast<std::size_t>(place->agents.Count()))
                return false;
            place->agents.DeleteAll();
            for (Agent* agent : order)
                place->agents.Insert(agent);
        }
    return true;
}

// The opponent may be destroyed since it was chosen: only a recorded agent
// is named, and the pointer is never followed.
std::string opponentKey(Agent* opponent, const std::map<Agent*, int>& numbers) {
    const auto found = numbers.find(opponent);
    return found == numbers.end() ? "-" : std::string("A").append(Si(found->second));
}

std::string queenLine(int number, const DinoQueenAgent& queen, const std::map<Agent*, int>& numbers) {
    const DinoQueenAgent::Choice choice = queen.choice();
    return std::string("Queen = ")
        .append(Si(number))
        .append(" ")
        .append(Si(queen.layEggsInterval))
        .append(" ")
        .append(opponentKey(queen.selectedOpponent, numbers))
        .append(choice.choseOpponent ? " 1 " : " 0 ")
        .append(exact(choice.opponentSignal));
}

bool takeUpQueen(const std::string& line, const std::vector<Agent*>& recorded) {
    std::istringstream in(line);
    std::size_t number = 0;
    long interval = 0;
    int chose = 0;
    std::string opponent, signal;
    if (!(in >> number >> interval >> opponent >> chose >> signal) || number >= recorded.size())
        return false;
    auto* queen = dynamic_cast<DinoQueenAgent*>(recorded[number]);
    DinoQueenAgent::Choice choice{chose != 0, 0};
    const std::set<Agent*> isRecorded(recorded.begin(), recorded.end());
    Agent* selected = nullptr;
    if (!queen || !readExact(signal, choice.opponentSignal) ||
        (opponent != "-" && !propagatorOf(opponent, recorded, isRecorded, selected)))
        return false;
    queen->layEggsInterval = interval;
    queen->selectedOpponent = selected;
    queen->takeUpChoice(choice);
    return true;
}

// Where an adult that rests at its work site last began its work, which the
// snapshot's records do not hold: "Work site = N X Y".
void writeWorkSites(std::ostream& out, const std::vector<Agent*>& recorded) {
    for (std::size_t i = 0; i < recorded.size(); ++i)
        if (const auto* adult = dynamic_cast<const AntAgent*>(recorded[i]); adult && adult->workSite)
            putLine(out, "Work site = " + Si(static_cast<long>(i)) + " " + Si(adult->workSite->x) +
                             " " + Si(adult->workSite->y));
}

bool takeUpWorkSite(const std::string& line, const std::vector<Agent*>& recorded) {
    std::istringstream in(line);
    std::size_t number = 0;
    point site;
    if (!(in >> number >> site.x >> site.y) || number >= recorded.size() ||
        !The_Simulation->placeAt(site.x, site.y))
        return false;
    auto* adult = dynamic_cast<AntAgent*>(recorded[number]);
    if (!adult)
        return false;
    adult->workSite = site;
    return true;
}

bool takeUpRecords(const std::vector<std::string>& lines, const std::vector<Agent*>& recorded) {
    const std::set<Agent*> isRecorded(recorded.begin(), recorded.end());
    std::vector<RecordCopy> copies;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        RecordCopy copy{};
        std::string key, strength, name;
        if (!(in >> copy.x >> copy.y >> key >> copy.propagationDecrement >> strength >> name) ||
            !readExact(strength, copy.strength) ||
            !propagatorOf(key, recorded, isRecorded, copy.propagator) || copy.x < 1 ||
            copy.y < 1 || copy.x > The_Display.envirWidth || copy.y > The_Display.envirHeight)
            return false;
        copy.id = nameIdOf(TKey(name));
        copies.push_back(copy);
    }
    The_Environment->replaceRecords(copies, [](int x, int y) -> TPlace* {
        return The_Simulation->placeAt(x, y);
    });
    return true;
}

} // namespace

std::filesystem::path restartStateFileOf(const std::filesystem::path& snapshot) {
    std::filesystem::path state = snapshot;
    return state.replace_extension(".state");
}

void writeRestartState(std::ostream& out, const std::string& situation,
                       const TExpManager& manager) {
    const Scheduler& scheduler = *The_Scheduler;
    const std::vector<Agent*> recorded =
        recordedAgents({&scheduler.activeAgents, &scheduler.addedAgents, &scheduler.passiveAgents});
    std::map<Agent*, int> numbers;
    for (std::size_t i = 0; i < recorded.size(); ++i)
        numbers.emplace(recorded[i], static_cast<int>(i));
    putLine(out, heading);
    putLine(out, "Snapshot = " + checksumOf(situation));
    putLine(out, "Time = " + Si(globalTime));
    putLine(out, "Next agent index = " + Si(scheduler.movingAgentIndex));
    putLine(out, "Fecondation runs = " + Si(fecondationTime));
    putLine(out, "History records of the cycle = " + Si(manager.historyRecordsThisCycle()));
    putLine(out, "Random = " + randomState());
    for (int i = 0; i < scheduler.actionsNumber; ++i)
        putLine(out, "Action = " + scheduler.actions[i].name);
    for (const std::string& name : scheduler.actionsStillDue())
        putLine(out, "Due = " + name);
    putLine(out, "Active = " + numbersOf(scheduler.activeAgents, numbers));
    putLine(out, "Passive = " + numbersOf(scheduler.passiveAgents, numbers));
    putLine(out, "Added = " + numbersOf(scheduler.addedAgents, numbers));
    putLine(out, "Killed = " + numbersOf(scheduler.killedAgents, numbers));
    for (Agent* agent : recorded)
        putLine(out, std::string("Stimuli = ").append(strengthsOf(agent)));
    putLine(out, "Marked brood = " + markedBroodOf(recorded));
    for (std::size_t i = 0; i < recorded.size(); ++i)
        if (const auto* queen = dynamic_cast<const DinoQueenAgent*>(recorded[i]))
            putLine(out, queenLine(static_cast<int>(i), *queen, numbers));
    writeWorkSites(out, recorded);
    writePlaces(out, numbers);
    writeRecords(out, numbers);
    const ExactNumbers exact;
    manager.fileOutAgents(out);
}

bool hasRestartState(const std::filesystem::path& snapshot, std::string& problem) {
    const std::filesystem::path file = restartStateFileOf(snapshot);
    std::ifstream in(file, std::ios::binary);
    std::string situation;
    if (!in || !readText(snapshot, situation)) {
        problem = file.string() + " cannot be read";
        return false;
    }
    if (fieldOf(readFields(in), "Snapshot") != checksumOf(situation)) {
        problem = file.string() + " belongs to another snapshot than " + snapshot.string();
        return false;
    }
    return true;
}

bool takeUpRestartState(const std::filesystem::path& snapshot, std::string& problem) {
    const std::filesystem::path file = restartStateFileOf(snapshot);
    std::ifstream in(file, std::ios::binary);
    const auto fields = readFields(in);
    Scheduler& scheduler = *The_Scheduler;
    const std::vector<Agent*> recorded = recordedAgents({&scheduler.addedAgents});
    std::vector<Agent*> active, passive, added, killed;
    int nextIndex = 0, historyOfCycle = 0;
    long fecondations = 0;
    const std::string random = randomState();
    if (!agentsOf(fieldOf(fields, "Active"), recorded, active) ||
        !agentsOf(fieldOf(fields, "Passive"), recorded, passive) ||
        !agentsOf(fieldOf(fields, "Added"), recorded, added) ||
        !agentsOf(fieldOf(fields, "Killed"), recorded, killed) ||
        active.size() + passive.size() + added.size() != recorded.size() ||
        !parseWhole(fieldOf(fields, "Next agent index"), nextIndex) ||
        !parseWhole(fieldOf(fields, "Fecondation runs"), fecondations) ||
        !parseWhole(fieldOf(fields, "History records of the cycle"), historyOfCycle) ||
        !setRandomState(fieldOf(fields, "Random"))) {
        setRandomState(random);
        problem = file.string() + " is damaged";
        return false;
    }
    const std::vector<std::string> strengths = allOf(fields, "Stimuli");
    bool taken = strengths.size() == recorded.size();
    for (std::size_t i = 0; taken && i < recorded.size(); ++i)
        taken = takeUpStrengths(recorded[i], strengths[i]);
    std::vector<Agent*> marked;
    taken = taken && agentsOf(fieldOf(fields, "Marked brood"), recorded, marked);
    const std::set<Agent*> isMarked(marked.begin(), marked.end());
    for (Agent* agent : recorded)
        if (auto* brood = dynamic_cast<TBroodAgent*>(agent))
            brood->dontPropagate = isMarked.count(agent) > 0;
    for (const std::string& line : allOf(fields, "Queen"))
        taken = taken && takeUpQueen(line, recorded);
    for (const std::string& line : allOf(fields, "Work site"))
        taken = taken && takeUpWorkSite(line, recorded);
    if (!taken || !takeUpPlaces(allOf(fields, "Place"), recorded) ||
        !takeUpRecords(allOf(fields, "Record"), recorded)) {
        setRandomState(random);
        problem = file.string() + " is damaged";
        return false;
    }
    scheduler.replaceLists(active, passive, added);
    for (Agent* agent : killed) {
        if (auto* living = dynamic_cast<TBioAgent*>(agent))
            living->isDead = true;
        scheduler.unMount(agent);
    }
    scheduler.movingAgentIndex = std::max(scheduler.movingAgentIndex, nextIndex);
    fecondationTime = fecondations;
    const std::vector<std::string> actions = allOf(fields, "Action");
    installMissing(actions);
    scheduler.orderActions(actions);
    // The history of the snapshot's cycle goes on from the records written
    // before the snapshot: the actions still due write the others again.
    The_Manager->cutRecordsAfter(globalTime, historyOfCycle);
    for (const std::string& name : allOf(fields, "Due"))
        scheduler.runAction(name);
    return true;
}

} // namespace volmi
