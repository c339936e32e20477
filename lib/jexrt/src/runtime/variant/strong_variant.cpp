#include <jexrt/runtime/strong_variant.h>

#include <QTextStream>

namespace jex {

StrongVariant::StrongVariant(Handle::Id holder, Variant&& value) : mType(value.type()) {
    // A primitive is moved straight into place: every stored element comes this way.
    if (value.isPrimitive()) {
        new (&mPrimitive) Primitive(std::move(value.getPrimitive()));
        return;
    }
    take(holder, value.getReference());
    value.reset(); // the value's local reference is taken over by the strong one
}

StrongVariant::StrongVariant(Handle::Id holder, const Variant& value) : mType(value.type()) {
    if (value.isPrimitive())
        new (&mPrimitive) Primitive(value.getPrimitive());
    else
        take(holder, value.getReference());
}

// Constructs the strong reference in place, for the constructors.
void StrongVariant::take(Handle::Id holder, const Variant::LocalReference& value) {
    new (&mReference) StrongReference();
    mReference.assign(holder, value.handleId());
}

Variant StrongVariant::to_variant() const& {
    switch (mType) {
    case Type::Primitive:
        return Variant(mPrimitive);
    case Type::Reference:
        return Variant(mReference.toLocal());
    }
    assertion_failed(__FILE__, __LINE__, "false", "# unknown variant type");
}

Variant StrongVariant::to_variant() && {
    switch (mType) {
    case Type::Primitive:
        return Variant(std::move(mPrimitive));
    case Type::Reference:
        return Variant(mReference.toLocal());
    }
    assertion_failed(__FILE__, __LINE__, "false", "# unknown variant type");
}

StrongVariant StrongVariant::clone(Handle::Id holder) const {
    switch (mType) {
    case Type::Primitive:
        return StrongVariant(holder, Variant(mPrimitive));
    case Type::Reference: {
        const Variant::LocalReference target = mReference.toLocal();
        IJEXObject* object = target.get();
        return StrongVariant(holder, Variant(object ? object->clone() : Variant::LocalReference()));
    }
    }
    assertion_failed(__FILE__, __LINE__, "false");
}

StrongVariant IJEXObject::makeStrong(Variant&& value) const {
    return StrongVariant(handleId(), std::move(value));
}

StrongVariant IJEXObject::makeStrong(const Variant& value) const {
    return StrongVariant(handleId(), value);
}

} // namespace jex

QTextStream& operator<<(QTextStream& s, const jex::StrongVariant& v) {
    if (v.isPrimitive())
        return s << v.getPrimitive();
    const jex::StrongVariant::StrongReference& reference = v.getReference();
    return s << '[' << reference.referenceId().id() << "] - [" << reference.handleId().id() << "] ("
             << jex::Reference::Type::Strong << ')';
}
