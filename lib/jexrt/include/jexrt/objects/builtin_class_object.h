#pragma once

// A class as a value of the language: the object through which scripts reach a class's
// static properties and methods, read its name and pass the class around. Its own script
// class is "__builtin::__Class"; the class manager makes one per registered class (for
// "__builtin::__Class" itself, that class is both its class and its target).
//
// A class object is a leaf: it takes no children, cannot be copied or sent to another actor,
// and always carries its target's short name.

#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_childless_object.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/symbol.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace jex {

class ActorContext;
class Class;
class ClassSpec;

namespace objects::builtin {

class ClassObject : public ChildlessObject {
public:
    ClassObject(ActorContext& context, const Class& classOfClasses, const Class& targetClass);
    ~ClassObject() override;

    // --- the script class "__builtin::__Class" ---
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The class this object stands for.
    const Class& targetClass() const noexcept { return mTargetClass; }

    // --- identity ---
    // The short name of the target.
    const symbol_t& name() const override;
    const Class& cls() const override { return mClass; }
    const symbol_t& rawSubType() const override;
    // ObjectAccess_NonClonableObject.
    LocalReference clone() override;
    // ObjectAccess_NonMarshallableObject.
    Parcel marshal() override;
    void unmarshal(Parcel& parcel) override;
    NodeType nodeType() const override { return NodeType::Normal; }
    // The mark by which the virtual machine knows a class object.
    bool isClassInstance() const override { return true; }
    bool isMonitorable() const override { return false; }
    bool setMonitorable() override { return false; }

    // --- members: those of "__builtin::__Class" first, then the target's statics ---
    Property::Accessor property(const symbol_t& name, std::int64_t depth) override;
    PropertyMap enumVisibleProperties() override;
    Method::Accessor method(const symbol_t& name, std::int64_t depth) override;
    MethodMap enumVisibleMethods() override;

    // --- the tree: a parent (its namespace object), never children ---
    LocalReference getParent() const override;

    // Accepts only the target's short name (the name it already has); any other name is
    // refused with ObjectAccess_ModifyReadOnlyObject and nothing changes.
    void _setName(const symbol_t& name) override;
    void _setParent(const LocalReference& parent) override;

    void coreDump(Dump& dump) const override;

private:
    Reference::Local<ClassObject> self() const;
    static QString tr(const char* text, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;

    const Class& mClass;
    const Class& mTargetClass;
    Reference::Weak<IJEXObject> mParent;
};

} // namespace objects::builtin
} // namespace jex
