#pragma once

// A tree of widgets about to be deleted, made ready for it.

class QWidget;

namespace jex {

// What Qt still has queued for a tree that goes would cost the square of its size: Qt shows a
// widget put into a shown one once the event loop comes round (a form shown with all its
// controls just before it goes), and it takes the events still posted to a widget off the
// queue, when the widget goes, by a search of the whole queue (every widget made and shown
// since the event loop last ran waits for its polish and its update). Called before the tree
// is deleted: the queued shows are cancelled, and for a tree of many widgets those two kinds
// of event are dropped in one pass each, with what the widgets outside the tree lose by it
// asked for again.
void prepareForDeletion(QWidget& tree);

} // namespace jex
