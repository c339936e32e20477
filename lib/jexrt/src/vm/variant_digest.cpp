#include <jexrt/vm/variant_digest.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/types/exception.h>

#include <utility>

namespace jex::vm {

namespace {

// Reading or printing a value may run script code and fail in any way: the failure
// becomes the digest instead of leaving the caller.
template <typename Body>
VariantDigest guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return VariantDigest::fromException(std::current_exception());
    }
}

} // namespace

VariantDigest::VariantDigest() : VariantDigest(Primitive()) {}

VariantDigest::VariantDigest(const Primitive& value) : VariantDigest(Primitive(value)) {}

VariantDigest::VariantDigest(Primitive&& value)
    : mMode(getThreadLocalConvertionMode()), mTypeInfo(TypeInfo::fromPrimitiveType(value.type())),
      mPrimitive(std::move(value)) {}

VariantDigest VariantDigest::fromVariant(const Variant& value) {
    return guarded([&] {
        if (value.isPrimitive())
            return VariantDigest(value.getPrimitive());
        return fromReference(value.getReference());
    });
}

VariantDigest VariantDigest::fromVariant(Variant&& value) {
    return guarded([&] {
        if (value.isPrimitive())
            return VariantDigest(std::move(value).getPrimitive());
        return fromReference(value.getReference());
    });
}

VariantDigest VariantDigest::fromReference(const Reference::Local<IJEXObject>& reference) {
    return guarded([&] {
        VariantDigest digest;
        digest.mType = Variant::Type::Reference;
        digest.mTypeInfo = TypeInfo::fromReference(reference);
        digest.mReference = reference.handleId();
        const Variant value(reference);
        digest.mObjectValue = value.toPrimitive();
        digest.mHrText = value.toHRExcerpt(kShownCharacters);
        return digest;
    });
}

VariantDigest VariantDigest::fromProperty(const Property::Accessor& accessor) {
    if (!accessor)
        return VariantDigest();
    return guarded([&] { return fromVariant(accessor.get()); });
}

VariantDigest VariantDigest::fromException(const jex_exception& error) {
    VariantDigest digest;
    digest.mHrText = AppContext::formatExceptionString(error.info());
    return digest;
}

VariantDigest VariantDigest::fromException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const jex_exception& e) {
        return fromException(e);
    } catch (const NewObjectRefused&) {
        VariantDigest digest;
        digest.mHrText = string_t(u"(not read: reading it makes an object)");
        return digest;
    } catch (...) {
        VariantDigest digest;
        digest.mHrText = string_t(u"Unknown C++ Exception.");
        return digest;
    }
}

// A text written when it is read is the text the value had in the mode of the digest's making.
string_t VariantDigest::str() const {
    const ConversionModeScope mode(mMode);
    return isPrimitive() ? mPrimitive.toString() : mObjectValue.toString();
}

string_t VariantDigest::hr_str() const {
    if (mHrText)
        return *mHrText;
    const ConversionModeScope mode(mMode);
    return mPrimitive.toHRExcerpt(kShownCharacters);
}

bool VariantDigest::isNullReference() const noexcept {
    if (isPrimitive())
        return mPrimitive.isNull() || mPrimitive.isVoid();
    return mReference.id() == 0;
}

} // namespace jex::vm
