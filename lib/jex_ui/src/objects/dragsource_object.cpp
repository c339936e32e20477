// The drag source: its declaration, the payload it fills, the drag it runs, and the object
// record that a drop resolves only inside the actor whose drag source made it.

#include <jex_ui/objects/dragsource_object.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/image_object.h>
#include <jex_ui/objects/key_tables.h>

#include "base/ui_declaration.h"

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/file_system_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/logging/log.h>

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QTextStream>
#include <QUrl>
#include <QWidget>

#include <cstring>

namespace jex::objects::ui {

namespace {

// The payload of a drag source of this process. Data that comes from anywhere else (another
// program, the clipboard, a drag of a process that forged our format) is another object, so
// only these may name script objects.
class DragSourcePayload : public QMimeData {};

ConstantSpec dragSourceConstant(const char16_t* name, std::int64_t value) {
    return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
}

void warnUnresolvedRecord(const char* why) {
    Log::w(LogType::Ref, [&](QTextStream& s) { s << "DragSource : the dropped object record " << why; });
}

} // namespace

DragSourceObject::DragSourceObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name), mPayload(std::make_unique<DragSourcePayload>()) {}

DragSourceObject::~DragSourceObject() {
    mPayload.reset();
    mObject.reset();
}

const ClassSpec& DragSourceObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::DragSource"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::None,
        {EnumSpec(ApiInfo(1), sym(u"DragDropFlags"), EnumType::Flag,
                  {dragSourceConstant(u"DROP_COPYMODE", constants::DROP_COPYMODE),
                   dragSourceConstant(u"DROP_MOVEMODE", constants::DROP_MOVEMODE)})},
        {}, {}, {},
        {
            declareMethod(ApiInfo(1), u"doDragDrop", MM::Constant, signature(u"void ([int type])")),
            declareMethod(ApiInfo(1), u"addFile", MM::None, signature(u"void (str file[, FileSystem fs])")),
            declareMethod(ApiInfo(1), u"setString", MM::None, signature(u"void (str text)")),
            declareMethod(ApiInfo(1), u"setObject", MM::None, signature(u"void (_any obj)")),
            declareMethod(ApiInfo(1), u"setImage", MM::None,
                          {signature(u"void (Image image[, int x[, int y]])"),
                           signature(u"void (readable data[, int x[, int y]])"),
                           signature(u"void (str url[, int x[, int y]])")}),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> DragSourceObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<DragSourceObject>::make(c, k, name));
        },
        {});
    const auto bind = [&](const char16_t* name, Variant (DragSourceObject::*member)(Args&&)) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [member](IJEXObject* o, Args&& args) { return (static_cast<DragSourceObject*>(o)->*member)(std::move(args)); },
            NodeType::Normal);
    };
    bind(u"doDragDrop", &DragSourceObject::fncDoDragDrop);
    bind(u"addFile", &DragSourceObject::fncAddFile);
    bind(u"setString", &DragSourceObject::fncSetString);
    bind(u"setObject", &DragSourceObject::fncSetObject);
    bind(u"setImage", &DragSourceObject::fncSetImage);
    return cls;
}

// --- filling ---

void DragSourceObject::setString(const QString& text) {
    mPayload->setText(text);
}

void DragSourceObject::addFile(const QString& path) {
    QList<QUrl> urls = mPayload->urls();
    urls.append(QUrl::fromLocalFile(path));
    mPayload->setUrls(urls);
}

// Only an object of this actor can be held, and only such an object resolves on a drop.
void DragSourceObject::setObject(const LocalReference& object) {
    if (!object || !object.get())
        return;
    if (object.handleId().tag() != handleId().tag())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mObject.assign(handleId(), object.handleId());
    mPayload->setData(cObjectMimeType, objectRecord(object.handleId()));
}

void DragSourceObject::doDragDrop(std::int64_t flags) {
    Qt::DropActions actions;
    if (flags & constants::DROP_COPYMODE)
        actions |= Qt::CopyAction;
    if (flags & constants::DROP_MOVEMODE)
        actions |= Qt::MoveAction;
    if (!actions)
        actions = Qt::CopyAction;
    const Qt::DropAction preferred = actions.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::MoveAction;
    // A display object's widget is the drag's source, so the object never takes its own drop.
    QObject* source = QCoreApplication::instance();
    const LocalReference dragged = mObject.toLocal();
    if (const auto* display = dragged ? dynamic_cast<const DisplayObject*>(dragged.get()) : nullptr) {
        if (display->widget())
            source = display->widget();
    }
    QPointer<QDrag> drag = new QDrag(source);
    drag->setMimeData(mPayload.release());
    mPayload = std::make_unique<DragSourcePayload>();
    if (!mImage.isNull()) {
        drag->setPixmap(mImage);
        drag->setHotSpot(mHotSpot);
    }
    drag->exec(actions, preferred);
    // The drag owns the payload it carried and deletes it with itself; the source may have
    // gone during the drag, taking the drag along.
    delete drag.data();
    mObject.reset();
}

// --- the object record ---

QByteArray DragSourceObject::objectRecord(const Handle::Id& id) {
    const std::uint64_t fields[3] = {id.id(), id.tag().id(),
                                     std::uint64_t(reinterpret_cast<std::uintptr_t>(id.tag().tag()))};
    static_assert(sizeof(fields) == kObjectRecordSize);
    return QByteArray(reinterpret_cast<const char*>(fields), kObjectRecordSize);
}

IJEXObject::LocalReference DragSourceObject::objectFromPayload(ActorContext& context, const QMimeData& data) {
    const QByteArray record = data.data(cObjectMimeType);
    std::uint64_t fields[3] = {0, 0, 0};
    if (record.size() < kObjectRecordSize)
        return LocalReference();
    std::memcpy(fields, record.constData(), kObjectRecordSize);
    if (fields[0] == 0)
        return LocalReference();
    if (!dynamic_cast<const DragSourcePayload*>(&data)) {
        warnUnresolvedRecord("comes from outside this process and is ignored");
        return LocalReference();
    }
    const ReferenceManagerId own = context.referenceManager().id();
    const ReferenceManagerId named(fields[1], nullptr);
    if (!ReferenceManager::isValidReferenceManagerId(named)) {
        warnUnresolvedRecord("names no live reference manager");
        return LocalReference();
    }
    if (fields[1] != own.id() || fields[2] != std::uint64_t(reinterpret_cast<std::uintptr_t>(own.tag()))) {
        warnUnresolvedRecord("names an object of another actor");
        return LocalReference();
    }
    // The handle carries the context's own manager, never the record's address.
    const LocalReference object(Handle::Id(fields[0], own));
    return object.get() ? object : LocalReference();
}

// --- the script methods ---

Variant DragSourceObject::fncDoDragDrop(Args&& args) {
    doDragDrop(args.empty() || args[0].isVoid() ? 0 : args[0].toInteger());
    return Variant();
}

Variant DragSourceObject::fncAddFile(Args&& args) {
    QString path = core::FileSystemObject::pathText(args.at(0));
    const core::FileSystemObject* fs = nullptr;
    LocalReference madeFs;
    if (args.size() > 1) {
        fs = dynamic_cast<const core::FileSystemObject*>(args[1].object());
        if (!fs)
            throw exceptions::SYS::MethodAccess_InvalidArgs();
    }
    if (QDir::isRelativePath(path)) {
        if (!fs) {
            const Class& cls = context().classManager().get(core::FileSystemObject::spec());
            madeFs = cls.instantiation({}, symbol_t(), symbol_t(), true);
            fs = static_cast<const core::FileSystemObject*>(madeFs.get());
        }
        path = fs->mapPath(path);
        // A path the file system refuses (a link out of its root) names no file to drag.
        if (path.isEmpty())
            throw exceptions::Core::FileSystem::General_IncorrectPath();
    }
    addFile(path);
    return Variant();
}

Variant DragSourceObject::fncSetString(Args&& args) {
    setString(args.at(0).toQString());
    return Variant();
}

Variant DragSourceObject::fncSetObject(Args&& args) {
    setObject(std::move(args.at(0)).toReference(context(), TypeInfo()));
    return Variant();
}

// The image and the hot spot change together only once the picture converted.
Variant DragSourceObject::fncSetImage(Args&& args) {
    const Reference::Local<ImageObject> image = DisplayObject::variantToImage(context(), std::move(args.at(0)));
    if (!image)
        return Variant();
    setImage(image->getQPixmap());
    if (args.size() > 1 && !args[1].isVoid())
        mHotSpot.setX(int(args[1].toInteger()));
    if (args.size() > 2 && !args[2].isVoid())
        mHotSpot.setY(int(args[2].toInteger()));
    return Variant();
}

} // namespace jex::objects::ui
