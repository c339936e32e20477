// The declaration of "JEX::Common::Convert::Decompressor", its runtime class and the bounded
// expansion of its stream and of its static convert.

#include <jex_core/objects/decompressor_object.h>

#include "objects/binary_limit.h"
#include "objects/converter_class.h"
#include <jex_core/zlib_stream.h>

#include <utility>

namespace jex::objects::core {

DecompressorObject::DecompressorObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : StreamObject(context, cls, name) {}

DecompressorObject::~DecompressorObject() = default;

const ClassSpec& DecompressorObject::spec() {
    static const ClassSpec spec = converterSpec(
        u"JEX::Common::Convert::Decompressor",
        {signature(u"void (ByteArray b_arr)"), signature(u"void (readable r_obj)"), signature(u"void (writable w_obj)")},
        signature(u"bin (bin data)"));
    return spec;
}

std::unique_ptr<Class> DecompressorObject::makeClass(ActorContext& context) {
    return makeConverterClass<DecompressorObject>(context, &DecompressorObject::constructor,
                                                   &DecompressorObject::fncConvert);
}

binary_t DecompressorObject::doConvert(const binary_t& data) { return inflateZlib(data, kMaxBinaryBytes); }

Variant DecompressorObject::constructor(std::vector<Variant>&& args) {
    bindTarget(args);
    return Variant();
}

Variant DecompressorObject::fncConvert(ActorContext&, std::vector<Variant>&& args) {
    return Variant(Primitive::Binary(doConvert(args[0].toBinary())));
}

bool DecompressorObject::readBuffer() {
    StreamObject::readBuffer();
    replaceBuffer(doConvert(mBuffer));
    return true;
}

bool DecompressorObject::flushBuffer() {
    replaceBuffer(doConvert(mBuffer));
    return StreamObject::flushBuffer();
}

} // namespace jex::objects::core
