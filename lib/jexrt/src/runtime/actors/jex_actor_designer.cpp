// Designer messages between the IDE's widgets and the design-time core: named maps carried
// in parcels. Down-stream ones become script events for the core's "designerCore" object;
// up-stream ones go to the document widget that hosts the receiving design-time actor.

#include <jexrt/runtime/jexvm_actor.h>

#include "jex_actor_events.h"

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/main_window.h>

#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QDomDocument>

#include <any>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace jex {

using jex_actor::invokeMember;

namespace {

using DesignerMessage = std::unordered_map<symbol_t, std::any>;

void storeAt(const Reference::Local<IJEXObject>& container, Primitive&& key, Variant&& value) {
    std::vector<Variant> arguments;
    arguments.emplace_back(std::move(key));
    arguments.emplace_back(std::move(value));
    invokeMember(container, u"[]=", std::move(arguments));
}

template <typename Range, typename Convert>
Reference::Local<IJEXObject> arrayOf(ActorContext& ctx, const Range& values, Convert convert) {
    const Reference::Local<IJEXObject> array = ctx.makeArrayObject();
    long long index = 0;
    for (const auto& value : values)
        storeAt(array, Primitive::Integer(index++), convert(value));
    return array;
}

// The script value of one message value; nothing for a type outside the message format.
std::optional<Variant> scriptValue(ActorContext& ctx, const std::any& value) {
    if (const auto* text = std::any_cast<string_t>(&value))
        return Variant(Primitive::String(*text));
    if (const auto* integer = std::any_cast<std::int64_t>(&value))
        return Variant(Primitive::Integer(*integer));
    if (const auto* flag = std::any_cast<bool>(&value))
        return Variant(Primitive::Boolean(*flag));
    if (const auto* number = std::any_cast<double>(&value))
        return Variant(Primitive::Number(*number));
    if (const auto* symbol = std::any_cast<symbol_t>(&value))
        return Variant(Primitive::String(symbol->str()));
    if (const auto* handles = std::any_cast<std::vector<Handle::Id>>(&value)) {
        return Variant(arrayOf(ctx, *handles, [](const Handle::Id& id) {
            return Variant(Primitive::Integer(static_cast<long long>(id.id())));
        }));
    }
    if (const auto* texts = std::any_cast<std::vector<string_t>>(&value))
        return Variant(arrayOf(ctx, *texts, [](const string_t& t) { return Variant(Primitive::String(t)); }));
    if (const auto* pairs = std::any_cast<std::unordered_map<symbol_t, std::pair<bool, string_t>>>(&value)) {
        const Reference::Local<IJEXObject> map = ctx.makeMapObject();
        for (const auto& [key, pair] : *pairs) {
            const Reference::Local<IJEXObject> record = ctx.makeRecordObject();
            record->appendChild(ctx.makeNumberObject(pair.first ? 1 : 0), symbol_t(string_t(u"bool")), Handle::Id());
            record->appendChild(ctx.makeStringObject(pair.second), symbol_t(string_t(u"string")), Handle::Id());
            storeAt(map, Primitive::String(key.str()), Variant(record));
        }
        return Variant(map);
    }
    if (const auto* texts = std::any_cast<std::unordered_map<symbol_t, string_t>>(&value)) {
        const Reference::Local<IJEXObject> map = ctx.makeMapObject();
        for (const auto& [key, text] : *texts)
            storeAt(map, Primitive::String(key.str()), Variant(Primitive::String(text)));
        return Variant(map);
    }
    const auto symbolText = [](const symbol_t& s) { return Variant(Primitive::String(s.str())); };
    if (const auto* symbols = std::any_cast<std::unordered_set<symbol_t>>(&value))
        return Variant(arrayOf(ctx, *symbols, symbolText));
    // The design surface sends its sets of property names ordered.
    if (const auto* symbols = std::any_cast<std::set<symbol_t>>(&value))
        return Variant(arrayOf(ctx, *symbols, symbolText));
    if (const auto* document = std::any_cast<QDomDocument>(&value)) {
        static const qname_t xmlDocumentClass = qname_t::fromString(string_t(u"JEX::Common::Core::XmlDocument"));
        const Reference::Local<IJEXObject> xml =
            ctx.classManager().get(xmlDocumentClass).instantiation({}, symbol_t(), symbol_t(), false);
        std::vector<Variant> arguments;
        arguments.emplace_back(Primitive::String(string_t(document->toString(1))));
        invokeMember(xml, u"parse", std::move(arguments));
        return Variant(xml);
    }
    return std::nullopt;
}

} // namespace

void JEXvmActor::onDesignerDownStreamMessageReceived(Parcel& parcel) {
    static const symbol_t commandKey(string_t(u"command"));
    const Reference::Local<IJEXObject> param = mCtx->makeMapObject();
    const auto message = parcel.read<DesignerMessage>();
    string_t command;
    for (const auto& [key, value] : message) {
        std::optional<Variant> converted = scriptValue(*mCtx, value);
        if (!converted)
            continue;
        if (key == commandKey) {
            if (const auto* text = std::any_cast<string_t>(&value))
                command = *text;
        }
        storeAt(param, Primitive::String(key.str()), std::move(*converted));
    }
    invokeMember(param, u"<freeze>", {});

    const Reference::Local<IJEXObject> root = jex_actor::rootOrNone(*mCtx);
    if (!root)
        return;
    const Reference::Local<IJEXObject> core = root->getChild(symbol_t(string_t(u"designerCore")));
    if (!core)
        return;
    const bool response = command == string_t(u"responseDesignWidget");
    jex_actor::postScriptEvent(
        *mCtx, symbol_t(string_t(response ? u"ResponseDesignWidget" : u"DesignerDownStreamMessage")), core,
        {{symbol_t(string_t(u"param")), Variant(param)}});
}

void JEXvmActor::onDesignerUpStreamMessageReceived(Parcel& parcel) {
    const auto message = parcel.read<DesignerMessage>();
    if (message.empty())
        return;
    // The document that was closed since the message was sent has left its tab: dropped.
    const MainWindow* window = mShell ? mShell->mainWindow() : nullptr;
    if (auto* document = window ? qobject_cast<IdeEditWidget*>(window->findIdeActorWidget(address())) : nullptr)
        document->onUpStreamMessageReceived(message);
}

} // namespace jex
