/*
 * Gives a new manager its default records, builds the paths under volmiDir and answers questions
 * about names and files there. The constructor fills toSave from two tables indexed by kind, whose
 * slot 0 is unused. The existence checks all end in fileExists, which takes files and directories
 * alike.
 */
#include "experiments/manager/exp_manager.h"

#include "experiments/manager/platform.h"
#include "foundations/text_utils.h"
#include "foundations/trace.h"

#include <system_error>

namespace volmi {

std::unique_ptr<TExpManager> The_Manager;
std::function<void()> runExpDialog;
std::function<bool()> stopLoading;

namespace {

// Recorded at creation, and the frequency of each kind, by kind.
constexpr std::array<bool, sv_max + 1> recordedAtCreation = {false, true, true,  true,
                                                             true,  true, false, true};
// With these values and no duration, savingInterval gives 50, the smallest frequency of the
// recorded kinds and a divisor of the others.
constexpr std::array<long, sv_max + 1> frequencyAtCreation = {0,  5000, 1000, 50,
                                                              50, 5000, 1000, 1000};

} // namespace

std::string LoadError::message() const {
    // Line 0: the file could not be read at all.
    const std::string where = line > 0 ? ", line " + Si(line) : "";
    return file.string() + where + ": " + what;
}

std::string WriteFailure::message() const {
    return file.string() + ": " + reason;
}

TExpManager::TExpManager() {
    for (int i = 1; i <= sv_max; ++i) {
        toSave[i].existing = recordedAtCreation[i];
        toSave[i].frequency = frequencyAtCreation[i];
    }
    expLongName = GetStr(8);
    expComment = GetStr(9);
}

std::filesystem::path TExpManager::speciesDir() {
    return volmiDir / "species";
}
std::filesystem::path TExpManager::nestsDir() {
    return volmiDir / "nests";
}
std::filesystem::path TExpManager::privateDir() {
    return volmiDir / "private";
}
std::filesystem::path TExpManager::expDir() {
    return volmiDir / "exp";
}

bool TExpManager::alreadyExistingExp(const std::string& aName) const {
    return fileExists(expDir() / aName);
}

bool TExpManager::alreadyRunExp(const std::string& aName) const {
    return hasExpNumber(aName, 1);
}

bool TExpManager::hasExpNumber(const std::string& aName, int index) const {
    // A run counts as present by its situation file alone: run 1 of "ants" is looked up as
    // exp/ants/simul001.exp.
    return fileExists(expDir() / aName / runFileName(sv_fileOut, index));
}

// Before the experiment is named, the caption says so rather than showing
// empty names.
void TExpManager::updateWindowTitle() {
    const std::filesystem::path& file = toSave[sv_fileOut].dataFile;
    const std::string name = expShortName.empty() ? "not named yet" : expShortName;
    platform().setWindowTitle(
        GetStr(11) + name +
        (file.empty() ? std::string() : GetStr(12) + file.stem().string() + ".exp"));
}

bool isSafeName(const std::string& name) {
    // The limit of 8 counts bytes, so an accented letter in UTF-8 takes two. The length 3 keeps
    // the zero byte in the forbidden set; without it the set would end after the backslash.
    return !name.empty() && name.size() <= 8 && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool fileExists(const std::filesystem::path& fname) {
    // With an error code, a path that cannot be examined answers false instead of throwing.
    std::error_code ignored;
    return !fname.empty() && std::filesystem::exists(fname, ignored);
}

} // namespace volmi
