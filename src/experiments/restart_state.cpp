/*
 * Writes and takes up what a snapshot lacks: the scheduler list each agent belongs to, the random
 * state, the counters, and the actions in order with those still due. Agents are named by their
 * place in the snapshot's record order, so both directions depend on the same walk over agents and
 * those they carry. hasRestartState() matches the state to its snapshot by checksum;
 * takeUpRestartState() does not repeat that test, so it belongs after it, once the snapshot's
 * agents are in the scheduler's added list.
 */
#include "experiments/restart_state.h"

#include "colony/dino_queen_agent.h"
#include "colony/food_agent.h"
#include "colony/moving_agent.h"
#include "experiments/exp_manager.h"
#include "foundations/number_format.h"
#include "foundations/random.h"
#include "foundations/text_file.h"
#include "foundations/text_utils.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"

#include <charconv>
#include <fstream>
#include <map>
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
    // The carrier comes before its load, depth first: if A carries B and C, and B carries D, the
    // order is A, B, D, C.
    agents.push_back(agent);
    if (auto* carrier = dynamic_cast<TMovingAgent*>(agent))
        for (Agent* carried : carrier->carriedAgents)
            addWithCarried(carried, agents);
}

// An agent without a place is passed over here and gets a number only when a listed carrier leads
// to it.
std::vector<Agent*> recordedAgents(std::initializer_list<const TNewCollection<Agent>*> lists) {
    std::vector<Agent*> agents;
    for (const TNewCollection<Agent>* list : lists)
        for (Agent* agent : *list)
            if (agent->place)
                addWithCarried(agent, agents);
    return agents;
}

// The numbers of a list's agents among the recorded ones; -1 for an agent
// with no record (one that died in the snapshot's cycle and left its place).
std::string numbersOf(const TNewCollection<Agent>& list, const std::map<Agent*, int>& numbers) {
    std::string text;
    for (Agent* agent : list) {
        const auto found = numbers.find(agent);
        // An agent without a record is left out of the text, since no number could name it at the
        // restart.
        if (found == numbers.end())
            continue;
        text += (text.empty() ? "" : " ") + Si(found->second);
    }
    return text;
}

// The agents named by numbers among the recorded ones; false when a number
// is not that of a record.
bool agentsOf(const std::string& text, const std::vector<Agent*>& recorded,
              std::vector<Agent*>& agents) {
    // Empty text, as from a missing field, names no agents and is accepted here; the caller's
    // count of agents shows whether a list is lacking.
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        std::size_t number = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        // The whole word must be an unsigned number below the count of records: with 5 records "4"
        // passes, while "5", "-1" and "4x" are refused.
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
        // Only the first " = " splits the line, so a value may hold another one: "Action = A = B"
        // gives the key "Action" and the value "A = B".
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
    // A multimap keeps equal keys in the order they were inserted, so the values come back in file
    // order, on which the order of the actions rests.
    for (auto [from, to] = fields.equal_range(key); from != to; ++from)
        values.push_back(from->second);
    return values;
}

bool readText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    // The answer rests on `in`, not on `content`: an empty file makes the insertion fail on
    // `content` but still counts as read.
    return static_cast<bool>(in);
}

// Actions that only the agents install: a snapshot without such an agent
// would leave them out, though the run had them.
void installMissing(const std::vector<std::string>& names) {
    // Names other than these three are passed over. With both food names present
    // installFoodActions() runs twice, so it has to bear repetition.
    for (const std::string& name : names) {
        if (name == "Food Decrease" || name == "Adding Food")
            FoodAgent::installFoodActions();
        else if (name == "Fecondation")
            The_Scheduler->installAction(DinoQueenAgent::fecondationInterval, name,
                                         fecondateQueen);
    }
}

} // namespace

std::filesystem::path restartStateFileOf(const std::filesystem::path& snapshot) {
    std::filesystem::path state = snapshot;
    return state.replace_extension(".state");
}

// `situation` must be the snapshot's text byte for byte, line ends included, because the check at
// the restart hashes the file read in binary.
void writeRestartState(std::ostream& out, const std::string& situation,
                       const TExpManager& manager) {
    const Scheduler& scheduler = *The_Scheduler;
    // The order of the lists fixes the numbers. With A and B active, C added, D passive and
    // nothing carried, they are 0, 1, 2 and 3, so the lines read "Active = 0 1", "Passive = 3" and
    // "Added = 2".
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
    putLine(out, "Random = " + randomState());
    for (int i = 0; i < scheduler.actionsNumber; ++i)
        putLine(out, "Action = " + scheduler.actions[i].name);
    for (const std::string& name : scheduler.actionsStillDue())
        putLine(out, "Due = " + name);
    putLine(out, "Active = " + numbersOf(scheduler.activeAgents, numbers));
    putLine(out, "Passive = " + numbersOf(scheduler.passiveAgents, numbers));
    putLine(out, "Added = " + numbersOf(scheduler.addedAgents, numbers));
    putLine(out, "Killed = " + numbersOf(scheduler.killedAgents, numbers));
    // Lives until the function returns, so it is in force while the agents are written; it has to
    // stand before that call.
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
    // A state without a "Snapshot" line gives empty text here, which never equals a checksum of at
    // least one digit.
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
    // Only the added list is walked, so this must run before the scheduler moves the loaded agents
    // to its other lists.
    const std::vector<Agent*> recorded = recordedAgents({&scheduler.addedAgents});
    std::vector<Agent*> active, passive, added, killed;
    int nextIndex = 0;
    long fecondations = 0;
    // Kept to be put back on failure, so that a refused file leaves the random sequence where it
    // was.
    const std::string random = randomState();
    // Every field is parsed before the scheduler is touched. The three lists must together name as
    // many agents as were recorded: with 5 records, 3 active, 1 passive and 1 added pass. Killed
    // agents stay out of that sum. The random state is set last, once all else has passed.
    if (!agentsOf(fieldOf(fields, "Active"), recorded, active) ||
        !agentsOf(fieldOf(fields, "Passive"), recorded, passive) ||
        !agentsOf(fieldOf(fields, "Added"), recorded, added) ||
        !agentsOf(fieldOf(fields, "Killed"), recorded, killed) ||
        active.size() + passive.size() + added.size() != recorded.size() ||
        !parseWhole(fieldOf(fields, "Next agent index"), nextIndex) ||
        !parseWhole(fieldOf(fields, "Fecondation runs"), fecondations) ||
        !setRandomState(fieldOf(fields, "Random"))) {
        setRandomState(random);
        problem = file.string() + " is damaged";
        return false;
    }
    // No step from here on reports a failure, so the state is either refused before any list
    // changes or taken up to the end.
    scheduler.replaceLists(active, passive, added);
    for (Agent* agent : killed) {
        if (auto* living = dynamic_cast<TBioAgent*>(agent))
            living->isDead = true;
        scheduler.unMount(agent);
    }
    // The larger index wins: 12 after loading and 15 in the file give 15, and a lower one in the
    // file cannot bring back an index already passed.
    scheduler.movingAgentIndex = std::max(scheduler.movingAgentIndex, nextIndex);
    fecondationTime = fecondations;
    const std::vector<std::string> actions = allOf(fields, "Action");
    // Installing comes before ordering, so that the actions added here are put in their places
    // too.
    installMissing(actions);
    scheduler.orderActions(actions);
    // The due actions run at once and last, so they work on the lists, counters and random state
    // restored above.
    for (const std::string& name : allOf(fields, "Due"))
        scheduler.runAction(name);
    return true;
}

} // namespace volmi
