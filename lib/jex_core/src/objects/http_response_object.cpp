// The declaration of "JEX::Common::Net::HttpResponse", its runtime class and its members: all
// read the loader response the object owns.

#include <jex_core/objects/http_response_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex::objects::net {

using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;

namespace {

HttpResponseObject& responseOf(IJEXObject* object) { return *static_cast<HttpResponseObject*>(object); }

ConstantSpec status(ApiVersion since, const symbol_t& name, std::int64_t value) {
    return ConstantSpec(ApiInfo(since), name, Primitive::Integer(value));
}

} // namespace

HttpResponseObject::HttpResponseObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                                       loader::Response&& response)
    : Object(context, cls, subType), mResponse(std::move(response)) {}

HttpResponseObject::~HttpResponseObject() = default;

const ClassSpec& HttpResponseObject::spec() {
    using MM = MethodModifier;
    constexpr PropertyModifier R = PropertyModifier::Readable;
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Net::HttpResponse")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Indirect,
        {EnumSpec(ApiInfo(1), sym(u"HttpStatusCode"), EnumType::Enum,
                  {status(1, sym(u"HTTP_OK"), 200), status(1, sym(u"HTTP_CREATED"), 201),
                   status(1, sym(u"HTTP_FORBIDDEN"), 403), status(1, sym(u"HTTP_NOT_FOUND"), 404),
                   status(1, sym(u"HTTP_REQUEST_TIMEOUT"), 408), status(1, sym(u"HTTP_SERVER_ERROR"), 500),
                   status(5, sym(u"HTTP_NO_CONTENT"), 204)})},
        {}, {},
        {declareProperty(ApiInfo(1), u"body", R, u"bin"), declareProperty(ApiInfo(1), u"status", R, u"int"),
         declareProperty(ApiInfo(1), u"url", R, u"str")},
        {
            declareMethod(ApiInfo(1), u"getHeader", MM::None, signature(u"str? (str name)")),
            declareMethod(ApiInfo(1), u"getHeaderList", MM::None, signature(u"Record[] ()")),
            declareMethod(ApiInfo(1), u"read", MM::None, signature(u"bin ()")),
            declareMethod(ApiInfo(1), u"readLine", MM::None, signature(u"str? ()")),
            declareMethod(ApiInfo(1), u"getError", MM::Constant, signature(u"Record ()")),
        },
        {}, sym(u"body"), {});
    return spec;
}

std::unique_ptr<Class> HttpResponseObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"body"), 1, [](IJEXObject* o) { return Variant(Primitive::Binary(responseOf(o).mResponse.body())); }, {},
        TypeInfo::Binary(false), N);
    cls->registerMemberProperty(
        sym(u"status"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(responseOf(o).mResponse.statusCode())); },
        {}, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"url"), 1,
        [](IJEXObject* o) { return Variant(Primitive::String(string_t(responseOf(o).mResponse.answeredUrl().toString()))); }, {},
        TypeInfo::String(false), N);
    cls->registerMemberMethod(
        sym(u"getHeader"), 1, [](IJEXObject* o, Args&& args) { return responseOf(o).fncGetHeader(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"getHeaderList"), 1, [](IJEXObject* o, Args&& args) { return responseOf(o).fncGetHeaderList(std::move(args)); },
        N);
    cls->registerMemberMethod(
        sym(u"read"), 1, [](IJEXObject* o, Args&& args) { return responseOf(o).fncRead(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"readLine"), 1, [](IJEXObject* o, Args&& args) { return responseOf(o).fncReadLine(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"getError"), 1, [](IJEXObject* o, Args&& args) { return responseOf(o).fncGetError(std::move(args)); }, N);
    return cls;
}

Reference::Local<HttpResponseObject> HttpResponseObject::make(ActorContext& context, loader::Response&& response) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<HttpResponseObject>::make(context, cls, symbol_t(), std::move(response));
}

Variant HttpResponseObject::fncGetHeader(Args&& args) const {
    const symbol_t name = symbol_t::fromString(args[0].toString());
    if (!mResponse.hasHeader(name))
        return Variant(Primitive::Null());
    return Variant(Primitive::String(mResponse.getHeader(name)));
}

Variant HttpResponseObject::fncGetHeaderList(Args&&) const {
    const loader::HeaderMap& headers = mResponse.rawHeaders();
    Reference::Local<IJEXArrayHolder> array = context().makeRecordArrayObject(headers.size());
    JEX_ASSERT(array);
    std::uint64_t i = 0;
    for (const auto& [name, value] : headers) {
        Reference::Local<IJEXObject> record = array->getArrayItemAt(i++);
        JEX_ASSERT(record);
        record->appendChild(context().makeStringObject(name.str()), sym(u"headerName"), Handle::Id());
        record->appendChild(context().makeStringObject(mResponse.getHeader(name)), sym(u"headerValue"), Handle::Id());
    }
    return Variant(std::move(array));
}

Variant HttpResponseObject::fncRead(Args&&) { return Variant(Primitive::Binary(mResponse.body())); }

Variant HttpResponseObject::fncReadLine(Args&&) {
    if (!mLineReader) {
        // The stream reads a copy of the body, so a byte-order mark it skips stays in read.
        mLineBytes = std::make_unique<QByteArray>(*mResponse.body());
        mLineReader = std::make_unique<QTextStream>(mLineBytes.get(), QIODevice::ReadOnly);
        mLineReader->setCodec("UTF-8");
    }
    if (mLineReader->atEnd())
        return Variant();
    const QString line = mLineReader->readLine();
    // An empty line reads as null, the same value as the end.
    if (line.isEmpty())
        return Variant();
    return Variant(Primitive::String(string_t(line)));
}

Variant HttpResponseObject::fncGetError(Args&&) const {
    Reference::Local<IJEXObject> record = context().makeRecordObject();
    JEX_ASSERT(record);
    record->appendChild(context().makeNumberObject(static_cast<double>(mResponse.errorCode())), sym(u"code"),
                        Handle::Id());
    record->appendChild(context().makeStringObject(mResponse.errorMessage()), sym(u"message"), Handle::Id());
    return Variant(std::move(record));
}

} // namespace jex::objects::net
