#include <jexrt/runtime/typeinfo.h>

#include <QTextStream>

#include <array>
#include <utility>

namespace jex {
namespace {

template <std::size_t N>
const qname_t& literalName(const char16_t (&text)[N]) {
    return qname_t::fromStringLiteral(text, N - 1);
}

TypeInfo uiClass(const qname_t& name, bool nullable) {
    return nullable ? TypeInfo::Nullable(name) : TypeInfo::NonNullable(name);
}

// The compact keywords of the primitive types, indexed by type.
constexpr std::array<const char16_t*, 10> kPrimitiveKeywords = {
    u"void", u"null", u"bool", u"int", u"num", u"fx", u"dt", u"str", u"native_str", u"bin",
};

} // namespace

TypeInfo TypeInfo::Border(bool nullable) { return uiClass(literalName(u"JEX::Common::UI::Border"), nullable); }
TypeInfo TypeInfo::Brush(bool nullable) { return uiClass(literalName(u"JEX::Common::UI::Brush"), nullable); }
TypeInfo TypeInfo::Color(bool nullable) { return uiClass(literalName(u"JEX::Common::UI::Color"), nullable); }
TypeInfo TypeInfo::Font(bool nullable) { return uiClass(literalName(u"JEX::Common::UI::Font"), nullable); }
TypeInfo TypeInfo::Gradient(bool nullable) { return uiClass(literalName(u"JEX::Common::UI::Gradient"), nullable); }

TypeInfo::PrimitiveType TypeInfo::unboxablePrimitiveType() const {
    JEX_ASSERT(isReference() == true);
    // Built once for the process; first match wins, in this order.
    static const std::array<std::pair<qname_t, PrimitiveType>, 5> unboxable = {{
        {qname_t::fromString(string_t(u"JEX::Common::Core::Number")), PrimitiveType::Number},
        {qname_t::fromString(string_t(u"JEX::Common::Core::String")), PrimitiveType::String},
        {qname_t::fromString(string_t(u"JEX::Common::Core::Date")), PrimitiveType::Date},
        {qname_t::fromString(string_t(u"JEX::Common::Core::Fixed")), PrimitiveType::Fixed},
        {qname_t::fromString(string_t(u"JEX::Common::Core::ByteArray")), PrimitiveType::Binary},
    }};
    for (const auto& candidate : unboxable) {
        if (candidate.first == mReferenceType)
            return candidate.second;
    }
    return PrimitiveType::Void;
}

string_t TypeInfo::toSignature() const {
    string_t text;
    switch (mClassification) {
    case Classification::Unspecified:
        text = u"?";
        break;
    case Classification::Primitive: {
        const auto index = static_cast<std::size_t>(mPrimitiveType);
        JEX_ASSERT(index < kPrimitiveKeywords.size());
        text = kPrimitiveKeywords[index];
        break;
    }
    case Classification::PrimitiveAll:
        text = u"_prim";
        break;
    case Classification::Reference:
        text = mReferenceType.str();
        break;
    case Classification::ReferenceAll:
        text = u"_ref";
        break;
    case Classification::Readable:
        text = u"readable";
        break;
    case Classification::Writable:
        text = u"writable";
        break;
    case Classification::Table:
        text = u"table";
        break;
    case Classification::ClassInstance:
        text = u"_cls";
        break;
    case Classification::VariableParams:
        text = u"...";
        break;
    }
    if (mArray)
        text += u"[]";
    if (mNullable)
        text += u'?';
    return text;
}

string_t TypeInfo::toString() const {
    string_t text;
    switch (mClassification) {
    case Classification::Unspecified:
        break;
    case Classification::Primitive:
        text = ::jex::Primitive::typeToString(mPrimitiveType);
        break;
    case Classification::PrimitiveAll:
        text = u"primitive";
        break;
    case Classification::Reference:
        text = mReferenceType.str();
        break;
    case Classification::ReferenceAll:
        text = u"reference";
        break;
    case Classification::Readable:
        text = u"readable";
        break;
    case Classification::Writable:
        text = u"writable";
        break;
    case Classification::Table:
        text = u"table";
        break;
    case Classification::ClassInstance:
        text = u"class";
        break;
    case Classification::VariableParams:
        text = u"...";
        break;
    }
    if (mArray)
        text += u"[]";
    return text;
}

QTextStream& operator<<(QTextStream& stream, const TypeInfo& type) { return stream << type.toString().q_str(); }

} // namespace jex
