#pragma once

// The parts that the debugger's log panes share: the content widget under the dock with its
// tool bar, the "Clear" and "Pause" actions, the filter boxes and the item look of their trees.

#include <jex/types/symbol.h>

#include <QString>

#include <cstddef>

class QAction;
class QComboBox;
class QDockWidget;
class QFont;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace jex::pane_tools {

// The interned symbol of an event name literal.
template <std::size_t N>
const symbol_t& eventName(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

// The item style sheet of the panes' tree views.
QString treeItemStyleSheet();

// A content widget becomes the dock's widget, with a vertical layout of spacing and margins 0
// that holds a tool bar of contents margins 0 on top.
struct Content {
    QWidget* widget;
    QVBoxLayout* layout;
    QToolBar* tools;
};
Content makeContent(QDockWidget& pane);

QAction* addClear(QToolBar& tools, const QString& text);
// Checkable, in the given state.
QAction* addPause(QToolBar& tools, const QString& text, bool checked);
// An editable box that puts an entered text at the top of its list, with a clear button and
// the placeholder, at least 200 pixels wide.
QComboBox* addFilterBox(QToolBar& tools, const QString& placeholder);

// The font on every widget below the pane.
void setFontBelow(QWidget& pane, const QFont& font);

} // namespace jex::pane_tools
