// The declaration of "JEX::Common::Convert::Base64Decoder", its runtime class and the lenient
// decoding of its stream and of its static convert.

#include <jex_core/objects/base64_decoder_object.h>

#include "objects/converter_class.h"

#include <jex/types/text_converter.h>

#include <utility>

namespace jex::objects::core {

Base64DecoderObject::Base64DecoderObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : StreamObject(context, cls, name) {}

Base64DecoderObject::~Base64DecoderObject() = default;

const ClassSpec& Base64DecoderObject::spec() {
    static const ClassSpec spec = converterSpec(
        u"JEX::Common::Convert::Base64Decoder",
        {signature(u"void (ByteArray b_arr)"), signature(u"void (readable r_obj)"), signature(u"void (writable w_obj)")},
        signature(u"bin (bin data)"));
    return spec;
}

std::unique_ptr<Class> Base64DecoderObject::makeClass(ActorContext& context) {
    return makeConverterClass<Base64DecoderObject>(context, &Base64DecoderObject::constructor,
                                                   &Base64DecoderObject::fncConvert);
}

binary_t Base64DecoderObject::doConvert(const binary_t& data) { return TextConverter::decodeBase64(data); }

Variant Base64DecoderObject::constructor(std::vector<Variant>&& args) {
    bindTarget(args);
    return Variant();
}

Variant Base64DecoderObject::fncConvert(ActorContext&, std::vector<Variant>&& args) {
    return Variant(Primitive::Binary(doConvert(args[0].toBinary())));
}

bool Base64DecoderObject::readBuffer() {
    StreamObject::readBuffer();
    replaceBuffer(doConvert(mBuffer));
    return true;
}

bool Base64DecoderObject::flushBuffer() {
    replaceBuffer(doConvert(mBuffer));
    return StreamObject::flushBuffer();
}

} // namespace jex::objects::core
