#pragma once

// The arguments of a call where the caller keeps them: a list of values, or the plain value
// cells that the caller left on its evaluation stack. A frame binds them to its parameters
// and a function registered in the direct form (Method::Direct) reads them in place; either
// may move a value out. The list or the cells outlive the call.

#include <jexrt/vm/variable.h>

#include <jexrt/runtime/variant.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace jex::vm {

class CallArguments {
public:
    // None.
    CallArguments() noexcept : mCount(0) {}
    CallArguments(std::vector<Variant>& list) noexcept : mList(list.data()), mCount(list.size()) {}
    CallArguments(std::vector<Variant>&& list) noexcept : mList(list.data()), mCount(list.size()) {}
    // One value, as a setter takes it.
    explicit CallArguments(Variant& value) noexcept : mList(&value), mCount(1) {}
    CallArguments(Variant* values, std::size_t count) noexcept : mList(values), mCount(count) {}
    // Every cell must be a plain value cell.
    CallArguments(Variable* cells, std::size_t count) noexcept : mCells(cells), mCount(count) {}

    std::size_t size() const noexcept { return mCount; }
    // The cells the arguments are in; null for a list of values.
    Variable* cells() const noexcept { return mCells; }
    // `i` must be below size().
    Variant& operator[](std::size_t i) noexcept { return mList ? mList[i] : *mCells[i].plainValue(); }
    const Variant& operator[](std::size_t i) const noexcept { return mList ? mList[i] : *mCells[i].plainValue(); }
    Variant&& take(std::size_t i) noexcept { return std::move((*this)[i]); }

private:
    Variant* mList = nullptr;
    Variable* mCells = nullptr;
    std::size_t mCount;
};

} // namespace jex::vm
