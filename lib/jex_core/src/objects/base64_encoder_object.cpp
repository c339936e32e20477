// The declaration of "JEX::Common::Convert::Base64Encoder", its runtime class and the encoding
// of its stream and of its static convert.

#include <jex_core/objects/base64_encoder_object.h>

#include "objects/converter_class.h"

#include <jex/types/text_converter.h>

#include <utility>

namespace jex::objects::core {

Base64EncoderObject::Base64EncoderObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : StreamObject(context, cls, name) {}

Base64EncoderObject::~Base64EncoderObject() = default;

const ClassSpec& Base64EncoderObject::spec() {
    static const ClassSpec spec = converterSpec(
        u"JEX::Common::Convert::Base64Encoder",
        {signature(u"void (ByteArray b_arr[,int line])"), signature(u"void (readable r_obj[, int line])"),
         signature(u"void (writable w_obj[, int line])")},
        signature(u"bin (bin data[, int line])"));
    return spec;
}

std::unique_ptr<Class> Base64EncoderObject::makeClass(ActorContext& context) {
    return makeConverterClass<Base64EncoderObject>(context, &Base64EncoderObject::constructor,
                                                   &Base64EncoderObject::fncConvert);
}

binary_t Base64EncoderObject::doConvert(const binary_t& data, std::int64_t line) {
    return TextConverter::encodeBase64(data, line);
}

Variant Base64EncoderObject::constructor(std::vector<Variant>&& args) {
    bindTarget(args);
    if (args.size() >= 2)
        mLine = args[1].toInteger();
    return Variant();
}

Variant Base64EncoderObject::fncConvert(ActorContext&, std::vector<Variant>&& args) {
    const std::int64_t line = args.size() >= 2 ? args[1].toInteger() : -1;
    return Variant(Primitive::Binary(doConvert(args[0].toBinary(), line)));
}

bool Base64EncoderObject::readBuffer() {
    StreamObject::readBuffer();
    replaceBuffer(doConvert(mBuffer, mLine));
    return true;
}

bool Base64EncoderObject::flushBuffer() {
    replaceBuffer(doConvert(mBuffer, mLine));
    return StreamObject::flushBuffer();
}

} // namespace jex::objects::core
