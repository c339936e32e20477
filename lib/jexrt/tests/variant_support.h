#pragma once

// Script-object stand-ins for the value tests: objects of a bare reference manager with an
// optional default property whose value they keep as a strong variant (so values that
// name each other form a graph the collector can trace), and value-like objects that
// compare by content.

#include "class_support.h"
#include "tree_object_support.h"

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

// An object of a bare reference manager (its name stands for its path) whose class comes
// from a booted actor; its default property "value" exists only once setDefault has run.
class FakeObject : public TreeObject {
public:
    FakeObject(ReferenceManager& manager, const Class& cls, const string_t& path = {})
        : TreeObject(manager, &cls), mManager(manager) {
        _setName(symbol_t::fromString(path));
    }

    // Gives the object a default property holding `value`.
    void setDefault(const Variant& value) {
        mHasDefault = true;
        mDefault = makeStrong(value);
    }
    // The getter of "value".
    Variant readDefault() {
        ++defaultReads;
        if (throwOnRead)
            throw std::runtime_error("getter failed");
        return mDefault.to_variant();
    }

    string_t toHRString() override { return string_t(u"(fake)'") + name().str() + string_t(u"'"); }
    LocalReference clone() override {
        auto copy = Reference::Local<FakeObject>::make(mManager, cls(), name().str());
        copy->mHasDefault = mHasDefault;
        copy->mDefault = copy->makeStrong(mDefault.to_variant());
        copy->throwOnRead = throwOnRead;
        return copy;
    }
    Property::Accessor property(const symbol_t& name, std::int64_t depth) override {
        static const symbol_t defaultName = symbol_t::fromStringLiteral(u"<default>", 9);
        if (!mHasDefault && name == defaultName)
            return {};
        return TreeObject::property(name, depth);
    }
    // Lets go of what it holds while its entry is still in the manager's table.
    void destroy() override { mDefault.reset(); }

    int defaultReads = 0;
    bool throwOnRead = false;

private:
    ReferenceManager& mManager;
    bool mHasDefault = false;
    StrongVariant mDefault;
};

// A value-like object (think of a colour): equivalent to another such object of the same
// content, whatever its identity.
class ColourObject : public FakeObject, public IJEXComparableObject {
public:
    ColourObject(ReferenceManager& manager, const Class& cls, int rgb) : FakeObject(manager, cls), mRgb(rgb) {}
    bool equalsEquivalent(const IJEXComparableObject& other) const override {
        const auto* colour = dynamic_cast<const ColourObject*>(&other);
        return colour && colour->mRgb == mRgb;
    }

private:
    int mRgb;
};

using ScopedConversionMode = ConversionModeScope;

// A booted actor that gives fake objects their classes; the objects themselves live in the
// bare reference manager `manager`.
class FakeObjectTest : public ClassModelTest {
protected:
    // The class of that name, made on first use, with the default property "value".
    const Class& fakeClass(const qname_t& name) {
        if (const Class* known = context().classManager().find(name))
            return *known;
        SpecDraft draft(u"Test::Fake");
        draft.name = name;
        std::unique_ptr<Class> cls =
            make(draft.property(u"value", TypeInfo::Any(), PropertyModifier::Readable).defaultProperty(u"value"));
        cls->registerMemberProperty(
            sym(u"value"), ApiVersion::undefined,
            [](IJEXObject* target) { return static_cast<FakeObject*>(target)->readDefault(); }, Property::Setter(),
            TypeInfo::Unspecified(), NodeType::Normal);
        return context().classManager().registerClass(std::move(cls), false);
    }

    Reference::Local<FakeObject> fake(const char16_t* path = u"", const char16_t* cls = u"Test::Fake") {
        return Reference::Local<FakeObject>::make(manager, fakeClass(qname_t::fromString(string_t(cls))),
                                                  string_t(path));
    }

    ReferenceManager manager;
};

inline Variant integer(long long v) { return Variant(Primitive::Integer(v)); }
inline Variant text(const char16_t* v) { return Variant(Primitive::String(string_t(v))); }

} // namespace jex::test
