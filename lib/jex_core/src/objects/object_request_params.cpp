// Request parameters made from script values and object trees, and the script members "get"
// and "__makeRequestParams" of the base object.

#include <jex_core/objects/object.h>

#include "objects/member_names.h"

#include <jex_core/objects/map_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/lazy_children_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/vm/stack_frame.h>
#include <jexrt/runtime/property.h>

#include <jex/types/sys_errors.h>

#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QUrl>

#include <utility>

namespace jex::objects::core {

namespace {

// A field's name and value text: "name=value" names the field (parts past a second "=" are
// dropped); a text without "=" is the value of the default name.
std::pair<symbol_t, QString> splitField(const QString& text, const symbol_t& fallback) {
    const QStringList parts = text.split(QLatin1Char('='));
    if (parts.size() == 1)
        return {fallback, text};
    return {symbol_t(string_t(parts[0])), parts[1]};
}

binary_t nativeBytes(ActorContext& context, const QString& text) {
    return binary_t(context.getNativeStringCodec()->fromUnicode(text));
}

// The text of an object's "<default>" property, when it has one.
bool readDefaultText(IJEXObject& object, QString& text) {
    const Property::Accessor value = object.property(defaultName(), -1);
    if (!value)
        return false;
    text = value.get().toString().q_str();
    return true;
}

} // namespace

void Object::makeRequestParams(loader::Request& request, std::vector<Variant>&& args) {
    ActorContext& actor = context();
    for (std::size_t i = 1; i < args.size(); ++i) {
        Variant& argument = args[i];
        const symbol_t fallback(string_t(QStringLiteral("arg") + QString::number(i - 1)));
        if (actor.isCompatMode() && argument.isReference()) {
            IJEXObject* object = argument.object();
            if (object == nullptr)
                throw exceptions::SYS::General_UnknownError();
            if (object->isSolidNode() && object->addRequestParameterCompatV(request, fallback))
                continue;
        }
        const Primitive value = argument.toPrimitive();
        if (value.type() == Primitive::Type::String || value.type() == Primitive::Type::NativeString) {
            auto [name, text] = splitField(value.toString().q_str(), fallback);
            request.addParam(name,
                             actor.isCompatMode() ? nativeBytes(actor, text) : binary_t::fromString(string_t(text)));
        } else {
            request.addParam(fallback, argument.toBinary());
        }
    }
    request.setVerb(loader::Verb::Post);
}

bool Object::addRequestParameterCompatV(loader::Request& request, const symbol_t& name) {
    symbol_t field = this->name().str().q_str().isEmpty() ? name : this->name();
    QString text;
    QString value;
    if (readDefaultText(*this, text)) {
        auto split = splitField(text, field);
        field = split.first;
        value = split.second;
    }
    request.addParam(field, nativeBytes(context(), value));
    return true;
}

bool Object::addChildParamCompatV(loader::Request& request) {
    IJEXLazyChildren::makeChildObjectsOf(*this);
    for (const Reference::Local<IJEXObject>& child : getChildren(EnumChildrenMode::SkipArrayHolders |
                                                                 EnumChildrenMode::WithArrayElements)) {
        if (!child || !child->isSolidNode())
            continue;
        QString text;
        readDefaultText(*child, text);
        request.addParam(child->name(), nativeBytes(context(), text));
    }
    return true;
}

void Object::checkHttpStatus(const loader::Response& response) {
    loader::checkStatus(response, {200});
}

Variant Object::fncGet(std::vector<Variant>&& args) {
    ActorContext& actor = context();
    const QUrl source = actor.getSourceURL();
    const QUrl url = source.resolved(QUrl(args[0].toQString(), QUrl::TolerantMode));
    // Fetched code runs with this object's rights: only from the application's own origin.
    if (url.scheme() != source.scheme() || url.host() != source.host() || url.port() != source.port())
        throw exceptions::SYS::SecurityControl_ExecuteNotPermitted();
    loader::Request request(url);
    request.setCacheMode(loader::CacheControl::Cache);
    if (args.size() >= 2)
        makeRequestParams(request, std::move(args));
    const loader::Response response = actor.resourceLoader().load(std::move(request));
    checkHttpStatus(response);
    Engine& engine = actor.engine();
    vm::StackFrame frame(actor, vm::StackFrame::Mode::Get, engine.compile(response),
                         compiler::jex5::code_section_id_t(0), Reference::Local<IJEXObject>(self()),
                         engine.getSourceNamespace());
    engine.execute(frame);
    return Variant();
}

Variant Object::fncMakeRequestParams(std::vector<Variant>&& args) const {
    loader::Request request;
    Object& self = const_cast<Object&>(*this);
    self.makeRequestParams(request, std::move(args));
    Reference::Local<IJEXObject> map = self.context().makeMapObject();
    auto& elements = *static_cast<MapObject*>(map.get());
    for (const auto& [name, value] : request.params())
        elements.setMapElement(name.str(), Variant(Primitive::Binary(value)));
    return Variant(std::move(map));
}

} // namespace jex::objects::core
