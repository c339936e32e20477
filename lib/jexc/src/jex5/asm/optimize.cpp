#include <jexc/jex5/asm/optimize.h>

#include "jex5/asm/optimize_passes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace jex::compiler::jex5::assemble {

namespace {

using namespace optimizer;

using PairRule = Rewrite (*)(Instruction&, Instruction&);

// The rules of one run, in the order they are offered each position: the rules over the
// instruction and its successor, with the constant folding of the instruction alone between
// the path rules and the operand folding.
class RuleList {
public:
    explicit RuleList(Context& ctx) : mCtx(ctx) {
        const auto level = static_cast<std::int32_t>(ctx.optimizeLevel());
        if (level > static_cast<std::int32_t>(OptimizeLevel::None)) {
            mRules[mCount++] = &reducePop2;
            mRules[mCount++] = &reduceResult;
            mRules[mCount++] = &invertJumpCond;
        }
        if (level > static_cast<std::int32_t>(OptimizeLevel::Basic)) {
            mRules[mCount++] = &setToAny;
            mRules[mCount++] = &combineGetProp;
            mConstantsAt = mCount;
            mRules[mCount++] = nullptr; // the constant folding
            mRules[mCount++] = &reduceParam0Stack;
            mRules[mCount++] = &reduceParam1Stack;
        }
    }

    bool empty() const noexcept { return mCount == 0; }

    // Sweeps until a whole sweep changes nothing. Every rewrite removes an instruction or
    // turns one into a PUSH that no rule rewrites again, so this ends. The result depends on
    // the order in which rules meet the instructions (a NOT before a jump is inverted into it
    // before the NOT's operand is folded into a constant, say), and the sweeps keep that order.
    void run(inst_list_t& insts) {
        while (sweep(insts)) {
        }
    }

private:
    // One pass from the front, the list compacted in place: the kept instructions before the
    // current one are [0, cur), the current one is at `cur`, its successor at `next`.
    bool sweep(inst_list_t& insts) {
        const std::size_t size = insts.size();
        if (size == 0)
            return false;
        bool changed = false;
        std::size_t cur = 0, next = 1;
        bool atEnd = false;
        while (!atEnd) {
            for (std::size_t i = 0; i < mCount && !atEnd; ++i) {
                if (i == mConstantsAt && mConstantsAt != kNone) {
                    changed |= foldConstant(mCtx, insts[cur]);
                    continue;
                }
                if (next >= size)
                    continue;
                switch (mRules[i](insts[cur], insts[next])) {
                case Rewrite::None:
                    break;
                case Rewrite::EraseFirst:
                    // The successor becomes the current instruction.
                    insts[cur] = std::move(insts[next++]);
                    changed = true;
                    break;
                case Rewrite::EraseSecond:
                    ++next;
                    changed = true;
                    break;
                case Rewrite::EraseBoth:
                    changed = true;
                    if (next + 1 < size) {
                        insts[cur] = std::move(insts[next + 1]);
                        next += 2;
                    } else {
                        atEnd = true; // nothing follows: the kept list ends before `cur`
                    }
                    break;
                }
            }
            if (atEnd)
                break;
            ++cur;
            if (next >= size)
                break;
            if (cur != next)
                insts[cur] = std::move(insts[next]);
            ++next;
        }
        insts.erase(insts.begin() + static_cast<std::ptrdiff_t>(cur), insts.end());
        return changed;
    }

    static constexpr std::size_t kNone = ~std::size_t(0);

    Context& mCtx;
    std::array<PairRule, 8> mRules{};
    std::size_t mCount = 0;
    std::size_t mConstantsAt = kNone;
};

} // namespace

void optimize(Context& ctx, inst_list_t& insts) {
    RuleList rules(ctx);
    if (!rules.empty())
        rules.run(insts);
}

void optimize(Context& ctx) {
    if (static_cast<std::int32_t>(ctx.optimizeLevel()) <= static_cast<std::int32_t>(OptimizeLevel::None))
        return;
    for (const auto& section : ctx.sections()) {
        if (section)
            optimize(ctx, section->insts());
    }
}

} // namespace jex::compiler::jex5::assemble
