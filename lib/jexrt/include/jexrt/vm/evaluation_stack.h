#pragma once

// A frame's evaluation stack: the cells of the expressions being evaluated, in the order of a
// vector of cells. Its cells are a window of the actor's value region, opened at the region's
// top when the frame starts and closed when it ends, innermost first; the window never moves,
// so a cell's address holds while the frame lasts. The window begins with the frame's
// variables, a fixed number of cells below the stack's first one; variables more than the
// region has room for take a block of their own instead, so a frame's variable count has no
// bound but memory. Pushing and popping are inline and small, so
// that the interpreter's short roads keep them in the dispatch loop; only the push past the
// region's backed end, which grows it, is out of line.

#include <jexrt/vm/value_region.h>
#include <jexrt/vm/variable.h>

#include <jex/types/assert.h>
#include <jex/types/non_copy_move.h>

#include <cstddef>
#include <new>
#include <utility>

namespace jex::vm {

class EvaluationStack : public non_copy_move {
public:
    using value_type = Variable;
    using size_type = std::size_t;
    using iterator = Variable*;
    using const_iterator = const Variable*;

    // Closed: the stack takes cells only once opened.
    explicit EvaluationStack(ValueRegion& region) noexcept : mRegion(region) {}
    ~EvaluationStack() {
        if (isOpen())
            close();
    }

    // The window opened at the region's top, above the innermost open one, with `variables`
    // void value cells below an empty stack (the region grows for them when it must); where it
    // cannot, they take a block of their own (openApart).
    void open(std::size_t variables = 0) {
        EvaluationStack* const outer = mRegion.mInnermost;
        Variable* const floor = outer ? outer->mEnd : mRegion.mBase;
        if (__builtin_expect(variables > static_cast<std::size_t>(mRegion.mLimit - floor), false) &&
            !mRegion.reach(floor, variables)) {
            openApart(outer, floor, 0, 0, variables);
            return;
        }
        for (Variable *cell = floor, *end = floor + variables; cell != end; ++cell)
            ::new (static_cast<void*>(cell)) Variable();
        mOuter = outer;
        mFloor = floor;
        mBegin = mEnd = floor + variables;
        mLimit = mRegion.mLimit;
        mRegion.mInnermost = this;
    }
    // The window opened over the top cells of the innermost window, which it takes over from
    // it: `arguments` plain value cells under their count cell, a plain integer, whose first
    // `parameters` become the first variables as they are. Arguments past them up to
    // `variables` become void value cells, those beyond `variables` are destroyed, and void
    // value cells follow up to `variables`, the first in the count cell's place, which holds
    // nothing to destroy. The outer window then ends at the first argument. The region grows for
    // the variables when it must; where it cannot, they take a block of their own (openApart).
    [[gnu::always_inline]] void openOver(std::size_t arguments, std::size_t parameters, std::size_t variables) {
        EvaluationStack* const outer = mRegion.mInnermost;
        Variable* const floor = outer->mEnd - (arguments + 1);
        if (__builtin_expect(variables > static_cast<std::size_t>(mRegion.mLimit - floor), false) &&
            !mRegion.reach(floor, variables)) {
            openApart(outer, floor, arguments, parameters, variables);
            return;
        }
        const std::size_t kept = arguments < variables ? arguments : variables;
        for (std::size_t i = arguments < parameters ? arguments : parameters; i < kept; ++i)
            floor[i].resetVariable();
        for (std::size_t i = variables; i < arguments; ++i)
            floor[i].~Variable();
        for (std::size_t i = arguments; i < variables; ++i)
            ::new (static_cast<void*>(floor + i)) Variable();
        outer->mEnd = floor;
        mOuter = outer;
        mFloor = floor;
        mBegin = mEnd = floor + variables;
        mLimit = mRegion.mLimit;
        mRegion.mInnermost = this;
    }
    // The variables' cells destroyed; the stack's cells stay until the window closes.
    void destroyVariables() noexcept {
        if (__builtin_expect(mApart != nullptr, false)) {
            freeApart();
            return;
        }
        for (Variable* cell = mFloor; cell != mBegin; ++cell)
            cell->~Variable();
        mFloor = mBegin;
    }
    // The cells destroyed (the stack's, then any variables left) and the window closed; the
    // region's top goes back to the end of the enclosing frame's window. Frames nest: only the
    // innermost open window may close. A closed stack holds no cells: a push on it fails the
    // region's check that the stack is open.
    [[gnu::always_inline]] void close() noexcept {
        clear();
        destroyVariables();
        JEX_ASSERT(mRegion.mInnermost == this);
        mRegion.mInnermost = mOuter;
        mFloor = mBegin = mEnd = mLimit = nullptr;
    }
    bool isOpen() const noexcept { return mLimit != nullptr; }

    // The frame's variables: the cells of the window below the stack, or of their own block.
    Variable* variables() const noexcept { return mFloor; }
    std::size_t variableCount() const noexcept {
        return __builtin_expect(mApart != nullptr, false) ? mApartCount : static_cast<std::size_t>(mBegin - mFloor);
    }

    bool empty() const noexcept { return mEnd == mBegin; }
    std::size_t size() const noexcept { return static_cast<std::size_t>(mEnd - mBegin); }

    Variable& operator[](std::size_t index) noexcept { return mBegin[index]; }
    const Variable& operator[](std::size_t index) const noexcept { return mBegin[index]; }
    Variable& back() noexcept { return mEnd[-1]; }
    const Variable& back() const noexcept { return mEnd[-1]; }
    iterator begin() noexcept { return mBegin; }
    iterator end() noexcept { return mEnd; }
    const_iterator begin() const noexcept { return mBegin; }
    const_iterator end() const noexcept { return mEnd; }

    // The arguments may name a cell of this stack: cells never move, so the new cell is made
    // from them in place.
    template <typename... Args>
    Variable& emplace_back(Args&&... args) {
        if (mEnd == mLimit)
            overflow();
        Variable* cell = ::new (static_cast<void*>(mEnd)) Variable(std::forward<Args>(args)...);
        ++mEnd;
        return *cell;
    }
    void push_back(Variable&& cell) { emplace_back(std::move(cell)); }
    // Pushes a value cell holding void, whose scalar the caller then sets.
    [[gnu::always_inline]] Primitive& pushVoid() {
        if (mEnd == mLimit)
            overflow();
        Variable* cell = ::new (static_cast<void*>(mEnd)) Variable();
        ++mEnd;
        return cell->plainValue()->getPrimitive();
    }
    // An integer cell: the end moved first, so that no store lies between making the cell and
    // writing it (the value's type byte may alias any store), which lets both be one.
    [[gnu::always_inline]] void pushInteger(long long value) {
        if (mEnd == mLimit)
            overflow();
        Variable* const cell = mEnd++;
        ::new (static_cast<void*>(cell)) Variable();
        cell->ownValue().testedPrimitive().setInteger(value);
    }
    [[gnu::always_inline]] void pop_back() noexcept {
        --mEnd;
        mEnd->~Variable();
    }
    // pop_back of a value cell holding a scalar that owns nothing (an integer, a boolean, a
    // number): there is nothing to destroy.
    [[gnu::always_inline]] void dropScalar() noexcept { --mEnd; }
    // The same for the top `count` cells at once.
    [[gnu::always_inline]] void dropScalars(std::size_t count) noexcept { mEnd -= count; }

    // The cells above the range move down into its place.
    iterator erase(iterator first, iterator last) noexcept {
        iterator to = first;
        for (iterator from = last; from != mEnd; ++from, ++to)
            *to = std::move(*from);
        shrinkTo(to);
        return first;
    }
    void clear() noexcept { shrinkTo(mBegin); }
    // Drops the top `count` cells, of which there must be as many: a call's arguments leave
    // the stack so, without the growing half of resize.
    void dropTop(std::size_t count) noexcept { shrinkTo(mEnd - count); }
    // Fewer cells drop the top ones; more add empty value cells.
    void resize(std::size_t count) {
        if (count <= size()) {
            shrinkTo(mBegin + count);
            return;
        }
        while (size() < count)
            emplace_back();
    }

private:
    void shrinkTo(Variable* end) noexcept {
        while (mEnd != end)
            pop_back();
    }
    // A push at the end of the cells backed when the window opened: the stack goes on to the
    // region's backed end, which grows when the push needs it; Script_StackOverFlow when it cannot
    // (the region's end, or no memory or address space left). A push on a closed stack is a
    // broken invariant.
    [[gnu::noinline, gnu::cold]] void overflow();
    [[noreturn, gnu::noinline, gnu::cold]] static void regionFull();
    // The window opened as open and openOver open it, for variables more than the region can
    // hold above the window below: they take a block of their own, the parameters moved into it, and the
    // window in the region holds the stack alone. Script_StackOverFlow, with nothing changed,
    // when the block cannot be had.
    [[gnu::noinline, gnu::cold]] void openApart(EvaluationStack* outer, Variable* floor, std::size_t arguments,
                                                std::size_t parameters, std::size_t variables);
    [[gnu::noinline, gnu::cold]] void freeApart() noexcept;

    ValueRegion& mRegion;
    Variable* mFloor = nullptr; // the window's first cell, the first variable's
    Variable* mBegin = nullptr;
    Variable* mEnd = nullptr;
    Variable* mLimit = nullptr; // the region's backed end as last seen while open; null while closed
    EvaluationStack* mOuter = nullptr; // the window open below this one
    Variable* mApart = nullptr; // the variables' own block, where the region had not room for them
    std::size_t mApartCount = 0;
};

} // namespace jex::vm
