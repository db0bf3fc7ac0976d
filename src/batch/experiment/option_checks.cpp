/*
 * Checks the texts of command-line options and words the refusals. The validators follow CLI11's
 * convention: an empty string accepts the value, any other string is the error message. parseKinds
 * splits a kind=frequency list and hands the items to parseKind, while kindsText turns such a list
 * back into text. Both directions rest on kindNames, which pairs the names users type with the
 * program's numbers.
 */
#include "batch/experiment/option_checks.h"

#include "experiments/manager/exp_manager.h"
#include "experiments/manager/settings_rules.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace volmi::batch {

namespace {

// A kind added here must be added to kindList as well, which the error messages quote. The map
// sorts by name, hence the sorting by number in kindOrder.
const std::map<std::string, int> kindNames = {
    {"situation", sv_fileOut},    {"demography", sv_demography}, {"position", sv_position},
    {"currtask", sv_currentTask}, {"taskfreq", sv_taskWeight},   {"hierarchy", sv_hierarchy},
    {"history", sv_history}};

// The kinds by number.
std::vector<std::pair<std::string, int>> kindOrder() {
    std::vector<std::pair<std::string, int>> order(kindNames.begin(), kindNames.end());
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return order;
}

const char* const kindList = "situation, demography, position, currtask, taskfreq, hierarchy, "
                             "history";

bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where plain char is signed, the bytes of a UTF-8 letter are negative and would pass for
        // codes below 0x20; the cast keeps accented letters allowed.
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7f;
    });
}

// The settings dialog's limit: a frequency box holds 7 digits.
long maxFrequency() {
    const auto digits = ExperimentSettings::readLimit(ExperimentSettings::id_FFileOut);
    // Seven digits take limit to 10000000, so the result is 9999999.
    long limit = 1;
    for (std::size_t i = 0; i < digits; ++i)
        limit *= 10;
    return limit - 1;
}

bool parseKind(const std::string& item, KindOverride& kind, std::string& problem) {
    const auto equals = item.find('=');
    // Without an equals sign substr takes the whole item, so "position" alone does find its kind;
    // the test of equals below is what refuses it.
    const auto name = kindNames.find(item.substr(0, equals));
    if (equals == std::string::npos || name == kindNames.end()) {
        problem = "\"" + item + "\" is no kind=frequency item; the kinds are " + kindList;
        return false;
    }
    const std::string frequency = item.substr(equals + 1);
    // The order matters: the range is looked at once parseWhole has accepted the text, so the
    // number compared is one that was really read.
    if (!parseWhole(frequency, kind.frequency) || kind.frequency < 1 ||
        kind.frequency > maxFrequency()) {
        problem = "the frequency of " + name->first + " takes a whole number of cycles from 1 to " +
                  std::to_string(maxFrequency()) + ", not \"" + frequency + "\"";
        return false;
    }
    kind.kind = name->second;
    return true;
}

} // namespace

// Zero is refused, and -1 is the one negative value accepted. The range text doubles as the
// description CLI11 shows for the option.
CLI::Validator runDuration() {
    const std::string range = "-1 or 1 to " + std::to_string(maxDuration);
    return CLI::Validator(
        [range](std::string& text) -> std::string {
            long cycles = 0;
            if (parseWhole(text, cycles) &&
                (cycles == -1 || (cycles >= 1 && cycles <= maxDuration)))
                return {};
            return "takes -1 (until the queen's death) or a whole number of cycles from 1 to " +
                   std::to_string(maxDuration) + ", not \"" + text + "\"";
        },
        range);
}

CLI::Validator oneLine(std::size_t maxLength) {
    return CLI::Validator(
        [maxLength](std::string& text) -> std::string {
            if (hasControlCharacter(text))
                return "takes one line, without line breaks or other control characters";
            // Counts bytes, not letters: an accented letter that takes two bytes in UTF-8 counts
            // twice towards the limit.
            if (text.size() > maxLength)
                return "takes at most " + std::to_string(maxLength) + " characters";
            return {};
        },
        "one line of at most " + std::to_string(maxLength) + " characters");
}

CLI::Validator shortName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The length and the separators named in the message are left to isSafeName; control
            // characters are the part tested here.
            if (isSafeName(text) && !hasControlCharacter(text))
                return {};
            return "takes 1 to 8 characters, without separators, line breaks or other control "
                   "characters";
        },
        "1 to 8 characters");
}

bool parseKinds(const std::string& text, std::vector<KindOverride>& kinds, std::string& problem) {
    std::stringstream in(text);
    std::string item;
    // Collected apart and handed over at the end, so a list refused halfway leaves the caller's
    // kinds as they were.
    std::vector<KindOverride> read;
    // One comma at the end is accepted, since getline gives no item after it, but an empty item
    // before another ("position=50,,demography=1000") reaches parseKind and is refused. An empty
    // text gives no items and is caught after the loop.
    while (std::getline(in, item, ',')) {
        KindOverride kind;
        if (!parseKind(item, kind, problem))
            return false;
        const auto same = [&kind](const KindOverride& k) { return k.kind == kind.kind; };
        if (std::any_of(read.begin(), read.end(), same)) {
            problem = "\"" + item.substr(0, item.find('=')) + "\" is named twice";
            return false;
        }
        read.push_back(kind);
    }
    if (read.empty()) {
        problem = "name at least one kind=frequency item; the kinds are " + std::string(kindList);
        return false;
    }
    kinds = read;
    return true;
}

std::string kindsText(const std::vector<KindOverride>& kinds) {
    std::string text;
    // The outer loop sets the order, so the text does not depend on the order of the vector. A
    // frequency of zero or less means the kind is not recorded.
    for (const auto& [name, number] : kindOrder())
        for (const KindOverride& kind : kinds)
            if (kind.kind == number && kind.frequency > 0)
                text += (text.empty() ? "" : ",") + name + "=" + std::to_string(kind.frequency);
    return text;
}

std::filesystem::path underProgramDir(const std::filesystem::path& dir,
                                      const std::filesystem::path& file) {
    // Joining with an absolute file yields that file alone, so absolute paths pass through. The
    // tidying works on the text without asking the disk: "/a/b" with "../c" gives "/a/c", even if
    // b is a symbolic link.
    return (dir / file).lexically_normal();
}

} // namespace volmi::batch
