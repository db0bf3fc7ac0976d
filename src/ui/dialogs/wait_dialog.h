#pragma once
// The waiting notice shown while a long operation runs (loading, computing the environment).
#include <QDialog>

namespace volmi::ui {

class TWaitDialog : public QDialog {
public:
    // A modeless notice showing `message`, such as "...computing environment".
    explicit TWaitDialog(const QString& message, QWidget* parent = nullptr);

    // The notice goes when its operation ends, not at the Escape key.
    void reject() override {}
};

} // namespace volmi::ui
