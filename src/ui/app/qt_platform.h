#pragma once
// The platform services of the desktop program: message boxes, text entry,
// the waiting notice, help, quitting and the main window's caption.
#include "experiments/manager/platform.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>

namespace volmi::ui {

class TWaitDialog;

class QtPlatform : public Platform {
public:
    // Dialogs open over `window` (the main window); help is read from
    // `helpFile`.
    QtPlatform(QWidget* window, std::filesystem::path helpFile);
    ~QtPlatform() override;

    bool askYesNo(const std::string& caption, const std::string& message) override;
    Answer askYesNoCancel(const std::string& caption, const std::string& message) override;
    void showError(const std::string& caption, const std::string& message) override;
    bool enterText(const std::string& caption, const std::string& prompt, std::string& text,
                   std::size_t maxLength) override;
    void showWaitingNotice(const std::string& text) override;
    void removeWaitingNotice() override;
    void help(int contextNumber) override;
    void quit() override;
    void setWindowTitle(const std::string& title) override;
    Date today() override;

    // What quitting does beyond recording it; the program's event loop ends.
    std::function<void()> onQuit;

private:
    QString captionOf(const std::string& caption) const;

    QPointer<QWidget> window_;
    std::filesystem::path helpFile_;
    TWaitDialog* wait_ = nullptr;
};

} // namespace volmi::ui
