#pragma once
// The display-settings dialog "Display Settings": how the tracked stimulus
// and the agents' index numbers are drawn. Ends with 1 on Ok, having changed
// The_Display, or 2 on Quit, having changed nothing.
#include "shell/dialogs/display_settings_form.h"

#include <QDialog>

class QCheckBox;
class QHBoxLayout;
class QPushButton;

namespace volmi::ui {

class TFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFontDialog(QWidget* parent = nullptr);

public slots:
    // Escape or the window's close button: as Quit.
    void reject() override;

private:
    QWidget* stimulusGroup();
    QWidget* indexGroup();
    QWidget* logo();
    QLayout* buttonRow();
    QCheckBox* checkBox(int id, const QString& text);
    // A "Text Size" label and its field, in one row.
    QHBoxLayout* sizeRow(int id);
    QPushButton* pictureButton(int id, const QIcon& icon, const QString& text);

    DisplaySettingsForm form_;
};

} // namespace volmi::ui
