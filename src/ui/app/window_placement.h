#pragma once
// Where the program's secondary windows open: beside the windows already on
// the screen rather than over the nest, and always with their title bar on
// the screen.
#include <QRect>

#include <vector>

class QWidget;

namespace volmi::ui {

// Sizes and moves `window` into free room of the screen: beside, below,
// left of or above each occupied frame in turn, at its own size or cut down
// as far as its minimum size, where it covers none of them. Answers false,
// the window put at the screen's right edge, when there is no such room.
bool placeBeside(QWidget& window, const std::vector<QRect>& occupied);
// The frames of the windows among `windows` that are shown.
std::vector<QRect> framesOf(std::initializer_list<const QWidget*> windows);
// Moves `window` (at its size) so that its frame lies on the screen as far
// as it fits there, its title bar always: a place kept on a larger screen
// would otherwise put it partly or wholly out of sight.
void keepOnScreen(QWidget& window);
// Shows `window`, or brings it to the front when it is shown already.
void showInFront(QWidget& window);

} // namespace volmi::ui
