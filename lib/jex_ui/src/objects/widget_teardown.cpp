#include <jex_ui/objects/widget_teardown.h>

#include <jex_ui/objects/display_object.h>

#include <QWidget>

namespace jex::objects::ui {

namespace {

// At most this many holders, or an eighth of them, are few enough to move out one by one.
constexpr std::size_t kFewHolders = 16;

} // namespace

WidgetTeardown::WidgetTeardown(QWidget& root) : QObject(&root), mRoot(root) {}

WidgetTeardown::~WidgetTeardown() {
    for (DisplayObject* holder : mHolders) {
        if (holder)
            holder->mTeardown = nullptr;
    }
}

void WidgetTeardown::begin(DisplayObject& container, const std::vector<DisplayObject*>& children) {
    WidgetTeardown* teardown = container.mTeardown;
    if (!teardown) {
        QWidget* root = container.madeWidget();
        root->hide();
        teardown = new WidgetTeardown(*root);
        teardown->hold(container);
    }
    for (DisplayObject* child : children)
        teardown->hold(*child);
}

void WidgetTeardown::hold(DisplayObject& holder) {
    holder.mTeardown = this;
    holder.mTeardownSlot = std::uint32_t(mHolders.size());
    mHolders.push_back(&holder);
    ++mHeld;
}

// The root goes once control has left its handlers: a release may come from one of them.
void WidgetTeardown::release(DisplayObject& holder) {
    mHolders[holder.mTeardownSlot] = nullptr;
    holder.mTeardown = nullptr;
    if (--mHeld == 0) {
        mRoot.deleteLater();
        return;
    }
    if (mRestPosted || (mHeld > kFewHolders && mHeld * 8 > mHolders.size()))
        return;
    // Behind the deletions posted with the releases so far, so that objects let go of together
    // (by one collection) are not moved out first.
    mRestPosted = true;
    auto* marker = new QObject;
    connect(marker, &QObject::destroyed, this, [this] { letTheRestGo(); });
    marker->deleteLater();
}

// Run by a deferred deletion, outside any handler of the tree's widgets: the tree goes now,
// this with it.
void WidgetTeardown::letTheRestGo() {
    mRestPosted = false;
    if (mHeld == 0)
        return;
    for (DisplayObject*& holder : mHolders) {
        if (!holder)
            continue;
        if (QWidget* widget = holder->madeWidget())
            widget->setParent(nullptr);
        holder->mTeardown = nullptr;
        holder = nullptr;
    }
    mHeld = 0;
    delete &mRoot;
}

} // namespace jex::objects::ui
