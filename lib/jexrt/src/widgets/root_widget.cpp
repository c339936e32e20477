#include <jexrt/widgets/root_widget.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/base_widget.h>

#include <QProcess>

namespace jex {

RootWidget::RootWidget(ActorContext& context) : QFrame(nullptr), mContext(context) {}

RootWidget::~RootWidget() {
    for (QProcess* process : findChildren<QProcess*>())
        QObject::disconnect(process, nullptr, nullptr, nullptr);
}

BaseWidget* RootWidget::baseWidget() const {
    return qobject_cast<BaseWidget*>(parentWidget());
}

void RootWidget::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    emit mContext.shell().resized(event);
}

} // namespace jex
