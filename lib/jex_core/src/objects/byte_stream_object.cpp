// The declaration of "JEX::Common::Convert::ByteStream" and its runtime class: a stream whose
// conversion is the identity, so everything it does is the stream base's.

#include <jex_core/objects/byte_stream_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>

#include <utility>

namespace jex::objects::core {

ByteStreamObject::ByteStreamObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : StreamObject(context, cls, name) {}

ByteStreamObject::~ByteStreamObject() = default;

const ClassSpec& ByteStreamObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Convert::ByteStream")),
        qname_t::fromString(string_t(u"JEX::Common::Convert::Stream")), {}, ClassFeature::None, {}, {}, {}, {},
        {
            declareMethod(ApiInfo(1), u"<init>", MethodModifier::None,
                          std::vector<SignatureText>{signature(u"void (ByteArray b_arr)"),
                                                     signature(u"void (readable r_obj)"),
                                                     signature(u"void (writable w_obj)")}),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ByteStreamObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ByteStreamObject>::make(c, k, name));
        },
        {});
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<ByteStreamObject*>(o)->constructor(std::move(args));
        },
        NodeType::Normal);
    return cls;
}

Variant ByteStreamObject::constructor(std::vector<Variant>&& args) {
    bindTarget(args);
    return Variant();
}

bool ByteStreamObject::readBuffer() {
    StreamObject::readBuffer();
    return true;
}

bool ByteStreamObject::flushBuffer() {
    StreamObject::flushBuffer();
    return true;
}

Variant ByteStreamObject::fncClose(std::vector<Variant>&& args) { return StreamObject::fncClose(std::move(args)); }

Variant ByteStreamObject::fncRead(std::vector<Variant>&& args) { return StreamObject::fncRead(std::move(args)); }

Variant ByteStreamObject::fncWrite(std::vector<Variant>&& args) { return StreamObject::fncWrite(std::move(args)); }

} // namespace jex::objects::core
