/*
 * Keeps the options of a series in a small text file of its folder, one "key value" line each, and
 * settles them with those of a later start. A KeptSeries carries them between the two sides:
 * readKeptSeries fills it from the file, adoptKeptSeries compares it with a SeriesOptions and
 * fills in what that lacks, keptSeriesOf builds one from options and The_Manager, and
 * writeKeptSeries saves it. Reader and writer share the key names below, so a key changed or added
 * has to be known to both readValue and writeKeptSeries. Failures are told through a BatchError
 * holding an exit status and a message.
 */
#include "batch/experiment/series_options_file.h"

#include "batch/experiment/option_checks.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/records/record_file.h"
#include "foundations/text_file.h"
#include "foundations/text_utils.h"

#include <cerrno>
#include <fstream>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

// One line a key: "runs 2", "duration 3000", "record demography=1000",
// "remove-specialists food@8000", "samples scans=500,deaths" (only when
// recorded), one "set NAME=VALUE" a change, "series-seed 42".
const char* const runsKey = "runs";
const char* const durationKey = "duration";
const char* const recordKey = "record";
const char* const removalKey = "remove-specialists";
const char* const samplesKey = "samples";
const char* const setKey = "set";
const char* const seedKey = "series-seed";

// Reads the value of one line into `kept`; false when it is not one.
bool readValue(const std::string& key, const std::string& value, KeptSeries& kept) {
    std::string problem;
    std::vector<KindOverride> kinds;
    // Runs below 1 and a duration of 0 are refused, which leaves 0 free to mean "no such line was
    // read" in readKeptSeries.
    if (key == runsKey)
        return parseWhole(value, kept.runs) && kept.runs >= 1;
    if (key == durationKey)
        return parseWhole(value, kept.duration) && (kept.duration == -1 || kept.duration >= 1);
    if (key == recordKey) {
        kept.record = value;
        return value.empty() || parseKinds(value, kinds, problem);
    }
    if (key == removalKey) {
        kept.removal = value;
        return value.empty() || parseSpecialistRemoval(value, problem).has_value();
    }
    if (key == samplesKey) {
        kept.samples = value;
        RunSamples samples;
        std::string rest;
        // The samples have to read back into the very same text: agrees later compares texts, so
        // another spelling of the same samples would look like a contradiction.
        return takeRunSamples(value, &samples, rest, problem) && rest.empty() &&
               samplesText(samples) == value;
    }
    if (key == setKey) {
        // The first '=' splits, so a value may hold others. With none, equals + 1 wraps round to 0
        // and both substr calls stay valid; the line is then refused below.
        const std::size_t equals = value.find('=');
        kept.changes.push_back({value.substr(0, equals), value.substr(equals + 1)});
        return equals != std::string::npos && equals > 0;
    }
    return key == seedKey && parseWhole(value, kept.seed);
}

// The option as a message quotes it: "--duration 5000".
std::string optionText(const std::string& key, const std::string& value) {
    return "--" + key + " " + (value.empty() ? "(none)" : value);
}

// False, with `error` saying why, when the option `option` is given with
// another value than the one the series was started with.
bool agrees(const std::string& option, const std::optional<std::string>& given,
            const std::string& kept, const std::string& name, const fs::path& folder,
            BatchError& error) {
    // Texts are compared, not values, so both sides must be in the form that kindsText,
    // removalText and samplesText write.
    if (!given || *given == kept)
        return true;
    error = {exitUsage, optionText(option, *given) + " is not an option of the series of " + name +
                            ", which was started with " + optionText(option, kept) + " (kept in " +
                            (folder / seriesOptionsName).string() +
                            "); go on without it, or give it with --overwrite (without --run) "
                            "to run the whole series again"};
    return false;
}

} // namespace

// A missing file is no failure: the answer is true with `kept` empty. `kept` is set only once the
// whole file has passed, so a false answer leaves it empty too.
bool readKeptSeries(const fs::path& folder, std::optional<KeptSeries>& kept, BatchError& error) {
    const fs::path file = folder / seriesOptionsName;
    kept.reset();
    std::error_code ignored;
    if (!fs::exists(file, ignored))
        return true;
    std::ifstream in;
    std::string problem;
    if (!openForReading(in, file, problem)) {
        error = {exitUnreadable, file.string() + ": " + problem};
        return false;
    }
    LineReader lines(in);
    KeptSeries read;
    bool seeded = false;
    for (std::string line; lines.readLine(line);) {
        // Only the first blank separates, so "record" alone gives the key with an empty value, as
        // writeKeptSeries writes it. An empty line gives an empty key, which readValue refuses.
        const std::size_t blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (!readValue(key, value, read)) {
            error = {exitUnreadable, file.string() + ", line " +
                                         std::to_string(lines.lineNumber()) +
                                         ": not an option of a series: " + volmi::quoted(line)};
            return false;
        }
        // A seed of 0 is valid, so its presence needs a flag of its own, where runs and duration
        // can use 0.
        seeded = seeded || key == seedKey;
    }
    // An overlong line ends the loop early and may itself be why a key is lacking, so it is the
    // reason told first.
    if (lines.stoppedAtLongLine() || read.runs == 0 || read.duration == 0 || !seeded) {
        error = {exitUnreadable, file.string() + ": " +
                                     (lines.stoppedAtLongLine()
                                          ? lines.longLineProblem()
                                          : "it lacks the runs, the duration or the series seed")};
        return false;
    }
    kept = read;
    return true;
}

bool writeKeptSeries(const fs::path& folder, const KeptSeries& kept, BatchError& error) {
    const fs::path file = folder / seriesOptionsName;
    // Cleared so that an error left by an earlier call does not stand as the reason when the save
    // fails.
    errno = 0;
    const bool written = saveAtomically(file, [&](std::ostream& out) {
        const auto line = [&out](const char* key, const std::string& value) {
            // An empty value leaves out the blank as well: an empty record is the bare line
            // "record".
            out << key << (value.empty() ? "" : " ") << value << '\n';
        };
        line(runsKey, std::to_string(kept.runs));
        line(durationKey, std::to_string(kept.duration));
        line(recordKey, kept.record);
        line(removalKey, kept.removal);
        if (!kept.samples.empty())
            line(samplesKey, kept.samples);
        for (const SpeciesChange& change : kept.changes)
            line(setKey, change.name + "=" + change.value);
        line(seedKey, std::to_string(kept.seed));
    });
    if (!written)
        error = {exitWriteError, file.string() + ": " + systemReason()};
    return written;
}

// All comparisons come before the first assignment, so a contradiction leaves `options` as they
// came. The kept changes are not copied into them; keptSeriesOf carries those over from `before`.
// Another number of runs is not refused.
bool adoptKeptSeries(SeriesOptions& options, const std::optional<KeptSeries>& kept, long duration,
                     bool restart, const std::string& name, const fs::path& folder,
                     BatchError& error) {
    if (kept) {
        std::string problem;
        using Given = std::optional<std::string>;
        // Each option becomes a text only when it was given; an empty Given agrees with whatever
        // was kept.
        const Given given = options.duration ? Given(std::to_string(*options.duration)) : Given();
        const Given kinds = options.kinds.empty() ? Given() : Given(kindsText(options.kinds));
        const Given removal = options.removal ? Given(removalText(*options.removal)) : Given();
        const std::string samples = samplesText(options.samples);
        const Given sampled = samples.empty() ? Given() : Given(samples);
        const Given seed = options.seedFromClock ? Given() : Given(std::to_string(options.seed));
        // The samples are checked under the record key because --record is where they are given,
        // and the seed under "seed" because the message quotes the option, not the file's
        // "series-seed".
        if (!agrees(durationKey, given, std::to_string(kept->duration), name, folder, error) ||
            !agrees(recordKey, kinds, kept->record, name, folder, error) ||
            !agrees(removalKey, removal, kept->removal, name, folder, error) ||
            !agrees(recordKey, sampled, kept->samples, name, folder, error) ||
            !agrees("seed", seed, std::to_string(kept->seed), name, folder, error))
            return false;
        if (!restart && !options.runs)
            options.runs = kept->runs;
        // The parameter is replaced too, since the removal check below has to measure against the
        // kept duration.
        options.duration = duration = kept->duration;
        if (!kept->record.empty())
            parseKinds(kept->record, options.kinds, problem);
        if (!kept->removal.empty())
            options.removal = parseSpecialistRemoval(kept->removal, problem);
        std::string rest;
        takeRunSamples(kept->samples, &options.samples, rest, problem);
        // From here on the seed counts as given, not as one to draw from the clock.
        options.seed = kept->seed;
        options.seedFromClock = false;
    }
    // Checked with or without a kept series. With a duration of 3000, food@8000 is refused; -1 has
    // no known last cycle, so any removal passes.
    if (options.removal && duration != -1 && options.removal->cycle > duration) {
        error = {exitUsage, "--remove-specialists " + removalText(*options.removal) + ": cycle " +
                                std::to_string(options.removal->cycle) +
                                " comes after the end of the runs, at cycle " +
                                std::to_string(duration)};
        return false;
    }
    return true;
}

// A file that cannot be read gives the same empty list as no file, and its error is dropped.
std::vector<SpeciesChange> keptChanges(const std::filesystem::path& folder) {
    std::optional<KeptSeries> kept;
    BatchError ignored;
    return readKeptSeries(folder, kept, ignored) && kept ? kept->changes
                                                         : std::vector<SpeciesChange>{};
}

// Reads The_Manager for what the options leave open, so the situation has to be loaded before this
// is called.
KeptSeries keptSeriesOf(const SeriesOptions& options, int runs,
                        const std::optional<KeptSeries>& before) {
    const TExpManager& manager = *The_Manager;
    KeptSeries kept;
    kept.runs = runs;
    kept.duration = options.duration.value_or(manager.expDuration);
    std::vector<KindOverride> kinds = options.kinds;
    // Without kinds in the options, those the situation already saves are taken, in rising order
    // of kind with their own frequencies.
    if (kinds.empty())
        for (int kind = sv_fileOut; kind <= sv_max; ++kind)
            if (manager.toSave[kind].existing)
                kinds.push_back({kind, manager.toSave[kind].frequency});
    kept.record = kindsText(kinds);
    kept.removal = options.removal ? removalText(*options.removal) : "";
    kept.samples = samplesText(options.samples);
    kept.changes = options.changes.empty() && before ? before->changes : options.changes;
    kept.seed = options.seed;
    return kept;
}

} // namespace volmi::batch
