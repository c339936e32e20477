#pragma once

// Script-object stand-ins for the value tests: objects of a bare reference manager with an
// optional default property whose value they keep as a strong variant (so values that
// name each other form a graph the collector can trace), and value-like objects that
// compare by content.

#include <jexrt/interfaces/comparable_interface.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/strong_variant.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>
#include <jex/types/qname.h>

#include <QString>

#include <stdexcept>
#include <string>
#include <utility>

namespace jex::test {

class FakeObject : public IJEXObject {
public:
    explicit FakeObject(ReferenceManager& manager, string_t path = {},
                        qname_t cls = qname_t::fromString(string_t(u"Test::Fake")))
        : IJEXObject(manager), mManager(manager), mPath(std::move(path)), mClass(std::move(cls)) {}

    // Gives the object a default property holding `value`.
    void setDefault(const Variant& value) {
        mHasDefault = true;
        mDefault = makeStrong(value);
    }

    string_t toHRString() override { return string_t(u"(fake)'") + mPath + string_t(u"'"); }
    Reference::Local<IJEXObject> clone() override {
        auto copy = Reference::Local<FakeObject>::make(mManager, mPath, mClass);
        copy->mHasDefault = mHasDefault;
        copy->mDefault = copy->makeStrong(mDefault.to_variant());
        copy->throwOnRead = throwOnRead;
        return copy;
    }
    string_t makePathName(bool) const override { return mPath; }
    qname_t className() const override { return mClass; }
    bool hasDefaultProperty() const override { return mHasDefault; }
    Variant defaultValue() override {
        ++defaultReads;
        if (throwOnRead)
            throw std::runtime_error("getter failed");
        return mDefault.to_variant();
    }
    // Lets go of what it holds while its entry is still in the manager's table.
    void destroy() override { mDefault.reset(); }
    // An object of a bare manager has no class and no members.
    const Class& cls() const override { jex::assertion_failed(__FILE__, __LINE__, "false", "no class"); }
    NodeType nodeType() const override { return NodeType::Normal; }
    bool isMonitorable() const override { return false; }
    Property::Accessor property(const symbol_t&, std::int64_t) override { return {}; }
    Method::Accessor method(const symbol_t&, std::int64_t) override { return {}; }
    void _setName(const symbol_t&) override {}
    // A fake has nothing to record in a dump.
    void coreDump(Dump&) const override {}

    int defaultReads = 0;
    bool throwOnRead = false;

private:
    ReferenceManager& mManager;
    string_t mPath;
    qname_t mClass;
    bool mHasDefault = false;
    StrongVariant mDefault;
};

// A value-like object (think of a colour): equivalent to another such object of the same
// content, whatever its identity.
class ColourObject : public FakeObject, public IJEXComparableObject {
public:
    ColourObject(ReferenceManager& manager, int rgb) : FakeObject(manager), mRgb(rgb) {}
    bool equalsEquivalent(const IJEXComparableObject& other) const override {
        const auto* colour = dynamic_cast<const ColourObject*>(&other);
        return colour && colour->mRgb == mRgb;
    }

private:
    int mRgb;
};

// Sets the calling thread's conversion mode for a scope.
class ScopedConversionMode {
public:
    explicit ScopedConversionMode(ConversionMode mode) : mOld(Primitive::getThreadLocalConvertionMode()) {
        Primitive::setThreadLocalConvertionMode(mode);
    }
    ~ScopedConversionMode() { Primitive::setThreadLocalConvertionMode(mOld); }
    ScopedConversionMode(const ScopedConversionMode&) = delete;
    ScopedConversionMode& operator=(const ScopedConversionMode&) = delete;

private:
    ConversionMode mOld;
};

inline Variant integer(long long v) { return Variant(Primitive::Integer(v)); }
inline Variant text(const char16_t* v) { return Variant(Primitive::String(string_t(v))); }

} // namespace jex::test
