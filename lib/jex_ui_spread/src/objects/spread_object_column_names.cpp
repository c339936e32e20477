// The static script methods that turn column letters into numbers and back.

#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/exceptions/sys_errors.h>

#include <utility>

namespace jex::objects::spread {

namespace {

[[noreturn]] void columnNameArgumentError(const char16_t* method) {
    throw exceptions::SYS::MethodAccess_InvalidArgs(qname_t::fromString(string_t(u"JEX::Common::Spread::Spread")),
                                                    symbol_t(string_t(method)));
}

} // namespace

// Letters A to Z in either case; the empty text is column 0. Thirteen letters reach at most
// 2580398988131886038 (13 Z); every text of 14 or more counts past that, toward the end of the
// 64-bit range and beyond, and is refused like any other bad text rather than wrapped.
Variant SpreadObject::fncLetterToNumber(ActorContext&, std::vector<Variant>&& args) {
    constexpr string_t::size_type kMostLetters = 13;
    const string_t text = std::move(args[0]).toString();
    if (!SpreadIndex::isColumnName(text) || text.size() > kMostLetters)
        columnNameArgumentError(u"letterToNumber");
    return Variant(Primitive::Integer(SpreadIndex::columnNameToNumber(text)));
}

Variant SpreadObject::fncNumberToLetter(ActorContext&, std::vector<Variant>&& args) {
    const std::int64_t number = args[0].toInteger();
    if (number <= 0)
        columnNameArgumentError(u"numberToLetter");
    return Variant(Primitive::String(SpreadIndex::columnNumberToName(number)));
}

} // namespace jex::objects::spread
