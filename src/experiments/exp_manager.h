#pragma once
// The experiment manager: the settings of an experiment (what to record, how
// often, how long a run lasts, how many runs), the names of its files, the
// situation files that hold a whole simulation state, the data records, and
// the sequencing of the runs of a series.
#include "foundations/text_file.h"

#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace volmi {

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
    int line = 0;
    std::string expected;
    // "file, line n: expected ..."
    std::string message() const;
};

// Numbered texts of the string table.
const std::string& GetStr(int id);

class TExpManager {
public:
    TExpManager();
    virtual ~TExpManager() = default;

    // Situation files.
    bool saveSituation();
    // Reads toSave[1].dataFile into a fresh simulation; on failure the
    // simulation in hand is kept and `error` says what was wrong.
    bool loadSituation(LoadError* error = nullptr);
    bool saveSimulation();
    bool saveFirstSituation();
    bool saveAsPredefined();
    bool initialExpFile(const std::filesystem::path& a_file, LoadError* error = nullptr);
    bool initialPredefinedFile(const std::filesystem::path& a_file, LoadError* error = nullptr);
    void assignOrCreateFiles();
    void writeFileProlog(int index);
    void initSimulation();
    // Computes the environment; false (with a message) when the nest cannot
    // be used, such as a walk longer than the distance counter holds.
    bool initEnvironment(std::string* error = nullptr);
    void updateWindowTitle();

    // Data recording.
    void informScheduler();
    void saveData();
    void saveThisData(int index);
    void fileOutHistory(const std::string& s);

    // Sequencing of the runs of a series.
    bool experimentMustStop() const;
    void stopExperiment();
    void nextExperiment();

    // Paths under the program directory.
    static std::filesystem::path speciesDir();
    static std::filesystem::path nestsDir();
    static std::filesystem::path privateDir();
    static std::filesystem::path expDir();
    bool alreadyExistingExp(const std::string& aName) const;
    bool alreadyRunExp(const std::string& aName) const;
    bool hasExpNumber(const std::string& aName, int index) const;
    // "001" for run 1, "1234" for run 1234.
    std::string runNumber() const;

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
    bool rewriteFiles = false;
};

extern std::unique_ptr<TExpManager> The_Manager;

// Whether a typed name can become a file or directory name inside its
// directory: not empty, no separator, not "." or "..".
bool isSafeName(const std::string& name);

} // namespace volmi
