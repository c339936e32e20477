// The dropping side of drag and drop: the accept-drop flags decide which payloads and drop
// actions a display object takes, and a drop raises "Dropped" once for each kind taken, in
// the order text, files, object.

#include <jex_ui/objects/display_object.h>

#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/key_tables.h>

#include "base/ui_declaration.h"

#include <jex_core/objects/file_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <jex/logging/log.h>

#include <QAbstractScrollArea>
#include <QDir>
#include <QMimeData>
#include <QScrollBar>
#include <QTextStream>
#include <QUrl>

#include <cmath>

namespace jex::objects::ui {

using namespace constants;

namespace {

constexpr std::int64_t kDropKinds = 0xFF;

Variant droppedFlag(bool value) {
    return Variant(Primitive::Boolean(value));
}

Variant droppedInteger(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

// A URL that is no local file gives a File of an empty path, which opens nothing.
IJEXObject::LocalReference makeDroppedFile(ActorContext& context, const QUrl& url) {
    const Class& cls = Class::getClassFromSpec(context, core::FileObject::spec());
    return IJEXObject::LocalReference(Reference::Local<core::FileObject>::make(
        context, cls, symbol_t(), QString(), QDir::toNativeSeparators(url.toLocalFile()), QIODevice::ReadOnly, false));
}

} // namespace

void DisplayObject::setAcceptDrop(std::int64_t flags) {
    mAcceptDrop = flags;
    if (!mWidget)
        return;
    auto* area = qobject_cast<QAbstractScrollArea*>(mWidget.data());
    QWidget* target = area ? area->viewport() : mWidget.data();
    target->setAcceptDrops((flags & kDropKinds) != 0);
}

bool DisplayObject::performOnDragEnter(const QMimeData* data, Qt::DropAction action) {
    const std::int64_t f = mAcceptDrop;
    const bool taken = ((f & DROP_STRING) && data->hasText()) || ((f & DROP_FILE) && data->hasUrls()) ||
                       ((f & DROP_OBJECT) && data->hasFormat(cObjectMimeType));
    if (!taken)
        return false;
    if (action == Qt::CopyAction)
        return (f & (DROP_COPYMODE | DROP_MOVEMODE)) == 0 || (f & DROP_COPYMODE);
    if (action == Qt::MoveAction)
        return (f & DROP_MOVEMODE) != 0;
    return false;
}

void DisplayObject::performOnDragMove(const QMimeData*, Qt::DropAction, Qt::KeyboardModifiers, Qt::MouseButtons,
                                      const QPoint&) {}

void DisplayObject::performOnDragLeave() {}

void DisplayObject::performOnDropped(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                                     Qt::MouseButtons buttons, const QPoint& pos) {
    const Reference::Local<DisplayObject> keep = self();
    const std::int64_t f = mAcceptDrop;
    if ((f & DROP_STRING) && data->hasText())
        sendDroppedEvent(DROP_STRING, context().makeStringObject(string_t(data->text())), action, mods, buttons, pos,
                         {});
    if ((f & DROP_FILE) && data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        LocalReference files;
        if (urls.size() == 1) {
            files = makeDroppedFile(context(), urls.first());
        } else {
            files = context().makeArrayObject();
            const Method::Accessor store = files->method(sym(u"[]="), -1);
            for (int i = 0; i < urls.size(); ++i) {
                Log::w(LogType::ClsLib, [&](QTextStream& s) {
                    s << "DisplayObject : dropped file " << QDir::toNativeSeparators(urls[i].toLocalFile());
                });
                std::vector<Variant> element;
                element.emplace_back(Primitive::Integer(i));
                element.emplace_back(makeDroppedFile(context(), urls[i]));
                store.invoke(std::move(element), false);
            }
        }
        sendDroppedEvent(DROP_FILE, std::move(files), action, mods, buttons, pos, {});
    }
    if ((f & DROP_OBJECT) && data->hasFormat(cObjectMimeType))
        sendDroppedEvent(DROP_OBJECT, DragSourceObject::objectFromPayload(context(), *data), action, mods, buttons,
                         pos, {});
}

QPoint DisplayObject::scrolledContentOffset() const {
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(mWidget.data()))
        return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    return QPoint();
}

void DisplayObject::sendDroppedEvent(std::int64_t type, LocalReference&& data, Qt::DropAction action,
                                     Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, const QPoint& pos,
                                     IJEXObject::EventArguments&& extra) {
    IJEXObject::sendEvent(LocalReference(self()), sym(u"Dropped"),
                          droppedEventArguments(type, std::move(data), action, mods, buttons, pos, std::move(extra)),
                          nullptr);
}

// Positions are in the scrolled content's coordinates, in script units.
IJEXObject::EventArguments DisplayObject::droppedEventArguments(std::int64_t type, LocalReference&& data,
                                                                Qt::DropAction action, Qt::KeyboardModifiers mods,
                                                                Qt::MouseButtons buttons, const QPoint& pos,
                                                                IJEXObject::EventArguments&& extra) const {
    const QPoint offset = scrolledContentOffset();
    const double x = pos.x() + offset.x();
    const double y = pos.y() + offset.y();
    const ScaleFactor scale = totalGeometryScale();
    extra[sym(u"type")] = droppedInteger(type);
    extra[sym(u"mode")] = droppedInteger(action == Qt::CopyAction ? DROP_COPYMODE : DROP_MOVEMODE);
    extra[sym(u"data")] = data ? Variant(std::move(data)) : Variant(Primitive::Null());
    extra[sym(u"xPos")] = droppedInteger(std::int64_t(std::trunc(x / scale.horizontal)));
    extra[sym(u"yPos")] = droppedInteger(std::int64_t(std::trunc(y / scale.vertical)));
    extra[sym(u"shiftKey")] = droppedFlag(mods.testFlag(Qt::ShiftModifier));
    extra[sym(u"ctrlKey")] = droppedFlag(mods.testFlag(Qt::ControlModifier));
    extra[sym(u"altKey")] = droppedFlag(mods.testFlag(Qt::AltModifier));
    extra[sym(u"lButton")] = droppedFlag(buttons.testFlag(Qt::LeftButton));
    extra[sym(u"mButton")] = droppedFlag(buttons.testFlag(Qt::MiddleButton));
    extra[sym(u"rButton")] = droppedFlag(buttons.testFlag(Qt::RightButton));
    return std::move(extra);
}

} // namespace jex::objects::ui
