// What a container's layout holds when its children go: a deleted Form lets go of all of them
// at once and leaves no item and no widget behind; its children's widgets stay hidden in its
// widget, never moved, and go with it once their objects let go of them; one the script keeps
// shows in the Form it joins; a child deleted from a Form that stays is taken out of the
// layout, and the others close up.

#include "ui_script_support.h"

#include <jex_ui/objects/container_object.h>
#include <jex_ui/widgets/scalable_layout.h>

#include <jexrt/runtime/reference_manager.h>

#include <QCoreApplication>
#include <QChildEvent>
#include <QEvent>
#include <QLayout>
#include <QPointer>

#include <vector>

namespace jex::test {
namespace {

// The parent changes of the watched widgets.
class ParentChanges : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ParentChange)
            ++count;
        return false;
    }
};

// The layout's item count each time a widget leaves the content widget.
class CountsAtChildRemoved : public QObject {
public:
    explicit CountsAtChildRemoved(QLayout* layout) : mLayout(layout) {}
    std::vector<int> counts;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildRemoved && static_cast<QChildEvent*>(event)->child()->isWidgetType())
            counts.push_back(mLayout ? mLayout->count() : -1);
        return false;
    }

private:
    QPointer<QLayout> mLayout;
};

class ContainerDelete : public UiScript {
protected:
    void make() {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 100; childLayout = 1; horizontalSpacing = 10;\n"
                      "  Label a { width = 50; height = 20; }\n"
                      "  Label b { width = 50; height = 20; }\n"
                      "  Label c { width = 50; height = 20; } }\n"),
                      std::vector<std::string>{});
        base().show();
        settle();
    }
    void settle() {
        sync();
        sync();
        sync();
    }
    QJEXScalableLayout* layoutOf(const char* path) {
        QWidget* content = dynamic_cast<objects::ui::ContainerObject&>(*object(path)).containerWidget();
        return qobject_cast<QJEXScalableLayout*>(content->layout());
    }
    // What the window's event loop and its idle collector do after a deletion.
    void collect() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        context().referenceManager().fullGC(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ContainerDelete, ADeletedFormLeavesNoItemAndNoWidget) {
    make();
    QPointer<QJEXScalableLayout> layout = layoutOf("f");
    QPointer<QWidget> content = layout->parentWidget();
    std::vector<QPointer<QWidget>> children{widget("f.a"), widget("f.b"), widget("f.c")};
    ASSERT_EQ(layout->count(), 3);
    // No child leaves the widget on its own, item by item, as each goes.
    CountsAtChildRemoved removals(layout);
    content->installEventFilter(&removals);
    ASSERT_EQ(run("f.delete();\n"), std::vector<std::string>{});
    context().referenceManager().fullGC(false);
    content->removeEventFilter(&removals);
    EXPECT_EQ(removals.counts, std::vector<int>{});
    ASSERT_FALSE(layout.isNull()) << "the content widget goes later";
    EXPECT_EQ(layout->count(), 0);
    EXPECT_EQ(layout->itemAt(0), nullptr);
    for (const QPointer<QWidget>& child : children) {
        ASSERT_FALSE(child.isNull());
        EXPECT_FALSE(layout->holds(child));
        EXPECT_FALSE(child->isVisible());
    }
    collect();
    EXPECT_TRUE(layout.isNull());
    EXPECT_TRUE(content.isNull());
    for (const QPointer<QWidget>& child : children)
        EXPECT_TRUE(child.isNull());
}

// Hidden with the Form's widget, where they are: Qt resolves a widget's style, font and palette
// again and walks its window for each widget that changes parent.
TEST_F(ContainerDelete, ADeletedFormsChildrenStayHiddenInItsWidgetAndGoWithIt) {
    make();
    const QPointer<QWidget> form = widget("f");
    const QPointer<QWidget> content = layoutOf("f")->parentWidget();
    const std::vector<QPointer<QWidget>> children{widget("f.a"), widget("f.b"), widget("f.c")};
    ParentChanges changes;
    for (const QPointer<QWidget>& child : children)
        child->installEventFilter(&changes);
    ASSERT_EQ(run("f.delete();\n"), std::vector<std::string>{});
    context().referenceManager().fullGC(false);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isHidden());
    for (const QPointer<QWidget>& child : children) {
        ASSERT_FALSE(child.isNull());
        EXPECT_EQ(child->parentWidget(), content.data());
        EXPECT_FALSE(child->isVisible());
    }
    EXPECT_EQ(changes.count, 0);
    collect();
    EXPECT_TRUE(form.isNull());
    for (const QPointer<QWidget>& child : children)
        EXPECT_TRUE(child.isNull());
}

TEST_F(ContainerDelete, AChildKeptFromADeletedFormShowsInTheFormItJoins) {
    make();
    const QPointer<QWidget> gone = widget("f.a");
    const QPointer<QWidget> kept = widget("f.b");
    const Reference::Local<IJEXObject> keeping(object("f.b")->handleId());
    ASSERT_EQ(run("f.delete();\n"), std::vector<std::string>{});
    collect();
    EXPECT_TRUE(gone.isNull());
    ASSERT_FALSE(kept.isNull());
    const QPointer<QWidget> holder = kept->parentWidget();
    ASSERT_EQ(run("Form g { x = 0; y = 0; width = 200; height = 50; }\n"), std::vector<std::string>{});
    context().rootObject()->getChild(symbol_t(u"g"))->appendChild(keeping, symbol_t(u"k"), Handle::Id());
    settle();
    EXPECT_EQ(widget("g.k"), kept.data());
    EXPECT_EQ(kept->parentWidget(), layoutOf("g")->parentWidget());
    EXPECT_TRUE(layoutOf("g")->holds(kept));
    EXPECT_TRUE(kept->isVisible());
    collect();
    EXPECT_TRUE(holder.isNull()) << "what held the widget goes once it has left";
    EXPECT_FALSE(kept.isNull());
}

TEST_F(ContainerDelete, AChildDeletedFromAFormThatStaysLeavesItsLayoutAndTheRowClosesUp) {
    make();
    ASSERT_EQ(object("f.c")->frame().left(), 120);
    QPointer<QWidget> gone = widget("f.a");
    ASSERT_EQ(run("f.a.delete();\n"), std::vector<std::string>{});
    settle();
    QJEXScalableLayout* layout = layoutOf("f");
    EXPECT_EQ(layout->count(), 2);
    EXPECT_FALSE(layout->holds(gone));
    EXPECT_EQ(object("f.b")->frame().left(), 0);
    EXPECT_EQ(object("f.c")->frame().left(), 60);
    EXPECT_EQ(widget("f.c")->geometry().left(), 60);
}

} // namespace
} // namespace jex::test
