#include <jexc/jex5/asm/optimize.h>

#include "jex5/asm/optimize_passes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace jex::compiler::jex5::assemble {

namespace {

using namespace optimizer;

// The passes of one run, in the order they are offered each position. They live on the
// caller's stack: building them allocates nothing.
class PassList {
public:
    explicit PassList(Context& ctx) : mConstants(ctx) {
        const auto level = static_cast<std::int32_t>(ctx.optimizeLevel());
        if (level > static_cast<std::int32_t>(OptimizeLevel::None)) {
            mPasses[mCount++] = &mPop2;
            mPasses[mCount++] = &mResult;
            mPasses[mCount++] = &mInvertJump;
        }
        if (level > static_cast<std::int32_t>(OptimizeLevel::Basic)) {
            mPasses[mCount++] = &mSetToAny;
            mPasses[mCount++] = &mCombineGetProp;
            mPasses[mCount++] = &mConstants;
            mPasses[mCount++] = &mParam0;
            mPasses[mCount++] = &mParam1;
        }
    }

    bool empty() const noexcept { return mCount == 0; }

    // Sweeps the list until a whole sweep changes nothing. Every rewrite removes an
    // instruction or turns one into a PUSH that no pass rewrites again, so this ends.
    void run(inst_list_t& insts) {
        bool changed = true;
        while (changed) {
            changed = false;
            for (auto it = insts.begin(); it != insts.end(); ++it) {
                for (std::size_t i = 0; i < mCount; ++i) {
                    if (mPasses[i]->apply(insts, it)) {
                        changed = true;
                        if (it == insts.end())
                            break;
                    }
                }
                if (it == insts.end())
                    break;
            }
        }
    }

private:
    LocalOptimizerReductionPop2 mPop2;
    LocalOptimizerReductionResult mResult;
    LocalOptimizerInvertJumpCond mInvertJump;
    LocalOptimizerSetToAny mSetToAny;
    LocalOptimizerCombineGetProp mCombineGetProp;
    LocalOptimizerConstantProgation mConstants;
    LocalOptimizerReductionParam0Stack mParam0;
    LocalOptimizerReductionParam1Stack mParam1;
    std::array<LocalOptimizer*, 8> mPasses{};
    std::size_t mCount = 0;
};

} // namespace

void optimize(Context& ctx, inst_list_t& insts) {
    PassList passes(ctx);
    if (!passes.empty())
        passes.run(insts);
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
