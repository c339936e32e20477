#include <jexc/jex5/asm/optimize.h>

#include "jex5/asm/optimize_passes.h"

#include <algorithm>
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
//
// The instructions stay in their slots, linked in list order, and are compacted once at the
// end. A position whose instruction and successor are the very pair the last sweep offered
// every rule in vain is passed over (the rules read nothing but the two instructions, so
// they would fail again); a sweep goes straight from one position that needs the rules to
// the next, so that it costs what changed, not the list's length. A chain of foldings (the
// operations of 1 + 2 + 3 + ...) takes a sweep a link, as the order of the rules demands,
// and stays linear.
template <bool Full>
class Sweeper {
public:
    explicit Sweeper(Context& ctx) : mCtx(ctx) {}

    // Sweeps until a whole sweep changes nothing. Every rewrite removes an instruction or
    // turns one into a PUSH that no rule rewrites again, so this ends. The result depends on
    // the order in which rules meet the instructions (a NOT before a jump is inverted into it
    // before the NOT's operand is folded into a constant, say), and the sweeps keep that order.
    void run(inst_list_t& insts) {
        const std::size_t size = insts.size();
        if (size == 0)
            return;
        mNextOf.resize(size);
        mPrevOf.resize(size);
        mGone.assign(size, 0);
        for (std::size_t i = 0; i < size; ++i) {
            mNextOf[i] = i + 1 < size ? i + 1 : kNone;
            mPrevOf[i] = i > 0 ? i - 1 : kNone;
        }
        mFirst = 0;
        // The first sweep: nothing was checked.
        mPending.resize(size);
        for (std::size_t i = 0; i < size; ++i)
            mPending[i] = i;
        mPendingSorted = true;
        while (sweep(insts)) {
        }
        std::size_t kept = 0;
        for (std::size_t at = mFirst; at != kNone; at = mNextOf[at]) {
            if (kept != at)
                insts[kept] = std::move(insts[at]);
            ++kept;
        }
        insts.erase(insts.begin() + static_cast<std::ptrdiff_t>(kept), insts.end());
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    void unlink(std::size_t at) {
        const std::size_t before = mPrevOf[at];
        const std::size_t after = mNextOf[at];
        if (before != kNone)
            mNextOf[before] = after;
        else
            mFirst = after;
        if (after != kNone)
            mPrevOf[after] = before;
        mNextOf[at] = mPrevOf[at] = kNone;
        mGone[at] = 1;
    }

    template <Rewrite (*Rule)(Instruction&, Instruction&)>
    void offer(inst_list_t& insts) {
        if (mAtEnd || mNext == kNone)
            return;
        switch (Rule(insts[mCur], insts[mNext])) {
        case Rewrite::None:
            break;
        case Rewrite::EraseFirst: {
            // The successor becomes the current instruction.
            const std::size_t successor = mNext;
            unlink(mCur);
            mCur = successor;
            mNext = mNextOf[mCur];
            mTouched = true;
            break;
        }
        case Rewrite::EraseSecond:
            unlink(mNext);
            mNext = mNextOf[mCur];
            mTouched = true;
            break;
        case Rewrite::EraseBoth: {
            mTouched = true;
            const std::size_t after = mNextOf[mNext];
            mBefore = mPrevOf[mCur];
            unlink(mNext);
            unlink(mCur);
            if (after != kNone) {
                mCur = after;
                mNext = mNextOf[after];
            } else {
                mAtEnd = true; // nothing follows: the kept list ends before the current one
            }
            break;
        }
        }
    }

    // Marks a slot for the next sweep. Marks mostly come in list order, so they are kept in a
    // vector and sorted only when one arrives out of order.
    void mark(std::size_t at) {
        if (!mPending.empty() && mPending.back() >= at) {
            if (mPending.back() == at)
                return;
            mPendingSorted = false;
        }
        mPending.push_back(at);
    }

    // One pass from the front over the positions that need the rules, in list order.
    bool sweep(inst_list_t& insts) {
        mSweeping.swap(mPending);
        mPending.clear();
        if (!mPendingSorted) {
            std::sort(mSweeping.begin(), mSweeping.end());
            mSweeping.erase(std::unique(mSweeping.begin(), mSweeping.end()), mSweeping.end());
        }
        mPendingSorted = true;
        bool changed = false;
        std::size_t k = 0;
        const std::size_t count = mSweeping.size();
        while (k < count) {
            mCur = mSweeping[k];
            // An instruction removed since it was marked is no position.
            if (mGone[mCur]) {
                ++k;
                continue;
            }
            mNext = mNextOf[mCur];
            mAtEnd = false;
            mTouched = false;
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
            if (mTouched) {
                changed = true;
                // The changed position and the kept instruction before it, which has a new
                // successor, are offered the rules in the next sweep.
                const std::size_t before = mAtEnd ? mBefore : mPrevOf[mCur];
                if (before != kNone)
                    mark(before);
                if (!mAtEnd)
                    mark(mCur);
            }
            if (mAtEnd)
                break;
            // Past the position's last current instruction: one that became current here was
            // offered the rules here.
            while (k < count && mSweeping[k] <= mCur)
                ++k;
        }
        return changed;
    }

    Context& mCtx;
    std::vector<std::size_t> mNextOf;
    std::vector<std::size_t> mPrevOf;
    std::size_t mFirst = 0;
    std::size_t mCur = 0;
    std::size_t mNext = 0;
    std::size_t mBefore = kNone;
    bool mAtEnd = false;
    bool mTouched = false; // the current position changed
    // The instructions whose pair with their successor the next sweep offers the rules:
    // those changed and those before a change. Slots keep their list order, so the sweep
    // walks them ascending; mSweeping holds the current sweep's, reused between sweeps.
    std::vector<std::size_t> mPending;
    std::vector<std::size_t> mSweeping;
    bool mPendingSorted = true;
    std::vector<unsigned char> mGone; // per slot: unlinked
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
