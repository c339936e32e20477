// The value of an object wherever a scalar is needed: its class's default property,
// followed through objects until a scalar results.

#include "default_chain.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>
#include <jex/types/qname.h>

#include <QTextStream>

namespace jex {

namespace variant_detail {

namespace {

// "'<path name>'(<class>)", the path part left out when the object has no path name.
void writeObjectName(QTextStream& s, const IJEXObject& object) {
    const string_t path = object.makePathName(false);
    if (!path.empty())
        s << '\'' << path << '\'';
    s << '(' << object.cls().name().str() << ')';
}

} // namespace

void warnNoDefaultProperty(const IJEXObject& object) {
    // A digest (the dump of an unhandled exception) reads every value for display only: an
    // object without a value is then no fault of the script's.
    if (object.cls().context().isStackDigestMode())
        return;
    Log::w(LogType::Runtime, [&object](QTextStream& s) {
        writeObjectName(s, object);
        s << " has no default property";
    });
}

void warnEndlessDefaultChain(const IJEXObject& object) {
    Log::w(LogType::Runtime, [&object](QTextStream& s) {
        writeObjectName(s, object);
        s << " has a default property that leads back to itself or through more than " << DefaultChain::kLimit
          << " objects; its value is taken as empty";
    });
}

// While a digest is made (a stack trace, the debugger, a core dump), values are read for
// display only. A value whose text comes from values nested inside it (an array of arrays)
// is read level by level, and a dump reads every object: without a bound, each level of a
// deeply nested structure would be a walk down to the native stack's end. Display reads
// take the values nested deeper than this as empty, as an endless default chain does.
class DigestNesting {
public:
    static constexpr int kLimit = 64;

    explicit DigestNesting(const IJEXObject& object) : mCounted(object.cls().context().isStackDigestMode()) {
        if (mCounted)
            ++sDepth;
    }
    ~DigestNesting() {
        if (mCounted)
            --sDepth;
    }
    DigestNesting(const DigestNesting&) = delete;
    DigestNesting& operator=(const DigestNesting&) = delete;

    bool tooDeep() const noexcept { return mCounted && sDepth > kLimit; }
    // A display read takes an object without a value as empty, and says nothing: the script
    // asked for no value, the digest shows the object anyway.
    bool forDisplay() const noexcept { return mCounted; }

private:
    static thread_local int sDepth;
    const bool mCounted;
};

thread_local int DigestNesting::sDepth = 0;

} // namespace variant_detail

Primitive Variant::emptyValue() {
    static const Primitive null = Primitive::Null();
    static const Primitive emptyString = Primitive::String(string_t());
    switch (Primitive::getThreadLocalConvertionMode()) {
    case ConversionMode::Current:
        return null;
    case ConversionMode::CompatV:
        return emptyString;
    }
    assertion_failed(__FILE__, __LINE__, "false");
}

Primitive Variant::toPrimitive(const LocalReference& reference) {
    // The caller's reference keeps the first object alive; a reference read from a default
    // property is held here for as long as its object is being asked.
    const LocalReference* cursor = &reference;
    LocalReference held;
    variant_detail::DefaultChain chain;
    for (;;) {
        IJEXObject* object = cursor->get();
        if (!object)
            return emptyValue();
        if (!chain.enter(object->handleId())) {
            variant_detail::warnEndlessDefaultChain(*object);
            return emptyValue();
        }
        const variant_detail::DigestNesting nesting(*object);
        if (nesting.tooDeep())
            return emptyValue();
        const Property::Accessor accessor = object->property(variant_detail::defaultPropertyName(), -1);
        if (!accessor) {
            if (!nesting.forDisplay())
                variant_detail::warnNoDefaultProperty(*object);
            return emptyValue();
        }
        Variant value = accessor.get();
        if (value.isPrimitive())
            return std::move(value).getPrimitive();
        held = std::move(value).getReference();
        cursor = &held;
    }
}

} // namespace jex
