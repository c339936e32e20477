// The declaration of "JEX::Common::Convert::NewlineConverter", its runtime class and the
// line-end rewriting of its stream and of its static convert.

#include <jex_core/objects/newline_converter_object.h>

#include <jex_core/exceptions/core_errors.h>

#include "objects/converter_class.h"

#include <jexrt/exceptions/sys_errors.h>

#include <jex/types/text_converter.h>

#include <utility>

namespace jex::objects::core {

namespace {

ConstantSpec code(const char16_t* name, std::int64_t value) {
    return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
}

// The line-end kind of an argument; outside the three kinds it is refused before data moves.
std::int64_t lineFeedType(const Variant& argument) {
    const std::int64_t type = argument.toPrimitive().toInteger();
    if (type < NewlineConverterObject::CODE_CRLF || type > NewlineConverterObject::CODE_CR)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return type;
}

} // namespace

NewlineConverterObject::NewlineConverterObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : StreamObject(context, cls, name) {}

NewlineConverterObject::~NewlineConverterObject() = default;

const ClassSpec& NewlineConverterObject::spec() {
    static const ClassSpec spec = converterSpec(
        u"JEX::Common::Convert::NewlineConverter",
        {signature(u"void (ByteArray b_arr, int type)"), signature(u"void (readable r_obj,  int type)"),
         signature(u"void (writable w_obj,  int type)")},
        signature(u"bin (bin data, int type)"), parameterCandidates(u"type", u"enum:LineFeedCode"),
        {EnumSpec(ApiInfo(1), sym(u"LineFeedCode"), EnumType::Enum,
                  {code(u"CODE_CRLF", CODE_CRLF), code(u"CODE_LF", CODE_LF), code(u"CODE_CR", CODE_CR)})});
    return spec;
}

std::unique_ptr<Class> NewlineConverterObject::makeClass(ActorContext& context) {
    return makeConverterClass<NewlineConverterObject>(context, &NewlineConverterObject::constructor,
                                                      &NewlineConverterObject::fncConvert);
}

binary_t NewlineConverterObject::doConvert(const binary_t& bytes, std::int64_t type) {
    return TextConverter::changeCR(type, bytes);
}

Variant NewlineConverterObject::constructor(std::vector<Variant>&& args) {
    bindTarget(args);
    mLineFeedType = lineFeedType(args[1]);
    return Variant();
}

Variant NewlineConverterObject::fncConvert(ActorContext&, std::vector<Variant>&& args) {
    const binary_t bytes = args[0].toBinary();
    return Variant(Primitive::Binary(doConvert(bytes, lineFeedType(args[1]))));
}

bool NewlineConverterObject::readBuffer() {
    StreamObject::readBuffer();
    replaceBuffer(doConvert(mBuffer, mLineFeedType));
    return true;
}

bool NewlineConverterObject::flushBuffer() {
    replaceBuffer(doConvert(mBuffer, mLineFeedType));
    return StreamObject::flushBuffer();
}

} // namespace jex::objects::core
