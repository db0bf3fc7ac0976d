#pragma once
// Tooltips of a dialog's controls, given by control number.
#include <initializer_list>
#include <utility>

class QWidget;

namespace volmi::ui {

// Each control of `dialog` named by its number gets the text of that number.
void giveTips(QWidget& dialog, std::initializer_list<std::pair<int, const char*>> tips);

} // namespace volmi::ui
