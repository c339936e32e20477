#pragma once

// A stand-in for an object of a given class, made by the IDE's class view for every child
// object that a class file declares. It has the class, a sub type, a name, a parent and
// children, so that it sits in an object tree like the object it stands for, but none of the
// class's state or behaviour: no constructor runs, no script code runs, and every member
// lookup comes back unfound. Its class is the class it stands for; it has no script class of
// its own.

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/symbol.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace jex {

class ActorContext;
class Class;

namespace objects::builtin {

class MockObject : public IJEXObject {
public:
    // Callers use makeMock.
    MockObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~MockObject() override;

    // A mock of cls with the sub type, unnamed, without parent or children; the returned
    // reference is the only one.
    static LocalReference makeMock(ActorContext& context, const Class& cls, const symbol_t& subType);

    // --- identity ---
    const symbol_t& name() const override { return mName; }
    const Class& cls() const override { return mClass; }
    const symbol_t& rawSubType() const override { return mSubType; }
    // ObjectAccess_NonClonableObject.
    LocalReference clone() override;
    // ObjectAccess_NonMarshallableObject; unmarshal does not read the parcel.
    Parcel marshal() override;
    void unmarshal(Parcel& parcel) override;
    NodeType nodeType() const override { return NodeType::Normal; }
    bool isMockInstance() const override { return true; }
    bool isMonitorable() const override { return false; }
    bool setMonitorable() override { return false; }

    // --- members: never found ---
    Property::Accessor property(const symbol_t& name, std::int64_t depth) override;
    PropertyMap enumVisibleProperties() override { return {}; }
    Method::Accessor method(const symbol_t& name, std::int64_t depth) override;
    MethodMap enumVisibleMethods() override { return {}; }

    // --- the tree ---
    LocalReference getParent() const override { return mParent.toLocal(); }
    // The first live child of that name; empty when none.
    LocalReference getChild(const symbol_t& name) const override;
    // Appends at the end under the name, replacing a child of the same name. The child must
    // be a mock or a virtual node of the class view, and insertBefore must be empty. The
    // child's parent is left to whoever builds the tree.
    void appendChild(const LocalReference& child, const symbol_t& name, Handle::Id insertBefore) override;
    // By serial only; finds a child whose object is already gone.
    bool removeChild(Handle::Id child) override;
    // The first live child of that name; it keeps its name and parent.
    bool removeChild(const symbol_t& name) override;
    void removeAllChildren() override { mChildren.clear(); }
    // Every live child in order of appending; a mock has no array parts or hidden names to
    // filter, so the mode is not looked at.
    void enumChildren(const ChildVisitor& visitor, EnumChildrenMode mode) const override;
    Reference::Local<IJEXArrayHolder> getArrayHolder() const override;
    Handle::Id getArrayHolderId() const override { return {}; }
    std::int64_t getArrayElementIndex() const override { return -1; }

    void onInstancing() override {}
    void _setName(const symbol_t& name) override { mName = name; }
    void _setParent(const LocalReference& parent) override { mParent.assign(parent); }

    // A mock has no section in an object dump.
    void coreDump(Dump& dump) const override;

private:
    Reference::Local<MockObject> self() const;
    static QString tr(const char* text, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;

    const Class& mClass;
    const symbol_t mSubType;
    symbol_t mName;
    Reference::Weak<IJEXObject> mParent;
    std::vector<Reference::Strong<IJEXObject>> mChildren;
};

} // namespace objects::builtin
} // namespace jex
