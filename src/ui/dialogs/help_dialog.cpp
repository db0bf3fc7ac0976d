/*
 * Offers two kinds of help and a way out, each ending the modal dialog with its own HelpChoice
 * value. The caller learns the choice only from the result of exec(); this code opens no help
 * itself.
 */
#include "ui/dialogs/help_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace volmi::ui {

namespace {

QPushButton* choiceButton(const QIcon& icon, const QString& text) {
    auto* button = new QPushButton(icon, text);
    button->setIconSize(QSize(24, 24));
    button->setMinimumHeight(40);
    button->setStyleSheet("text-align: left; padding-left: 10px; padding-right: 14px;");
    return button;
}

} // namespace

THelpDialog::THelpDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Help");
    setModal(true);

    auto* question = new QLabel("Which help would you like to read?");
    auto* manual = choiceButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), "Manual");
    auto* window =
        choiceButton(style()->standardIcon(QStyle::SP_MessageBoxQuestion), "Help  on this Window");
    auto* cancel = new QPushButton("Cancel");
    manual->setToolTip("The manual, from its contents (F1)");
    window->setToolTip("The manual's page on the window in use");
    cancel->setToolTip("Read no help now");
    manual->setDefault(true);
    connect(manual, &QPushButton::clicked, this, [this] { done(helpChoice_Manual); });
    connect(window, &QPushButton::clicked, this, [this] { done(helpChoice_Window); });
    // Cancel goes through reject() so that the button, Escape and the close button share one
    // result.
    connect(cancel, &QPushButton::clicked, this, &THelpDialog::reject);

    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch();
    cancelRow->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(10);
    layout->addWidget(question);
    layout->addWidget(manual);
    layout->addWidget(window);
    layout->addSpacing(6);
    layout->addLayout(cancelRow);
    // Measured once the layout is filled. The width is at least 300 and the height stays as
    // hinted: a hint of 250 by 220 gives 300 by 220.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

// QDialog's version would return 0, which is no HelpChoice value.
void THelpDialog::reject() {
    done(helpChoice_Cancel);
}

} // namespace volmi::ui
