/*
 * Finds controls by object name, the control number in decimal; a number no control bears is
 * passed over.
 */
#include "ui/dialogs/control_tips.h"

#include <QWidget>

namespace volmi::ui {

void giveTips(QWidget& dialog, std::initializer_list<std::pair<int, const char*>> tips) {
    for (const auto& [id, tip] : tips)
        for (QWidget* control : dialog.findChildren<QWidget*>(QString::number(id)))
            control->setToolTip(QString::fromUtf8(tip));
}

} // namespace volmi::ui
