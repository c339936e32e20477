#pragma once

// Calls in one window: a script function or script class method whose section runs on the
// dispatch loop's short roads alone is called without a frame of its own. Its variables are
// its caller's argument cells and the cells above them in the actor's value region, where a
// frame's would lie, and what the call needs besides is a record of a few words; its own calls
// of such code open their windows above its cells in the same way. Nothing outside the window
// loop runs while such a call is open: whatever the loop cannot run on its short roads (any
// other instruction, operands that are not plain integers, a callee of another kind, pending
// safe-point work, an abort, the depth limit, the region's end) first makes every open call
// the frame and record that the common road would have made, each cell ending where it was
// (Interpreter::spillWindow), and the common road goes on from there. So tools, traces,
// exceptions and the collector only ever meet frames; the cells hold counted references, as a
// frame's do.

#include "interpreter_names_inline.h"

#include <jexrt/vm/executable.h>
#include <jexrt/vm/frame_pool.h>
#include <jexrt/vm/interpreter.h>
#include <jexrt/vm/value_region.h>
#include <jexrt/vm/variable.h>

#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/non_copy_move.h>
#include <jex/types/primitive.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

struct _ref_info;

namespace jex {
class IJEXObject;
class ScriptMethod;
namespace objects::builtin {
class FunctionObject;
} // namespace objects::builtin
} // namespace jex

namespace jex::vm {

struct NameSite;

// Whether a value owns nothing that its destruction would release: a scalar held inline.
[[gnu::always_inline]] inline bool ownsNothing(const Variant& value) noexcept {
    return value.isPrimitive() && value.testedPrimitive().type() <= Primitive::Type::Fixed;
}

// A copy of the reference made over a value that owns nothing (ownsNothing), which is not
// destroyed first: the copy's count on the entry taken inline, without a value made first.
[[gnu::always_inline]] inline void copyReferenceOver(Variant& to, const Reference::Local<IJEXObject>& reference) {
    ::new (static_cast<void*>(&to)) Variant(reference);
}

// The evaluation stack of a call in a window: the cells above its variables, up to the
// region's end, with the cell operations that the short roads use (fast_operands.h), as a
// frame's evaluation stack has them. The region knows nothing of it: the cells of the window's
// calls lie above the innermost frame's window, which nothing else opens above while they run.
class WindowStack {
public:
    // A push at the region's end: the window loop spills its calls, and the frame's stack
    // raises the overflow when the push runs again.
    struct Full {};

    void open(Variable* begin, Variable* limit) noexcept { mBegin = mEnd = begin; mLimit = limit; }
    // The region's end moved while the stack was not in use (Window::followRegion).
    void moveLimit(Variable* limit) noexcept { mLimit = limit; }
    // Opened again below the same limit (the region's end, the same for every call).
    void start(Variable* begin) noexcept { mBegin = mEnd = begin; }

    bool empty() const noexcept { return mEnd == mBegin; }
    // Whether `count` more cells fit below the region's end.
    bool fits(std::size_t count) const noexcept { return count <= static_cast<std::size_t>(mLimit - mEnd); }
    // Whether it holds `count` cells at least.
    bool holds(std::size_t count) const noexcept { return mBegin + count <= mEnd; }
    bool holdsOnly(std::size_t count) const noexcept { return mBegin + count == mEnd; }
    std::size_t size() const noexcept { return static_cast<std::size_t>(mEnd - mBegin); }
    Variable& operator[](std::size_t index) noexcept { return mBegin[index]; }
    Variable& back() noexcept { return mEnd[-1]; }
    const Variable& back() const noexcept { return mEnd[-1]; }
    Variable* begin() noexcept { return mBegin; }
    Variable* end() noexcept { return mEnd; }
    const Variable* begin() const noexcept { return mBegin; }
    const Variable* end() const noexcept { return mEnd; }

    template <typename... Args>
    Variable& emplace_back(Args&&... args) {
        if (mEnd == mLimit)
            throw Full();
        Variable* cell = ::new (static_cast<void*>(mEnd)) Variable(std::forward<Args>(args)...);
        ++mEnd;
        return *cell;
    }
    void push_back(Variable&& cell) { emplace_back(std::move(cell)); }
    [[gnu::always_inline]] Primitive& pushVoid() {
        if (mEnd == mLimit)
            throw Full();
        Variable* cell = ::new (static_cast<void*>(mEnd)) Variable();
        ++mEnd;
        return cell->plainValue()->getPrimitive();
    }
    // An integer cell: the end moved first, so that no store lies between making the cell and
    // writing it (the value's type byte may alias any store), which lets both be one.
    [[gnu::always_inline]] void pushInteger(long long value) {
        if (mEnd == mLimit)
            throw Full();
        pushFitting(value);
    }
    // The same, false with nothing done at the region's end, for a road that leaves then.
    [[gnu::always_inline]] bool pushIntegerIfRoom(long long value) noexcept {
        if (mEnd == mLimit)
            return false;
        pushFitting(value);
        return true;
    }
    // The same where the caller knows that the cell fits (fits).
    [[gnu::always_inline]] void pushFitting(long long value) noexcept {
        Variable* const cell = mEnd++;
        ::new (static_cast<void*>(cell)) Variable();
        cell->ownValue().testedPrimitive().setInteger(value);
    }
    // A cell holding a copy of the reference, made in place (copyReferenceOver).
    [[gnu::always_inline]] void pushReference(const Reference::Local<IJEXObject>& reference) {
        if (mEnd == mLimit)
            throw Full();
        Variable* const cell = mEnd++;
        ::new (static_cast<void*>(cell)) Variable();
        copyReferenceOver(cell->ownValue(), reference);
    }
    [[gnu::always_inline]] void pop_back() noexcept {
        --mEnd;
        mEnd->~Variable();
    }
    [[gnu::always_inline]] void dropScalar() noexcept { --mEnd; }
    // The top cells handed over to a callee as its first variables, without destroying them.
    void handOver(Variable* to) noexcept { mEnd = to; }

private:
    Variable* mBegin = nullptr;
    Variable* mEnd = nullptr;
    Variable* mLimit = nullptr;
};

// What a call in a window runs: the same for every call of one callee from one call site, so
// that opening a call copies it as a whole (WindowCall::runs). Its members have no initializers,
// so that a WindowSite made on the stack for one call is not cleared first: the window's own are
// value-initialized.
struct WindowCode {
    const ExecutableSection* section;
    // The section's two forms of its instructions.
    const RegisterInstruction* code;
    const DecodedInstruction* decoded;
    // The callee: a script function called as itself, or a script class's method.
    objects::builtin::FunctionObject* function;
    const ScriptMethod* method;
    // The callee's unit and its name sites on the actor.
    const Executable* unit;
    NameSite* sites;
    // Its parameters, which take as many arguments.
    std::uint32_t count;
    // Whether the callee may change state, which the post-instruction work after the call follows.
    bool sideEffect;
};
// Trivial, so that no class derived from it keeps its members in its padding.
static_assert(std::is_trivial_v<WindowCode> && std::is_standard_layout_v<WindowCode>);

// A callee that calls in a window run: what opening a call of it needs, found once per call site
// and run of the window loop (WindowSites), or for a call from a frame once per call.
struct WindowSite : WindowCode {
    // The call site's GET_ANY or GET_PROP (in the register form) and the window loop's run it
    // was found in, and the entry of the object its name was found on (no object ends while a
    // run lasts), as the word of a reference to it: the key.
    const RegisterInstruction* get;
    std::uint64_t run;
    std::uintptr_t holder;
    // The entry by which a call holds its function, when its caller is not that function.
    _ref_info* entry;
    // The cells a call needs above its argument cells: its variables and the room of its
    // evaluation stack.
    std::size_t cells;
    // Whether some of its variables declare a type.
    bool typed;
    // The declared type of its only typed variable `typedIndex` as the run keeps it for the
    // callee (Window::RunType), found at the first call that finds it kept, null before: the
    // calls from the site set it into the cell when they open (typeVariables).
    mutable std::uint32_t typedIndex;
    mutable const DeclaredType* type;
    // Up to a power of two in size, so that finding a site's slot (WindowSites::at) takes a
    // shift. Not by alignment: a frame's call road makes a site on its stack, which would then
    // be aligned at every call.
    unsigned char padding[8];
};
static_assert(sizeof(WindowSite) == 128);

// What the call sites of window calls found their callees to be during one run of the window
// loop, a few kept by instruction address. Nothing but the loop's short roads runs while a run
// lasts, and none of them changes a name, the object tree, a function or its section: what a
// site found its name to mean on an object, and that the direct road and the window admit the
// call, holds for the rest of the run. A run ends whenever the loop leaves (Window::run moves on).
class WindowSites {
public:
    WindowSite& at(const RegisterInstruction* get) noexcept {
        return mSites[(reinterpret_cast<std::uintptr_t>(get) / sizeof(RegisterInstruction)) % mSites.size()];
    }

private:
    std::array<WindowSite, 32> mSites{};
};

// Whether `count` more cells fit on a window call's stack (fast_operands.h): a push at the
// region's end leaves the window loop at the instruction, which runs again in its frame.
[[gnu::always_inline]] inline bool fitsCells(const WindowStack& stack, std::size_t count) noexcept {
    return stack.fits(count);
}

// Two integers pushed where fitsCells found room for them (fast_operands.h).
[[gnu::always_inline]] inline void pushFittingIntegers(WindowStack& stack, long long first, long long second) noexcept {
    stack.pushFitting(first);
    stack.pushFitting(second);
}

// The short roads' LOAD of a value that is not an integer (fast_operands.h), on a window call's
// stack: a plain variable's object, the most frequent such value (an argument, a receiver), has
// its reference copied in place.
[[gnu::always_inline]] inline bool pushedReference(WindowStack& stack, const Variable& slot) {
    if (!slot.isValue() || !slot.ownValue().isReference())
        return false;
    stack.pushReference(slot.ownValue().getReference());
    return true;
}

// One call open in the window, and what it runs.
struct WindowCall : WindowCode, non_copy_move {
    // What the call of `callee` runs, copied whole (padding too: the struct is 64 bytes).
    void runs(const WindowCode& callee) noexcept {
        std::memcpy(static_cast<void*>(static_cast<WindowCode*>(this)), &callee, sizeof(WindowCode));
    }

    // The callee's variables, the caller's argument cells first, then its evaluation stack.
    Variable* floor = nullptr;
    WindowStack stack;
    // The call it was made from; null for the first, made from the frame. The call that it
    // makes, made at first use.
    WindowCall* caller = nullptr;
    WindowCall* above = nullptr;
    // What `this` is, held by the caller for the call: its own target for a function (the
    // function's parent), the variable the method is called on.
    const Reference::Local<IJEXObject>* target = nullptr;
    // The first call's CALL, the frame's, which says where the result goes; a call made in the
    // window finds its CALL before its caller's `resume`.
    const DecodedInstruction* call = nullptr;
    // The entry by which the call holds its function, as a record does (CallRecord::held): only
    // a first call that was a record's frame holds it while it runs in the window (adoptFrame).
    // A call opened in the window owes the hold instead: nothing that runs while the call is
    // open can let the function go (no name, object or function changes during a run), so the
    // count is taken only when the call spills into a record that keeps it.
    _ref_info* held = nullptr;
    _ref_info* owed = nullptr;
    // Where the callee goes on once its own callee has returned, and where its frame goes on
    // when one is made for it.
    const RegisterInstruction* resume = nullptr;
    // Where its cells lie in the window's spill while frames are made (Interpreter::spillWindow).
    std::size_t spillAt = 0;
    std::size_t stackCells = 0;
    // The id of the frame it had before it came back into the window (Interpreter::resumeWindow):
    // the frame made when it spills again takes it, so that the call keeps one id all its life.
    // Only the first call has one (Window::makeFirst), so that only a call from a frame clears it.
    std::optional<StackFrame::frame_id_t> frameId;
    // Not null for a first call that is a running frame lent to the window as it is
    // (Interpreter::joinFrame): its variables stay the frame's, its stack's cells go back to the
    // frame's stack when the window spills, and its RET spills, so that the frame returns itself.
    StackFrame* frame = nullptr;
};

// The calls in one window of an actor: kept by its frame pool, used by one dispatch loop at a
// time (calls in a window are always the innermost ones, so a nested run meets none open).
class Window : non_copy_move {
public:
    // Cells a window call keeps free above its variables for its evaluation stack; a push past
    // them still finds the region's backed end as a frame's would, and the frame made then grows
    // the region or raises the overflow.
    static constexpr std::size_t kStackRoom = 64;

    explicit Window(ValueRegion& region) noexcept : mRegion(region), mLimit(const_cast<Variable*>(region.limit())) {}
    ~Window();

    // The region's backed end as the window last saw it: kept here, one load nearer for every
    // call's room test. It lags behind where the frames grew the region meanwhile, which costs a
    // call the room it would have had; where the region came back down, followRegion catches up
    // before any call opens.
    Variable* limit() const noexcept { return mLimit; }
    // Before a call opens from a frame: the region's backed end as it is now, for the window and
    // for each call's stack (the frames grow it, and it comes back down once nothing is open).
    [[gnu::always_inline]] void followRegion() noexcept {
        if (__builtin_expect(mLimit != mRegion.limit(), false))
            follow();
    }
    // The region grown to back the `count` cells from `from`, and followed; false when it cannot.
    bool reach(Variable* from, std::size_t count) noexcept {
        if (!mRegion.reach(from, count))
            return false;
        follow();
        return true;
    }
    // The call at `depth`, 0 the first above the frame the window opened on; made at first use.
    WindowCall& at(std::size_t depth) {
        if (depth < mCalls.size())
            return *mCalls[depth];
        return grow(depth);
    }
    // After a deep stack has unwound, with no call open: the calls beyond `kept` go, and the
    // spill's room when it holds more than their cells. Whether anything went.
    bool releaseAbove(std::size_t kept) noexcept;
    // The call above `caller` (null: the frame), made at first use.
    [[gnu::always_inline]] WindowCall& above(WindowCall* caller) {
        WindowCall* const next = caller ? caller->above : mFirst;
        return next ? *next : grow(depth);
    }
    // Whether calls of the section of `unit` run in the window: its parameters are its first
    // variables and take their arguments as they are, it declares no result type, nothing is
    // captured, and every instruction the window loop does not run lies past the first one that
    // may jump (Window::qualifies). Worked out once per section and kept, with its unit, in a
    // small table by address, until its calls have spilled at its own instructions
    // kSpillsBeforeRefusal times (spilledAt).
    bool runs(const ExecutableSection& section, const std::shared_ptr<const Executable>& unit) {
        // Most calls repeat the last one's callee: a recursion, a loop's call.
        if (&section == mLast)
            return true;
        const Known& known = know(section, unit);
        if (known.runs)
            mLast = &section;
        else
            mRefused = &section;
        return known.runs;
    }
    // Whether a running frame of the section may lend itself to the window as its first call
    // (Interpreter::joinFrame): as `runs` asks, but for instructions before the first jump,
    // which a frame joining at one of its calls has passed (and which spill when it meets them
    // again), and for the parameters and the result, which the frame itself has bound and returns.
    bool joins(const ExecutableSection& section, const std::shared_ptr<const Executable>& unit) {
        return know(section, unit).joins;
    }
    // Whether a call from a frame may open a window for the section: windows are on, none is
    // open (while open calls are spilled, what entering their records runs takes the common
    // road), and the section is not the last one that `runs` refused. That one's unit is not
    // kept, so a section made since in an ended one's place may be refused too: refusing only
    // sends calls on the common road.
    bool admits(const ExecutableSection& section) const noexcept {
        return on && depth == 0 && &section != mRefused;
    }
    // Whether windows are used at all: the environment variable JEX_WINDOW_CALLS set to 0 turns
    // them off, read once per process.
    static bool enabled() noexcept;
    const bool on = enabled();

    // Whether a call from a frame at the site found a callee whose section does not run in the
    // window, and the site's answer has not changed since (its stamp and holder): the frame's
    // road then leaves the call to the common road at once. Only the common road is ever taken
    // for a call the window would not run, so an answer kept too long costs time alone.
    bool refusedAt(const NameSite& site) const noexcept {
        const Refusal& refusal = mRefusals[(reinterpret_cast<std::uintptr_t>(&site) >> 4) % mRefusals.size()];
        return refusal.site == &site && refusal.stamp == site.stamp && refusal.holder == site.holder;
    }
    void refuseAt(const NameSite& site) noexcept {
        mRefusals[(reinterpret_cast<std::uintptr_t>(&site) >> 4) % mRefusals.size()] = {&site, site.stamp,
                                                                                      site.holder};
    }

    // The declared type kept for the typed variable `index` of the section, which runs in the
    // window, under the class generation and seen from `from`; null when none is kept.
    const DeclaredType* keptType(const ExecutableSection& section, std::uint32_t index, std::uint64_t generation,
                                 const namespace_t& from) noexcept {
        const Known& known = knownOf(section);
        return known.section == &section && known.type && known.typed == index &&
                       known.typeGeneration == generation && known.typeFrom == &from
                   ? known.type
                   : nullptr;
    }
    void keepType(const ExecutableSection& section, std::uint32_t index, std::uint64_t generation,
                  const namespace_t& from, const DeclaredType* type) noexcept {
        Known& known = knownOf(section);
        if (known.section != &section)
            return;
        known.type = type;
        known.typed = index;
        known.typeGeneration = generation;
        known.typeFrom = &from;
    }

    // The open call at `depth` becomes the first, the only one open (Interpreter::resumeWindow).
    void makeFirst(std::size_t depth) noexcept {
        std::swap(mCalls[0], mCalls[depth]);
        mCalls[0]->caller = nullptr;
        if (depth != 0)
            mCalls[depth]->frameId.reset();
        this->depth = 1;
        relink();
    }
    // Whether the instruction's handler runs on the frame of the window's innermost call, after
    // which the call comes back into the window (Interpreter::runInFrame): instructions that make
    // a value and touch nothing of the frame but its cells.
    static bool runsInFrame(compiler::jex5::OpCode opc) noexcept;

    // A call of the section spilled at one of its own instructions: a section whose calls do so
    // again and again costs more in the window than on the common road, which it takes from then on.
    void spilledAt(const ExecutableSection& section) noexcept;
    static constexpr std::uint32_t kSpillsBeforeRefusal = 8;

    // Calls open, and how many may be open at most: the engine's depth limit seen from the
    // frame the window opened on, found when the first call opens.
    std::size_t depth = 0;
    std::size_t depthLimit = 0;
    // The cells of the open calls while their frames are made.
    std::vector<Variable> spill;
    // The window loop's runs, counted; what call sites found during the current one.
    std::uint64_t run = 0;
    WindowSites sites;
    // The declared type that a typed store found during a run for a variable of a section, seen
    // from the callee that runs it (a function, a method or a lent frame): no class, name or
    // object changes while a run lasts (Interpreter::storeInWindow).
    struct RunType {
        std::uint64_t run = 0;
        const ExecutableSection* section = nullptr;
        const void* callee = nullptr;
        std::uint32_t index = 0;
        const DeclaredType* type = nullptr;
    };
    RunType runType;
    // The last object that a typed store of the run found to fit a declared type as it is
    // (Interpreter::storeInWindow): the window loop's own typed store takes the same object
    // for the same type without a look at its class, which no run changes.
    struct RunFit {
        std::uint64_t run = 0;
        const DeclaredType* type = nullptr;
        const _ref_info* entry = nullptr;
    };
    RunFit fit;

private:
    // The unit keeps the section where the table finds it.
    struct Qualities {
        bool runs = false;
        bool joins = false;
    };
    struct Known {
        const ExecutableSection* section = nullptr;
        std::shared_ptr<const Executable> unit;
        bool runs = false;
        bool joins = false;
        std::uint32_t spills = 0;
        // The declared type last found for one of its typed variables, under a class generation
        // and seen from a namespace (Interpreter::windowDeclaredType): the unit kept above keeps it.
        const DeclaredType* type = nullptr;
        std::uint32_t typed = 0;
        std::uint64_t typeGeneration = 0;
        const namespace_t* typeFrom = nullptr;
    };
    Known& knownOf(const ExecutableSection& section) noexcept {
        return mKnown[(reinterpret_cast<std::uintptr_t>(&section) >> 4) % mKnown.size()];
    }
    // The section's entry in the table, worked out when it has none.
    Known& know(const ExecutableSection& section, const std::shared_ptr<const Executable>& unit) {
        Known& known = knownOf(section);
        if (known.section != &section) {
            if (known.section == mLast)
                mLast = nullptr; // its unit is no longer kept
            const Qualities qualities = qualifies(section);
            known = {&section, unit, qualities.runs, qualities.joins};
        }
        return known;
    }
    static Qualities qualifies(const ExecutableSection& section) noexcept;
    WindowCall& grow(std::size_t depth);
    // Each call's link to the one above it, after the calls were reordered.
    void relink() noexcept;

    struct Refusal {
        const NameSite* site = nullptr;
        std::uint64_t stamp = 0;
        std::uint64_t holder = 0;
    };
    std::array<Refusal, 32> mRefusals{};
    void follow() noexcept;
    ValueRegion& mRegion;
    Variable* mLimit;
    std::vector<std::unique_ptr<WindowCall>> mCalls;
    WindowCall* mFirst = nullptr;
    std::array<Known, 64> mKnown{};
    // A section of the table that runs, and the last section refused.
    const ExecutableSection* mLast = nullptr;
    const ExecutableSection* mRefused = nullptr;
};

// Inline for the call roads of the dispatch loop, which ask it at every call they may run in a window.
inline bool Interpreter::mayCallInWindow(const ExecutableSection& section) const noexcept {
    FramePool* const pool = mFrame->pool();
    return pool && pool->window().admits(section) &&
           !context.options(ContextOptions::DebuggingEnabled | ContextOptions::CompatMode);
}

// Inline in the dispatch loop's call road: the tests that most calls that take the common road
// stop at.
[[gnu::always_inline]] inline int Interpreter::callFromFrameInWindow(std::uint32_t getAt, NameSite*& site) {
    FramePool* const pool = mFrame->pool();
    if (!pool)
        return -1;
    Window& window = pool->window();
    if (!window.on || window.depth != 0)
        return -1;
    // A site whose callee the window refused takes the common road at once.
    const DecodedInstruction& get = detailAt(getAt);
    site = nameSites(get);
    if (!site || window.refusedAt(*site))
        return -1;
    return callFromFrameInWindow(window, getAt, *site);
}

} // namespace jex::vm
