#pragma once

// A function written in a script, as a value: a named function or a function literal that
// can be stored, passed, appended to an object under a name, and called through "<invoke>".
// Its script class is "__builtin::__FunctionObject". A function keeps the compiled unit and
// the code section of its body, the namespace it was defined in, and (weakly) the object it
// belongs to, which is `this` in the body while it lives; otherwise the root object is.
//
// SimpleFunctionObject captures nothing. CapturableFunctionObject is a closure: it owns one
// value per captured variable of its section and binds the body's captured variables to
// them on every call, so what the body assigns there stays for the next call.
//
// A function has no children and is never part of an array.

#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_childless_object.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/strong_variant.h>

#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/ids.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {

class ActorContext;
class Class;
class ClassSpec;
class Engine;
class Variant;

namespace vm {
class CallArguments;
struct CallRecord;
class Executable;
struct ExecutableSection;
class StackFrame;
} // namespace vm

namespace objects::builtin {

class FunctionObject : public ChildlessObject {
public:
    // A null executable is a broken invariant. "__builtin::__FunctionObject" must be
    // registered in the context's class manager.
    FunctionObject(ActorContext& context, const symbol_t& name, std::shared_ptr<const vm::Executable> executable,
                   compiler::jex5::code_section_id_t sectionId, const namespace_t& definedNamespace);
    ~FunctionObject() override;

    // --- the script class "__builtin::__FunctionObject" ---
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // --- the compiled pieces ---
    const std::shared_ptr<const vm::Executable>& getExecutable() const noexcept { return mExecutable; }
    compiler::jex5::bytecode_ptr_t getBytecode() const;
    compiler::jex5::code_section_id_t getCodeSectionId() const noexcept { return mSectionId; }
    // Whether the body's code is pure: a call of it changes nothing.
    bool isPure() const noexcept { return mSection->pure; }
    const namespace_t& getDefinedNamespace() const noexcept { return mDefinedNamespace; }
    // The names of the body's parameters, in parameter order.
    std::vector<symbol_t> getParameterNames() const;

    // --- identity ---
    const symbol_t& name() const override { return mName; }
    const Class& cls() const override { return mClass; }
    const symbol_t& rawSubType() const override;
    // ObjectAccess_NonMarshallableObject.
    Parcel marshal() override;
    void unmarshal(Parcel& parcel) override;
    NodeType nodeType() const override { return NodeType::Normal; }
    bool isRootDirectNode() const override { return mRootDirectNode; }
    bool isClassDirectNode() const override { return mClassDirectNode; }
    bool isMonitorable() const override { return false; }
    bool setMonitorable() override { return false; }

    // "<invoke>" as `method` found it on an earlier call; null before the first.
    const Method* knownInvokeMethod() const noexcept { return mInvokeMethod; }
    // The section every call's frame runs.
    const vm::ExecutableSection& body() const noexcept { return *mBody; }
    // Whether a call runs on `target`, which its caller holds: the function's parent.
    bool runsOn(const LocalReference& target) const noexcept {
        return !mParent.handleId().empty() && target.handleId() == mParent.handleId();
    }

    // --- members: those of "__builtin::__FunctionObject" ---
    Property::Accessor property(const symbol_t& name, std::int64_t depth) override;
    PropertyMap enumVisibleProperties() override;
    Method::Accessor method(const symbol_t& name, std::int64_t depth) override;
    MethodMap enumVisibleMethods() override;

    // --- the tree: a parent, no children ---
    // Null without a parent; a dead reference once the parent is gone.
    LocalReference getParent() const override;
    // A function is part of an array exactly when its parent is; asked on every call.
    bool isArrayParts() const override;
    // A function's node type never changes; a kept answer is always "not part of an array".
    bool keepsPropagationAnswer() const override;
    // Only while the function has no parent (broken invariant otherwise).
    void _setName(const symbol_t& name) override;
    void _setParent(const LocalReference& parent) override;
    void _addRootDirectNodeFlag() override { mRootDirectNode = true; }
    void _addClassDirectNodeFlag() override { mClassDirectNode = true; }

    void coreDump(Dump& dump) const override;

    virtual std::uint64_t getCaptureCount() const = 0;

    // The body of "<invoke>" for a caller that holds a reference to this function until the
    // call returns, so that the function need not keep itself alive for the call. A caller that
    // holds a reference to an object that may be the function's parent (its own target, say)
    // gives it as `parentHint`. Inline for the interpreter's call road (src/objects/function_call.h).
    inline Variant runHeld(vm::CallArguments arguments, const LocalReference* parentHint = nullptr);
    // The same call run in place by the caller's dispatch loop, which holds this function until
    // the record is left (Engine::enterSectionCall), for a call that Engine::callsInPlace lets
    // through. Null, with nothing done, when the call must take runHeld's road all the same.
    // Here `parentHint` must be held until the call has returned: the call's frame refers to
    // it without a count of its own when it is the parent. `engine` is this function's actor's,
    // whose interpreter runs the call.
    inline vm::CallRecord* enterHeld(Engine& engine, vm::CallArguments arguments, const LocalReference* parentHint);

protected:
    // The values bound by reference to the section's captured variables; null for none.
    virtual std::vector<StrongVariant>* captures() noexcept = 0;

    const std::shared_ptr<const vm::Executable>& executable() const noexcept { return mExecutable; }
    const compiler::jex5::Bytecode::CodeSection& section() const noexcept { return *mSection; }

private:
    // The body of "<invoke>": runs the function in one new frame with the arguments and
    // returns its result; script exceptions of the body pass through as the engine lets them.
    // With `keepAlive` the call holds a reference to this function of its own.
    Variant run(vm::CallArguments arguments, bool keepAlive);
    // The body of run and runHeld, inline in both.
    inline Variant callBody(vm::CallArguments arguments, bool keepAlive, const LocalReference* parentHint = nullptr);
    // `this` of a call's frame: the living parent (found through `parentHint` when the caller
    // holds it), else none and the engine runs the body on the root object.
    inline LocalReference callTarget(const LocalReference* parentHint) const;
    // What run binds in a new frame, given the function: its captured variables.
    static void bindCaptures(vm::StackFrame& frame, const void* data);
    // The caption of a call's frame, given the function.
    static string_t callCaption(const void* function);

    Reference::Local<FunctionObject> self() const;
    static QString tr(const char* text, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;

    const Class& mClass;
    symbol_t mName;
    Reference::Weak<IJEXObject> mParent;
    const std::shared_ptr<const vm::Executable> mExecutable;
    const compiler::jex5::code_section_id_t mSectionId;
    // The section of the body, looked up once: the compiled unit never changes.
    const compiler::jex5::Bytecode::CodeSection* const mSection;
    // The same section as every call's frame runs it, found once for the calls.
    const vm::ExecutableSection* const mBody;
    const namespace_t mDefinedNamespace;
    bool mRootDirectNode = false;
    bool mClassDirectNode = false;
    // The tree generation in which "not part of an array" was last found; 0 for none.
    mutable std::uint64_t mNotArrayPartsGeneration = 0;
    // "<invoke>" as found without a depth limit on first use; null before.
    const Method* mInvokeMethod = nullptr;
};

class SimpleFunctionObject final : public FunctionObject {
public:
    // A section with captured variables is a broken invariant.
    SimpleFunctionObject(ActorContext& context, const symbol_t& name, std::shared_ptr<const vm::Executable> executable,
                         compiler::jex5::code_section_id_t sectionId, const namespace_t& definedNamespace);

    // A new function of the same code, without parent.
    LocalReference clone() override;
    std::uint64_t getCaptureCount() const override { return 0; }

protected:
    std::vector<StrongVariant>* captures() noexcept override { return nullptr; }

private:
    Reference::Local<SimpleFunctionObject> self() const;
    static QString tr(const char* text, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;
};

class CapturableFunctionObject final : public FunctionObject {
public:
    // The values, one per captured variable of the section in order (another count is a
    // broken invariant), are kept on behalf of this function.
    CapturableFunctionObject(ActorContext& context, const symbol_t& name,
                             std::shared_ptr<const vm::Executable> executable,
                             compiler::jex5::code_section_id_t sectionId, const namespace_t& definedNamespace,
                             std::vector<Variant>&& captures);
    ~CapturableFunctionObject() override;

    // A new closure of the same code whose captured values start as this one's are now;
    // from then on the two change independently.
    LocalReference clone() override;
    std::uint64_t getCaptureCount() const override { return mCaptures.size(); }

protected:
    std::vector<StrongVariant>* captures() noexcept override { return &mCaptures; }

private:
    Reference::Local<CapturableFunctionObject> self() const;
    static QString tr(const char* text, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;

    std::vector<StrongVariant> mCaptures;
};

} // namespace objects::builtin
} // namespace jex
