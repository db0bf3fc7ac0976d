/*
 * Asks for a number of agents and a way of placing them, keeping the entry in form_ as it is
 * typed. Each placement button lets the form handle the choice and ends the dialog with the result
 * it returns, after which the caller can ask creationNumber() for the number.
 */
#include "ui/dialogs/position_dialog.h"

#include "shell/simulation/control_ids.h"
#include "ui/dialogs/control_tips.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace volmi::ui {

// The value is narrowed to 16 bits, so it must lie between 0 and 65535; 65541 would arrive as 5.
TPositionDialog::TPositionDialog(QWidget* parent, int value)
    : QDialog(parent), form_(static_cast<std::uint16_t>(value)) {
    setWindowTitle("Placing Agent");

    auto* number = new QLineEdit(QString::fromStdString(form_.numberText()));
    number->setObjectName(QString::number(id_Number));
    number->setMaxLength(PlacementForm::numberLimit);
    number->setFixedWidth(number->fontMetrics().horizontalAdvance("00000") + 16);
    number->setAlignment(Qt::AlignRight);
    // With the opening number selected, the first digit typed replaces it.
    number->selectAll();
    connect(number, &QLineEdit::textChanged, this,
            [this](const QString& text) { form_.setNumberText(text.toStdString()); });

    auto* here = new QPushButton("Right here");
    here->setObjectName(QString::number(id_Here));
    here->setDefault(true);
    connect(here, &QPushButton::clicked, this, [this] { done(form_.doHere()); });

    auto* randomly = new QPushButton("Randomly");
    randomly->setObjectName(QString::number(id_Random));
    connect(randomly, &QPushButton::clicked, this, [this] { done(form_.doRandom()); });

    auto* numberRow = new QFormLayout;
    numberRow->addRow("Number", number);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(here);
    buttons->addWidget(randomly);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numberRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    giveTips(*this, {{id_Number, "How many agents to place"},
                     {id_Here, "Place them on the place clicked, as room allows"},
                     {id_Random, "Place them on places chosen at random"}});
    number->setFocus();
}

// Bypasses the form, so closing the window reads no number.
void TPositionDialog::reject() {
    done(id_Cancel);
}

} // namespace volmi::ui
