#include <jexrt/runtime/variant.h>

#include <jex/types/exception.h>

#include <QTextStream>

#include <cstddef>
#include <string>
#include <typeinfo>

namespace jex {

void Variant::resetReference() noexcept {
    if (mType != Type::Reference)
        unknownType();
    mReference.reset();
}

void Variant::copyReference(const Variant& other) {
    if (mType != Type::Reference)
        unknownType();
    new (&mReference) LocalReference(other.mReference);
}

void Variant::unknownType() const noexcept {
    assertion_failed(__FILE__, __LINE__, "false");
}

void Variant::unknownTypeOfNullTest() const noexcept {
    const std::string detail = "unknown variant type " + std::to_string(static_cast<std::int32_t>(mType));
    assertion_failed(__FILE__, __LINE__, "false", detail.c_str());
}

Primitive Variant::unboxed() const {
    if (mType != Type::Reference)
        unknownType();
    return toPrimitive(mReference);
}

string_t Variant::toHRString() const {
    if (mType == Type::Primitive)
        return mPrimitive.toHRString();
    if (mType != Type::Reference)
        unknownType();
    if (IJEXObject* object = mReference.get())
        return object->toHRString();
    return string_t(u"(empty reference)");
}

Variant Variant::clone() const {
    if (mType == Type::Primitive)
        return Variant(mPrimitive);
    if (mType != Type::Reference)
        unknownType();
    if (IJEXObject* object = mReference.get())
        return Variant(object->clone());
    return Variant(LocalReference());
}

} // namespace jex

QTextStream& operator<<(QTextStream& s, const jex::Variant& v) {
    switch (v.type()) {
    case jex::Variant::Type::Primitive:
        return s << v.getPrimitive();
    case jex::Variant::Type::Reference: {
        const jex::Variant::LocalReference& reference = v.getReference();
        const jex::IJEXObject* object = reference.get();
        const std::string className = object ? jex::demangle(typeid(*object)) : jex::demangle(typeid(std::nullptr_t));
        return s << '[' << reference.referenceId().id() << "] - [" << reference.handleId().id() << "] ("
                 << jex::Reference::Type::Local << ")'" << QString::fromStdString(className) << '\'';
    }
    }
    jex::assertion_failed(__FILE__, __LINE__, "false", "# unknown variant type");
}
