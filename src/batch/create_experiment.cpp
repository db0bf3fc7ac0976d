/*
 * Turns a set of options into a stored experiment and answers the path of its file.
 * createExperiment loads the species and the nest into the program's globals, builds the
 * simulation on them, places the agents, applies the settings and then saves, either as a
 * predefined experiment or as a seed. The order matters, because each step reads what the earlier
 * ones left in those globals. The first step to fail fills the BatchError with a code and a
 * message, and nothing after it is tried.
 */
#include "batch/create_experiment.h"

#include "colony/species.h"
#include "experiments/environment_agents.h"
#include "experiments/exp_manager.h"
#include "experiments/nest_file.h"
#include "experiments/platform.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "kernel/agent.h"
#include "kernel/global_time.h"
#include "kernel/simulation.h"
#include "shell/nest_view_actions.h"

#include <fstream>
#include <regex>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

// A path that exists wins over a name in the directory. The extension is added only when the name
// has none: "small" becomes small.nst, while "small.old" stays as it is. The result may not exist,
// in which case the loader reports it.
fs::path located(const fs::path& given, const fs::path& directory, const char* extension) {
    if (fs::exists(given)) return given;
    fs::path named = directory / given;
    if (!named.has_extension()) named += extension;
    return named;
}

// A name that is no role is passed through, so a placement can also give a class name directly.
// The species must be loaded first, since the roles are looked up in it.
std::string classOf(const std::string& name) {
    const TSpecies& s = *the_Species;
    if (name == "queen") return s.queenClass;
    if (name == "worker") return s.antClass;
    if (name == "egg") return s.eggClass;
    if (name == "larva") return s.larvaClass;
    if (name == "cocoon") return s.cocoonClass;
    return name;
}

bool readSpecies(const fs::path& file, BatchError& error) {
    std::string problem;
    if (the_Species->loadFile(file, &problem)) return true;
    error = {3, problem};
    return false;
}

bool place(const Placement& p, BatchError& error) {
    const std::string cls = classOf(p.className);
    // Comparing the resolved class catches a queen given by her class name as well as by her role.
    const bool queen = cls == the_Species->queenClass.str();
    // hasQueen finds a queen placed earlier, and the count finds several asked for at once.
    if (queen && !the_Species->polygyny && (The_Simulation->hasQueen() || p.count > 1)) {
        error = {2, "the species is not polygynous: one queen only, unless --polygyny is given"};
        return false;
    }
    // An x of 0 stands for random places, so there is nothing to check. A y of 0 passes
    // parsePlacement and is refused here. The range tests come before obsValue, which is then
    // asked only about places within the nest's width and height.
    if (p.x != 0 && (p.x > The_Display.envirWidth || p.y < 1 || p.y > The_Display.envirHeight ||
                     The_Simulation->obsValue(p.x, p.y))) {
        error = {2, "no agent can stand at " + std::to_string(p.x) + "," + std::to_string(p.y)};
        return false;
    }
    for (int i = 0; i < p.count; ++i) {
        Agent* agent = the_Species->newAgentFromClass(cls, 0);
        if (!agent) {
            error = {2, "the species knows no class " + cls};
            return false;
        }
        const point at = p.x != 0 ? point{p.x, p.y} : randomPlacementPlace();
        // An agent that was not added still belongs to this function. Those added in earlier turns
        // of the loop stay in the simulation.
        if (!The_Simulation->addAgentAt(agent, at.x, at.y)) {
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
        // A second request is declined, so a caller that asks again after refusing the name does
        // not get the same one over and over.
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
    // The platform pointer refers to a local object, so it is reset before that object goes out of
    // scope.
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
    // Both checks come before the first assignment, so a refusal leaves the manager's settings as
    // they were.
    if (!isSafeName(options.name)) {
        error = {2, "the short name must be 1 to 8 characters without separators"};
        return false;
    }
    if (!options.predefined && m.alreadyExistingExp(options.name) && !options.overwrite) {
        error = {2, "the experiment " + options.name + " already exists; use --overwrite"};
        return false;
    }
    m.expShortName = options.name;
    if (!options.longName.empty()) m.expLongName = options.longName;
    if (!options.comment.empty()) m.expComment = options.comment;
    m.expDuration = options.duration;
    m.expRepeat = options.repeat;
    if (!options.kinds.empty()) {
        // Once one kind is listed, those not listed are switched off. A listed kind with frequency
        // 0 is off too and keeps its stored frequency. With an empty list the manager's own choice
        // stands.
        for (int kind = sv_fileOut; kind <= sv_max; ++kind) m.toSave[kind].existing = false;
        for (const KindOverride& k : options.kinds) {
            m.toSave[k.kind].existing = k.frequency > 0;
            if (k.frequency > 0) m.toSave[k.kind].frequency = k.frequency;
        }
    }
    return true;
}

} // namespace

bool parsePlacement(const std::string& text, Placement& placement) {
    // Groups 2 and 5 are the whole optional parts, and 3, 4 and 6 the numbers in them.
    // "larva@3,3*6" gives larva, 3, 3 and 6, while "worker*40" leaves group 2 unmatched and so
    // gets x and y of 0.
    static const std::regex form(R"(([A-Za-z]+)(@(\d+),(\d+))?(\*(\d+))?)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return false;
    placement.className = m[1];
    placement.x = m[2].matched ? std::stoi(m[3]) : 0;
    placement.y = m[2].matched ? std::stoi(m[4]) : 0;
    placement.count = m[5].matched ? std::stoi(m[6]) : 1;
    // An explicit x of 0 is refused, since it would otherwise be taken as a request for random
    // places.
    return placement.count >= 1 && placement.count <= 10000 && (!m[2].matched || placement.x >= 1);
}

std::optional<fs::path> createExperiment(const CreateOptions& options, BatchError& error) {
    setRandomSeed(options.seed);
    The_Manager = std::make_unique<TExpManager>();
    if (!readSpecies(located(options.species, TExpManager::speciesDir(), ".spc"), error))
        return std::nullopt;
    // Set once the species file is read and before the placements, whose rule on queens depends on
    // it.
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
    for (const Placement& p : options.placements)
        if (!place(p, error)) return std::nullopt;
    if (!applySettings(options, error)) return std::nullopt;
    if (options.predefined) {
        if (globalTime == 0) the_Species->addFood();
        return savePredefined(options, error);
    }
    The_Manager->rewriteFiles = options.overwrite;
    const bool assigned = The_Manager->assignOrCreateFiles();
    The_Manager->informScheduler();
    if (globalTime == 0) the_Species->addFood();
    // The first situation is saved only when the files were assigned.
    const bool seeded = assigned && The_Manager->saveFirstSituation();
    // Leave to replace files ends with this call, whether or not the saving worked.
    The_Manager->rewriteFiles = false;
    if (!seeded) {
        error = {3, "the experiment's files cannot be written in " +
                        The_Manager->directory.string()};
        return std::nullopt;
    }
    return The_Manager->directory / "seed.exp";
}

} // namespace volmi::batch
