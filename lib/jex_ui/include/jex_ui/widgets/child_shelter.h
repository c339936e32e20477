#pragma once

// Where the widgets of a torn-down container's children wait for their objects. Qt walks the
// whole focus chain of a widget's window whenever the widget changes window, and searches its
// parent's list of children from the front whenever it leaves the parent, so giving each of a
// container's n children no parent, or deleting each on its own, costs n * n. Moved into one
// shelter made in the same window, each child moves in a step, and the shelter then leaves
// the window in one walk. The widgets whose objects let go of them are deleted together, in
// the shelter's order, when the deletions posted with them are run. The shelter is hidden,
// and goes once its last widget has left it (deleted, or linked elsewhere).

#include <QWidget>

#include <unordered_set>
#include <vector>

namespace jex::objects::ui {

class ChildShelter : public QWidget {
public:
    // Moves the widgets, all children of one parent and in the order of its list, into a new
    // shelter; nothing for no widgets.
    static void take(const std::vector<QWidget*>& widgets);
    // The shelter that holds the widget, or null.
    static ChildShelter* of(const QWidget& widget);

    // The widget's object lets go of it: it goes with the others let go of meanwhile.
    void release(QWidget* widget);

protected:
    void childEvent(QChildEvent* event) override;

private:
    // In the window of the children's parent.
    explicit ChildShelter(QWidget* parent);
    void deleteReleased();

    std::unordered_set<const QObject*> mReleased;
    bool mDeletionPosted = false;
};

} // namespace jex::objects::ui
