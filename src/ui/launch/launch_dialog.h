#pragma once
// The launcher: the user chooses how to begin (load an experiment's
// situation file, start from a predefined experiment, or create one from a
// species and a nest) while the chosen file is previewed. OK starts the
// chosen experiment; the dialog then ends with the mode's number (200, 201,
// 202), or with 2 for Quit.
#include "shell/launch/launch_rules.h"

#include <QDialog>

#include <filesystem>
#include <map>

class QComboBox;
class QLabel;
class QLayout;
class QToolButton;
class QPushButton;

namespace volmi::ui {

class NestPreviewArea;

class TLaunchDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLaunchDialog(const std::filesystem::path& programDir, QWidget* parent = nullptr);

    const std::filesystem::path& expFileName() const { return rules_.expFileName(); }
    const std::filesystem::path& speciesFileName() const { return rules_.speciesFileName(); }
    const std::filesystem::path& nestFileName() const { return rules_.nestFileName(); }

    // Opens in the mode of that number (200, 201, 202), as its button does.
    void chooseMode(int id);

    // Escape and the window's close box quit.
    void reject() override;

private:
    QWidget* buildLeftColumn();
    QWidget* buildRightPanel();
    QWidget* buildLowerPanel();
    QLayout* buildCreateColumn();
    QWidget* buildPreviewColumn();
    QWidget* buildNumbers();
    QToolButton* modeButton(int id, const QString& text, const QIcon& icon);
    QComboBox* list(int id, const QString& placeholder);
    // Registers a control under its number.
    template <class W> W* control(int id, W* widget);
    void placePanels(QWidget* left, QWidget* right, QWidget* lower);
    void setUpWindow();

    // Runs a user's action on the rules, then shows their new state.
    template <class Action> void forward(Action action);
    void refresh();
    void refreshLists();
    void refreshTexts();
    void ok2();

    LaunchRules rules_;
    std::map<int, QWidget*> controls_;
    NestPreviewArea* nestPreview_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLabel* hint_ = nullptr;
    QSize firstSize_;
    int xToGrow_ = 0;
    int yToGrow_ = 0;
};

} // namespace volmi::ui
