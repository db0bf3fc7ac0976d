#pragma once
// The data files a run wrote, as its manifest row names them: each file's
// name, size and checksum when the run ended, so that the tables made later
// from the folder's files are made from those very files, and a file that
// is missing, cut short, changed or swapped with another run's is named.
#include "experiments/records/data_file_readers.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace volmi::batch {

// FNV-1a, 64 bits, written as 16 hexadecimal digits.
class Checksum {
public:
    void add(std::string_view bytes);
    void add(char byte);
    std::string text() const;

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// A data file as its records are: its comment lines (the experiment's name,
// the date) aside, so that the same run gives the same sizes and checksums
// on any day and in a copied experiment.
struct RecordedFile {
    std::string name; // demograp.003, in the experiment's folder
    std::uintmax_t size = 0;
    std::string checksum;
};

// The size and checksum of the records of `directory`/`name` as it is;
// none when it cannot be read.
std::optional<RecordedFile> recordOf(const std::filesystem::path& directory,
                                     const std::string& name);

// "demograp.003:218:0123456789abcdef taskfreq.003:...": the manifest's column.
std::string filesText(const std::vector<RecordedFile>& files);
// None when the text is not such a list.
std::optional<std::vector<RecordedFile>> filesFromText(const std::string& text);

// Empty when `directory` holds the file as it was recorded; otherwise what
// differs: missing, or another size or contents.
std::string differenceFrom(const std::filesystem::path& directory, const RecordedFile& recorded);

// The data files of one run of an experiment folder, as its manifest row
// (on line `line` of manifest.csv) names them. A row of an older manifest
// names none: the run's files are then those the folder holds.
class RunFiles {
public:
    RunFiles(const std::filesystem::path& directory, int run,
             const std::map<std::string, std::string>& row, int line);

    // False, with `error` naming the manifest's line, when the row's list
    // of files cannot be read.
    bool listRead(DataFileError& error) const;
    // Whether the run wrote a file of that kind (sv_demography, ...).
    bool wrote(int kind) const;
    std::filesystem::path path(int kind) const;
    // False, with `error` naming the manifest's line, when the file of that
    // kind is missing, or (once read) is no longer the one the run wrote.
    bool present(int kind, DataFileError& error) const;
    bool unchanged(int kind, DataFileError& error) const;

    // Reads the run's file of that kind with `read` (a reader of
    // data_file_readers.h given the path): nothing when the run wrote none,
    // and a failure when the file is missing, damaged or not the run's own.
    template <class Read> bool readWith(int kind, DataFileError& error, Read read) const {
        return !wrote(kind) ||
               (present(kind, error) && read(path(kind), error) && unchanged(kind, error));
    }

private:
    const RecordedFile* recorded(int kind) const;
    bool fail(int kind, const std::string& what, DataFileError& error) const;

    std::filesystem::path directory_;
    int run_ = 0;
    int line_ = 0;
    std::string listText_;
    std::optional<std::vector<RecordedFile>> files_; // none: the row names no files
};

} // namespace volmi::batch
