/*
 * Builds the dialog's widgets in code and ties them to form_, which holds the entries while the
 * window is open. The check boxes, size fields and colour buttons take their first value from
 * form_ as they are built and afterwards write each change back, so a value goes from form to
 * widget once and from then on only the other way. Ok and Quit end the dialog with whatever result
 * form_.ok2() or form_.quit() returns.
 */
#include "ui/dialogs/font_dialog.h"

#include "shell/simulation/control_ids.h"
#include "ui/dialogs/control_tips.h"
#include "ui/dialogs/dialog_pictures.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace volmi::ui {

TFontDialog::TFontDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Display Settings");

    auto* right = new QVBoxLayout;
    right->addWidget(indexGroup());
    right->addStretch();
    right->addWidget(logo(), 0, Qt::AlignHCenter);
    auto* groups = new QHBoxLayout;
    groups->addWidget(stimulusGroup());
    groups->addLayout(right);

    // The widgets are created without a parent. Giving this layout to the dialog makes them its
    // children, and so deletes them with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttonRow());
    // The window follows the layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes after the layouts are in place: giveTips is handed only the dialog and the numbers,
    // and before that point the controls are not yet the dialog's children.
    giveTips(*this, {{id_ShowValue, "Write the tracked stimulus's strength on each place"},
                     {id_ShowColour, "Draw a square whose shade gives the strength"},
                     {id_Red, "The squares in red"},
                     {id_Green, "The squares in green"},
                     {id_Blue, "The squares in blue"},
                     {id_StimSize, "The size of the strengths' text, pixels"},
                     {id_ChooseFont, "The font of the strengths' text"},
                     {id_ShowIndex, "Write each agent's index number beside it"},
                     {id_IndexSize, "The size of the index numbers, pixels"},
                     {id_Ok2, "Keep these settings and redraw the nest"},
                     {id_Quit, "Leave the settings as they were"},
                     {id_Help, "The manual's page on these settings"}});
}

// QDialog's own reject() would end with 0; asking the form gives the same result as the Quit
// button.
void TFontDialog::reject() {
    done(form_.quit());
}

QWidget* TFontDialog::stimulusGroup() {
    auto* colours = new QButtonGroup(this);
    auto* colourRow = new QHBoxLayout;
    for (auto [id, name] : {std::pair{id_Red, "Red"}, {id_Green, "Green"}, {id_Blue, "Blue"}}) {
        auto* button = new QRadioButton(name);
        button->setObjectName(QString::number(id));
        // Set before the signal is connected below, so showing the stored colour does not write it
        // back.
        button->setChecked(form_.selectedColour() == id);
        colours->addButton(button, id);
        colourRow->addWidget(button);
    }
    // A change of colour toggles two buttons. Going from Red to Green reports id_Red as off and
    // id_Green as on, and only the second may reach the form.
    connect(colours, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            form_.selectColour(id);
    });

    auto* chooseFont = new QPushButton("Choose Font...");
    chooseFont->setObjectName(QString::number(id_ChooseFont));
    chooseFont->setEnabled(false);
    auto* sizeAndFont = sizeRow(id_StimSize);
    // sizeRow() ends its row with a stretch, so a button added here stands at the right edge.
    sizeAndFont->addWidget(chooseFont);

    auto* group = new QGroupBox("Tracked Stimulus Display");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(checkBox(id_ShowValue, "Display Value"));
    layout->addWidget(checkBox(id_ShowColour, "Display Color"));
    colourRow->setContentsMargins(20, 0, 0, 0); // the colours belong to "Display Color"
    layout->addLayout(colourRow);
    layout->addLayout(sizeAndFont);
    return group;
}

QWidget* TFontDialog::indexGroup() {
    auto* group = new QGroupBox("Agent Index");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(checkBox(id_ShowIndex, "Display Index"));
    layout->addLayout(sizeRow(id_IndexSize));
    layout->addStretch();
    return group;
}

QWidget* TFontDialog::logo() {
    auto* picture = new QLabel;
    picture->setObjectName("115"); // the logo's control number
    picture->setPixmap(antLogo(48));
    return picture;
}

QLayout* TFontDialog::buttonRow() {
    auto* ok = pictureButton(id_Ok2, checkMarkIcon(), "Ok");
    ok->setDefault(true);
    // The form's ok2() has finished before done() closes the window, so the caller finds its work
    // complete when exec() returns.
    connect(ok, &QPushButton::clicked, this, [this] { done(form_.ok2()); });
    auto* quit = pictureButton(id_Quit, crossIcon(), "Quit");
    connect(quit, &QPushButton::clicked, this, [this] { done(form_.quit()); });

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(quit);
    row->addWidget(pictureButton(id_Help, questionMarkIcon(), "Help"));
    return row;
}

// Reads the state from the form before connecting, so that only later toggles are written to it.
// The id is captured by value because the handler outlives this call.
QCheckBox* TFontDialog::checkBox(int id, const QString& text) {
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::number(id));
    box->setChecked(form_.isChecked(id));
    connect(box, &QCheckBox::toggled, this,
            [this, id](bool checked) { form_.setChecked(id, checked); });
    return box;
}

QHBoxLayout* TFontDialog::sizeRow(int id) {
    auto* field = new QLineEdit(QString::fromStdString(form_.text(id)));
    field->setObjectName(QString::number(id));
    field->setMaxLength(DisplaySettingsForm::sizeLimit);
    field->setFixedWidth(field->fontMetrics().horizontalAdvance("000") + 14);
    field->setAlignment(Qt::AlignRight);
    // The form receives the raw text at every keystroke, an empty field included; no validator
    // stands between them.
    connect(field, &QLineEdit::textChanged, this,
            [this, id](const QString& text) { form_.setText(id, text.toStdString()); });

    auto* label = new QLabel("Text Size");
    label->setBuddy(field);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(field);
    row->addStretch();
    return row;
}

QPushButton* TFontDialog::pictureButton(int id, const QIcon& icon, const QString& text) {
    auto* button = new QPushButton(icon, text);
    button->setObjectName(QString::number(id));
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace volmi::ui
