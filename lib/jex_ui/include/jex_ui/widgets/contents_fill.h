#pragma once

// A control's widget that keeps one inner widget (its text label) over its contents rectangle,
// as a layout of that one item without margins would, called from the outer widget's resize
// and contents-rectangle changes. A layout would post the outer widget a layout request when
// made and at each change of the text once activated, and while the widget has an event
// pending (its polish request, from its construction) every such post scans all pending events
// of the thread: quadratic in the number of controls made in one go. Activating the layout
// also measured the wrapped text for a height that nothing here uses.

#include <QEvent>
#include <QWidget>

namespace jex::objects::ui {

// `inner` may be null (an inner widget gone or not yet given).
inline void fillContentsRect(const QWidget& outer, QWidget* inner) {
    if (inner)
        inner->setGeometry(outer.contentsRect());
}

// Whether the event moves the contents rectangle (a sheet's border or padding).
inline bool movesContentsRect(const QEvent& event) {
    return event.type() == QEvent::ContentsRectChange;
}

} // namespace jex::objects::ui
