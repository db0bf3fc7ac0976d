#pragma once
// The platform services the model calls on: questions, text entry, the
// waiting notice, help, quitting, the main window's caption and today's date.
// The desktop program installs its own implementation; the default one never
// asks anything (headless runs), and tests install a scripted one.
#include <string>

namespace volmi {

struct Date {
    int year = 0, month = 0, day = 0;
};

enum class Answer { yes, no, cancel };

class Platform {
public:
    virtual ~Platform() = default;

    // A question with Yes and No; the default answers No, so that nothing is
    // overwritten without a person agreeing.
    virtual bool askYesNo(const std::string& caption, const std::string& message);
    virtual Answer askYesNoCancel(const std::string& caption, const std::string& message);
    virtual void showError(const std::string& caption, const std::string& message);
    // A text-entry dialog; answers false when cancelled (the default).
    virtual bool enterText(const std::string& caption, const std::string& prompt, std::string& text,
                           std::size_t maxLength);
    virtual void showWaitingNotice(const std::string& text);
    virtual void removeWaitingNotice();
    virtual void help(int contextNumber);
    // Ends the program; the default only records the request.
    virtual void quit();
    virtual void setWindowTitle(const std::string& title);
    virtual Date today();

    bool quitRequested = false;
    // A waiting notice is shown: the model is in the middle of long work
    // (loading, the next run), and no cycle may run until it is removed.
    bool noticeShown = false;
};

// The installed platform; never null.
Platform& platform();
// Installs `p` (not owned; null restores the default).
void setPlatform(Platform* p);

} // namespace volmi
