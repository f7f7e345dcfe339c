// The main window's size at the opening and the least it may be, within the screen it opens on;
// and the page area that the sheets share, whose size the chart follows.
#pragma once

#include <functional>

class QObject;
class QTabWidget;
class QWidget;

namespace kev {

// Gives `window` its opening size and its smallest size, both bounded by the primary screen's
// available area less the window manager's frame.
void sizeOpeningWindow(QWidget& window);

// The area of `pages` that all its sheets share.
QWidget* sheetArea(const QTabWidget& pages);
// Calls `resized` each time the page area of `pages` is resized, for as long as the area lives or
// until the watch returned is deleted.
QObject* followSheetArea(const QTabWidget& pages, std::function<void()> resized);

} // namespace kev
