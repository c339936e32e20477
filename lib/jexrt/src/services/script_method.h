#pragma once

// The body that a script class registers for each of its methods, named so that a call can
// recognise it and hand it the arguments straight from the caller's evaluation stack.

#include <jexrt/vm/stack_frame.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jexc/jex5/ids.h>

#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <memory>
#include <utility>
#include <vector>

namespace jex {

class ActorContext;
class Engine;

namespace vm {
struct CallRecord;
}

// What a member of a script class runs: one section of the unit, in the namespace of its class.
struct ScriptMemberBinding {
    std::shared_ptr<const vm::Executable> executable;
    compiler::jex5::code_section_id_t section;
    qname_t cls;
    symbol_t member;
    // A property's getter or setter: the keys under which each object keeps the property's own
    // variables, one per captured variable of the section in capture order. Made once with the
    // binding, since every call binds them.
    std::vector<symbol_t> propertyValueKeys;
};

namespace script_member {

// The object's reference, or none.
inline Reference::Local<IJEXObject> localOf(IJEXObject* object) {
    return object ? Reference::Local<IJEXObject>(object->handleId(), nullptr) : Reference::Local<IJEXObject>();
}

// A call's caption, made only when a trace asks for it: "<class>.<member><suffix>" for a
// static member, "<path of the object>.<member><suffix>" for an instance member. The caller
// keeps it, and what it points to, alive for the call.
struct Caption {
    const ScriptMemberBinding& binding;
    const IJEXObject* object;
    const char16_t* suffix;

    static string_t make(const void* data) {
        const Caption& c = *static_cast<const Caption*>(data);
        const string_t owner = c.object ? c.object->makePathName(false) : string_t(c.binding.cls.str());
        return string_t(owner + string_t(u".") + c.binding.member.str() + string_t(c.suffix));
    }
};

} // namespace script_member

// Runs the binding's section on the object with the arguments bound to its parameters; for a
// static method, on the object of its class, which it finds once and then holds by its handle.
class ScriptMethod {
public:
    // The body of an instance method.
    explicit ScriptMethod(std::shared_ptr<const ScriptMemberBinding> binding)
        : mBinding(std::move(binding)), mBody(&mBinding->executable->section(mBinding->section)) {}
    // The body of a static method of a class of `context`: it runs on no object of a call.
    ScriptMethod(std::shared_ptr<const ScriptMemberBinding> binding, ActorContext& context)
        : mBinding(std::move(binding)), mBody(&mBinding->executable->section(mBinding->section)),
          mStaticContext(&context) {}

    bool isStatic() const noexcept { return mStaticContext != nullptr; }
    // The section every call's frame runs, and its unit.
    const vm::ExecutableSection& body() const noexcept { return *mBody; }
    const std::shared_ptr<const vm::Executable>& executable() const noexcept { return mBinding->executable; }
    // The namespace its frames run in: its class's.
    const namespace_t& ns() const noexcept { return mBinding->cls.ns(); }

    // A static method is given no object (null).
    Variant operator()(IJEXObject* object, std::vector<Variant>&& arguments) const { return call(object, arguments); }
    Variant call(IJEXObject* object, vm::CallArguments arguments) const;
    // The same for a caller that holds a reference to the object: the frame takes a copy of
    // it instead of finding the object's entry again. Inline for the interpreter's call road
    // (script_method_call.h). Instance methods only.
    inline Variant call(Reference::Local<IJEXObject> object, vm::CallArguments arguments) const;
    // The same call run in place by the caller's dispatch loop: its frame made and pushed in the
    // record of its depth (Engine::enterSectionCall), for a call that Engine::callsInPlace lets
    // through. Null, with nothing done, when the call must take the road of `call` all the same.
    // `engine` is the object's actor's, whose interpreter runs the call.
    inline vm::CallRecord* enter(Engine& engine, const Reference::Local<IJEXObject>& object,
                                 vm::CallArguments arguments) const;
    // The two of them for a static method, on its class's object.
    inline Variant callStatic(vm::CallArguments arguments) const;
    inline vm::CallRecord* enterStatic(Engine& engine, vm::CallArguments arguments) const;

private:
    // `captionObject` is what the call's caption names: the object, or null for the class.
    inline Variant run(Engine& engine, Reference::Local<IJEXObject> target, const IJEXObject* captionObject,
                       vm::CallArguments arguments) const;
    inline vm::CallRecord* enterOn(Engine& engine, Reference::Local<IJEXObject> target,
                                   const IJEXObject* captionObject, vm::CallArguments arguments) const;
    inline Reference::Local<IJEXObject> classObject() const;
    // Found when the handle it holds names no live object: at the first call (the class's object
    // is made after its members are bound) and after the actor has dropped it.
    Reference::Local<IJEXObject> findClassObject() const;

    std::shared_ptr<const ScriptMemberBinding> mBinding;
    // The binding's section as every call's frame runs it, found once for the calls.
    const vm::ExecutableSection* mBody;
    ActorContext* mStaticContext = nullptr;
    // The actor's thread alone calls the method, as it alone uses the class.
    mutable Handle::Id mClassObject;
};

} // namespace jex
