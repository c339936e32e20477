// The declaration of "JEX::Common::Convert::Compressor", its runtime class and the compression
// of its stream and of its static convert.

#include <jex_core/objects/compressor_object.h>

#include "objects/converter_class.h"
#include <jex_core/zlib_stream.h>

#include <jexrt/exceptions/sys_errors.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex::objects::core {

namespace {

std::int64_t checkedLevel(const Variant& argument) {
    const std::int64_t level = argument.toInteger();
    if (level != -1 && (level < 0 || level > 9))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return level;
}

} // namespace

CompressorObject::CompressorObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : StreamObject(context, cls, name) {}

CompressorObject::~CompressorObject() = default;

const ClassSpec& CompressorObject::spec() {
    static const ClassSpec spec = converterSpec(
        u"JEX::Common::Convert::Compressor",
        {signature(u"void (ByteArray b_arr[,int level])"), signature(u"void (readable r_obj[, int level])"),
         signature(u"void (writable w_obj[, int level])")},
        signature(u"bin (bin data[, int level])"));
    return spec;
}

std::unique_ptr<Class> CompressorObject::makeClass(ActorContext& context) {
    return makeConverterClass<CompressorObject>(context, &CompressorObject::constructor, &CompressorObject::fncConvert);
}

binary_t CompressorObject::doConvert(const binary_t& data, std::int64_t level) {
    JEX_ASSERT((level == -1) || (0 <= level && level <= 9));
    return deflateZlib(data, static_cast<int>(level));
}

Variant CompressorObject::constructor(std::vector<Variant>&& args) {
    bindTarget(args);
    if (args.size() >= 2)
        mLevel = checkedLevel(args[1]);
    return Variant();
}

Variant CompressorObject::fncConvert(ActorContext&, std::vector<Variant>&& args) {
    const std::int64_t level = args.size() >= 2 ? checkedLevel(args[1]) : -1;
    return Variant(Primitive::Binary(doConvert(args[0].toBinary(), level)));
}

bool CompressorObject::readBuffer() {
    StreamObject::readBuffer();
    replaceBuffer(doConvert(mBuffer, mLevel));
    return true;
}

bool CompressorObject::flushBuffer() {
    replaceBuffer(doConvert(mBuffer, mLevel));
    return StreamObject::flushBuffer();
}

} // namespace jex::objects::core
