#include "objects/edit_support.h"

#include <jex_compat/globals.h>
#include <jex_compat/widgets/small_helpers.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/style_manager.h>

#include <QColor>
#include <QWidget>

namespace jex::objects::compatible {

QString readOnlyBackgroundRule(ActorContext& context, const QString& id, std::int64_t number) {
    const QString colour = number == 0 ? QStringLiteral("#f0f0f0")
                                       : QColor::fromRgb(QRgb(colorTableValue(context, number))).name();
    return QLatin1Char('#') + id + QStringLiteral(":read-only { background-color: ") + colour + QStringLiteral("; }");
}

QEditStyle* installEditStyle(ActorContext& context, QWidget* widget) {
    QStyle* previous = widget->style();
    auto* style = new QEditStyle(QString(context.appContext().styleManager().styleKey().str()));
    style->setParent(widget);
    widget->setStyle(style);
    if (previous && previous->parent() == widget)
        delete previous;
    return style;
}

} // namespace jex::objects::compatible
