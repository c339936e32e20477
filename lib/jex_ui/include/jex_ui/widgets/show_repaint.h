#pragma once

// Qt posts every widget it shows, and each descendant shown with it, a repaint of its own, and
// when it arrives (after the window's next paint, as often as not) the window's repaint
// bookkeeping lists the widget until the paint after. Every hide or deletion of a widget before
// that paint searches the whole list once for each widget it takes with it, so a Form of n
// Labels closed before its second paint costs n * n. Marking the parent's shown area for the
// next paint instead lists nothing: after the first mark, Qt finds the area marked already.
// The paint draws that area, the shown widget's with it.

class QEvent;
class QWidget;

namespace jex::objects::ui {

// For a widget's event(): true when the event was the repaint Qt posted the shown widget and
// its parent's area is marked in its place.
bool coverShownRepaint(QWidget& widget, const QEvent& event);

} // namespace jex::objects::ui
