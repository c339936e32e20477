#pragma once

// A frame's evaluation stack: the cells of the expressions being evaluated, in the order of a
// vector of cells. Pushing and popping are inline and small, so that the interpreter's short
// roads keep them in the dispatch loop; only growing the storage is out of line.

#include <jexrt/vm/variable.h>

#include <cstddef>
#include <new>
#include <utility>

namespace jex::vm {

class EvaluationStack {
public:
    using value_type = Variable;
    using size_type = std::size_t;
    using iterator = Variable*;
    using const_iterator = const Variable*;

    EvaluationStack() noexcept = default;
    EvaluationStack(EvaluationStack&& other) noexcept { swap(other); }
    EvaluationStack& operator=(EvaluationStack&& other) noexcept {
        EvaluationStack taken(std::move(other));
        swap(taken);
        return *this;
    }
    EvaluationStack(const EvaluationStack&) = delete;
    EvaluationStack& operator=(const EvaluationStack&) = delete;
    ~EvaluationStack() {
        clear();
        ::operator delete(mBegin);
    }

    bool empty() const noexcept { return mEnd == mBegin; }
    std::size_t size() const noexcept { return static_cast<std::size_t>(mEnd - mBegin); }
    std::size_t capacity() const noexcept { return static_cast<std::size_t>(mCapacityEnd - mBegin); }

    Variable& operator[](std::size_t index) noexcept { return mBegin[index]; }
    const Variable& operator[](std::size_t index) const noexcept { return mBegin[index]; }
    Variable& back() noexcept { return mEnd[-1]; }
    const Variable& back() const noexcept { return mEnd[-1]; }
    iterator begin() noexcept { return mBegin; }
    iterator end() noexcept { return mEnd; }
    const_iterator begin() const noexcept { return mBegin; }
    const_iterator end() const noexcept { return mEnd; }

    // The arguments may name a cell of this stack: the new cell is made before any moves.
    template <typename... Args>
    Variable& emplace_back(Args&&... args) {
        if (mEnd == mCapacityEnd)
            return emplaceGrowing(std::forward<Args>(args)...);
        Variable* cell = ::new (static_cast<void*>(mEnd)) Variable(std::forward<Args>(args)...);
        ++mEnd;
        return *cell;
    }
    void push_back(Variable&& cell) { emplace_back(std::move(cell)); }
    // Pushes a value cell holding void, whose scalar the caller then sets: the room is made
    // first, so that the new cell's fields are known where the caller writes them.
    [[gnu::always_inline]] Primitive& pushVoid() {
        if (mEnd == mCapacityEnd)
            grow();
        Variable* cell = ::new (static_cast<void*>(mEnd)) Variable();
        ++mEnd;
        return cell->plainValue()->getPrimitive();
    }
    [[gnu::always_inline]] void pop_back() noexcept {
        --mEnd;
        mEnd->~Variable();
    }
    // pop_back of a value cell holding a scalar that owns nothing (an integer, a boolean, a
    // number): there is nothing to destroy.
    [[gnu::always_inline]] void dropScalar() noexcept { --mEnd; }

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
        reserve(count);
        while (size() < count)
            emplace_back();
    }
    void reserve(std::size_t count) {
        if (count > capacity())
            adopt(allocate(count), count);
    }
    void swap(EvaluationStack& other) noexcept {
        std::swap(mBegin, other.mBegin);
        std::swap(mEnd, other.mEnd);
        std::swap(mCapacityEnd, other.mCapacityEnd);
    }

private:
    void shrinkTo(Variable* end) noexcept {
        while (mEnd != end)
            pop_back();
    }

    static Variable* allocate(std::size_t count) {
        return static_cast<Variable*>(::operator new(count * sizeof(Variable)));
    }
    std::size_t grownCapacity() const noexcept { return capacity() < 8 ? 16 : capacity() * 2; }

    [[gnu::noinline]] void grow() { reserve(grownCapacity()); }
    template <typename... Args>
    [[gnu::noinline]] Variable& emplaceGrowing(Args&&... args) {
        const std::size_t count = grownCapacity();
        Variable* storage = allocate(count);
        Variable* cell = nullptr;
        try {
            cell = ::new (static_cast<void*>(storage + size())) Variable(std::forward<Args>(args)...);
        } catch (...) {
            ::operator delete(storage);
            throw;
        }
        adopt(storage, count);
        ++mEnd;
        return *cell;
    }
    // Moves the cells to the front of `storage` (room for `count`) and frees the old storage.
    void adopt(Variable* storage, std::size_t count) noexcept;

    Variable* mBegin = nullptr;
    Variable* mEnd = nullptr;
    Variable* mCapacityEnd = nullptr;
};

inline void EvaluationStack::adopt(Variable* storage, std::size_t count) noexcept {
    Variable* to = storage;
    for (Variable* from = mBegin; from != mEnd; ++from, ++to) {
        ::new (static_cast<void*>(to)) Variable(std::move(*from));
        from->~Variable();
    }
    ::operator delete(mBegin);
    mBegin = storage;
    mEnd = to;
    mCapacityEnd = storage + count;
}

} // namespace jex::vm
