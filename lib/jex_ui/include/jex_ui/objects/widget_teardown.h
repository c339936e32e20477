#pragma once

// The widget tree of a torn-down container, left whole where it stands and hidden while the
// objects of its children still hold their widgets in it, then deleted in one step. Moving each
// child's widget out of the tree would cost Qt a resolution of its style, font and palette and
// a walk of its window's focus chain, and deleting the widgets one by one a search of their
// parent's list of children each. An object that lets go of its widget only says so here; one
// linked elsewhere takes its widget along. Once few holders are left (the objects a script
// keeps), their widgets leave the tree on their own when the deletions posted meanwhile run,
// and the tree goes without them.

#include <QObject>

#include <cstdint>
#include <vector>

class QWidget;

namespace jex::objects::ui {

class DisplayObject;

class WidgetTeardown : public QObject {
public:
    // The container's own widget and its children's wait together; a container whose widget
    // waits in a torn-down tree already adds its children to that tree's.
    static void begin(DisplayObject& container, const std::vector<DisplayObject*>& children);

    // The object lets go of its widget, which goes with the tree, or takes it elsewhere.
    void release(DisplayObject& holder);

    // Deleted with the tree's root: the objects still holding widgets learn that they hold none.
    ~WidgetTeardown() override;

private:
    explicit WidgetTeardown(QWidget& root);
    void hold(DisplayObject& holder);
    // The few holders left take their widgets out of the tree, which goes.
    void letTheRestGo();

    QWidget& mRoot;
    std::vector<DisplayObject*> mHolders;
    std::size_t mHeld = 0;
    bool mRestPosted = false;
};

} // namespace jex::objects::ui
