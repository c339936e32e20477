#include "objects/edit_support.h"

#include <jex_compat/globals.h>
#include <jex_compat/widgets/small_helpers.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/style_manager.h>

#include <jex_ui/objects/edit_object.h>

#include <QAction>
#include <QColor>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>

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
