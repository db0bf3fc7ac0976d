/*
 * Reads species blocks into the species' tables, writes them back in the same form and answers
 * queries from them. A reading goes in a fixed order: the class lines name the roles, fresh tables
 * are installed under those names, then properties and tasks fill the tables. The dictionaries
 * hold plain pointers, so replacing or dropping a table goes through the discard functions, which
 * also free the tasks. A reading that fails is not rolled back: what was read before the fault
 * stays in the species.
 */
#include "colony/species/species.h"

#include "colony/species/agent_factory.h"
#include "colony/species/species_check.h"
#include "foundations/number_format.h"
#include "foundations/text_utils.h"
#include "foundations/trace.h"

#include <fstream>
#include <utility>
#include <vector>

namespace volmi {

const std::string none = "-none-";
std::unique_ptr<TSpecies> the_Species = std::make_unique<TSpecies>();

namespace {

using TaskTable = TIdentityDictionary<Task>;

// The class lines of a species block, in the order they are written. Readers
// compare the lowered first word of a line with the lowered label.
struct RoleLine {
    const char* label;
    // Pointing at the member lets one table serve both the reading and the writing of the class
    // lines.
    TKey TSpecies::*field;
};

constexpr RoleLine roleLines[] = {
    {"EggClass", &TSpecies::eggClass},     {"LarvaClass", &TSpecies::larvaClass},
    {"CocoonClass", &TSpecies::cocoonClass}, {"AntClass", &TSpecies::antClass},
    {"QueenClass", &TSpecies::queenClass},
};

// The table does not free its tasks, so they are deleted first. Null is accepted because callers
// pass lookups that may have found nothing.
void discard(TaskTable* table) {
    if (!table) return;
    for (const auto& assoc : *table) delete assoc.value;
    delete table;
}

void discard(TStringDictionary* table) { delete table; }

// Installs fresh tables first, in the order given, then keeps every table of
// another name from an earlier reading after them. A table that a fresh one
// replaces is discarded, tasks and all.
template <class Table>
void installTables(TIdentityDictionary<Table>& dictionary,
                   const std::vector<std::pair<TKey, Table*>>& fresh) {
    // Sized for the case where no name occurs on both sides.
    TIdentityDictionary<Table> installed(dictionary.Count() + static_cast<int>(fresh.size()));
    for (const auto& [key, table] : fresh) {
        // One class may play two roles: its second table replaces its first.
        discard(installed.atKey(key));
        installed.atKeyPut(key, table);
    }
    // For example, when a second species keeps the worker class but names another queen class, the
    // old worker table is discarded here and the old queen table is carried over behind the fresh
    // ones.
    for (const auto& assoc : dictionary) {
        if (installed.atKey(assoc.key))
            discard(assoc.value);
        else
            installed.atKeyPut(assoc.key, assoc.value);
    }
    // By now each old table has either been discarded or handed to the new dictionary, so the old
    // one can be overwritten without losing a pointer.
    dictionary = std::move(installed);
}

bool isBlankLine(const std::string& line) { return trimBlanks(line).empty(); }

// Reads one species block into a species, section by section. Every section
// also ends at the end of the file, which makes the reading fail with a
// message naming the line that was expected.
class SpeciesReader {
public:
    SpeciesReader(LineReader& in, TSpecies& species, std::string* error)
        : in_(in), species_(species), error_(error) {}

    // The class lines must come first: the tables are keyed by the role names, and the property
    // checker looks them up too. Without tasks the reading stops after the class section and
    // leaves the existing tables untouched.
    bool read(bool fileInTasks) {
        if (!skipTo("BEGIN CLASSES")) return false;
        std::string line;
        if (!in_.readLine(line)) return fail("the file ends before the species name");
        species_.name = line.substr(0, 255);
        if (!readClasses()) return false;
        if (!fileInTasks) return true;
        species_.initClassTasks();
        species_.initClassVars();
        return skipTo("BEGIN SPECIES PROPERTIES") && readProperties() &&
               skipTo("BEGIN SPECIES TASKS") && readTaskBlocks();
    }

private:
    // Once a line was too long, nothing after it was read: that is the fault.
    bool fail(const std::string& what) {
        return failAt(in_.lineNumber(), in_.stoppedAtLongLine() ? in_.longLineProblem() : what);
    }

    // Returns false so that a caller can report and give up in one return statement.
    bool failAt(int lineNumber, const std::string& what) {
        if (error_) *error_ = "line " + Si(lineNumber) + ": " + what;
        return false;
    }

    bool endsBefore(const std::string& expected) {
        return fail("the file ends before \"" + expected + "\"");
    }

    bool skipTo(const std::string& marker) {
        std::string line;
        // Section markers must match the whole line, capitals included, unlike the keywords inside
        // sections, which are lowered first.
        while (in_.readLine(line))
            if (line == marker) return true;
        return endsBefore(marker);
    }

    bool readClasses() {
        std::string line;
        while (in_.readLine(line)) {
            if (line == "END CLASSES") return true;
            std::string keyword = lowerCase(firstWord(line));
            // For "AntClass = AntAgent" the first word selects the role and the last word is its
            // class. A role without a line keeps its earlier name, a repeated one takes the last,
            // and other lines are passed over.
            for (const RoleLine& role : roleLines)
                if (keyword == lowerCase(role.label)) species_.*role.field = TKey(lastWord(line));
        }
        return endsBefore("END CLASSES");
    }

    bool readProperties() {
        // One checker serves the whole section because it counts the suggestions it has given and
        // keeps its list of known names between lines.
        PropertyChecker checker(species_);
        std::string line;
        while (in_.readLine(line)) {
            if (line == "END SPECIES PROPERTIES") return true;
            // Blank lines are passed over like comments.
            if (!isBlankLine(line) && line[0] != '/' && !readProperty(checker, line))
                return false;
        }
        return endsBefore("END SPECIES PROPERTIES");
    }

    bool readProperty(PropertyChecker& checker, const std::string& line) {
        // The check runs before the value is stored, so a line with an error changes no table. A
        // line with only a warning is noted and still goes on to addClassVar.
        const PropertyCheck check = checker.check(line);
        if (check.error)
            return fail(*check.error);
        if (check.warning) {
            if (speciesWarningsAreErrors)
                return fail(*check.warning);
            species_.warnings.push_back({in_.lineNumber(), *check.warning});
        }
        species_.addClassVar(line);
        return true;
    }

    bool readTaskBlocks() {
        std::string line;
        while (in_.readLine(line)) {
            if (line == "END SPECIES TASKS") return true;
            if (lowerCase(firstWord(line)) == "class" && !readClassBlock(TKey(lastWord(line))))
                return false;
        }
        return endsBefore("END SPECIES TASKS");
    }

    // A block of a class without a task table is passed over line by line.
    bool readClassBlock(const TKey& className) {
        // Null here means the class plays no role in this species; its lines are still read, so
        // that the reader ends up after "endclass".
        TaskTable* table = species_.classTasks.atKey(className);
        std::string line;
        while (in_.readLine(line)) {
            std::string keyword = lowerCase(trimBlanks(firstWord(line)));
            if (keyword == "endclass") return true;
            if (keyword == "task" && table && !readTask(*table, className, TKey(lastWord(line))))
                return false;
        }
        return fail("the file ends before \"endclass\" of class \"" + className + "\"");
    }

    bool readTask(TaskTable& table, const TKey& className, const TKey& taskName) {
        // Taken before the task is read, since the reader then moves on; the message about too
        // many primitives thus names the line where the task starts.
        int taskLine = in_.lineNumber();
        auto task = std::make_unique<Task>(taskName, 0.0f, 0.0f);
        // The result is kept rather than returned at once: the primitive count is checked first,
        // and a task cut short by the end of the file is still stored before the failure is
        // reported.
        bool complete = task->fileIn(in_);
        std::string named = "the task \"" + taskName + "\" of class \"" + className + "\"";
        // A "do" primitive that stops adds 100 to the mark: a longer task
        // would run on past its end, so it is refused.
        if (task->primitiveCount() >= Task::maxPrimitives)
            return failAt(taskLine, named + " has " + Si(task->primitiveCount()) +
                                        " primitives; a task may have at most " +
                                        Si(Task::maxPrimitives - 1));
        // Keeps the threshold as the file gave it, apart from the one in use.
        task->initialThreshold = task->threshold;
        // A later task of the same name replaces the earlier one, which has to be freed before its
        // pointer is overwritten.
        delete table.atKey(taskName);
        table.atKeyPut(taskName, task.release());
        return complete || fail("the file ends inside " + named);
    }

    LineReader& in_;
    TSpecies& species_;
    std::string* error_;
};

} // namespace

TSpecies::TSpecies() = default;

// The tables are owned through plain pointers, so they are freed here, the task tables along with
// their tasks.
TSpecies::~TSpecies() {
    for (const auto& assoc : classTasks) discard(assoc.value);
    for (const auto& assoc : classVars) discard(assoc.value);
}

bool TSpecies::fileIn(LineReader& in, bool fileInTasks, std::string* error) {
    warnings.clear();
    return SpeciesReader(in, *this, error).read(fileInTasks);
}

bool TSpecies::loadFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in;
    std::string problem;
    if (!openForReading(in, path, problem)) {
        if (error)
            *error = path.string() + ": " + problem;
        return false;
    }
    LineReader reader(in);
    if (fileIn(reader, true, &problem))
        return true;
    if (error)
        *error = path.string() + ", " + problem;
    return false;
}

// The sections come in the order that the reader expects. Tables kept from earlier readings are
// written too, even when their class no longer plays a role.
void TSpecies::fileOut(std::ostream& out) const {
    putLine(out, "BEGIN CLASSES");
    putLine(out, name);
    for (const RoleLine& role : roleLines)
        putLine(out, std::string(role.label) + " = " + this->*role.field);
    putLine(out, "END CLASSES");
    putLine(out, "");
    fileOutClassVars(out);
    putLine(out, "BEGIN SPECIES TASKS");
    for (const auto& cls : classTasks) {
        putLine(out, "class " + cls.key);
        for (const auto& task : *cls.value) task.value->fileOut(out, true);
        putLine(out, "endclass " + cls.key);
    }
    putLine(out, "END SPECIES TASKS");
}

void TSpecies::fileOutClassVars(std::ostream& out) const {
    putLine(out, "BEGIN SPECIES PROPERTIES");
    // Gives lines such as "AntAgent.voracity = 2", which the reader splits into first and last
    // word. Values that queens inherited are written as lines of their own.
    for (const auto& cls : classVars)
        for (const auto& var : *cls.value)
            putLine(out, cls.key + "." + var.key + " = " + propertyValue(var.value));
    putLine(out, "END SPECIES PROPERTIES");
}

void TSpecies::initClassTasks() {
    installTables<TaskTable>(classTasks, {{antClass, new TaskTable(15)},
                                          {queenClass, new TaskTable(15)},
                                          {larvaClass, new TaskTable(5)},
                                          {eggClass, new TaskTable(5)},
                                          {cocoonClass, new TaskTable(5)}});
}

void TSpecies::initClassVars() {
    std::vector<std::pair<TKey, TStringDictionary*>> fresh;
    // These must stay the same classes as in tableClasses of species_check.cpp; otherwise the
    // checker would accept lines that have no table here, or warn about lines that do.
    for (const TKey& cls : {antClass, queenClass, larvaClass, eggClass, cocoonClass,
                            TKey("Simulation"), TKey("FoodAgent")})
        fresh.emplace_back(cls, new TStringDictionary(15));
    installTables(classVars, fresh);
}

void TSpecies::addClassVar(const std::string& s) {
    // Species files always give class.variable for one of the tables; any
    // other line is left out and noted in the trace.
    const std::optional<PropertyName> name = propertyName(s);
    if (!name) {
        debug("Species property ignored, no class.variable: " + s);
        return;
    }
    TStringDictionary* table = classVars.atKey(name->cls);
    if (!table) {
        debug("Species property ignored, no table for class " + name->cls + ": " + s);
        return;
    }
    double value = rvalue(lastWord(s));
    table->atKeyPut(name->var, value);
    // Queens inherit every worker variable they have not defined themselves.
    if (name->cls == antClass) {
        // Only a missing value is filled in, so queens keep their own whichever line comes first.
        // With worker lines giving 2 and then 4 for one variable, workers end with 4, but queens
        // keep the 2 inherited from the first line.
        TStringDictionary* queens = classVars.atKey(queenClass);
        if (queens && queens->atKey(name->var) == TStringDictionary::missing)
            queens->atKeyPut(name->var, value);
    }
}

// An unknown class and an unset variable give the same answer, so callers cannot tell them apart.
double TSpecies::giveValFor(const std::string& aClass, const std::string& aVar) const {
    const TStringDictionary* table = classVars.atKey(TKey(aClass));
    return table ? table->atKey(aVar) : TStringDictionary::missing;
}

// The returned pointer frees only the table; the copied tasks in it belong to whoever takes it.
std::unique_ptr<TaskTable> TSpecies::copyTasksFor(const std::string& aClass) const {
    const TaskTable* table = classTasks.atKey(TKey(aClass));
    if (!table) return nullptr;
    auto copies = std::make_unique<TaskTable>(table->Count());
    for (const auto& assoc : *table) {
        Task* twin = assoc.value->copy().release();
        copies->atKeyPut(twin->name, twin);
    }
    return copies;
}

Agent* TSpecies::newAgentFromClass(const std::string& aClass, int initNumber) const {
    return newAgentOfClass(aClass, initNumber);
}

std::set<std::string> TSpecies::giveTrackableStimuli() const {
    std::set<std::string> names{none};
    debug("Voici une liste intermediaire");
    // The set drops repeats, so a stimulus tracked by several tasks is listed once.
    for (const auto& cls : classTasks)
        for (const auto& task : *cls.value) names.merge(task.value->giveTrackableStimuli());
    debug("Voici la collection prete a envoyer...");
    for (const std::string& each : names) debug(each);
    return names;
}

} // namespace volmi
