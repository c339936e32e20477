// Taking an actor's widgets out of its tab: when the actor ends, or when a login starts another
// actor in the same tab.

#include <jexrt/widgets/base_widget.h>

#include <jex/types/assert.h>

#include <QLayout>
#include <QMenuBar>

namespace jex {

void BaseWidget::detachRootWidget() {
    QLayout* box = layout();
    if (box == nullptr)
        return;
    JEX_ASSERT(layout()->count() <= 1);
    if (box->count() == 0)
        return;
    QWidget* rootWidget = box->itemAt(0)->widget();
    JEX_ASSERT(rootWidget);
    box->removeWidget(rootWidget);
    rootWidget->hide();
    rootWidget->setParent(nullptr);
    if (auto* menuBar = qobject_cast<QMenuBar*>(box->menuBar())) {
        menuBar->hide();
        menuBar->clear();
        // The next actor starts with a menu bar nobody listens to.
        QObject::disconnect(menuBar, &QMenuBar::triggered, nullptr, nullptr);
    }
}

} // namespace jex
