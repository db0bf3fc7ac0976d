#pragma once
// The experiment manager: the settings of an experiment (what to record, how
// often, how long a run lasts, how many runs), the names of its files, the
// situation files that hold a whole simulation state, the data records, and
// the sequencing of the runs of a series.
#include "experiments/records/record_file.h"
#include "foundations/text_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace volmi {

class SectionReader;

// Kinds of recorded data.
enum : int {
    sv_fileOut = 1,
    sv_demography = 2,
    sv_position = 3,
    sv_currentTask = 4,
    sv_taskWeight = 5,
    sv_hierarchy = 6,
    sv_history = 7,
    sv_max = 7
};

struct TSaveRec {
    bool existing = false;
    long frequency = 0;
    std::filesystem::path dataFile;
};

// What went wrong when a file could not be read.
struct LoadError {
    std::filesystem::path file;
    int line = 0; // 0 when the file could not be opened
    // What was expected at that line, or what was wrong with it.
    std::string what;
    // "file, line n: what", or "file: what" for line 0
    std::string message() const;
};

// A file that could not be written, and the system's reason.
struct WriteFailure {
    std::filesystem::path file;
    std::string reason;
    // "file: reason"
    std::string message() const;
};

// Numbered texts 1 to 24 of the string table; empty for another number.
const std::string& GetStr(int id);

// The settings dialog, run modally by openSaveDialog. Set by the desktop
// program; empty (nothing shown) headless.
extern std::function<void()> runExpDialog;

// Asked before each agent while a situation loads: true stops the loading,
// which then fails as a damaged file would, the simulation in hand kept.
// Set by the command-line tool, so that a signal stops a long load; empty
// (never stop) otherwise.
extern std::function<bool()> stopLoading;

class TExpManager {
public:
    TExpManager();
    virtual ~TExpManager() = default;

    // Situation files. Every whole file is written atomically.
    bool saveSituation();
    // Reads toSave[1].dataFile into a fresh simulation; on failure the
    // simulation in hand is kept, with every setting, and `error` says what
    // was wrong. Front ends put the light, humidity and feeding-place agents
    // on the nest afterwards (addEnvirAgents).
    bool loadSituation(LoadError* error = nullptr);
    // The run's snapshot, with the restart state beside it.
    bool saveSimulation();
    // Writes the seed of the series, unless one exists and rewriteFiles is
    // false. Answers whether a seed is in place; false without a directory
    // (the settings were never confirmed), so the caller asks for them.
    bool saveFirstSituation();
    // Asks for a name and saves under "private"; false when cancelled.
    bool saveAsPredefined();
    // Loads the file, then names the run's files after its settings (when it
    // has a short name) and sets the saving interval.
    bool initialExpFile(const std::filesystem::path& a_file, LoadError* error = nullptr);
    bool initialPredefinedFile(const std::filesystem::path& a_file, LoadError* error = nullptr);
    // Names the run's files and creates the missing ones (all of them when
    // rewriteFiles is set). False, with nothing changed, when the short name
    // cannot be a directory name.
    bool assignOrCreateFiles();
    // The same in `folder`, whatever the short name: the folder of a sweep's
    // point lies inside the sweep's.
    void assignOrCreateFilesIn(const std::filesystem::path& folder);
    void writeFileProlog(int index);
    // A new simulation on environ, replacing the one in hand, with the
    // "Saving data" action.
    void initSimulation();
    // Computes the environment; false (with a message) when the nest cannot
    // be used, such as a walk longer than the distance counter holds.
    bool initEnvironment(std::string* error = nullptr);
    void updateWindowTitle();

    // Blocks of a situation file. Readers answer false, with the reader's
    // error set, when the block is damaged or ends early.
    void fileOutGlobalVars(std::ostream& out) const;
    bool fileInGlobalVars(SectionReader& in, bool mustInit);
    void fileOutNumberOfAgents(std::ostream& out) const;
    void fileOutDisplay(std::ostream& out) const;
    bool fileInDisplay(SectionReader& in);
    void fileOut(std::ostream& out) const;
    bool fileIn(SectionReader& in);
    void fileOutSpecies(std::ostream& out) const;
    bool fileInSpecies(LineReader& in, bool fileInTasks, std::string* error = nullptr);
    void fileOutAgents(std::ostream& out) const;
    bool fileInAgents(SectionReader& in);

    // Readers for the launcher's preview; each opens the file itself.
    // Stores the comment of the manager block in expComment.
    bool getExpComment(const std::filesystem::path& f);
    bool getAgentNumber(const std::filesystem::path& f, int& q, int& a, int& c, int& l,
                        int& e) const;
    // The saved time, also stored in globalTime; -1 (globalTime kept) when
    // the file holds none.
    long getExpGlobalTime(const std::filesystem::path& f) const;
    // The saved time alone, globalTime untouched; -1 when the file holds none.
    static long savedTime(const std::filesystem::path& f);
    // 1 predefined, 2 seed, 3 simulation; 0 when the file holds none.
    int getFileType(const std::filesystem::path& f) const;
    // Empty when the file holds no species block.
    std::string getSpeciesName(const std::filesystem::path& f) const;
    // Replaces the nest in memory with the file's nest section.
    bool getNest(const std::filesystem::path& f, std::string* error = nullptr) const;

    // Data recording.
    void informScheduler();
    void saveData();
    void saveThisData(int index);
    void saveDemography();
    void savePosition();
    void saveCurrentTask();
    void saveTaskFrequency();
    void fileOutHistory(const std::string& s);
    // Cuts the run's data files after their last record of a cycle up to
    // `cycle`, for a run continued from its snapshot of that cycle.
    // With `historyOfCycle` at 0 or more, the history keeps only that many
    // records of `cycle` (those written before its snapshot).
    void cutRecordsAfter(long cycle, int historyOfCycle = -1);
    // The history records written so far in the current cycle.
    int historyRecordsThisCycle() const;
    // Closes the data files held open while the run records.
    void closeDataFiles();
    // The first write of the run's files that failed since they were
    // assigned. The snapshot of a cycle in which a write failed is not
    // written, so that a snapshot never stands ahead of the records of its
    // cycle.
    std::optional<WriteFailure> writeFailure;

    // Sequencing of the runs of a series.
    bool experimentMustStop() const;
    void stopExperiment();
    // When set, the end of a run is handed to it instead of moving on to the
    // next run: the command-line tool starts every run afresh itself, and
    // the desktop program goes on with the series (continueSeries) once the
    // cycle in which the run ended is over.
    std::function<void()> runEndedHook;
    // What follows the end of a run: the next run, or the end of the program
    // after the last one.
    void continueSeries();
    void nextExperiment();
    // Begins run currentExpIndex from the experiment's seed file: the
    // situation in hand is replaced by the seed's agents, drawing from
    // runSeed(seriesSeed, run) when a series seed is set, and the run's files
    // are written afresh. False, after ending the program with a message,
    // when the seed cannot be read.
    bool beginRunFromSeed();
    // The first start of a seed in hand: when the run's files already hold
    // records, asks whether to write over them (Yes) or to go on with the
    // first run that has none (No), then begins the run from the seed.
    bool startRunOfSeedInHand();
    // Whether a file of run `run` holds what a run recorded: a data record,
    // or a situation later than the start.
    bool runHasRecords(int run) const;
    void openSaveDialog();
    // The seed of the series: each run begun from the seed draws its numbers
    // from runSeed(seriesSeed, run), as the command-line tool's runs do, so
    // that a run made in a window can be made again headless. Unset: the
    // generator goes on as it is.
    std::optional<std::uint64_t> seriesSeed;
    // The situation in hand is the start of a run from the experiment's seed
    // and has not run yet.
    bool seedInHand = false;

    // Paths under the program directory.
    static std::filesystem::path speciesDir();
    static std::filesystem::path nestsDir();
    static std::filesystem::path privateDir();
    static std::filesystem::path expDir();
    bool alreadyExistingExp(const std::string& aName) const;
    bool alreadyRunExp(const std::string& aName) const;
    bool hasExpNumber(const std::string& aName, int index) const;
    // The file of kind `kind` (1 to 7) of run `run`: simul001.exp for the
    // situation, demograp.001, position.001, ... for the data; run 1234
    // gives demograp.1234.
    static std::string runFileName(int kind, int run);

    std::array<TSaveRec, sv_max + 1> toSave{}; // index 1..7
    std::filesystem::path directory;
    long minFrequency = 0;
    int currentExpIndex = 1;
    int typeOfFile = 3; // 1 predefined, 2 seed, 3 simulation
    std::string expShortName;
    std::string expLongName;
    std::string expComment;
    long expDuration = -1; // -1: a run ends when the colony has no queen
    int expRepeat = -1;    // -1: endless
    bool incrementExpIndex = true;
    // When set, loading reads the agents from this file's agent block, not
    // the situation file's: a snapshot's restart state.
    std::filesystem::path agentsFile;
    bool rewriteFiles = false;

private:
    void writeSituation(std::ostream& out) const;
    bool saveSnapshot();
    bool readSituation(const std::filesystem::path& file, LoadError& error);
    // Loads a_file as the situation file; on failure the previous name stays.
    bool loadFile(const std::filesystem::path& a_file, LoadError* error);
    bool readSaveData(SectionReader& in);
    bool readSeed(std::istream& seed, const std::filesystem::path& file, LoadError& failure);
    // Ends the program when the series cannot go on, saying why.
    void endSeries(const LoadError& failure);
    void writeProlog(std::ostream& out, int index) const;
    void appendRecord(int index, const std::string& record);
    // Keeps the first failure, with errno's reason unless one is given.
    void noteWriteFailure(const std::filesystem::path& file, std::string reason = {});
    long savingInterval();

    std::array<RecordFile, sv_max + 1> recordFiles_{}; // index 2..7
    long lastFailedCycle_ = -1;
    long historyCycle_ = -1;
    int historyRecords_ = 0; // in historyCycle_
};

extern std::unique_ptr<TExpManager> The_Manager;

// Whether a typed name can become a file or directory name inside its
// directory: 1 to 8 characters, no separator, not "." or "..".
bool isSafeName(const std::string& name);

// True when a file or a directory of that name exists.
bool fileExists(const std::filesystem::path& fname);

} // namespace volmi
