#include <jexrt/widgets/tree_deletion.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace jex {

namespace {

// Below this many widgets in the tree Qt's own removal, one search of the queue each, costs
// less than the repaint that the dropping asks for.
constexpr int kFewWidgets = 256;

// The highest hidden widgets that Qt would show later are hidden on purpose: they stay so. A
// hidden widget's own children cannot show.
void keepHidden(const QWidget& parent) {
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (!widget->isHidden())
            keepHidden(*widget);
        else if (!widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            widget->hide();
    }
}

void dropPostedEvents(QWidget& tree) {
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
    // A widget outside the tree that is not polished yet asks for its polish again, and every
    // shown window is drawn again whole, which covers each part an update waited for.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget == &tree || tree.isAncestorOf(widget))
            continue;
        if (!widget->testAttribute(Qt::WA_WState_Polished))
            QCoreApplication::postEvent(widget, new QEvent(QEvent::PolishRequest));
        if (widget->isWindow() && widget->isVisible())
            widget->update();
    }
}

} // namespace

void prepareForDeletion(QWidget& tree) {
    if (tree.isHidden() && !tree.testAttribute(Qt::WA_WState_ExplicitShowHide))
        tree.hide();
    else if (!tree.isHidden())
        keepHidden(tree);
    if (tree.findChildren<QWidget*>().size() >= kFewWidgets)
        dropPostedEvents(tree);
}

} // namespace jex
