#include "objects/edit_support.h"

#include <jex_compat/globals.h>
#include <jex_compat/widgets/small_helpers.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/style_manager.h>

#include <jex_ui/objects/edit_object.h>

#include <QAction>
#include <QColor>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <memory>

namespace jex::objects::compatible {

QString readOnlyBackgroundRule(ActorContext& context, const QString& id, std::int64_t number) {
    const QString colour = number == 0 ? QStringLiteral("#f0f0f0")
                                       : QColor::fromRgb(QRgb(colorTableValue(context, number))).name();
    return QLatin1Char('#') + id + QStringLiteral(":read-only { background-color: ") + colour + QStringLiteral("; }");
}

QEditStyle* installEditStyle(ActorContext& context, QWidget* widget) {
    // The styles the widget owns (the focus object's among them). Its style() cannot tell them:
    // under a style sheet it is a proxy that setStyle() itself deletes.
    QList<QPointer<QStyle>> owned;
    for (QStyle* style : widget->findChildren<QStyle*>(QString(), Qt::FindDirectChildrenOnly))
        owned.append(style);
    auto* style = new QEditStyle(QString(context.appContext().styleManager().styleKey().str()));
    style->setParent(widget);
    widget->setStyle(style);
    for (const QPointer<QStyle>& previous : owned)
        delete previous.data();
    return style;
}

QString execEditMenu(QLineEdit* edit, const QPoint& pos, bool copyable, const std::function<void(QAction*)>& prepare) {
    std::unique_ptr<QMenu> menu(edit ? edit->createStandardContextMenu() : nullptr);
    if (!menu)
        return QString();
    if (!copyable)
        ui::EditObject::customizeMenu(menu.get());
    for (QAction* action : menu->actions()) {
        QObject::disconnect(action, nullptr, nullptr, nullptr);
        if (prepare)
            prepare(action);
    }
    const QPointer<QLineEdit> guard(edit);
    QAction* chosen = menu->exec(edit->mapToGlobal(pos));
    return chosen && guard ? chosen->text() : QString();
}

bool isEditMenuEntry(const QString& text, const char* entry) {
    return text.startsWith(QLineEdit::tr(entry));
}

} // namespace jex::objects::compatible
