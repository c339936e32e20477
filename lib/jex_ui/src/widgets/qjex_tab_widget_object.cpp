#include <jex_ui/widgets/qjex_tab_widget_object.h>

#include <jex_ui/widgets/qjex_tab_bar_object.h>

namespace jex::objects::ui {

QJEXTabWidgetObject::QJEXTabWidgetObject(QJEXTabBarObject* tabBar, QWidget* parent) : QTabWidget(parent) {
    setTabBar(tabBar);
    connect(this, &QTabWidget::currentChanged, this, &QJEXTabWidgetObject::slotDelayedCurrentChanged,
            Qt::QueuedConnection);
}

void QJEXTabWidgetObject::slotDelayedCurrentChanged(int index) {
    emit delayedCurrentChanged(index);
}

} // namespace jex::objects::ui
