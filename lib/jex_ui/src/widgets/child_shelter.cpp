#include <jex_ui/widgets/child_shelter.h>

#include <QChildEvent>
#include <QFont>
#include <QPalette>

namespace jex::objects::ui {

// The children's parent's font and palette, every part set, so that neither moving in nor
// leaving the window changes what the children inherit: a change would be resolved again
// and announced in every one of them.
ChildShelter::ChildShelter(QWidget* parent) : QWidget(parent->window()) {
    hide();
    QFont font = parent->font();
    font.resolve(QFont::AllPropertiesResolved);
    setFont(font);
    QPalette palette = parent->palette();
    palette.resolve((1u << QPalette::NColorRoles) - 1);
    setPalette(palette);
}

void ChildShelter::take(const std::vector<QWidget*>& widgets) {
    if (widgets.empty())
        return;
    auto* shelter = new ChildShelter(widgets.front()->parentWidget());
    for (QWidget* widget : widgets)
        widget->setParent(shelter);
    shelter->setParent(nullptr);
}

ChildShelter* ChildShelter::of(const QWidget& widget) {
    return dynamic_cast<ChildShelter*>(widget.parentWidget());
}

// The deletion rides on a deferred deletion of its own, so that it runs when the widget's own
// deferred deletion would have run.
void ChildShelter::release(QWidget* widget) {
    widget->hide();
    mReleased.insert(widget);
    if (mDeletionPosted)
        return;
    mDeletionPosted = true;
    auto* marker = new QObject;
    connect(marker, &QObject::destroyed, this, [this] { deleteReleased(); });
    marker->deleteLater();
}

// From the front of the list, where Qt looks for each child that goes.
void ChildShelter::deleteReleased() {
    mDeletionPosted = false;
    const QObjectList held = children();
    for (QObject* child : held) {
        if (mReleased.count(child) > 0)
            delete child;
    }
}

void ChildShelter::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (!event->removed())
        return;
    mReleased.erase(event->child());
    if (children().isEmpty())
        deleteLater();
}

} // namespace jex::objects::ui
