#pragma once

#include <jexc/jex5/asm/context.h>

#include <iterator>

namespace jex::compiler::jex5::assemble::optimizer {

// One rewrite rule. `it` designates the current instruction; a pass that rewrites returns
// true and may move `it` (possibly to the end), so that the remaining passes of the same
// position see what now stands there.
class LocalOptimizer {
public:
    virtual ~LocalOptimizer() = default;
    virtual bool apply(inst_list_t& insts, inst_list_t::iterator& it) = 0;
};

// A rule over the current instruction and its successor.
class LocalOptimizer2Inst : public LocalOptimizer {
public:
    bool apply(inst_list_t& insts, inst_list_t::iterator& it) final {
        const auto next = std::next(it);
        return next != insts.end() && applyPair(insts, it, *it, *next);
    }

protected:
    virtual bool applyPair(inst_list_t& insts, inst_list_t::iterator& it, Instruction& first,
                           Instruction& second) = 0;
};

// Level 1: a value pushed only to be popped is not made.
class LocalOptimizerReductionPop2 final : public LocalOptimizer2Inst {
protected:
    bool applyPair(inst_list_t& insts, inst_list_t::iterator& it, Instruction& first, Instruction& second) override;
};

// Level 1: a result popped or stored right away becomes the accumulator mode of its producer.
class LocalOptimizerReductionResult final : public LocalOptimizer2Inst {
protected:
    bool applyPair(inst_list_t& insts, inst_list_t::iterator& it, Instruction& first, Instruction& second) override;
};

// Level 1: NOT before a conditional jump becomes the opposite jump.
class LocalOptimizerInvertJumpCond final : public LocalOptimizer2Inst {
protected:
    bool applyPair(inst_list_t& insts, inst_list_t::iterator& it, Instruction& first, Instruction& second) override;
};

// Level 2: an assignment to a name looked up right before it names its target by path.
class LocalOptimizerSetToAny final : public LocalOptimizer2Inst {
protected:
    bool applyPair(inst_list_t& insts, inst_list_t::iterator& it, Instruction& first, Instruction& second) override;
};

// Level 2: a chain of property reads becomes one path read.
class LocalOptimizerCombineGetProp final : public LocalOptimizer2Inst {
protected:
    bool applyPair(inst_list_t& insts, inst_list_t::iterator& it, Instruction& first, Instruction& second) override;
};

// Level 2: an operation whose inputs are all constants becomes a PUSH of its value.
class LocalOptimizerConstantProgation final : public LocalOptimizer {
public:
    explicit LocalOptimizerConstantProgation(Context& ctx) noexcept : mCtx(ctx) {}
    bool apply(inst_list_t& insts, inst_list_t::iterator& it) override;

private:
    Context& mCtx;
};

// Level 2: a PUSH or LOAD that feeds the top-of-stack input becomes that input's operand.
class LocalOptimizerReductionParam0Stack final : public LocalOptimizer2Inst {
protected:
    bool applyPair(inst_list_t& insts, inst_list_t::iterator& it, Instruction& first, Instruction& second) override;
};

// Level 2: the same for the input below it, once the top one is folded.
class LocalOptimizerReductionParam1Stack final : public LocalOptimizer2Inst {
protected:
    bool applyPair(inst_list_t& insts, inst_list_t::iterator& it, Instruction& first, Instruction& second) override;
};

} // namespace jex::compiler::jex5::assemble::optimizer
