#include <jexc/jex5/asm/optimize.h>

#include "jex5/asm/optimize_passes.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace jex::compiler::jex5::assemble {

namespace {

using namespace optimizer;

// One run's sweeps over a list, the rules offered at each position in a fixed order: the
// rules over the instruction and its successor, with the constant folding of the
// instruction alone between the path rules and the operand folding; called directly and
// inline, not through a table.
template <bool Full>
class Sweeper {
public:
    explicit Sweeper(Context& ctx) : mCtx(ctx) {}

    // Sweeps until a whole sweep changes nothing. Every rewrite removes an instruction or
    // turns one into a PUSH that no rule rewrites again, so this ends. The result depends on
    // the order in which rules meet the instructions (a NOT before a jump is inverted into it
    // before the NOT's operand is folded into a constant, say), and the sweeps keep that order.
    void run(inst_list_t& insts) {
        while (sweep(insts)) {
        }
    }

private:
    // The kept instructions before the current one are [0, mCur), the current one is at
    // `mCur`, its successor at `mNext`.
    template <Rewrite (*Rule)(Instruction&, Instruction&)>
    void offer(inst_list_t& insts) {
        if (mAtEnd || mNext >= mSize)
            return;
        switch (Rule(insts[mCur], insts[mNext])) {
        case Rewrite::None:
            break;
        case Rewrite::EraseFirst:
            // The successor becomes the current instruction.
            insts[mCur] = std::move(insts[mNext++]);
            mTouched = true;
            break;
        case Rewrite::EraseSecond:
            ++mNext;
            mTouched = true;
            break;
        case Rewrite::EraseBoth:
            mTouched = true;
            if (mNext + 1 < mSize) {
                insts[mCur] = std::move(insts[mNext + 1]);
                mNext += 2;
            } else {
                mAtEnd = true; // nothing follows: the kept list ends before the current one
            }
            break;
        }
    }

    // One pass from the front, the list compacted in place. A position whose instruction and
    // successor are the very pair the last sweep offered every rule in vain is passed over:
    // the rules read nothing but the two instructions, so they would fail again.
    bool sweep(inst_list_t& insts) {
        mSize = insts.size();
        if (mSize == 0)
            return false;
        if (mChecked.size() != mSize)
            mChecked.assign(mSize, 0); // the first sweep: nothing was checked
        mChanged = false;
        mCur = 0;
        mNext = 1;
        mAtEnd = false;
        for (;;) {
            // At a position's start the current instruction stood right before its successor
            // when the sweep began.
            const bool known = mChecked[mNext - 1];
            mTouched = false;
            if (!known) {
                offer<&reducePop2>(insts);
                offer<&reduceResult>(insts);
                offer<&invertJumpCond>(insts);
                if constexpr (Full) {
                    offer<&setToAny>(insts);
                    offer<&combineGetProp>(insts);
                    if (!mAtEnd && foldConstant(mCtx, insts[mCur]))
                        mTouched = true;
                    offer<&reduceParam0Stack>(insts);
                    offer<&reduceParam1Stack>(insts);
                }
            }
            // The kept list's checks, written over the old ones at or before the current
            // instruction's old place: a change here also gives the kept instruction before
            // it a new successor.
            mChecked[mCur] = !mTouched;
            if (mTouched) {
                mChanged = true;
                if (mCur > 0)
                    mChecked[mCur - 1] = 0;
            }
            if (mAtEnd)
                break;
            ++mCur;
            if (mNext >= mSize)
                break;
            if (mCur != mNext)
                insts[mCur] = std::move(insts[mNext]);
            ++mNext;
        }
        insts.erase(insts.begin() + static_cast<std::ptrdiff_t>(mCur), insts.end());
        mChecked.resize(mCur);
        return mChanged;
    }

    Context& mCtx;
    std::size_t mSize = 0;
    std::size_t mCur = 0;
    std::size_t mNext = 0;
    bool mAtEnd = false;
    bool mTouched = false; // the current position changed
    bool mChanged = false;
    // Per instruction of the list the last sweep left: every rule was offered it and its
    // successor, and the constant folding it, and none applied.
    std::vector<unsigned char> mChecked;
};

} // namespace

void optimize(Context& ctx, inst_list_t& insts) {
    const auto level = static_cast<std::int32_t>(ctx.optimizeLevel());
    if (level > static_cast<std::int32_t>(OptimizeLevel::Basic))
        Sweeper<true>(ctx).run(insts);
    else if (level > static_cast<std::int32_t>(OptimizeLevel::None))
        Sweeper<false>(ctx).run(insts);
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
