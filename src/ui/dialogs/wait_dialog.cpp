/*
 * Shows a fixed-size, modeless notice with a message and a moving bar; the code that opened it
 * must also close it.
 */
#include "ui/dialogs/wait_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace volmi::ui {

// With CustomizeWindowHint only the hints named here apply, so the window has a title but asks for
// no close button.
TWaitDialog::TWaitDialog(const QString& message, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Please wait...");
    setModal(false);

    auto* text = new QLabel(message);
    text->setObjectName("message");
    text->setAlignment(Qt::AlignCenter);
    auto* busy = new QProgressBar;
    busy->setRange(0, 0); // no known end: the bar shows activity only
    busy->setTextVisible(false);
    busy->setFixedHeight(12);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(text);
    layout->addWidget(busy);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

} // namespace volmi::ui
