#pragma once
// The species: which classes play the five roles, their class variables and
// their tasks, read from and written to species blocks; agent creation from a
// class name; the periodic food supply.
#include "colony/species/species_check.h"
#include "foundations/collections.h"
#include "foundations/text_file.h"
#include "foundations/tkey.h"
#include "kernel/tasks/task.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace volmi {

class Agent;

// The first text of the list of trackable stimuli: no stimulus tracked.
extern const std::string none;

class TSpecies {
public:
    TSpecies();
    ~TSpecies();
    TSpecies(const TSpecies&) = delete;
    TSpecies& operator=(const TSpecies&) = delete;

    // Reads one species block. Answers false when the file ended before the
    // block did, when a task had too many primitives or a property value is
    // beyond what its variable holds (the reading stops there), or at the
    // first warning when speciesWarningsAreErrors; `error` then says what was
    // wrong. The doubtful lines that were read go into `warnings`.
    bool fileIn(LineReader& in, bool fileInTasks, std::string* error = nullptr);
    // Reads a whole species file, tasks and all; `error` then says "file,
    // line n: what", or "file: what" when it could not be opened.
    bool loadFile(const std::filesystem::path& path, std::string* error);
    void fileOut(std::ostream& out) const;
    void fileOutClassVars(std::ostream& out) const;

    void initClassTasks();
    void initClassVars();
    void addClassVar(const std::string& s);

    double giveValFor(const std::string& aClass, const std::string& aVar) const;
    // Fresh copies of the class's tasks, in table order; null without a table.
    std::unique_ptr<TIdentityDictionary<Task>> copyTasksFor(const std::string& aClass) const;
    // A new agent of that class, or null for an unknown class name.
    Agent* newAgentFromClass(const std::string& aClass, int initNumber) const;
    // "-none-" and every name tracked by some task, sorted by character code.
    std::set<std::string> giveTrackableStimuli() const;
    // The "Adding Food" action: food items of level 40 dealt out over the
    // feeding places, in proportion to the number of workers and queens.
    void addFood();

    std::string name;
    bool polygyny = false;
    // class name -> (task name -> task); tables and tasks owned.
    TIdentityDictionary<TIdentityDictionary<Task>> classTasks{7};
    // class name -> variables; tables owned.
    TIdentityDictionary<TStringDictionary> classVars{7};
    TKey antClass;
    TKey queenClass;
    TKey eggClass;
    TKey larvaClass;
    TKey cocoonClass;
    // The doubtful property lines of the latest reading, in line order.
    std::vector<SpeciesWarning> warnings;
};

extern std::unique_ptr<TSpecies> the_Species;

} // namespace volmi
