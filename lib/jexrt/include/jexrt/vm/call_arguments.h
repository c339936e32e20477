#pragma once

// The arguments of a call where the caller keeps them: a list of values, or the plain value
// cells that the caller left on its evaluation stack. A frame binds them to its parameters
// and a function registered in the direct form (Method::Direct) reads them in place; either
// may move a value out. The list or the cells outlive the call.

#include <jexrt/vm/variable.h>

#include <jexrt/runtime/variant.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace jex::vm {

class CallArguments {
public:
    // None.
    CallArguments() noexcept = default;
    CallArguments(std::vector<Variant>& list) noexcept : CallArguments(list.data(), list.size()) {}
    CallArguments(std::vector<Variant>&& list) noexcept : CallArguments(list.data(), list.size()) {}
    // One value, as a setter takes it.
    explicit CallArguments(Variant& value) noexcept : CallArguments(&value, 1) {}
    CallArguments(Variant* values, std::size_t count) noexcept
        : mFirst(reinterpret_cast<std::uintptr_t>(values)), mCount(count) {}
    // Every cell must be a plain value cell.
    CallArguments(Variable* cells, std::size_t count) noexcept
        : mFirst(reinterpret_cast<std::uintptr_t>(cells) | kCells), mCount(count) {}

    std::size_t size() const noexcept { return mCount; }
    // The cells the arguments are in; null for a list of values.
    Variable* cells() const noexcept { return mFirst & kCells ? cellAt(0) : nullptr; }
    // `i` must be below size().
    Variant& operator[](std::size_t i) noexcept { return at(i); }
    const Variant& operator[](std::size_t i) const noexcept { return at(i); }
    Variant&& take(std::size_t i) noexcept { return std::move(at(i)); }

private:
    // Cells and values are aligned to more than a byte: the lowest bit tells the two apart.
    static constexpr std::uintptr_t kCells = 1;
    static_assert(alignof(Variable) > kCells && alignof(Variant) > kCells);

    Variable* cellAt(std::size_t i) const noexcept { return reinterpret_cast<Variable*>(mFirst & ~kCells) + i; }
    Variant& at(std::size_t i) const noexcept {
        return mFirst & kCells ? *cellAt(i)->plainValue() : reinterpret_cast<Variant*>(mFirst)[i];
    }

    // Two words, so that a function in the direct form takes the arguments in registers.
    std::uintptr_t mFirst = 0;
    std::size_t mCount = 0;
};
static_assert(sizeof(CallArguments) == 2 * sizeof(void*) && std::is_trivially_copyable_v<CallArguments>);

} // namespace jex::vm
