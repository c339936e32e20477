#pragma once

// Generic script objects for tests: a booted actor that has registered "__builtin::__Object",
// classes derived from it whose objects record their hooks, and a small array holder that
// lets a test place objects into an array by hand.

#include "class_support.h"
#include "support/log_capture.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/objects/builtin_simple_object.h>

#include <string>
#include <vector>

namespace jex::test {

using objects::builtin::SimpleObject;

// What the test objects' hooks did, in order ("unlinking:a", "destroying:p", ...).
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

class TestObject : public SimpleObject {
public:
    TestObject(ActorContext& context, const Class& cls, const symbol_t& subType)
        : SimpleObject(context, cls, subType), stateAtConstruction(internalState()) {}

    using SimpleObject::addSpecialProperty;
    using SimpleObject::getAllSpecialProperties;
    using SimpleObject::getSpecialProperties;
    using SimpleObject::hasSpecialProperty;
    using SimpleObject::hideMethod;
    using SimpleObject::hideProperty;
    using SimpleObject::removeSpecialProperty;
    using SimpleObject::setUseChange;

    bool isDeleteChildrenMethodTarget() const override { return deletable; }
    void onLinked() override {
        SimpleObject::onLinked();
        record("linked");
    }
    // Defined in the support library, which therefore holds the class's virtual table.
    void onUnlinking() override;
    void onUnlinkingFromObjectTree() override { ++leavingTree; }
    void onDestroying() override { record("destroying"); }
    void onDestroyed() override { record("destroyed"); }

    const ObjectState stateAtConstruction;
    bool deletable = false;
    bool throwOnUnlinking = false;
    int leavingTree = 0;
    Variant stored;

private:
    void record(const char* what) const { journal().push_back(std::string(what) + ":" + str(name().str())); }
};

inline TestObject& testObject(const Reference::Local<IJEXObject>& object) {
    auto* test = dynamic_cast<TestObject*>(object.get());
    EXPECT_NE(test, nullptr);
    return *test;
}

// The part of one mixin class in a host; it only knows its class.
class TestMixin : public IJEXMixinObject {
public:
    using IJEXMixinObject::IJEXMixinObject;
    void onCloning(IJEXMixinObject*) const override {}
};

// A minimal array: a prototype and elements held strongly, placed by the test itself.
class TestHolder : public IJEXArrayHolder {
public:
    TestHolder(ActorContext& context, const Class& elementClass) : IJEXArrayHolder(context), mClass(elementClass) {}

    void setPrototype(const Reference::Local<IJEXObject>& prototype) {
        mPrototype.assign(handleId(), prototype.handleId());
        static_cast<SimpleObject&>(*prototype)._switchToArrayPrototype(holder());
    }
    void add(const Reference::Local<IJEXObject>& element) {
        mElements.emplace_back(handleId(), element.handleId());
        static_cast<SimpleObject&>(*element)._switchToArrayElement(holder());
    }
    Reference::Local<IJEXArrayHolder> holder() const { return Reference::Local<IJEXArrayHolder>(handleId()); }

    // --- the array ---
    LocalReference getArrayPrototype() override { return mPrototype.toLocal(); }
    Handle::Id getArrayPrototypeId() override { return mPrototype.handleId(); }
    std::uint64_t getArraySize() const override { return mElements.size(); }
    std::vector<Handle::Id> getArrayElementIdList() override {
        std::vector<Handle::Id> ids;
        for (const auto& element : mElements)
            ids.push_back(element.handleId());
        return ids;
    }
    std::int64_t arrayElementIndexOf(Handle::Id element) const override {
        for (std::size_t i = 0; i < mElements.size(); ++i)
            if (mElements[i].handleId() == element)
                return std::int64_t(i);
        return -1;
    }
    LocalReference getArrayItemAt(std::uint64_t index) override {
        if (index >= mElements.size())
            return {};
        LocalReference element = mElements[index].toLocal();
        return element ? element : LocalReference();
    }
    LocalReference existingArrayItemAt(std::uint64_t index) override { return getArrayItemAt(index); }
    // The tests of this double place every element themselves.
    void appendProvidedArrayItems(std::uint64_t, IJEXArrayElementProvider*) override {}
    void appendArrayItem(LocalReference&& item, std::uint64_t) override { add(item); }
    // Defined in the support library, which therefore holds the class's virtual table.
    void removeArrayItem(std::uint64_t index) override;
    void removeAllArrayItem() override { mElements.clear(); }

    // --- the object: a named node without children of its own ---
    const symbol_t& name() const override { return mName; }
    const Class& cls() const override { return mClass; }
    const symbol_t& rawSubType() const override { return mSubType; }
    LocalReference clone() override { return {}; }
    Parcel marshal() override { return Parcel(); }
    void unmarshal(Parcel&) override {}
    NodeType nodeType() const override { return NodeType::ArrayHolder; }
    bool isMonitorable() const override { return monitored; }
    bool setMonitorable() override { return monitored = true; }
    Property::Accessor property(const symbol_t& n, std::int64_t depth) override {
        return mClass.findMemberProperty(this, n, depth);
    }
    PropertyMap enumVisibleProperties() override { return {}; }
    Method::Accessor method(const symbol_t& n, std::int64_t depth) override {
        return mClass.findMemberMethod(this, n, depth);
    }
    MethodMap enumVisibleMethods() override { return {}; }
    LocalReference getParent() const override {
        LocalReference parent = mParent.toLocal();
        return parent ? parent : LocalReference();
    }
    LocalReference getChild(const symbol_t&) const override { return {}; }
    void appendChild(const LocalReference&, const symbol_t&, Handle::Id) override {}
    bool removeChild(Handle::Id) override { return false; }
    bool removeChild(const symbol_t&) override { return false; }
    void removeAllChildren() override {}
    void enumChildren(const ChildVisitor&, EnumChildrenMode) const override {}
    Reference::Local<IJEXArrayHolder> getArrayHolder() const override { return {}; }
    Handle::Id getArrayHolderId() const override { return {}; }
    std::int64_t getArrayElementIndex() const override { return -1; }
    void _setName(const symbol_t& n) override { mName = n; }
    void _setParent(const LocalReference& parent) override { mParent.assign(parent); }
    void coreDump(Dump&) const override {}

    bool monitored = false;

private:
    const Class& mClass;
    symbol_t mName;
    symbol_t mSubType;
    Reference::Weak<IJEXObject> mParent;
    Reference::Strong<IJEXObject> mPrototype;
    std::vector<Reference::Strong<IJEXObject>> mElements;
};

// A booted actor with "__builtin::__Object" registered; test classes derive from it.
class SimpleObjectTest : public ClassModelTest {
protected:
    explicit SimpleObjectTest(ContextOptions options = ContextOptions::None)
        : ClassModelTest(options), base(manager().get(SimpleObject::spec())) {
        journal().clear();
    }

    static Class::Factory testObjectFactory();

    // Makes the class (based on "__builtin::__Object" unless the draft names a base or is a
    // mixin), binds its
    // members to the TestObject's stored value and registers it.
    const Class& defineTest(SpecDraft draft);

    Reference::Local<IJEXObject> make(const Class& cls, const char16_t* name = u"", const char16_t* subType = u"") {
        return cls.allocate(sym(name), sym(subType));
    }

    Reference::Local<TestHolder> holderOf(const Class& elementClass, const char16_t* name = u"") {
        Reference::Local<TestHolder> holder = Reference::Local<TestHolder>::make(context(), elementClass);
        if (*name)
            holder->_setName(sym(name));
        return holder;
    }

    std::vector<std::string> childNames(const Reference::Local<IJEXObject>& parent,
                                        IJEXObject::EnumChildrenMode mode = IJEXObject::EnumChildrenMode::None) {
        std::vector<std::string> names;
        for (const auto& child : parent->getChildren(mode))
            names.push_back(str(child->name().str()));
        return names;
    }

    const Class& base;
};

} // namespace jex::test
