#pragma once

#include <jex/types/vector_growth.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace jex {

// A vector whose erasures cost the shorter side: an element erased in the front half moves
// the elements before it up by one and leaves a free slot at the front, so that emptying a
// long vector from its front is linear overall, not quadratic. The free slots are given back
// once they outnumber the elements. Iterators are the vector's and, as with a vector, an
// erasure or an insertion invalidates them.
template <typename T>
class FrontErasableVector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    bool empty() const noexcept { return mItems.size() == mFront; }
    std::size_t size() const noexcept { return mItems.size() - mFront; }

    T& operator[](std::size_t i) { return mItems[mFront + i]; }
    const T& operator[](std::size_t i) const { return mItems[mFront + i]; }
    T& back() { return mItems.back(); }
    const T& back() const { return mItems.back(); }

    iterator begin() noexcept { return mItems.begin() + std::ptrdiff_t(mFront); }
    iterator end() noexcept { return mItems.end(); }
    const_iterator begin() const noexcept { return mItems.begin() + std::ptrdiff_t(mFront); }
    const_iterator end() const noexcept { return mItems.end(); }

    void push_back(T&& value) {
        makeRoom();
        mItems.push_back(std::move(value));
    }
    iterator insert(const_iterator at, T&& value) {
        const std::ptrdiff_t offset = at - mItems.cbegin();
        makeRoom();
        return mItems.insert(mItems.cbegin() + offset, std::move(value));
    }

    // Returns the position after the erased element.
    iterator erase(const_iterator at) {
        const std::size_t index = std::size_t(at - begin());
        if (index >= size() / 2)
            return mItems.erase(at);
        const iterator first = begin();
        std::move_backward(first, first + std::ptrdiff_t(index), first + std::ptrdiff_t(index) + 1);
        *first = T();
        ++mFront;
        if (mFront > size()) {
            mItems.erase(mItems.begin(), mItems.begin() + std::ptrdiff_t(mFront));
            mFront = 0;
        }
        return begin() + std::ptrdiff_t(index);
    }

private:
    // Room for one more element, grown as grownCapacity says.
    void makeRoom() {
        if (mItems.size() == mItems.capacity())
            mItems.reserve(grownCapacity(mItems.capacity(), mItems.size() + 1));
    }

    std::vector<T> mItems;
    // The free slots before the first element.
    std::size_t mFront = 0;
};

} // namespace jex
