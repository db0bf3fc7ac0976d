/*
 * Builds a two-line entry, a comment line on when and where the program was started and the
 * command itself, and appends it to the log in a folder. logCommand gathers the parts: the helpers
 * give the time and the host, and commandText joins the words after shellQuoted has quoted those
 * that need it.
 */
#include "batch/provenance/command_log.h"

#include "batch/version.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace volmi::batch {

namespace {

bool isPlain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("-_./=:,@%+", c) != nullptr;
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

std::string hostName() {
    // Zeroed, and one byte is held back from gethostname, so a name that fills the buffer still
    // ends in a zero.
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "unknown";
}

// The comment line's texts stay on it.
std::string oneLine(std::string text) {
    // A line break in a directory's name would end the comment, and a shell would take the rest as
    // a command.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

std::string shellQuoted(const std::string& word) {
    bool plain = !word.empty();
    for (char c : word)
        plain = plain && isPlain(c);
    if (plain)
        return word;
    std::string quoted = "'";
    // A quote cannot stand within single quotes, so the word is closed, an escaped quote added and
    // the word opened again: it's becomes 'it'\''s'.
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string commandText(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        // Empty only before the first word, since even an empty word is written as ''.
        if (!text.empty())
            text += ' ';
        text += shellQuoted(word);
    }
    return text;
}

bool logCommand(const std::filesystem::path& folder, const std::vector<std::string>& words,
                BatchError& error) {
    std::error_code ignored;
    std::string entry = "# ";
    entry += utcNow();
    entry += ", volmi-batch ";
    entry += volmiVersion;
    entry += ", host " + oneLine(hostName());
    entry += ", in " + oneLine(std::filesystem::current_path(ignored).string());
    entry += '\n';
    entry += commandText(words);
    entry += '\n';
    const std::filesystem::path file = folder / commandLogName;
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // One write: the entries of processes that start together do not mix.
    const bool written =
        fd >= 0 && write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    // Kept before close, which may set errno anew.
    const std::string reason = std::strerror(errno);
    if (fd >= 0 && close(fd) != 0 && written) {
        error = {exitWriteError, file.string() + ": " + std::strerror(errno)};
        return false;
    }
    if (!written)
        error = {exitWriteError, file.string() + ": " + reason};
    return written;
}

} // namespace volmi::batch
