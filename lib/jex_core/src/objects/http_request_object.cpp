// The declaration of "JEX::Common::Net::HttpRequest", its runtime class and its members: every
// member forwards to the loader request the object wraps.

#include <jex_core/objects/http_request_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/file_system_object.h>
#include <jex_core/objects/stream_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace jex::objects::net {

using core::declareMethod;
using core::signature;
using core::sym;

namespace {

HttpRequestObject& requestOf(IJEXObject* object) { return *static_cast<HttpRequestObject*>(object); }

} // namespace

HttpRequestObject::HttpRequestObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                                     const QUrl& url, const string_t& asyncRequestId)
    : Object(context, cls, subType), mAsyncRequestId(asyncRequestId) {
    mRequest.setURL(url);
}

HttpRequestObject::~HttpRequestObject() = default;

const ClassSpec& HttpRequestObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Net::HttpRequest")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Indirect, {}, {}, {},
        {
            PropertySpec(ApiInfo(1), sym(u"timeout"), PropertyModifier::Readable | PropertyModifier::Writable,
                         TypeInfo::fromStringLiteral(u"int", 3),
                         Validator::Range(std::int64_t(0), std::int64_t(std::numeric_limits<std::int32_t>::max())),
                         std::vector<CandidateInfo>()),
            core::declareProperty(ApiInfo(1), u"url", PropertyModifier::Readable, u"str"),
        },
        {
            declareMethod(ApiInfo(1, 2), u"addParam", MM::None, signature(u"void (str name, str str_value)")),
            declareMethod(ApiInfo(2), u"addParam", MM::None, signature(u"void (str name, bin bin_value)")),
            declareMethod(ApiInfo(1), u"setHeader", MM::None, signature(u"void (str name, str value)")),
            declareMethod(ApiInfo(1), u"write", MM::None, signature(u"void (_prim value)")),
            declareMethod(ApiInfo(5), u"setDownloadPath", MM::None, signature(u"void (FileSystem fs, string path)")),
        },
        {}, sym(u"url"), {});
    return spec;
}

std::unique_ptr<Class> HttpRequestObject::makeClass(ActorContext& context) {
    // Only sessions make requests, never the class's factory.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"timeout"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(requestOf(o).mRequest.timeout())); },
        [](IJEXObject* o, Variant&& value) { requestOf(o).mRequest.setTimeout(value.toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"url"), 1, [](IJEXObject* o) { return Variant(Primitive::String(string_t(requestOf(o).mRequest.url().toString()))); },
        {}, TypeInfo::String(false), N);
    const auto bind = [&cls](const symbol_t& name, ApiVersion since, Variant (HttpRequestObject::*handler)(Args&&)) {
        cls->registerMemberMethod(
            name, since, [handler](IJEXObject* o, Args&& args) { return (requestOf(o).*handler)(std::move(args)); }, N);
    };
    bind(sym(u"addParam"), 1, &HttpRequestObject::fncAddParam_v1);
    bind(sym(u"addParam"), 2, &HttpRequestObject::fncAddParam_v2);
    bind(sym(u"setHeader"), 1, &HttpRequestObject::fncSetHeader);
    bind(sym(u"write"), 1, &HttpRequestObject::fncWrite);
    bind(sym(u"setDownloadPath"), 5, &HttpRequestObject::fncSetDownloadPath);
    return cls;
}

Reference::Local<HttpRequestObject> HttpRequestObject::make(ActorContext& context, const QUrl& url,
                                                            const string_t& asyncRequestId) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<HttpRequestObject>::make(context, cls, symbol_t(), url, asyncRequestId);
}

Variant HttpRequestObject::fncAddParam_v1(Args&& args) {
    mRequest.addParam(symbol_t::fromString(args[0].toString()), binary_t::fromString(args[1].toString()));
    return Variant();
}

Variant HttpRequestObject::fncAddParam_v2(Args&& args) {
    mRequest.addParam(symbol_t::fromString(args[0].toString()), std::move(args[1]).toBinary());
    return Variant();
}

Variant HttpRequestObject::fncSetHeader(Args&& args) {
    mRequest.setHeader(symbol_t::fromString(args[0].toString()), binary_t::fromString(args[1].toString()));
    return Variant();
}

Variant HttpRequestObject::fncWrite(Args&& args) {
    mRequest.addBody(core::StreamObject::writerParamToBinary(context(), std::move(args[0]).toPrimitive()));
    return Variant();
}

Variant HttpRequestObject::fncSetDownloadPath(Args&& args) {
    IJEXObject* object = args[0].object();
    const auto* fs = object && object->cls().inheritsFrom(core::FileSystemObject::spec())
                         ? dynamic_cast<const core::FileSystemObject*>(object)
                         : nullptr;
    if (!fs)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    // A path the file system refuses (a link out of its root, a NUL) names no file to save to.
    const QString path = fs->mapPath(core::FileSystemObject::pathText(args[1]));
    if (path.isEmpty())
        throw exceptions::Core::FileSystem::General_IncorrectPath();
    mRequest.setResponseBodySavePath(string_t(path));
    return Variant();
}

} // namespace jex::objects::net
