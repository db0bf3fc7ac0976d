#pragma once
// The placement dialog "Placing Agent": how many agents to create and
// whether on the clicked place ("Right here", 402) or at random places
// ("Randomly", 401). Closing it otherwise ends it with 2.
#include "shell/dialogs/placement_form.h"

#include <QDialog>

namespace volmi::ui {

class TPositionDialog : public QDialog {
    Q_OBJECT
public:
    // `value` is the number shown when the dialog opens.
    explicit TPositionDialog(QWidget* parent, int value = 5);

    // The number read when a placement button was chosen.
    int creationNumber() const { return form_.creationNumber(); }

public slots:
    // Escape or the window's close button: ends with the cancel result.
    void reject() override;

private:
    PlacementForm form_;
};

} // namespace volmi::ui
