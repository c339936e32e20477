// The project web server: its declaration and class, its settings, and its start and stop.
// The handling of each request is in project_web_server_requests.cpp.

#include <jex_ide/objects/project_web_server_object.h>

#include "extras/http_server/http_server.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>
#include <jex/logging/log.h>

#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <utility>

namespace jex::objects::ide {

using core::sym;

namespace {

const char16_t kWebServerClassName[] = u"JEX::IDE::ProjectWebServer";

PropertySpec webServerProperty(const symbol_t& name, bool writable, const TypeInfo& type) {
    const PropertyModifier access =
        writable ? PropertyModifier::Readable | PropertyModifier::Writable : PropertyModifier::Readable;
    return PropertySpec(ApiInfo(1), name, access, type, Validator(), std::vector<CandidateInfo>());
}

ProjectWebServerObject& webServerOf(IJEXObject* o) {
    return *static_cast<ProjectWebServerObject*>(o);
}

Variant webServerText(const QString& text) {
    return Variant(Primitive::String(string_t(text)));
}

Variant webServerInteger(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

} // namespace

ProjectWebServerObject::ProjectWebServerObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name), mAddress(QHostAddress::Any), mPort(8080), mTimeout(0),
      mServer(std::make_unique<http::Server>(
          [this](const http::ConnectedFlag& connected, const http::Request& request, http::Reply& reply) {
              processRequest(connected, request, reply);
          })) {}

ProjectWebServerObject::~ProjectWebServerObject() {
    if (mServer->isListening())
        mServer->close();
    mInternalUrls.clear();
    // Forwards under way end with their loads, before the connections that wait for them.
    mForwards.clear();
    mServer.reset();
}

const ClassSpec& ProjectWebServerObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec(
        ApiInfo::hidden(ApiVersion(1)), qname_t::fromString(string_t(kWebServerClassName)),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable, {}, {}, {},
        {webServerProperty(sym(u"address"), true, TypeInfo::String(false)),
         webServerProperty(sym(u"port"), true, TypeInfo::Integer(false)),
         webServerProperty(sym(u"timeout"), true, TypeInfo::Integer(false)),
         webServerProperty(sym(u"maxPendingConnections"), true, TypeInfo::Integer(false)),
         webServerProperty(sym(u"isListening"), false, TypeInfo::Boolean(false)),
         webServerProperty(sym(u"listeningAddress"), false, TypeInfo::String(false)),
         webServerProperty(sym(u"listeningPort"), false, TypeInfo::Integer(false)),
         webServerProperty(sym(u"serverError"), false, TypeInfo::Integer(false)),
         webServerProperty(sym(u"errorString"), false, TypeInfo::String(false))},
        // Untyped: addInternalUrl takes the texts and the flag of whatever it is given.
        {core::declareMethodSince(1, u"addInternalUrl", MethodModifier::None,
                                  u"void (_any baseUrl, _any identifier, _any return404)"),
         core::declareMethodSince(1, u"clearInternalUrl", MethodModifier::None, u"void ()"),
         core::declareMethodSince(1, u"start", MethodModifier::None, u"bool ()"),
         core::declareMethodSince(1, u"stop", MethodModifier::None, u"void ()")},
        {EventSpec(v1, sym(u"Request"), EventModel::Send)}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ProjectWebServerObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ProjectWebServerObject>::make(c, k, name));
        },
        {});
    cls->registerMemberProperty(
        sym(u"address"), 1, [](IJEXObject* o) { return webServerText(webServerOf(o).address().toString()); },
        [](IJEXObject* o, Variant&& v) { webServerOf(o).setAddress(v.toQString()); }, TypeInfo::String(false),
        NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"port"), 1, [](IJEXObject* o) { return webServerInteger(webServerOf(o).port()); },
        [](IJEXObject* o, Variant&& v) { webServerOf(o).setPort(v.toInteger()); }, TypeInfo::Integer(false),
        NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"timeout"), 1, [](IJEXObject* o) { return webServerInteger(webServerOf(o).timeout()); },
        [](IJEXObject* o, Variant&& v) { webServerOf(o).setTimeout(v.toInteger()); }, TypeInfo::Integer(false),
        NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"maxPendingConnections"), 1,
        [](IJEXObject* o) { return webServerInteger(webServerOf(o).maxPendingConnections()); },
        [](IJEXObject* o, Variant&& v) { webServerOf(o).setMaxPendingConnections(v.toInteger()); },
        TypeInfo::Integer(false), NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"isListening"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(webServerOf(o).isListening())); }, {},
        TypeInfo::Boolean(false), NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"listeningAddress"), 1,
        [](IJEXObject* o) { return webServerText(webServerOf(o).listeningAddress().toString()); }, {},
        TypeInfo::String(false), NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"listeningPort"), 1, [](IJEXObject* o) { return webServerInteger(webServerOf(o).listeningPort()); }, {},
        TypeInfo::Integer(false), NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"serverError"), 1, [](IJEXObject* o) { return webServerInteger(webServerOf(o).serverError()); }, {},
        TypeInfo::Integer(false), NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"errorString"), 1, [](IJEXObject* o) { return webServerText(webServerOf(o).errorString()); }, {},
        TypeInfo::String(false), NodeType::Normal);
    using Binding = Variant (ProjectWebServerObject::*)(std::vector<Variant>&&);
    const std::pair<const char16_t*, Binding> methods[] = {
        {u"addInternalUrl", &ProjectWebServerObject::fncAddInternalUrl},
        {u"clearInternalUrl", &ProjectWebServerObject::fncClearInternalUrl},
        {u"start", &ProjectWebServerObject::fncStart},
        {u"stop", &ProjectWebServerObject::fncStop},
    };
    for (const auto& [name, binding] : methods) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [binding = binding](IJEXObject* o, std::vector<Variant>&& args) {
                return (webServerOf(o).*binding)(std::move(args));
            },
            NodeType::Normal);
    }
    return cls;
}

void ProjectWebServerObject::setAddress(const QString& address) {
    if (address.isEmpty())
        mAddress = QHostAddress(QHostAddress::Any);
    else
        mAddress.setAddress(address); // an unreadable text leaves no address: the start refuses it
}

std::int64_t ProjectWebServerObject::maxPendingConnections() const {
    return mServer->maxPendingConnections();
}

void ProjectWebServerObject::setMaxPendingConnections(std::int64_t count) {
    mServer->setMaxPendingConnections(int(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max())));
}

bool ProjectWebServerObject::isListening() const {
    return mServer->isListening();
}

QHostAddress ProjectWebServerObject::listeningAddress() const {
    return mServer->serverAddress();
}

std::int64_t ProjectWebServerObject::listeningPort() const {
    return mServer->serverPort();
}

QAbstractSocket::SocketError ProjectWebServerObject::serverError() const {
    return mServer->serverError();
}

QString ProjectWebServerObject::errorString() const {
    return mServer->errorString();
}

void ProjectWebServerObject::setReadTimeout(std::chrono::milliseconds timeout) {
    mServer->setReadTimeout(timeout);
}

QList<QHostAddress> ProjectWebServerObject::loopbackAddressesFor(const QHostAddress& requested) {
    const QHostAddress v4(QHostAddress::LocalHost);
    const QHostAddress v6(QHostAddress::LocalHostIPv6);
    if (requested == QHostAddress(QHostAddress::Any))
        return {v4, v6};
    if (requested == QHostAddress(QHostAddress::AnyIPv4))
        return {v4};
    if (requested == QHostAddress(QHostAddress::AnyIPv6))
        return {v6};
    if (requested.isLoopback())
        return {requested};
    return {};
}

bool ProjectWebServerObject::serverStart() {
    const QList<QHostAddress> addresses = loopbackAddressesFor(mAddress);
    if (addresses.isEmpty()) {
        mServer->setError(QAbstractSocket::SocketAddressNotAvailableError,
                          QStringLiteral("Only loopback addresses are served"));
        Log::v(LogType::ClsLib, [this](QTextStream& s) {
            s << "ProjectWebServer::start refused: " << mAddress.toString();
        });
        return false;
    }
    if (mServer->listen(addresses, quint16(mPort)))
        return true;
    Log::v(LogType::ClsLib, [this](QTextStream& s) {
        s << "ProjectWebServer::start failed: serverError=" << int(mServer->serverError())
          << ", errorString=" << mServer->errorString();
    });
    return false;
}

void ProjectWebServerObject::serverStop() {
    mServer->close();
}

void ProjectWebServerObject::addInternalUrl(const string_t& baseUrl, const string_t& identifier, bool return404) {
    InternalUrlEntry& entry = mInternalUrls[baseUrl];
    entry.identifier = identifier;
    entry.return404 = return404;
}

void ProjectWebServerObject::clearInternalUrl() {
    mInternalUrls.clear();
}

void ProjectWebServerObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    auto& clone = static_cast<ProjectWebServerObject&>(target);
    if (&clone == this)
        return;
    clone.mAddress = mAddress;
    clone.mPort = mPort;
    clone.mTimeout = mTimeout;
    clone.mInternalUrls = mInternalUrls;
}

Variant ProjectWebServerObject::fncAddInternalUrl(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 3);
    addInternalUrl(args[0].toString(), args[1].toString(), args[2].toBoolean());
    return Variant();
}

Variant ProjectWebServerObject::fncClearInternalUrl(std::vector<Variant>&&) {
    clearInternalUrl();
    return Variant();
}

Variant ProjectWebServerObject::fncStart(std::vector<Variant>&&) {
    return Variant(Primitive::Boolean(serverStart()));
}

Variant ProjectWebServerObject::fncStop(std::vector<Variant>&&) {
    serverStop();
    return Variant();
}

} // namespace jex::objects::ide
