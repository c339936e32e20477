#pragma once

// One activation of script code: one code section of a compiled unit run on one actor,
// with its evaluation stack, its stack of target objects, its variables, program counter
// and result. Whoever runs script code makes a frame as a local object, binds parameters
// and caption, runs it, takes the result out and destroys it; a frame is never copied,
// moved or shared. The frame of a call record instead stays made: it is opened for each call
// that the record runs and closed after it (`open`, `close`), a new activation each time. The
// interpreter reads and writes several members directly.

#include <jexrt/vm/call_arguments.h>
#include <jexrt/vm/evaluation_stack.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/lazy_container.h>
#include <jexrt/vm/name_cache.h>
#include <jexrt/vm/stack_digest.h>
#include <jexrt/vm/target_stack.h>
#include <jexrt/vm/value_region.h>
#include <jexrt/vm/variable.h>

#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/strong_variant.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>

#include <jexc/common/source_location.h>
#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/qname_id.h>
#include <jexc/jex5/type_info.h>

#include <jex/types/binary.h>
#include <jex/types/id_base.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace jex {
class ActorContext;
class Class;
class ClassManager;
class Engine;
class IJEXObject;
class Task;
namespace reflect {
class Key;
}
} // namespace jex

namespace jex::vm {

class FramePool;
class Interpreter;

class StackFrame : public non_copy_move {
public:
    // Why the frame exists.
    enum class Mode : std::int32_t {
        Normal = 0,
        Login = 1,
        Import = 2,
        Get = 3,
        Eval = 4,
        Formula = 5,
        AsyncTask = 6,
        Event = 7,      // a marker frame while one event is dispatched
        DebugBreak = 8, // a marker frame while the debugger pauses
    };

    using frame_id_t = issuable_id_base_t<StackFrame, std::uint64_t>;
    using variable_id_t = compiler::jex5::variable_id_t;
    using ObjectRef = Reference::Local<IJEXObject>;
    // Computes a caption only when a trace or the debugger asks for one, from data that the
    // frame's maker keeps alive as long as the frame: a plain function, so that making a
    // frame makes no function object.
    using CaptionFunction = string_t (*)(const void* data);

    // What a bound variable needs, made when it is bound (Variable::Type::Variable): its declared
    // type resolved, and the binding in force; without one the cell uses its own value.
    using VariableRecord = Variable::variable_item;

    // The targets a frame pushes above its first one, lent by the engine's pool when there is
    // one: a returned frame's storage serves the next frame as it is, without moving its parts.
    struct Storage {
        std::vector<ObjectRef> moreTargets;
        // The element reader "[]" and writer "[]=" that the frame's instructions found last
        // (Interpreter::elementMethod). They stay with the storage: a remembered answer holds
        // for whichever frame of the actor asks next, as long as it is current.
        NameSite elementRead;
        NameSite elementWrite;
    };

    // A null executable, and a login, import or get frame of a section other than the main
    // one, are broken invariants.
    StackFrame(ActorContext& context, Mode mode, std::shared_ptr<const Executable> executable,
               compiler::jex5::code_section_id_t sectionId, const ObjectRef& target, const namespace_t& ns);
    StackFrame(ActorContext& context, std::shared_ptr<const Executable> executable,
               compiler::jex5::code_section_id_t sectionId, const ObjectRef& target, const namespace_t& ns);
    // A compiled unit and a namespace that the frame's maker keeps alive as long as the frame
    // (a function's or a script class's own), which the frame then refers to instead of
    // copying them.
    struct Lasting {
        const std::shared_ptr<const Executable>& executable;
        const namespace_t& ns;
        // The section of `executable` that the frame runs, when the maker has looked it up.
        const ExecutableSection* section = nullptr;
        // Not 0: the count of the call's arguments, which lie on top of the caller's
        // evaluation stack under their count cell, and which the frame's parameters are
        // (ExecutableSection::paramsAreArguments) instead of being bound to copies.
        std::size_t argumentCells = 0;
        // Not null: the frame's target, held by the calling frame (its own target) until this
        // frame has ended, which the frame refers to without a count of its own; the target
        // given to the constructor or `open` is then empty.
        const ObjectRef* heldTarget = nullptr;
    };
    // The frame of a call: takes the target over and refers to the lasting unit and namespace.
    // Made by the engine's call road only, which has it inline (src/vm/frame_making.h).
    inline StackFrame(ActorContext& context, Mode mode, compiler::jex5::code_section_id_t sectionId,
                      ObjectRef&& target, Lasting lasting);
    ~StackFrame();

    // A closed frame of a call record (one made as the frame of a call) opened for the next
    // call: a new activation with a new id, as the constructor of a call's frame makes it, in
    // the storage the frame keeps. Inline for the engine's call road (src/vm/frame_making.h).
    inline void open(Mode mode, compiler::jex5::code_section_id_t sectionId, ObjectRef&& target, Lasting lasting);
    // The activation ended: variables, stacks and everything a run may have set back to the
    // state of a new frame, the storage kept for the next `open`.
    inline void close() noexcept;
    // --- evaluation and target stacks ---
    void push(Variable&& cell) { calcStack.push_back(std::move(cell)); }
    void push(Variant&& value) { calcStack.emplace_back(std::move(value)); }
    // An empty evaluation stack is a broken invariant.
    Variable pop() {
        if (calcStack.empty())
            emptyCalcStack(__FILE__, __LINE__);
        Variable top(std::move(calcStack.back()));
        calcStack.pop_back();
        return top;
    }
    // The value of the top cell (Variable::detach), taken where the cell lies; the cell then
    // leaves the stack.
    Variant popValue() {
        if (calcStack.empty())
            emptyCalcStack(__FILE__, __LINE__);
        Variant value = calcStack.back().detach();
        calcStack.pop_back();
        return value;
    }
    // The top target; an empty target stack is a broken invariant.
    IJEXObject& targetObject() const;
    // Before the frame's first target may leave the target stack: a target held by the calling
    // frame (Lasting::heldTarget) is counted from then on.
    void countTargets() {
        if (mTargetUncounted)
            countHeldTarget();
    }

    // --- the code that runs ---
    const compiler::jex5::Bytecode::CodeSection& code() const noexcept { return *mSection->code; }
    const DecodedSection& decoded() const noexcept { return mSection->decoded; }
    const RegisterSection& registers() const noexcept { return mSection->registers; }
    // Whether the counter has run past the section's last instruction.
    bool ranPastEnd() const noexcept { return pc >= mSection->instructionCount; }
    const compiler::jex5::Bytecode::SourceSection& src() const { return (*mExecutable)->bytecode->src; }
    const QUrl& url() const { return src().url(); }
    // The frame's unit and namespace: its own copies, or lasting ones of its maker.
    const std::shared_ptr<const Executable>& executable() const noexcept { return *mExecutable; }
    const namespace_t& ns() const noexcept { return *mNamespace; }

    // --- parameters and result ---
    // Binds call arguments to the section's parameters; a variadic last parameter collects
    // the rest in a new array. Surplus arguments are dropped, missing ones leave void.
    void setParams(CallArguments args);
    // Stores the result converted to the section's declared result type.
    void setResult(Variant&& value);
    const Variant& result() const noexcept { return resultValue; }
    Variant detachResult() noexcept { return std::move(resultValue); }

    // --- variables; an id outside the section's variables is a broken invariant ---
    Variant loadVariable(variable_id_t id) const { return loadSlot(mVariableStack[checkedIndex(id, __LINE__)]); }
    // Converts the value to the variable's declared type (Type_InvalidCast when it does not
    // fit; nothing is written then) and writes it through the binding.
    void storeVariable(variable_id_t id, Variant&& value) { storeSlot(checkedIndex(id, __LINE__), std::move(value)); }
    void storeVariable(variable_id_t id, const Variant& value) { storeVariable(id, Variant(value)); }
    // Rebinds the variable to a value held elsewhere, or to a strong value held by an
    // object, then converts the bound value to the declared type and writes it back.
    void storeVariableRef(variable_id_t id, Variant* bound);
    void storeVariableRef(variable_id_t id, Handle::Id owner, StrongVariant* bound);
    // In a property getter or setter of a script class: binds the section's captured
    // variables to the values for that property that `holder` keeps (under `keys`, one per
    // captured variable), so they keep their values from one call to the next: the target
    // object's own for a member property, the namespace instance's for a static one.
    // Nothing for other sections or holders.
    void bindPropertyValues(const std::vector<symbol_t>& keys, IJEXObject* holder);
    // The unspecified type for an id beyond the variables.
    TypeInfo getVariableType(variable_id_t id);
    // The runtime type of a declared type: unspecified when none is written, else the
    // nullable type (or array type) of the class it names, a relative class name searched
    // from the given namespace (a class's member types are written as seen from the class's
    // own namespace).
    TypeInfo resolvVariableType(const compiler::jex5::TypeInfo& declared, const namespace_t& from) const;
    // The class a name operand names; ClassAccess_ClassNotFound when none is registered.
    const Class& getClassFromOperand(const compiler::jex5::qname_id_t& name) const;
    // The same for the operand of the instruction whose type site is `site` (its
    // DecodedInstruction::site): the actor's remembered answer while it holds.
    const Class& getClassFromOperand(std::uint32_t site, const binary_t& name) const;
    std::size_t variableCount() const noexcept { return mVariableStack.size(); }
    // The engine's pool that lends this frame its storage; null without one.
    FramePool* pool() const noexcept { return mPool; }

    // --- names ---
    Variant* findSpecialConstant(const symbol_t& name);
    std::optional<variable_id_t> findVisibleVariable(const symbol_t& name) const;
    const std::unordered_set<std::int64_t>& getVisibleVariables() const noexcept;
    void setVisibleVariables(std::unordered_set<std::int64_t>&& ids) {
        rare().visibleVariables = std::move(ids);
        rare().visibleSetIndex = -1;
    }
    // Makes the code's visible-variable set of the index the visible one. A set already in
    // force is not made again: the debugger's marker precedes every statement.
    void selectVisibleVariableSet(std::int64_t index);

    // Whether a variable or a target of the frame refers to the object (by handle id only;
    // the evaluation stack is not examined).
    bool isReferencedHandle(const Handle::Id& handle) const;

    // --- debug stack marks ---
    void markStackSizeForDebug(std::int64_t key);
    // A key never marked is ignored; a size other than the marked one is a broken invariant.
    void checkStackSizeForDebug(std::int64_t key) const;

    // --- caption and text ---
    // Setting a text drops a caption function and the other way round.
    void setCaption(const string_t& text);
    void setCaption(CaptionFunction function, const void* data) {
        caption.reset();
        captionFunction = function;
        captionData = data;
    }
    string_t makeCaption() const;
    // A snapshot of the frame; variables only with WithVariables, and only when no other
    // digest of the actor is being made.
    StackDigest toDigest(StackDigestOption option) const;
    // The text of the frame's Simple digest: "<caption> - <url> [<line>, <column>]", with
    // "(Section=<id>, PC=<pc>)" when asked.
    string_t toString(bool withSection) const;

    // What a frame rarely has: made at its first use, dropped as a whole when the activation
    // ends, so that opening and closing a call's frame touch none of it.
    struct Rare {
        LazyContainer<std::unordered_map<symbol_t, Variant>> specialConstants; // found before any other name
        compiler::common::SourceLocation sourceLocation; // reported instead of the instruction's when set
        std::weak_ptr<Task> task; // the asynchronous task whose function the frame runs (AsyncTask)
        // While the dependency section of a reflect rule runs: the list its add-reflect-target
        // instructions fill, one key per variable index. Not owned.
        std::vector<reflect::Key>* reflectDepends = nullptr;
        LazyContainer<std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>>> debugStackMarks;
        LazyContainer<std::unordered_set<std::int64_t>> visibleVariables;
        // The code's set that visibleVariables holds; -1 for one set otherwise.
        std::int64_t visibleSetIndex = -1;
    };
    // Made on demand.
    Rare& rare() {
        if (!mRare)
            mRare = std::make_unique<Rare>();
        return *mRare;
    }
    // Null while the frame has none of it.
    const Rare* rareIfAny() const noexcept { return mRare.get(); }
    bool hasSpecialConstants() const noexcept { return mRare && !mRare->specialConstants.empty(); }
    compiler::common::SourceLocation sourceLocation() const noexcept {
        return mRare ? mRare->sourceLocation : compiler::common::SourceLocation();
    }
    std::vector<reflect::Key>* reflectDepends() const noexcept { return mRare ? mRare->reflectDepends : nullptr; }

    // The frame's variables, indexed by variable id: the cells at the foot of its evaluation
    // stack's window, as many as its section has, open while the activation lasts.
    class Variables {
    public:
        explicit Variables(const EvaluationStack& stack) noexcept : mStack(stack) {}
        Variable* data() const noexcept { return mStack.variables(); }
        std::size_t size() const noexcept { return mStack.variableCount(); }
        Variable& operator[](std::size_t index) const noexcept { return data()[index]; }
        Variable* begin() const noexcept { return data(); }
        Variable* end() const noexcept { return data() + size(); }

    private:
        const EvaluationStack& mStack;
    };

    // --- members, in order ---
private:
    // The engine's pool that lends this frame its target stack and takes it back, and hands out the actor's value region; null in an actor without services.
    FramePool* const mPool;
    // Without a pool, the region the frame's evaluation stack opens in, the frame's own.
    // Made before the stack and destroyed after it.
    const std::unique_ptr<ValueRegion> mOwnRegion;
    // Made before the stacks that refer into it.
    std::unique_ptr<Storage> mStorage;

public:
    ActorContext& ctx;
    // These four change only when a record's frame is opened for another call.
    frame_id_t frameId;
    Mode mode;
    compiler::jex5::code_section_id_t sectionId;
    bool traced;
    std::uint32_t pc = 0;
    // A window of the actor's value region, open while the frame's activation lasts.
    EvaluationStack calcStack;
    TargetStack targetStack;

private:
    friend class Interpreter;
    friend class jex::Engine;

    // setParams for a new frame, inline for the engine's call road (src/vm/frame_making.h).
    inline void bindParams(CallArguments args);
    // bindParams for a section whose parameters are known to take their arguments as they are
    // (ExecutableSection::untypedParams).
    inline void bindUntypedParams(CallArguments args);
    void bindParamsInAnyState(CallArguments args);
    void bindRestParam(CallArguments args, std::size_t fixed);

    // The checks that end the process with the frame's text.
    std::size_t checkedIndex(variable_id_t id, int line) const {
        const auto index = static_cast<std::uint64_t>(id.id());
        if (index >= mVariableStack.size())
            variableOutOfRange(line);
        return static_cast<std::size_t>(index);
    }
    [[noreturn]] void variableOutOfRange(int line) const;
    // The engine's pool of the actor, null without one, and the storage of a new frame: the
    // pool's when there is one.
    static inline FramePool* poolOf(ActorContext& context);
    static inline std::unique_ptr<Storage> takeStorage(FramePool* pool);
    // The region the evaluation stack opens in: the pool's, else the frame's own.
    static inline std::unique_ptr<ValueRegion> ownRegion(FramePool* pool);
    inline ValueRegion& region() const noexcept;
    // Opens the evaluation stack's window with the section's variables, and marks an
    // undeclared result type resolved.
    inline void makeStacks(std::size_t argumentCells);
    // The first target of a call's frame: the lasting one, else `target` when there is one.
    inline void takeTarget(ObjectRef&& target, const ObjectRef* held);
    // Gives up a first target held by the calling frame, before the target stack is emptied.
    void forgetHeldTarget() noexcept {
        if (mTargetUncounted) {
            targetStack.front().forget();
            mTargetUncounted = false;
        }
    }
    void countHeldTarget();
    [[noreturn]] void emptyCalcStack(const char* file, int line) const;

    // A value cell is read and written in place; a variable cell takes the road of its record.
    static Variant loadSlot(const Variable& cell) {
        if (cell.isValue())
            return cell.ownValue();
        return loadRecorded(cell);
    }
    static Variant loadRecorded(const Variable& cell);
    // The value of a variable as a primitive (Variant::toPrimitive of what loadSlot gives),
    // without making the object of a value the variable keeps unboxed.
    static inline Primitive loadPrimitive(const Variable& cell);
    // Makes the object of a value a typed cell keeps unboxed, which it holds from then on.
    static void boxKept(const Variable& cell);
    void storeSlot(std::size_t index, Variant&& value) {
        if (Variable& cell = mVariableStack[index]; cell.isValue())
            cell.ownValue() = std::move(value);
        else
            storeRecorded(index, std::move(value));
    }
    void storeRecorded(std::size_t index, Variant&& value);
    // A typed cell's store of a value that is no object of its class tree.
    void storeConverted(Variable& cell, const DeclaredType& type, Variant&& value);
    static void writeSlot(Variable& cell, const VariableRecord& record, Variant&& value);
    // The declared type of a variable for this activation: a typed cell's, resolved at its
    // first use (ClassAccess_ClassNotFound when the class is missing), or a bound one's; null
    // for one without.
    const DeclaredType* variableType(std::size_t index);
    // The same for a typed cell not resolved yet, which keeps what it is given.
    const DeclaredType* resolveTyped(std::size_t index);
    // The record of a variable, a value or typed cell made a variable cell first (to be bound).
    VariableRecord& recordOf(std::size_t index);
    void convertBoundValue(std::size_t index);
    const Class& classOf(const compiler::jex5::qname_id_t& name, const namespace_t& from) const;
    // The actor's class manager, found once per actor.
    inline const ClassManager& classes() const;
    // The declared type of the section's type site `site` (ExecutableSection::typeSite) seen
    // from the frame's namespace: the actor's remembered resolution while it holds, else
    // resolved now and remembered (ClassAccess_ClassNotFound when the class is missing).
    const DeclaredType* declaredType(std::size_t site, const compiler::jex5::TypeInfo& declared) const;
    // The declared type resolved now and remembered at its type site.
    const DeclaredType* resolveSite(TypeSite& remembered, const compiler::jex5::TypeInfo& declared) const;
    // Remembers at the site a resolution made now, of a relative name or an absolute one.
    const DeclaredType* rememberAtSite(TypeSite& remembered, bool relative, DeclaredType&& made) const;
    // Whether the type takes the object as it is.
    bool fitsAsIs(const IJEXObject& object, const DeclaredType& type) const;
    // Whether the type's class is an ancestor of `cls`, another class than its own.
    bool derivedFits(const Class& cls, const DeclaredType& type) const;
    Variant coerce(Variant&& value, const DeclaredType& type) const;

public:
    const Variables mVariableStack;
    Variant resultValue;
    // Null while unspecified: most sections declare no result type. Kept by the actor's name
    // cache while the frame's unit lives.
    const DeclaredType* resultType = nullptr;
    bool resultTypeResolved = false;
    std::optional<string_t> caption;
    CaptionFunction captionFunction = nullptr;
    const void* captionData = nullptr;

private:
    // The copies that `executable` and `ns` refer to when the maker's are not lasting ones.
    const std::shared_ptr<const Executable> mOwnExecutable;
    const namespace_t mOwnNamespace;
    const std::shared_ptr<const Executable>* mExecutable;
    const namespace_t* mNamespace;
    // The unit's name sites on the frame's actor, fetched at the first name instruction or
    // handed over by a calling frame of the same unit. Null until then.
    NameSite* mNameSites = nullptr;
    // The section that runs, looked up once: a frame runs one section for each activation.
    const ExecutableSection* mSection;
    std::unique_ptr<Rare> mRare;
    // Whether the first target is the calling frame's, held without a count of this frame's.
    bool mTargetUncounted = false;
};

struct Variable::variable_item {
    // Null (unspecified) accepts any value unchanged. Kept by the actor's name cache while the
    // frame's unit lives.
    const DeclaredType* declared = nullptr;
    Variant* boundVariant = nullptr;      // the variable stands for a value held elsewhere
    Handle::Id strongOwner;               // with boundStrong: the object owning the value
    StrongVariant* boundStrong = nullptr; // a strong value held by that object
};

inline Primitive StackFrame::loadPrimitive(const Variable& cell) {
    if (cell.isTyped() && cell.typedUnboxed())
        return cell.ownValue().getPrimitive();
    return loadSlot(cell).toPrimitive();
}

} // namespace jex::vm
