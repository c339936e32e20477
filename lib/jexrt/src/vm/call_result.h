#pragma once

// The delivery of a call's result to the calling frame, inline for both ends of a script
// call: the CALL that returns at once, and the return of a call run in a record.

#include "fast_operands.h"

#include <jexrt/vm/interpreter.h>

#include <jexc/jex5/instruction.h>

#include <utility>

namespace jex::vm {

[[gnu::always_inline]] inline void Interpreter::deliverCallResult(const DecodedInstruction& d, Variant&& result) {
    switch (d.flags & compiler::jex5::OpFlags::AccMask) {
    case compiler::jex5::OpFlags::AccDiscard:
        break;
    case compiler::jex5::OpFlags::AccVariable: {
        // A plain variable takes the result as it is: what storing through the slot would do.
        if (Variant* plain = mFrame->mVariableStack[d.var].plainValue())
            assignValue(*plain, std::move(result));
        else
            mFrame->storeSlot(d.var, std::move(result));
        break;
    }
    default:
        mFrame->calcStack.emplace_back(std::move(result));
        break;
    }
}

} // namespace jex::vm
