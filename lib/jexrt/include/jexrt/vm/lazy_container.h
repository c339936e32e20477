#pragma once

// A standard container made on its first entry. A stack frame has several hash containers
// that almost every frame leaves empty; an empty standard hash container still costs its
// construction and a bucket clear when it is destroyed, on every script call.

#include <cstddef>
#include <memory>
#include <utility>

namespace jex::vm {

template <class Container>
class LazyContainer {
public:
    LazyContainer() noexcept = default;

    bool empty() const noexcept { return !mData || mData->empty(); }
    std::size_t size() const noexcept { return mData ? mData->size() : 0; }

    // The container, made now when it does not exist yet.
    Container& get() {
        if (!mData)
            mData = std::make_unique<Container>();
        return *mData;
    }
    // Back to no container.
    void reset() noexcept { mData.reset(); }
    // The container when it exists, else null.
    const Container* find() const noexcept { return mData.get(); }

    // Replaces the entries; an empty replacement of a container never made makes none.
    LazyContainer& operator=(const Container& entries) {
        if (mData || !entries.empty())
            get() = entries;
        return *this;
    }
    LazyContainer& operator=(Container&& entries) {
        if (mData || !entries.empty())
            get() = std::move(entries);
        return *this;
    }

    template <class... Args>
    auto emplace(Args&&... args) {
        return get().emplace(std::forward<Args>(args)...);
    }
    template <class Key>
    auto& operator[](Key&& key) {
        return get()[std::forward<Key>(key)];
    }

private:
    std::unique_ptr<Container> mData;
};

} // namespace jex::vm
