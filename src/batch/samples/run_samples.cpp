/*
 * Picks the scans and deaths items out of a comma-separated list of recorded data, leaves the
 * others to the caller, and names the files and columns of these samples. takeRunSamples splits
 * the list and hands its own items to readSampleItem; samplesText goes the other way.
 */
#include "batch/samples/run_samples.h"

#include "batch/experiment/option_checks.h"
#include "foundations/text_utils.h"

#include <algorithm>
#include <sstream>

namespace volmi::batch {

namespace {

const std::string scansItem = "scans";
const std::string deathsItem = "deaths";

// Reads one item into `samples`; false (and why) when it is malformed or
// named twice.
bool readSampleItem(const std::string& item, RunSamples& samples, std::string& problem) {
    if (item.rfind(deathsItem, 0) == 0) {
        if (item != deathsItem) {
            problem =
                "deaths are recorded as they happen: name \"deaths\" alone, not \"" + item + "\"";
            return false;
        }
        if (samples.deaths) {
            problem = "\"deaths\" is named twice";
            return false;
        }
        samples.deaths = true;
        return true;
    }
    // "scans=50" leaves "50". The bound serves a bare "scans", where substr(6) would throw on a
    // text of 5 characters; it leaves an empty text.
    const std::string every = item.substr(std::min(item.size(), scansItem.size() + 1));
    // Accepted values are at least 1, so anything above 0 means that scans came before.
    if (samples.scanEvery > 0) {
        problem = "\"scans\" is named twice";
        return false;
    }
    if (!parseWhole(every, samples.scanEvery) || samples.scanEvery < 1 ||
        samples.scanEvery > maxDuration) {
        problem = "scans takes a whole number of cycles between two scans, from 1 to " +
                  std::to_string(maxDuration) + ", not \"" + every + "\"";
        samples.scanEvery = 0;
        return false;
    }
    return true;
}

} // namespace

bool takeRunSamples(const std::string& text, RunSamples* samples, std::string& rest,
                    std::string& problem) {
    std::stringstream in(text);
    std::string item;
    // Filled first and copied at the end, so a malformed list leaves the caller's samples as they
    // were; `rest` may then hold part of the list.
    RunSamples read;
    rest.clear();
    while (std::getline(in, item, ',')) {
        const std::string name = item.substr(0, item.find('='));
        const bool sample = name == deathsItem || name == scansItem;
        if (!sample) {
            // "a=1,scans=50,b=2,deaths" leaves "a=1,b=2", in the order given.
            rest += (rest.empty() ? "" : ",") + item;
            continue;
        }
        if (!samples) {
            problem = "\"" + item +
                      "\": scans and deaths are recorded by run and sweep; a seed "
                      "does not hold them";
            return false;
        }
        if (!readSampleItem(item, read, problem))
            return false;
    }
    if (samples)
        *samples = read;
    return true;
}

// Scans come first whatever the order read: "deaths,scans=50" is written "scans=50,deaths". Empty
// when neither is recorded.
std::string samplesText(const RunSamples& samples) {
    std::string text =
        samples.scanEvery > 0 ? scansItem + "=" + std::to_string(samples.scanEvery) : std::string();
    if (samples.deaths)
        text += (text.empty() ? "" : ",") + deathsItem;
    return text;
}

std::string scanFileName(int run) {
    return "scans." + IntToPChar(run, 3);
}

std::string deathFileName(int run) {
    return "deaths." + IntToPChar(run, 3);
}

// The list is built at the first call and lives until the program ends, so the reference stays
// valid.
const std::vector<std::string>& scanColumns() {
    static const std::vector<std::string> columns = {"cycle", "index", "class", "task", "x", "y"};
    return columns;
}

const std::vector<std::string>& deathColumns() {
    static const std::vector<std::string> columns = {
        "cycle", "index", "class", "age", "cause", "food_level", "x", "y", "food_steps"};
    return columns;
}

void removeSampleFiles(const std::filesystem::path& directory, int run) {
    for (const std::string& name : {scanFileName(run), deathFileName(run)}) {
        // A directory in a file's place stays: the run says that it cannot
        // write there.
        std::error_code ignored;
        // The test is needed because remove also deletes an empty directory. A file that is not
        // there is no error.
        if (!std::filesystem::is_directory(directory / name, ignored))
            std::filesystem::remove(directory / name, ignored);
    }
}

} // namespace volmi::batch
