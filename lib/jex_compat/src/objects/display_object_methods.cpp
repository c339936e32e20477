// The display mixin's methods: the message box answering with the old button events, the
// pop-up menu over the old menu document, word boundaries, and dropped data for old scripts.
// Dropped files are handed on as file objects; nothing here opens or reads them.

#include <jex_compat/objects/display_object.h>
#include <jex_compat/globals.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/array_object.h>
#include <jex_core/objects/byte_array_object.h>
#include <jex_core/objects/event_object.h>

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <QTextBoundaryFinder>

namespace jex::objects::compatible {

using core::sym;
using LocalReference = Reference::Local<IJEXObject>;

namespace {

constexpr std::int64_t kDroppedNumber = 50;

bool derivesFrom(const IJEXObject* object, const char16_t* className) {
    return object && object->cls().inheritsFrom(qname_t::fromString(string_t(className)));
}

} // namespace

Variant DisplayObject::fncMessageBox(std::vector<Variant>&& args) {
    if (!args.empty()) {
        const Variant& message = args[0];
        const bool bytes = (message.isPrimitive() && message.getPrimitive().type() == Primitive::Type::Binary) ||
                           dynamic_cast<const core::ByteArrayObject*>(message.object()) != nullptr;
        if (bytes)
            args[0] = Variant(Primitive::NativeString(message.toNativeString()));
    }
    const Variant answer = invokeSuper(sym(u"messageBox"), std::move(args), true);
    // The base's OK, Cancel, Yes, No and Retry as the old button events.
    const std::int64_t base = answer.isVoid() ? 0 : answer.toInteger();
    const std::int64_t number = base >= 0 && base <= 4 ? 23 + base : 0;
    postEventNumber(host(), number);
    return Variant(Primitive::Integer(number));
}

Variant DisplayObject::fncPopupMenu(std::vector<Variant>&& args) {
    if (!args.empty() && derivesFrom(args[0].object(), u"JEX::Compatible::V51::XML::XmlDocument")) {
        const Variant native = args[0].object()->property(sym(u"_nativeNode"), -1).get();
        if (native.object())
            args[0] = native;
    }
    return invokeSuper(sym(u"popupMenu"), std::move(args), true);
}

Variant DisplayObject::fncStrNextBoundary(std::vector<Variant>&& args) {
    const QString text = args.empty() ? QString() : args[0].toString().q_str();
    const std::int64_t start = args.size() >= 2 ? args[1].toInteger() : 0;
    if (start < 0 || start >= text.size())
        return Variant(Primitive::Integer(-1));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(static_cast<int>(start));
    return Variant(Primitive::Integer(finder.toNextBoundary()));
}

Variant DisplayObject::fncOnEvent(std::vector<Variant>&& args) {
    auto* event = args.empty() ? nullptr : dynamic_cast<core::EventObject*>(args[0].object());
    if (event && event->eventName() == sym(u"Dropped") && !event->getAllSpecialEventProperty().count(sym(u"reason")))
        return Variant(Primitive::True());
    if (superMethod(sym(u"onEvent")))
        return invokeSuper(sym(u"onEvent"), std::move(args), true);
    return Variant(Primitive::False());
}

Variant DisplayObject::fncProcessEventDropped(std::vector<Variant>&& args) {
    auto* event = args.empty() ? nullptr : dynamic_cast<core::EventObject*>(args[0].object());
    if (!event || event->eventName() != sym(u"Dropped"))
        return Variant(Primitive::False());
    const std::unordered_map<symbol_t, Variant> props = event->getAllSpecialEventProperty();
    const auto prop = [&props](const char16_t* name) {
        const auto found = props.find(symbol_t(string_t(name)));
        return found == props.end() ? Variant() : found->second;
    };
    static const qname_t compatFile = qname_t::fromString(string_t(u"JEX::Compatible::V51::Runtime::File"));
    const Class* fileClass = context().classManager().find(compatFile);
    const auto wrap = [&](const Variant& file) -> LocalReference {
        std::vector<Variant> made;
        made.push_back(file);
        return fileClass->instantiation(std::move(made), symbol_t(), symbol_t(), false);
    };
    const symbol_t data = sym(u"data");
    if (fileClass && props.count(sym(u"type")) && prop(u"type").toInteger() == 1 && props.count(data)) {
        const Variant dropped = prop(u"data");
        if (auto* array = dynamic_cast<core::ArrayObject*>(dropped.object());
            array && derivesFrom(array, u"JEX::Common::Core::Array")) {
            IJEXObject::EventArguments shared;
            for (const char16_t* name : {u"type", u"mode", u"xPos", u"yPos", u"shiftKey", u"ctrlKey", u"altKey",
                                         u"lButton", u"mButton", u"rButton"})
                shared.emplace(symbol_t(string_t(name)), prop(name));
            shared.emplace(sym(u"reason"), Variant(Primitive::Integer(kDroppedNumber)));
            for (std::int64_t i = 0; array->hasArrayElement(i); ++i) {
                const Variant element = array->getArrayElement(i);
                if (!derivesFrom(element.object(), u"JEX::Common::Core::File"))
                    continue;
                const LocalReference file = wrap(element);
                if (!file)
                    continue;
                IJEXObject::EventArguments one = shared;
                one[data] = Variant(file);
                IJEXObject::sendEvent(LocalReference(handleId()), sym(u"Dropped"), std::move(one), nullptr);
            }
            return Variant(Primitive::True());
        }
        if (derivesFrom(dropped.object(), u"JEX::Common::Core::File")) {
            // In place: the argument keeps its writability.
            if (const LocalReference file = wrap(dropped))
                event->assignEventArgument(event->eventArguments().find(data), Variant(file));
        }
    }
    if (!props.count(sym(u"reason")))
        event->addSpecialEventProperty(sym(u"reason"), Variant(Primitive::Integer(kDroppedNumber)), false);
    return Variant(Primitive::False());
}

} // namespace jex::objects::compatible
