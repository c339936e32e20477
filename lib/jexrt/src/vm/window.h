#pragma once

// Calls in one window: a script function or script class method whose section runs on the
// dispatch loop's short roads alone is called without a frame of its own. Its variables are
// its caller's argument cells and the cells above them in the actor's value region, where a
// frame's would lie, and what the call needs besides is a record of a few words; its own calls
// of such code open their windows above its cells in the same way. Nothing outside the window
// loop runs while such a call is open: whatever the loop cannot run on its short roads (any
// other instruction, operands that are not plain values, a callee of another kind, pending
// safe-point work, an abort, the depth limit) first makes every open call the frame and record
// that the common road would have made, cells left where they are (Interpreter::spillWindow),
// and the common road goes on from there. So tools, traces, exceptions and the collector only
// ever meet frames.

#include <jexrt/vm/evaluation_stack.h>
#include <jexrt/vm/executable.h>
#include <jexrt/vm/value_region.h>
#include <jexrt/vm/variable.h>

#include <jexrt/runtime/reference.h>

#include <jex/types/non_copy_move.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// One call open in the window.
struct WindowCall : non_copy_move {
    explicit WindowCall(ValueRegion& region) noexcept : stack(region) {}

    // The callee's variables and evaluation stack, opened over the caller's argument cells as
    // a frame's are.
    EvaluationStack stack;
    const ExecutableSection* section = nullptr;
    // The callee: a script function called as itself, or a script class's method.
    objects::builtin::FunctionObject* function = nullptr;
    const ScriptMethod* method = nullptr;
    // What `this` is, held by the caller for the call: its own target for a function (the
    // function's parent), the variable the method is called on.
    const Reference::Local<IJEXObject>* target = nullptr;
    // The callee's unit and its name sites on the actor.
    const Executable* unit = nullptr;
    NameSite* sites = nullptr;
    // The caller's CALL, which says where the result goes.
    const DecodedInstruction* call = nullptr;
    // The entry by which the call holds its function, as a record does (CallRecord::held).
    _ref_info* held = nullptr;
    // The callee's counter: where it goes on once its own callee has returned, and where its
    // frame goes on when one is made for it.
    std::uint32_t pc = 0;
    std::uint32_t count = 0; // arguments
    // Whether the callee may change state, which the post-instruction work after the call follows.
    bool sideEffect = false;
    // Where its cells lie in the window's spill while frames are made (Interpreter::spillWindow).
    std::size_t spillAt = 0;
    std::size_t stackCells = 0;
};

// The calls in one window of an actor: kept by its frame pool, used by one dispatch loop at a
// time (calls in a window are always the innermost ones, so a nested run meets none open).
class Window : non_copy_move {
public:
    // Cells a window call keeps free above its variables for its evaluation stack; a push past
    // them still finds the region's end as a frame's would, and the frame made then raises the
    // overflow.
    static constexpr std::size_t kStackRoom = 64;

    explicit Window(ValueRegion& region) noexcept : mRegion(region) {}
    ~Window();

    ValueRegion& region() const noexcept { return mRegion; }
    // The call at `depth`, 0 the first above the frame the window opened on; made at first use.
    WindowCall& at(std::size_t depth) {
        if (depth < mCalls.size())
            return *mCalls[depth];
        return grow(depth);
    }
    // Whether calls of the section run in the window: its parameters are its first variables
    // and take their arguments as they are, nothing declares a type, nothing is captured, and
    // every instruction has a short road the window loop runs. Worked out once per section and
    // kept in a small table by address: an answer is only a guess of where the window pays, as
    // the loop leaves whatever it cannot run to the common road.
    bool runs(const ExecutableSection& section) noexcept {
        Known& known = mKnown[(reinterpret_cast<std::uintptr_t>(&section) >> 4) % mKnown.size()];
        if (known.section != &section || known.code != section.registers.data())
            known = {&section, section.registers.data(), qualifies(section)};
        return known.runs;
    }
    // Whether windows are used at all: the environment variable JEX_WINDOW_CALLS set to 0 turns
    // them off, read once per process.
    static bool enabled() noexcept;

    // Calls open, and how many may be open at most: the engine's depth limit seen from the
    // frame the window opened on, found when the first call opens.
    std::size_t depth = 0;
    std::size_t depthLimit = 0;
    // The cells of the open calls while their frames are made.
    std::vector<Variable> spill;

private:
    struct Known {
        const ExecutableSection* section = nullptr;
        const RegisterInstruction* code = nullptr;
        bool runs = false;
    };
    static bool qualifies(const ExecutableSection& section) noexcept;
    WindowCall& grow(std::size_t depth);

    ValueRegion& mRegion;
    std::vector<std::unique_ptr<WindowCall>> mCalls;
    std::array<Known, 64> mKnown{};
};

} // namespace jex::vm
