/*
 * Gives the model a platform that works without a user: questions get the cautious answer, notices
 * do nothing, and platform() hands out this default until setPlatform() installs another.
 */
#include "experiments/manager/platform.h"

#include <ctime>

namespace volmi {

namespace {

Platform& defaultPlatform() {
    static Platform headless;
    return headless;
}

Platform* installed = nullptr;

} // namespace

bool Platform::askYesNo(const std::string&, const std::string&) { return false; }

Answer Platform::askYesNoCancel(const std::string&, const std::string&) { return Answer::cancel; }

void Platform::showError(const std::string&, const std::string&) {}

bool Platform::enterText(const std::string&, const std::string&, std::string&, std::size_t) {
    return false;
}

void Platform::showWaitingNotice(const std::string&) {}

void Platform::removeWaitingNotice() {}

void Platform::help(int) {}

void Platform::quit() { quitRequested = true; }

void Platform::setWindowTitle(const std::string&) {}

Date Platform::today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become
    // 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Platform& platform() { return installed ? *installed : defaultPlatform(); }

void setPlatform(Platform* p) { installed = p; }

} // namespace volmi
