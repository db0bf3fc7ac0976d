#pragma once
// A platform for tests: it answers questions and text entries from queues
// and keeps everything it was shown.
#include "experiments/manager/platform.h"
#include "kernel/global_time.h"

#include <deque>
#include <string>
#include <vector>

namespace volmi::testing {

// An empty text queue cancels the entry; an empty answer queue answers No,
// and an empty queue of three-way answers Cancel.
class ScriptedPlatform : public Platform {
public:
    bool askYesNo(const std::string&, const std::string& message) override {
        shown.push_back("ask: " + message);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    Answer askYesNoCancel(const std::string&, const std::string& message) override {
        shown.push_back("ask3: " + message);
        if (threeWayAnswers.empty())
            return Answer::cancel;
        const Answer answer = threeWayAnswers.front();
        threeWayAnswers.pop_front();
        return answer;
    }
    bool enterText(const std::string&, const std::string& prompt, std::string& text,
                   std::size_t maxLength) override {
        shown.push_back("enter: " + prompt + " [" + text + "]");
        if (texts.empty())
            return false;
        text = texts.front().substr(0, maxLength);
        texts.pop_front();
        return true;
    }
    void showError(const std::string&, const std::string& message) override {
        shown.push_back("error: " + message);
    }
    void setWindowTitle(const std::string& title) override { windowTitle = title; }
    void help(int contextNumber) override { helpContexts.push_back(contextNumber); }
    void quit() override {
        Platform::quit();
        quitTimes.push_back(globalTime);
    }
    Date today() override { return {2026, 3, 7}; }

    std::deque<std::string> texts;
    std::deque<bool> answers;
    std::deque<Answer> threeWayAnswers;
    std::vector<std::string> shown;
    std::string windowTitle;
    std::vector<long> quitTimes; // the cycle of each quit request
    std::vector<int> helpContexts;
};

} // namespace volmi::testing
