#pragma once

#include <jexrt/runtime/connection_rule.h>
#include <jexrt/runtime/handleable.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/assert.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <list>

namespace jex {

class ActorContext;
class Class;
class ClassSpec;
class Dump;
class IJEXMixinObject;
class StrongVariant;
class Variant;

// Every object a script can see. It registers itself with the reference manager of the
// actor context that creates it and keeps the handle for its whole life; it is used only
// through references and never copied or moved.
class IJEXObject : public IHandleable, public non_copy_move {
public:
    // Registers the object in the context's object manager (with the creation hold).
    explicit IJEXObject(ActorContext& context);
    // Releases the handle; a no-op when the manager has already taken the entry out.
    ~IJEXObject() override {
        JEX_ASSERT(!mSelfId.empty());
        mSelfId.tag().tag()->destroyHandle(mSelfId);
    }

    Handle::Id handleId() const override { return mSelfId; }
    ActorContext& context() const noexcept {
        JEX_ASSERT(mContext != nullptr);
        return *mContext;
    }

    // Human-readable identification for messages. (The interface's default text needs
    // the class model; until it exists every object class gives its own.)
    virtual string_t toHRString() = 0;
    // A new object of the same class with a copy of the state and children.
    virtual Reference::Local<IJEXObject> clone() = 0;

    // The dotted path from the top of the tree to this object.
    virtual string_t makePathName(bool withIds) const = 0;
    // The qualified name of the object's class, for messages.
    virtual qname_t className() const = 0;

    // The object's value wherever a scalar is needed is its class's default property.
    virtual bool hasDefaultProperty() const = 0;
    // That property's value read through its getter, one level deep (it may be another
    // object); exceptions of the getter propagate.
    virtual Variant defaultValue() = 0;

    // The object's runtime class and its kind of node in the object tree.
    virtual const Class& cls() const = 0;
    virtual NodeType nodeType() const = 0;
    // True only for the object that stands for a script class.
    virtual bool isClassInstance() const { return false; }
    // Whether property changes of the object are reported to the property-value observer.
    virtual bool isMonitorable() const = 0;

    // Member lookup through the class chain; a depth other than -1 only finds members
    // implemented at a smaller depth. "<default>" stands for the default property. An
    // accessor that converts to false means there is no such member.
    virtual Property::Accessor property(const symbol_t& name, std::int64_t depth) = 0;
    virtual Method::Accessor method(const symbol_t& name, std::int64_t depth) = 0;

    // The object's part for one of its class's mixins; objects without mixins have none
    // (a broken invariant).
    virtual IJEXMixinObject& mixinedObject(const ClassSpec& mixinSpec) const;

    // Objects to which a call or a write on this object is carried over (the elements of an
    // array for its prototype). Objects outside every script array have none; the objects
    // of the tree that take part in arrays answer for themselves.
    virtual bool isPropagateTargetEnumeable() const { return false; }
    virtual bool enumPropagateTarget(std::list<Reference::Local<IJEXObject>>& /*targets*/,
                                     bool /*firstElementOnly*/) const {
        return false;
    }

    // Writes the object's own section into an actor's core dump.
    virtual void coreDump(Dump& dump) const = 0;

    // Gives a new object its name (only while it has no parent).
    virtual void _setName(const symbol_t& name) = 0;

    // A value kept alive on behalf of this object.
    StrongVariant makeStrong(Variant&& value) const;
    StrongVariant makeStrong(const Variant& value) const;

protected:
    // For objects of a bare reference manager (the engine's self-check suite, tests):
    // registered with the creation hold like any other, but without an actor context.
    explicit IJEXObject(ReferenceManager& manager) : mSelfId(manager.createHandle(this)), mContext(nullptr) {}

    // Hook: the object has been created and its first local reference exists.
    virtual void onInstancing() {}

private:
    void onHandleInstanced() override { onInstancing(); }

    Handle::Id mSelfId;
    ActorContext* mContext;
};

} // namespace jex
