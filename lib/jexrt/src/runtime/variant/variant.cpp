#include <jexrt/runtime/variant.h>

#include <jex/types/exception.h>

#include <QTextStream>

#include <cstddef>
#include <string>
#include <typeinfo>

namespace jex {

void Variant::copyReference(const Variant& other) { new (&mSlot) ReferenceSlot(other.mSlot.reference); }

Primitive Variant::unboxed() const {
    JEX_ASSERT(isReference());
    return toPrimitive(mSlot.reference);
}

namespace {
const char16_t kEmptyReference[] = u"(empty reference)";
} // namespace

string_t Variant::toHRString() const {
    if (isPrimitive())
        return mPrimitive.toHRString();
    if (IJEXObject* object = mSlot.reference.get())
        return object->toHRString();
    return string_t(kEmptyReference);
}

string_t Variant::toHRExcerpt(int characters) const {
    if (isPrimitive())
        return mPrimitive.toHRExcerpt(characters);
    if (IJEXObject* object = mSlot.reference.get())
        return object->toHRExcerpt(characters);
    return string_t(kEmptyReference);
}

Variant Variant::clone() const {
    if (isPrimitive())
        return Variant(mPrimitive);
    if (IJEXObject* object = mSlot.reference.get())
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
        const std::uint64_t referenceId = reference.empty() ? 0 : jex::Reference::issueId().id();
        return s << '[' << referenceId << "] - [" << reference.handleId().id() << "] ("
                 << jex::Reference::Type::Local << ")'" << QString::fromStdString(className) << '\'';
    }
    }
    jex::assertion_failed(__FILE__, __LINE__, "false", "# unknown variant type");
}
