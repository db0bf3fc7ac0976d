#pragma once
// The "About" box shown at start-up: the program's name and version and what it is for.
#include <QDialog>

namespace volmi::ui {

class TSplashDialog : public QDialog {
public:
    explicit TSplashDialog(QWidget* parent = nullptr);
};

} // namespace volmi::ui
