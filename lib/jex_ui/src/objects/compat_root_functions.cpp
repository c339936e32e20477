// The previous generation's root methods: login, cache and bookmarks, object lookup and
// events, the message box, the window furniture, the font table and the system values. Most
// hand the call on by name to a class of today's libraries (or of the compatibility library).

#include <jex_ui/objects/compat_root_object.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/image_object.h>
#include <jex_ui/objects/key_tables.h>

#include "base/ui_declaration.h"
#include "base/ui_values.h"

#include <jex_core/objects/byte_array_object.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/event_interface.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/shell.h>

#include <QDateTime>
#include <QIcon>
#include <QUrl>

#include <utility>

namespace jex::objects::compatible {

using LocalReference = Reference::Local<IJEXObject>;

using ui::integer;
using ui::sym;

namespace {

constexpr IJEXObject::EnumChildrenMode kCompatChildren = IJEXObject::EnumChildrenMode::SkipArrayHolders |
                                                  IJEXObject::EnumChildrenMode::WithArrayElements;

qname_t compatName(const char16_t* text) {
    return qname_t::fromString(string_t(text));
}

constexpr const char16_t* kApplication = u"JEX::Common::Core::Application";
constexpr const char16_t* kSysGlobal = u"JEX::Compatible::V51::System::_sys_GLOBAL";

// The previous generation's error "PKG" 59 naming the bad argument.
[[noreturn]] void throwCompatFontError(const ActorContext& context, const char16_t* detail) {
    const qname_t exceptionClass = compatName(u"JEX::Compatible::V51::System::Exception");
    const Method::Accessor raise = IJEXObject::staticMethod(context, exceptionClass, sym(u"throwException"), -1);
    if (!raise)
        throw exceptions::SYS::ClassAccess_ClassNotFound(exceptionClass);
    raise.invoke({Variant(Primitive::String(u"PKG")), Variant(Primitive::Integer(59)),
                  Variant(Primitive::String(string_t(detail)))},
                 false);
    JEX_ASSERT_X(false, "throwException returned");
    std::abort();
}

// The font table's record of a kind; empty when the table has no element there.
LocalReference compatFontRecord(const ActorContext& context, std::int64_t kind) {
    const LocalReference global = context.objectManager().findPermanentReference(
        PermanentReferenceType::NamespaceInstance, compatName(u"JEX::Compatible::V51::Global"));
    JEX_ASSERT(global);
    const LocalReference table = global->getChild(sym(u"fontTable"));
    auto* array = table ? dynamic_cast<IJEXArrayHolder*>(table.get()) : nullptr;
    JEX_ASSERT(array);
    if (std::uint64_t(kind) >= array->getArraySize())
        return LocalReference();
    return array->getArrayItemAt(std::uint64_t(kind));
}

LocalReference compatFontChild(const LocalReference& record, const char16_t* name) {
    LocalReference child = record->getChild(symbol_t(string_t(name)));
    JEX_ASSERT(child);
    return child;
}

bool outsideFontKinds(std::int64_t kind) {
    return std::uint64_t(kind) > 7;
}

} // namespace

Variant RootObject::superCall(const char16_t* name, std::vector<Variant>&& args, bool suppressPropagation) const {
    return superMethod(symbol_t(string_t(name)), ui::RootObject::spec()).invoke(std::move(args), suppressPropagation);
}

Variant RootObject::staticCall(const char16_t* cls, const char16_t* name, std::vector<Variant>&& args) const {
    const qname_t className = compatName(cls);
    const Method::Accessor method = staticMethod(context(), className, symbol_t(string_t(name)), -1);
    if (!method)
        throw exceptions::SYS::MethodAccess_MethodNotFound(className, symbol_t(string_t(name)));
    return method.invoke(std::move(args), false);
}

// --- login, cache, bookmarks ---

std::vector<Variant> RootObject::loginArguments(std::vector<Variant>&& args) {
    // Without arguments the empty URL: login starts the default login URL.
    Variant url(Primitive::String(string_t()));
    if (!args.empty()) {
        QUrl parsed(args[0].toQString(), QUrl::TolerantMode);
        // A text without scheme keeps the previous generation's default, plain http.
        if (parsed.scheme().isEmpty())
            parsed.setScheme(QStringLiteral("http"));
        if (args.size() >= 2)
            parsed.setPath(args[1].toQString(), QUrl::DecodedMode);
        if (parsed.path(QUrl::FullyDecoded).isEmpty())
            parsed.setPath(QStringLiteral("/"));
        const QString path = parsed.path(QUrl::FullyDecoded);
        if (path.endsWith(QLatin1Char('/')))
            parsed.setPath(path + QStringLiteral("menu.jex"), QUrl::DecodedMode);
        url = Variant(Primitive::String(string_t(parsed.toString())));
    }
    std::vector<Variant> login;
    login.push_back(std::move(url));
    login.emplace_back(Primitive::Integer(0));
    login.emplace_back(Primitive::String(u"enableCompatMode=true"));
    return login;
}

Variant RootObject::fncLogin(std::vector<Variant>&& args) {
    return staticCall(kApplication, u"login", loginArguments(std::move(args)));
}

Variant RootObject::fncSLogin(std::vector<Variant>&& args) {
    return fncLogin(std::move(args));
}

Variant RootObject::fncLogout(std::vector<Variant>&&) {
    return staticCall(kApplication, u"login", {});
}

Variant RootObject::fncCache(std::vector<Variant>&& args) {
    return staticCall(kApplication, u"cache", std::move(args));
}

Variant RootObject::fncCacheSetup(std::vector<Variant>&&) {
    return staticCall(kApplication, u"invoke",
                      {Variant(Primitive::String(u"norvane.application.config.showCacheManager"))});
}

Variant RootObject::fncDeleteCache(std::vector<Variant>&& args) {
    return staticCall(kApplication, u"deleteCache", std::move(args));
}

Variant RootObject::fncGetBookMark(std::vector<Variant>&& args) {
    return staticCall(kSysGlobal, u"GetBookMark", std::move(args));
}

Variant RootObject::fncSetBookMark(std::vector<Variant>&& args) {
    return staticCall(kSysGlobal, u"SetBookMark", std::move(args));
}

Variant RootObject::fncRemBookMark(std::vector<Variant>&& args) {
    return staticCall(kSysGlobal, u"RemBookMark", std::move(args));
}

Variant RootObject::fnc_get_nc(std::vector<Variant>&& args) {
    return method(sym(u"get"), -1).invoke(std::move(args), false);
}

Variant RootObject::fnc_get_ncs(std::vector<Variant>&& args) {
    return fnc_get_nc(std::move(args));
}

// --- objects, events, message box ---

Variant RootObject::fncFindChild(std::vector<Variant>&& args) const {
    std::vector<Variant> find;
    find.push_back(args.empty() ? Variant(Primitive::String(string_t())) : std::move(args[0]));
    find.emplace_back(Primitive::Integer(0));
    return superCall(u"findObject", std::move(find));
}

// A name that names no object may name a method: the result is then a reference to it.
Variant RootObject::fncFindObjectV(std::vector<Variant>&& args) const {
    const symbol_t name = args.empty() ? symbol_t() : symbol_t(args[0].toString());
    const std::int64_t rule = args.size() >= 2 ? args[1].toInteger() : 0;
    Variant found = superCall(u"findObject", std::move(args));
    if (found.isReference() && found.object())
        return found;
    const auto methodOf = [&](const LocalReference& candidate) -> LocalReference {
        const Method::Accessor member = candidate->method(name, -1);
        return member ? builtin::MethodReference::create(context(), candidate, member) : LocalReference();
    };
    LocalReference result;
    if (rule == 0 || rule == 2) {
        result = methodOf(LocalReference(handleId()));
    } else if (rule == 3) {
        for (LocalReference at(handleId()); at && !result; at = at->getParent())
            result = methodOf(at);
    }
    if (!result)
        return Variant(Primitive::Null());
    return Variant(std::move(result));
}

Variant RootObject::fncDeleteChildV(std::vector<Variant>&&) {
    const LocalReference sys = getChild(sym(u"SYS"));
    superCall(u"deleteChild", {});
    if (sys)
        appendChild(sys, sym(u"SYS"), Handle::Id());
    return Variant();
}

Variant RootObject::fncClear(std::vector<Variant>&&) {
    mValue.clear();
    return Variant();
}

Variant RootObject::fncClearChild(std::vector<Variant>&&) {
    for (const LocalReference& child : getChildren(kCompatChildren)) {
        for (const char16_t* name : {u"clear", u"clearChild"}) {
            if (const Method::Accessor member = child->method(symbol_t(string_t(name)), -1))
                member.invoke({}, false);
        }
    }
    return Variant();
}

Variant RootObject::fncGetFocusV(std::vector<Variant>&&) {
    return superCall(u"getFocus", {});
}

Variant RootObject::fncPostEventV(std::vector<Variant>&& args) const {
    std::vector<Variant> event;
    if (!args.empty()) {
        if (args[0].isInteger()) {
            const std::int64_t number = args[0].toInteger();
            const symbol_t name = args.size() >= 2 ? symbol_t(args[1].toString()) : ui::eventNameFromCode(number);
            if (!name.empty()) {
                const Class& eventClass = context().classManager().get(compatName(u"JEX::Compatible::V51::System::Event"));
                std::vector<Variant> made;
                made.emplace_back(Primitive::Integer(number));
                made.emplace_back(Primitive::String(name.str()));
                LocalReference object = eventClass.instantiation(std::move(made), symbol_t(), symbol_t(), false);
                JEX_ASSERT(object);
                event.emplace_back(std::move(object));
            }
        } else {
            const LocalReference object = args[0].toReference(context(), TypeInfo::Unspecified());
            if (auto* issued = object ? dynamic_cast<IJEXEventObject*>(object.get()) : nullptr) {
                const qname_t primitiveClass = compatName(u"JEX::Common::Core::Primitive");
                for (const LocalReference& child : object->getChildren(kCompatChildren)) {
                    const symbol_t childName = child->name();
                    if (Variant(LocalReference(child)).inheritsFrom(primitiveClass))
                        issued->addSpecialEventProperty(childName, child->property(sym(u"value"), -1).get(), false);
                    else
                        issued->addSpecialEventProperty(childName, Variant(LocalReference(child)), false);
                    object->removeChild(child.handleId());
                }
            }
            event = std::move(args);
        }
    }
    return superCall(u"postEvent", std::move(event), true);
}

Variant RootObject::fncPostShellEvent(std::vector<Variant>&&) {
    return Variant();
}

std::int64_t RootObject::messageBoxEventNumber(std::int64_t answer) {
    return answer >= 0 && answer <= 4 ? 23 + answer : 0;
}

Variant RootObject::fncMessageBoxV(std::vector<Variant>&& args) {
    if (!args.empty()) {
        const Variant& message = args[0];
        const bool bytes = message.isPrimitive() ? message.toPrimitive().isBinary()
                                                 : message.object() && dynamic_cast<core::ByteArrayObject*>(message.object());
        if (bytes)
            args[0] = Variant(Primitive::NativeString(message.toNativeString()));
    }
    const std::int64_t number = messageBoxEventNumber(superCall(u"messageBox", std::move(args)).toInteger());
    fncPostEventV({Variant(Primitive::Integer(number))});
    return integer(number);
}

// --- window, menu, icon, input panels ---

Variant RootObject::fncSetMenuV(std::vector<Variant>&& args) {
    if (!args.empty() && args[0].object() && args[0].inheritsFrom(compatName(u"JEX::Compatible::V51::XML::XmlDocument"))) {
        LocalReference native =
            args[0].object()->property(sym(u"_nativeNode"), -1).get().toReference(context(), TypeInfo::Unspecified());
        if (native)
            args[0] = Variant(std::move(native));
    }
    if (!forwardsToFrame())
        return superCall(u"setMenu", std::move(args));
    const LocalReference frame = scriptFrameWindow();
    return frame ? frame->method(sym(u"setMenu"), -1).invoke(std::move(args), false) : Variant();
}

Variant RootObject::fncShowMenu(std::vector<Variant>&& args) {
    Variant shown = args.empty() ? Variant(Primitive::False()) : std::move(args[0]);
    if (!forwardsToFrame()) {
        property(sym(u"menuBar"), -1).set(std::move(shown), false);
    } else if (const LocalReference frame = scriptFrameWindow()) {
        frame->property(sym(u"menuBar"), -1).set(std::move(shown), false);
    }
    return Variant();
}

Variant RootObject::fncShowStatusBar(std::vector<Variant>&& args) {
    if (const LocalReference frame = scriptFrameWindow())
        frame->property(sym(u"statusBar"), -1).set(args.empty() ? Variant(Primitive::False()) : std::move(args[0]), false);
    return Variant();
}

Variant RootObject::fncSetWindowStateV(std::vector<Variant>&& args) {
    const LocalReference frame = scriptFrameWindow();
    return frame ? frame->method(sym(u"setWindowState"), -1).invoke(std::move(args), false) : Variant();
}

Variant RootObject::fncSetIcon(std::vector<Variant>&& args) {
    const Reference::Local<ui::ImageObject> image =
        ui::DisplayObject::variantToImage(context(), args.empty() ? Variant() : std::move(args[0]));
    JEX_ASSERT(image);
    const QPixmap pixmap = image->getQPixmap();
    context().shell().setIcon(pixmap.isNull() ? QIcon(QStringLiteral(":/internal/rt/images/tamber.png")) : QIcon(pixmap));
    return Variant();
}

Variant RootObject::fncResetIcon(std::vector<Variant>&&) {
    return Variant();
}

Variant RootObject::fncSetImage(std::vector<Variant>&& args) {
    if (args.empty() || !args[0].object() || !args[0].inheritsFrom(compatName(u"JEX::Compatible::V51::Extension4::ImageList")))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mImageList.assign(handleId(), args[0].object()->handleId());
    setIcon(mIcon);
    return Variant();
}

Variant RootObject::fncResetImage(std::vector<Variant>&&) {
    mImageList.reset();
    setIcon(mIcon);
    return Variant();
}

Variant RootObject::fncHardcopyV(std::vector<Variant>&& args) const {
    Variant copy = fncHardCopy(std::move(args));
    IJEXObject* image = copy.object();
    if (!image || !dynamic_cast<ui::ImageObject*>(image))
        return Variant();
    const Class& imageClass = context().classManager().get(compatName(u"JEX::Compatible::V51::Extension4::Image"));
    LocalReference wrapped = imageClass.instantiation({std::move(copy)}, symbol_t(), symbol_t(), false);
    return wrapped ? Variant(std::move(wrapped)) : Variant();
}

Variant RootObject::fncPrintScreenMask(std::vector<Variant>&&) {
    return Variant();
}

// The panel opens under the focused control; a position of (0, 0) counts as none.
Variant RootObject::fncShowSIP(std::vector<Variant>&& args) {
    const std::int64_t type = args.empty() ? 0 : args[0].toInteger();
    Variant initial = args.size() >= 2 ? Variant(args[1].toPrimitive()) : Variant();
    QPoint at;
    if (const Reference::Local<ui::DisplayObject> focused = getFocus()) {
        if (const QWidget* w = focused->widget())
            at = w->parentWidget() ? w->parentWidget()->mapToGlobal(w->frameGeometry().bottomLeft())
                                   : w->frameGeometry().bottomLeft();
    }
    const bool placed = at.x() != 0 || at.y() != 0;
    const auto position = [&](std::vector<Variant>& call) {
        if (placed) {
            call.emplace_back(Primitive::Integer(at.x()));
            call.emplace_back(Primitive::Integer(at.y()));
        }
    };
    constexpr const char16_t* kDisplayObject = u"JEX::Common::UI::DisplayObject";
    if (type == 0) {
        std::vector<Variant> call;
        call.push_back(std::move(initial));
        if (placed)
            call.emplace_back(Primitive::String(u" "));
        position(call);
        return staticCall(kDisplayObject, u"showCalculator", std::move(call));
    }
    if (type == 1) {
        if ((initial.isInteger() && initial.toInteger() == 0) || (initial.isNumber() && initial.toNumber() == 0.0))
            initial = Variant(Primitive::Date(date_t(QDateTime::currentDateTime())));
        std::vector<Variant> call;
        call.push_back(std::move(initial));
        call.emplace_back(Primitive::String(u" "));
        call.emplace_back(Primitive::Date(date_t(QDateTime(QDate(1900, 1, 1), QTime(0, 0)))));
        call.emplace_back(Primitive::Date(date_t(QDateTime(QDate(2099, 12, 31), QTime(0, 0)))));
        position(call);
        return staticCall(kDisplayObject, u"showCalendar", std::move(call));
    }
    return Variant();
}

// --- fonts, clipboard, desktop, eras ---

Variant RootObject::fncGetFontFamily(std::vector<Variant>&& args) const {
    const std::int64_t kind = args.empty() ? -1 : args[0].toInteger();
    if (outsideFontKinds(kind))
        throwCompatFontError(context(), u"FontKind");
    const std::int64_t face = args.size() >= 2 ? args[1].toInteger() : 0;
    const LocalReference record = compatFontRecord(context(), kind);
    if (!record)
        return Variant();
    return compatFontChild(record, face == 0 ? u"propFont" : u"monoFont")->property(sym(u"value"), -1).get();
}

Variant RootObject::fncSetFontFamily(std::vector<Variant>&& args) {
    const std::int64_t kind = args.empty() ? -1 : args[0].toInteger();
    if (outsideFontKinds(kind))
        throwCompatFontError(context(), u"FontKind");
    if (args.size() < 2 || args[1].toString().empty())
        throwCompatFontError(context(), u"FontName");
    if (args.size() == 2)
        args.push_back(args[1]);
    if (const LocalReference record = compatFontRecord(context(), kind)) {
        compatFontChild(record, u"propFont")->property(sym(u"value"), -1).set(Variant(args[1]), false);
        compatFontChild(record, u"monoFont")->property(sym(u"value"), -1).set(Variant(args[2]), false);
    }
    // The users of the kind take their font afresh.
    for (const LocalReference& child : getChildren(kCompatChildren)) {
        child->enumDescendant(
            [kind](const LocalReference& user) {
                if (const Property::Accessor fontKind = user->property(sym(u"fontKind"), -1)) {
                    if (fontKind.get().toInteger() == kind)
                        fontKind.set(Variant(Primitive::Integer(kind)), false);
                }
                if (const Method::Accessor update = user->method(sym(u"<updateFont>"), -1))
                    update.invoke({Variant(Primitive::Integer(kind))}, false);
            },
            kCompatChildren);
    }
    return Variant();
}

Variant RootObject::fncCopyString(std::vector<Variant>&& args) {
    return staticCall(kApplication, u"copyString", std::move(args));
}

Variant RootObject::fncPasteString(std::vector<Variant>&& args) {
    return staticCall(kApplication, u"pasteString", std::move(args));
}

Variant RootObject::fncGetDesktopWidth(std::vector<Variant>&& args) {
    return staticCall(u"JEX::Common::UI::FrameWindow", u"getDesktopWidth", std::move(args));
}

Variant RootObject::fncGetDesktopHeight(std::vector<Variant>&& args) {
    return staticCall(u"JEX::Common::UI::FrameWindow", u"getDesktopHeight", std::move(args));
}

Variant RootObject::fncSetWareki(std::vector<Variant>&& args) {
    staticCall(u"JEX::Common::Core::Date", u"setLocalCalendar", std::move(args));
    staticCall(u"JEX::Compatible::V51::Extension3::DateEdit", u"_initializeWareki", {});
    return Variant();
}

} // namespace jex::objects::compatible
