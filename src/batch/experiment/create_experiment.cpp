/*
 * Builds an experiment from options without a window and stores it as a seed or as a predefined
 * experiment. createExperiment fills the program's globals step by step: random seed, manager,
 * species, nest, simulation, agents, settings and files. The helpers work on those globals, so
 * they can't be called before the step that fills what they read. A failure ends the work at once
 * and travels back as a BatchError holding an exit code and a message, while species warnings go
 * to the error stream and stop nothing.
 */
#include "batch/experiment/create_experiment.h"

#include "batch/experiment/species_warnings.h"
#include "colony/food/food_agent.h"
#include "colony/species/species.h"
#include "experiments/manager/environment_agents.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/nest_file.h"
#include "experiments/records/record_file.h"
#include "experiments/manager/platform.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "foundations/trace.h"
#include "kernel/agent.h"
#include "kernel/global_time.h"
#include "kernel/places/random_placement.h"
#include "kernel/simulation.h"

#include <iostream>
#include <regex>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

// A file given by its path (relative paths are taken in the program
// directory), or by its name in `directory`.
fs::path located(const fs::path& given, const fs::path& directory, const char* extension) {
    // Joining an absolute path to volmiDir yields that absolute path, so both sorts go through the
    // same line. Normalising then removes "." and ".." parts by text alone, without looking at the
    // disk.
    const fs::path path = (volmiDir / given).lexically_normal();
    if (fs::exists(path)) return path;
    fs::path named = directory / given;
    // "small" gets the extension, while a name that already has one is left alone.
    if (!named.has_extension()) named += extension;
    return named;
}

// What the bundled default experiment records, and how often.
const std::vector<KindOverride> defaultKinds = {{sv_fileOut, 5000},   {sv_demography, 1000},
                                                {sv_position, 50},    {sv_currentTask, 50},
                                                {sv_taskWeight, 5000}};

// The kinds a placement may name, and the species' class for each.
struct Kind {
    const char* name;
    // A pointer to the member rather than a class name: the table stays constant, while the name
    // is read from the species loaded at the time of the call.
    TKey TSpecies::*role;
};

constexpr Kind kinds[] = {{"queen", &TSpecies::queenClass},
                          {"worker", &TSpecies::antClass},
                          {"egg", &TSpecies::eggClass},
                          {"larva", &TSpecies::larvaClass},
                          {"cocoon", &TSpecies::cocoonClass}};

std::string classOf(const std::string& name) {
    for (const Kind& kind : kinds)
        if (name == kind.name) return (*the_Species).*kind.role;
    // Names that are no role pass through unchanged, which lets a placement give a class such as
    // FoodAgent. Whether the class exists is found out in place, when an agent is asked for.
    return name;
}

// "queen (QueenAgent), worker (AntAgent), ...", for messages.
std::string kindList() {
    std::string list;
    for (const Kind& kind : kinds) {
        if (!list.empty()) list += ", ";
        list += std::string(kind.name) + " (" + ((*the_Species).*kind.role).str() + ")";
    }
    return list;
}

// Why no agent can stand at the place a placement names; empty when one can.
std::string placeProblem(const Placement& p) {
    // An x of 0 asks for random places, so there is no place to judge.
    if (p.x == 0) return {};
    const std::string at = std::to_string(p.x) + "," + std::to_string(p.y);
    const int width = The_Display.envirWidth, height = The_Display.envirHeight;
    // The parser checks only that x is at least 1, so "5,0" gets this far and is refused here. In
    // a nest 40 wide, "41,5" is refused as well.
    if (p.x > width || p.y < 1 || p.y > height)
        return at + " is outside the nest, whose places run from 1,1 to " + std::to_string(width) +
               "," + std::to_string(height) + " (x the column from the left, y the row from the top)";
    // Asked only after the range test, so the place is known to lie within the nest.
    if (The_Simulation->obsValue(p.x, p.y)) return at + " is a wall";
    return {};
}

bool readSpecies(const fs::path& file, BatchError& error) {
    std::string problem;
    if (the_Species->loadFile(file, &problem)) {
        // Warnings do not make the load fail; the experiment is still made.
        printSpeciesWarnings(std::cerr, file);
        return true;
    }
    error = {3, problem};
    return false;
}

bool place(const Placement& p, BatchError& error) {
    const std::string cls = classOf(p.className);
    // The test is on the resolved class, so the queen's role and her class name fall under the
    // same rule.
    const bool queen = cls == the_Species->queenClass.str();
    // Two cases break the rule: a queen already in the simulation, perhaps from an earlier
    // placement, and a single placement such as "queen*2".
    if (queen && !the_Species->polygyny && (The_Simulation->hasQueen() || p.count > 1)) {
        error = {2, "the species is not polygynous: one queen only, unless --polygyny is given"};
        return false;
    }
    // One check before the loop is enough for the whole placement, as its agents share the same
    // place. addAgentAt can still turn an agent down later.
    if (const std::string problem = placeProblem(p); !problem.empty()) {
        error = {2, "--place " + p.text + ": " + problem};
        return false;
    }
    for (int i = 0; i < p.count; ++i) {
        // Food placed by hand holds what the food supply brings.
        Agent* agent =
            the_Species->newAgentFromClass(cls, cls == "FoodAgent" ? FoodAgent::suppliedLevel : 0);
        if (!agent) {
            error = {2, "--place " + p.text + ": the species knows no kind or class \"" +
                            p.className + "\"; its kinds are " + kindList()};
            return false;
        }
        // placeProblem has held x and y to the nest's width and height, which are ints, so the
        // casts from long lose nothing. Random places are drawn anew for each agent.
        const point at = p.x != 0 ? point{static_cast<int>(p.x), static_cast<int>(p.y)}
                                  : randomPlacementPlace();
        if (!The_Simulation->addAgentAt(agent, at.x, at.y)) {
            // The simulation did not take the agent, so it is freed here. Agents added before it
            // remain, and the caller gives up the whole experiment.
            delete agent;
            error = {2, "the nest has no open place for " + cls};
            return false;
        }
    }
    return true;
}

// Answers the name asked for, once, and whether to replace a file.
class NamingPlatform : public Platform {
public:
    NamingPlatform(std::string name, bool overwrite) : name_(std::move(name)), overwrite_(overwrite) {}
    bool enterText(const std::string&, const std::string&, std::string& text, std::size_t) override {
        // The name is given once. A further request is answered as a cancel, which keeps a caller
        // that asks until it gets a usable name from looping.
        if (asked_) return false;
        asked_ = true;
        text = name_;
        return true;
    }
    bool askYesNo(const std::string&, const std::string&) override { return overwrite_; }

private:
    std::string name_;
    bool overwrite_;
    bool asked_ = false;
};

std::optional<fs::path> savePredefined(const CreateOptions& options, BatchError& error) {
    NamingPlatform naming(options.name, options.overwrite);
    setPlatform(&naming);
    std::error_code ignored;
    fs::create_directories(TExpManager::privateDir(), ignored);
    const bool saved = The_Manager->saveAsPredefined();
    // naming lives on this function's stack, so the platform must stop pointing to it before the
    // return.
    setPlatform(nullptr);
    if (saved) return TExpManager::privateDir() / (options.name + ".exp");
    error = {2, "the predefined experiment " + options.name +
                    (fs::exists(TExpManager::privateDir() / (options.name + ".exp"))
                         ? " exists already; use --overwrite"
                         : " cannot be written")};
    return std::nullopt;
}

bool applySettings(const CreateOptions& options, BatchError& error) {
    TExpManager& m = *The_Manager;
    // The name becomes part of a file name, so it is checked before it is stored or used in a
    // path.
    if (!isSafeName(options.name)) {
        error = {2, "the short name must be 1 to 8 characters without separators"};
        return false;
    }
    // Predefined experiments skip this check; for them the question of replacing a file is
    // answered by NamingPlatform.
    if (!options.predefined && m.alreadyExistingExp(options.name) && !options.overwrite) {
        error = {2, "the experiment " + options.name + " already exists; use --overwrite"};
        return false;
    }
    m.expShortName = options.name;
    if (!options.longName.empty()) m.expLongName = options.longName;
    if (!options.comment.empty()) m.expComment = options.comment;
    m.expDuration = options.duration;
    m.expRepeat = options.repeat;
    // All kinds are switched off first, so the list that follows decides alone what is recorded.
    // If it holds just {sv_position, 10}, positions are recorded at frequency 10 and the other
    // kinds not at all.
    for (int kind = sv_fileOut; kind <= sv_max; ++kind) m.toSave[kind].existing = false;
    for (const KindOverride& k : options.kinds.empty() ? defaultKinds : options.kinds) {
        m.toSave[k.kind].existing = k.frequency > 0;
        // A frequency of 0 only switches the kind off; the stored frequency is not overwritten
        // with 0.
        if (k.frequency > 0) m.toSave[k.kind].frequency = k.frequency;
    }
    return true;
}

} // namespace

// "larva@3,3*6" gives class larva, x 3, y 3 and count 6; "worker*40" keeps x and y at 0, which
// means random places. On false the placement may be partly filled, so it should not be used.
bool parsePlacement(const std::string& text, Placement& placement) {
    static const std::regex form(R"(([A-Za-z]+)(@(\d+),(\d+))?(\*(\d+))?)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return false;
    placement.text = text;
    placement.className = m[1];
    placement.x = placement.y = 0;
    placement.count = 1;
    // Numbers too long for their type are refused, not cut.
    if (m[2].matched && !(parseWhole(m[3].str(), placement.x) && parseWhole(m[4].str(), placement.y)))
        return false;
    if (m[5].matched && !parseWhole(m[6].str(), placement.count)) return false;
    // The count runs from 1 to maxPlacementCount, both included. A typed x of 0 is refused, as it
    // would silently turn into random places.
    return placement.count >= 1 && placement.count <= maxPlacementCount &&
           (!m[2].matched || placement.x >= 1);
}

std::optional<fs::path> createExperiment(const CreateOptions& options, BatchError& error) {
    setRandomSeed(options.seed);
    The_Manager = std::make_unique<TExpManager>();
    if (!readSpecies(located(options.species, TExpManager::speciesDir(), ".spc"), error))
        return std::nullopt;
    // This follows the reading of the species file and precedes the placements, since place reads
    // it to decide whether a second queen is allowed.
    the_Species->polygyny = options.polygyny;
    std::string problem;
    if (!loadNestFile(located(options.nest, TExpManager::nestsDir(), ".nst"), &problem)) {
        error = {3, problem};
        return std::nullopt;
    }
    The_Manager->initSimulation();
    if (!The_Manager->initEnvironment(&problem)) {
        error = {3, problem};
        return std::nullopt;
    }
    addEnvirAgents();
    // A seed holds no stimulus field: a run spreads its agents' stimuli as it
    // loads the seed. Spreading them here would cost the more, the more
    // agents (and food items, in proportion) share the places within reach.
    The_Simulation->spreadsStimuli = false;
    for (const Placement& p : options.placements)
        if (!place(p, error)) return std::nullopt;
    if (!applySettings(options, error)) return std::nullopt;
    if (options.predefined) {
        // The first food belongs to cycle 0. It comes after the placements, so the agents are
        // already there when it is supplied.
        if (globalTime == 0) the_Species->addFood();
        return savePredefined(options, error);
    }
    The_Manager->rewriteFiles = options.overwrite;
    const bool assigned = The_Manager->assignOrCreateFiles();
    The_Manager->informScheduler();
    if (globalTime == 0) the_Species->addFood();
    // With no files assigned the saving is skipped, and both failures share the message below.
    const bool seeded = assigned && The_Manager->saveFirstSituation();
    // Reset on success and failure alike, so that later saves do not inherit the leave to replace
    // files.
    The_Manager->rewriteFiles = false;
    if (!seeded) {
        // A recorded failure gives the more exact message. Without one, the directory and the
        // system's own reason are reported instead.
        const std::optional<WriteFailure>& failure = The_Manager->writeFailure;
        error = {exitWriteError, "the experiment's files cannot be written: " +
                                     (failure ? failure->message()
                                              : The_Manager->directory.string() + ": " +
                                                    systemReason())};
        return std::nullopt;
    }
    return The_Manager->directory / "seed.exp";
}

} // namespace volmi::batch
