#pragma once

class QWidget;

namespace jex {

// The modal window that keeps the widget's window from input now (the newest of those that do),
// or null when its window takes input.
QWidget* blockingModalWindow(const QWidget* widget);

} // namespace jex
