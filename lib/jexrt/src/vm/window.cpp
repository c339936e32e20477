#include "window.h"

#include "dispatch_roads.h"

#include <jexc/jex5/opcode.h>

#include <QByteArray>
#include <QtGlobal>

namespace jex::vm {

using compiler::jex5::OpCode;
using compiler::jex5::OpFlags;

Window::~Window() = default;

bool Window::enabled() noexcept {
    static const bool on = qgetenv("JEX_WINDOW_CALLS") != "0";
    return on;
}

bool Window::runsInFrame(OpCode opc) noexcept {
    return opc == OpCode::NEW_OBJ || opc == OpCode::NEW_ARR || opc == OpCode::NEW_FUNC;
}

void Window::spilledAt(const ExecutableSection& section) noexcept {
    Known& known = knownOf(section);
    if (known.section != &section || ++known.spills < kSpillsBeforeRefusal)
        return;
    known.runs = false;
    known.joins = false;
    if (mLast == &section)
        mLast = nullptr;
    mRefused = &section;
}

WindowCall& Window::grow(std::size_t depth) {
    while (mCalls.size() <= depth) {
        mCalls.push_back(std::make_unique<WindowCall>());
        WindowCall* const made = mCalls.back().get();
        // Its stack ends where the region does, wherever it opens (WindowStack::start).
        made->stack.open(nullptr, mLimit);
        (mCalls.size() == 1 ? mFirst : mCalls[mCalls.size() - 2]->above) = made;
    }
    return *mCalls[depth];
}

void Window::follow() noexcept {
    mLimit = const_cast<Variable*>(mRegion.limit());
    for (const std::unique_ptr<WindowCall>& call : mCalls)
        call->stack.moveLimit(mLimit);
}

bool Window::releaseAbove(std::size_t kept) noexcept {
    bool released = false;
    if (spill.capacity() > kept * kStackRoom) {
        std::vector<Variable>().swap(spill);
        released = true;
    }
    if (mCalls.size() > kept) {
        mCalls.resize(kept);
        mCalls.shrink_to_fit();
        relink();
        if (!mCalls.empty())
            mCalls.back()->above = nullptr;
        released = true;
    }
    return released;
}

void Window::relink() noexcept {
    mFirst = mCalls.empty() ? nullptr : mCalls.front().get();
    for (std::size_t i = 0; i + 1 < mCalls.size(); ++i)
        mCalls[i]->above = mCalls[i + 1].get();
}

namespace {

// An instruction that may leave the straight run from a section's start.
bool mayJump(OpCode opc) noexcept {
    switch (opc) {
    case OpCode::JUMP:
    case OpCode::JT:
    case OpCode::JF:
    case OpCode::JNN:
    case OpCode::JESC:
    case OpCode::JSR:
    case OpCode::JRET:
    case OpCode::SWITCH:
    case OpCode::RET:
    case OpCode::HALT:
    case OpCode::THROW:
        return true;
    default:
        return false;
    }
}

bool isDebugging(OpCode opc) noexcept {
    switch (opc) {
    case OpCode::D_INT:
    case OpCode::D_VV:
    case OpCode::D_BP:
    case OpCode::D_ST_MK:
    case OpCode::D_ST_CH:
    case OpCode::D_ASSERT:
        return true;
    default:
        return false;
    }
}

// A STO of a variable or a constant, which the window loop runs itself (Interpreter::storeInWindow).
bool storesHeldValue(const DecodedInstruction& d) noexcept {
    const OpFlags source = d.flags & OpFlags::In0Mask;
    return d.wellFormed && d.opc == OpCode::STO && (source == OpFlags::In0Variable || source == OpFlags::In0Constant);
}

} // namespace

Window::Qualities Window::qualifies(const ExecutableSection& section) noexcept {
    if (section.code->captured_num != 0 || section.registers.empty())
        return {};
    const RegisterSection& code = section.registers;
    // An instruction that only its handler runs spills the window's calls (and for those that
    // run in frame, the call comes back into the window after it), which costs more than the
    // common road's call: worth it where the instruction is off the road that every call
    // takes, so not before the first instruction that may jump. A frame that runs such a start
    // on the common road joins the window at its first call of window code
    // (Interpreter::adoptCallingFrame, Interpreter::joinFrame).
    bool straight = true;
    bool runs = section.paramsAreArguments && section.untypedResult;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const DecodedInstruction& d = section.decoded[i];
        switch (static_cast<Road>(code[i].road)) {
        case Road::Handler:
        case Road::PathCall: // which the window loop leaves to the handlers
            // The CALL of a name and call run as one is never dispatched by itself.
            if (i > 0 && static_cast<Road>(code[i - 1].road) == Road::GetCall)
                break;
            if (storesHeldValue(d))
                break;
            if (isDebugging(d.opc))
                return {};
            if (straight)
                runs = false;
            break;
        case Road::StoRet:
        case Road::SubscStore:
            return {};
        default:
            break;
        }
        if (mayJump(d.opc))
            straight = false;
    }
    return {runs, true};
}

} // namespace jex::vm
