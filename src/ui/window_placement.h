#pragma once
// Where the program's secondary windows open: beside the main window rather
// than over the nest, and always with their title bar on the screen.
class QWidget;

namespace volmi::ui {

// Moves `window` (not shown yet, or shown) to the right of `main` when it
// fits on main's screen, else to its left, else as far right as the screen
// allows; its size is cut to the screen's free area.
void placeBeside(QWidget& window, const QWidget& main);
// Shows `window`, or brings it to the front when it is shown already.
void showInFront(QWidget& window);

} // namespace volmi::ui
