#pragma once
// The help-choice dialog: the manual, or help on the window the user is in.
#include <QDialog>

namespace volmi::ui {

// Results of THelpDialog::exec().
enum HelpChoice : int { helpChoice_Cancel = 2, helpChoice_Manual = 700, helpChoice_Window = 701 };

class THelpDialog : public QDialog {
public:
    explicit THelpDialog(QWidget* parent = nullptr);

    // Escape and the window's close button end the dialog as Cancel does.
    void reject() override;
};

} // namespace volmi::ui
