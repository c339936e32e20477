#pragma once

// Return and Enter in an editor's open completion list. QCompleter hands the list's keys to its
// line edit past every event filter, and the line edits here take Return, so the list would stay
// open and the object's own handling of the key (taking the text) would never hear it. Watched,
// the list takes the entry the user marked in it, if any, closes, and passes the key on to the
// editor's widget as it comes without a list.

class QCompleter;
class QWidget;

namespace jex::objects::ui {

// Watches the completer's list for the widget that has the focus while it is open (the line
// edit, or the combo box around it); the watch goes with the completer.
void watchCompletionListKeys(QCompleter* completer, QWidget* focused);

} // namespace jex::objects::ui
