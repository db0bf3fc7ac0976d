#pragma once
// The command-line tool as a researcher runs it: in a program directory of
// its own (a copy of the bundled species, nests, predefined experiments and
// default experiment), to its end or in the background, with signals sent to
// it; and the files it leaves.
#include "foundations/temp_dir.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace volmi::batch::testing {

namespace fs = std::filesystem;

// The files of a folder by name.
using Files = std::map<std::string, std::string>;

class ProgramDir {
public:
    ProgramDir() {
        for (const char* sub : {"species", "nests", "private", "exp"})
            fs::copy(fs::path(VOLMI_DATA) / sub, path() / sub, fs::copy_options::recursive);
    }
    const fs::path& path() const { return dir_.path(); }
    fs::path experiment(const std::string& name) const { return path() / "exp" / name; }

private:
    test::TempDir dir_;
};

struct Outcome {
    int status = -1; // the exit status, or 128 + the signal that ended the tool
    std::string out, err;
};

// The tool started in a process group of its own, its output in pipes.
class RunningTool {
public:
    // `fileSizeLimit` (bytes, 0 for none) stands for a full disk.
    RunningTool(const ProgramDir& dir, std::vector<std::string> args, long fileSizeLimit = 0) {
        args.insert(args.begin(), {VOLMI_BATCH_TOOL, "--dir", dir.path().string()});
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit),
                               static_cast<rlim_t>(fileSizeLimit)};
            if (fileSizeLimit > 0)
                setrlimit(RLIMIT_FSIZE, &limit);
            execv(argv[0], argv.data());
            _exit(127);
        }
        setpgid(pid_, pid_);
        close(out[1]);
        close(err[1]);
        streams_[0].fd = out[0];
        streams_[1].fd = err[0];
    }
    ~RunningTool() {
        if (pid_ > 0 && !ended_) {
            kill(-pid_, SIGKILL);
            wait();
        }
    }
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;

    pid_t pid() const { return pid_; }
    // Whether the tool has ended (it stays to be waited for).
    bool hasEnded() const {
        siginfo_t info{};
        return ended_ || (waitid(P_PID, static_cast<id_t>(pid_), &info,
                                 WEXITED | WNOHANG | WNOWAIT) == 0 &&
                          info.si_pid == pid_);
    }

    // The next line of the error stream; empty at its end.
    std::string nextErrorLine() {
        std::string& err = streams_[1].text;
        for (;;) {
            if (const std::size_t end = err.find('\n', errorLinesRead_); end != std::string::npos) {
                std::string line = err.substr(errorLinesRead_, end - errorLinesRead_);
                errorLinesRead_ = end + 1;
                return line;
            }
            if (!readSome())
                return {};
        }
    }
    void signalParent(int signal) { kill(pid_, signal); }
    // As Ctrl-C does: to every process of the group.
    void signalGroup(int signal) { kill(-pid_, signal); }

    Outcome wait() {
        while (readSome()) {
        }
        int raw = 0;
        while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
        }
        ended_ = true;
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), streams_[0].text,
                streams_[1].text};
    }

private:
    struct Stream {
        int fd = -1;
        std::string text;
    };

    // Reads what the streams hold; false when both are closed.
    bool readSome() {
        pollfd fds[2];
        for (int i = 0; i < 2; ++i)
            fds[i] = {streams_[i].fd, POLLIN, 0};
        if (fds[0].fd < 0 && fds[1].fd < 0)
            return false;
        poll(fds, 2, -1);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                streams_[i].text.append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                streams_[i].fd = -1;
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    Stream streams_[2]; // output, error
    std::size_t errorLinesRead_ = 0;
    bool ended_ = false;
};

inline Outcome runTool(const ProgramDir& dir, const std::vector<std::string>& args,
                       long fileSizeLimit = 0) {
    return RunningTool(dir, args, fileSizeLimit).wait();
}

// Every file of an experiment's folder, without its date lines; but for the
// log of the tool's starts on it, which has their times and command lines.
inline Files filesOf(const fs::path& directory) {
    Files files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename() == "manifest.lock" || entry.path().filename() == "commands.txt")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line, text;
        while (std::getline(in, line))
            if (line.rfind("/Date: ", 0) != 0)
                text += line + "\n";
        files[entry.path().filename().string()] = text;
    }
    return files;
}

// The tables made of a folder's runs, by name (not the manifest, nor the
// parameters its series' start wrote).
inline Files tablesOf(const fs::path& folder) {
    Files tables;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".csv" && entry.path().filename() != "manifest.csv" &&
            entry.path().filename() != "parameters.csv")
            tables[entry.path().filename().string()] = test::readFile(entry.path());
    return tables;
}

// The temporary files a folder holds.
inline std::vector<std::string> temporaryFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            names.push_back(entry.path().filename().string());
    return names;
}

// The files of one run among the files of a folder: simul003.exp, demograp.003, ...
inline Files filesOfRun(const Files& files, int run) {
    std::string number = std::to_string(run);
    number.insert(0, 3 - std::min<std::size_t>(3, number.size()), '0');
    Files own;
    for (const auto& [name, text] : files)
        if (name == "simul" + number + ".exp" || name.substr(name.find('.') + 1) == number)
            own[name] = text;
    return own;
}

// The names of the files that differ between two folders' files (missing,
// extra or with other contents); a list of whole files would be too long to
// read, and to diff.
inline std::vector<std::string> differences(const Files& got, const Files& expected) {
    std::vector<std::string> names;
    for (const auto& [name, text] : got)
        if (!expected.count(name) || expected.at(name) != text)
            names.push_back(name);
    for (const auto& [name, text] : expected)
        if (!got.count(name))
            names.push_back(name + " (missing)");
    return names;
}

// What differences() answers for the same files.
inline const std::vector<std::string> noFiles;

// The fields of a line of comma-separated values.
inline std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

// The manifest's rows by run number, each as its fields by column name.
inline std::map<int, std::map<std::string, std::string>> manifestOf(const fs::path& directory) {
    std::ifstream in(directory / "manifest.csv", std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::vector<std::string> header = fieldsOf(line);
    std::map<int, std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> fields = fieldsOf(line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < fields.size() && i < header.size(); ++i)
            row[header[i]] = fields[i];
        rows[std::stoi(fields.at(0))] = row;
    }
    return rows;
}

} // namespace volmi::batch::testing
