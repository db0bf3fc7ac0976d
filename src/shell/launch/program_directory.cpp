/*
 * Fills the gaps of a working folder from a bundled tree, and turns the first failing step it
 * checks into one message that names the path.
 */
#include "shell/launch/program_directory.h"

namespace volmi {

namespace fs = std::filesystem;

namespace {

bool fail(std::string* error, const fs::path& path, const std::error_code& code) {
    if (error)
        *error = path.string() + ": " + code.message();
    return false;
}

} // namespace

bool prepareProgramDirectory(const fs::path& dir, const fs::path& bundled, std::string* error) {
    std::error_code code;
    fs::create_directories(dir, code);
    if (code)
        return fail(error, dir, code);
    fs::recursive_directory_iterator entries(bundled, code);
    if (code)
        return fail(error, bundled, code);
    for (const fs::directory_entry& entry : entries) {
        const fs::path target = dir / fs::relative(entry.path(), bundled);
        // The iterator yields a folder before what it holds, so the target's parent exists by the
        // time a file is copied.
        if (entry.is_directory())
            fs::create_directories(target, code);
        else if (!fs::exists(target))
            fs::copy_file(entry.path(), target, code);
        if (code)
            return fail(error, target, code);
    }
    return true;
}

} // namespace volmi
