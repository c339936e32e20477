#pragma once

#include <QHash>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace jex {

// A typed integer identifier. The tag type keeps ids of different owners apart (a
// check point number cannot be passed where a symbol id is expected) at no cost over
// the bare integer. A default-constructed id holds `DefaultValue`, which doubles as
// the "no id" value that `empty` tests for.
template <typename Tag, typename T, T DefaultValue = T{}>
class id_base_t {
    static_assert(std::is_integral_v<T>, "ids are integers");

public:
    using tag_type = Tag;
    using value_type = T;
    static constexpr T default_value = DefaultValue;

    constexpr id_base_t() noexcept = default;
    constexpr explicit id_base_t(T id) noexcept : mId(id) {}

    constexpr T id() const noexcept { return mId; }
    constexpr bool empty() const noexcept { return mId == DefaultValue; }

    constexpr id_base_t& operator++() noexcept {
        ++mId;
        return *this;
    }
    constexpr id_base_t operator++(int) noexcept {
        id_base_t old = *this;
        ++mId;
        return old;
    }

    friend constexpr bool operator==(id_base_t a, id_base_t b) noexcept { return a.mId == b.mId; }
    friend constexpr bool operator!=(id_base_t a, id_base_t b) noexcept { return a.mId != b.mId; }
    friend constexpr bool operator<(id_base_t a, id_base_t b) noexcept { return a.mId < b.mId; }
    friend constexpr bool operator<=(id_base_t a, id_base_t b) noexcept { return a.mId <= b.mId; }
    friend constexpr bool operator>(id_base_t a, id_base_t b) noexcept { return a.mId > b.mId; }
    friend constexpr bool operator>=(id_base_t a, id_base_t b) noexcept { return a.mId >= b.mId; }

    friend uint qHash(id_base_t v, uint seed = 0) noexcept { return ::qHash(v.mId, seed); }

private:
    T mId = DefaultValue;
};

// A typed identifier issued from a process-wide counter of its tag type: every owner
// kind counts on its own, the first id issued is 1 and ids are never reused. A
// default-constructed id is 0 (not issued); owners call `issue` where they need a
// fresh one.
template <typename Tag, typename T = std::uint64_t>
class issuable_id_base_t : public id_base_t<Tag, T, T{0}> {
    using base = id_base_t<Tag, T, T{0}>;
    static_assert(std::is_unsigned_v<T>, "issued ids count up from 1");
    static_assert(std::atomic<T>::is_always_lock_free, "issuing an id must not take a lock");

public:
    using base::base;
    constexpr issuable_id_base_t() noexcept = default;

    static issuable_id_base_t issue() noexcept {
        return issuable_id_base_t(sCounter.fetch_add(1, std::memory_order_relaxed) + 1);
    }

private:
    // One counter per tag type for the whole process (templated statics are unique
    // across shared objects on this platform).
    static inline std::atomic<T> sCounter{0};
};


// A typed identifier issued from a process-wide counter of its tag type that also carries
// a tag value naming its owner (a reference manager for handles, a label kind for jump
// labels). The number alone identifies: equality, order and hashing ignore the tag value.
// A default-constructed id is 0 with a value-initialised tag value and is `empty`.
template <typename Tag, typename TagValue, typename T = std::uint64_t>
class issuable_id_with_tag_base_t {
    static_assert(std::is_unsigned_v<T>, "issued ids count up from 1");
    static_assert(std::atomic<T>::is_always_lock_free, "issuing an id must not take a lock");

public:
    using tag_type = Tag;
    using tag_value_type = TagValue;
    using value_type = T;

    constexpr issuable_id_with_tag_base_t() noexcept = default;
    constexpr issuable_id_with_tag_base_t(T id, TagValue tag) noexcept : mId(id), mTag(tag) {}

    constexpr T id() const noexcept { return mId; }
    constexpr const TagValue& tag() const noexcept { return mTag; }
    constexpr bool empty() const noexcept { return mId == T{0}; }

    static issuable_id_with_tag_base_t issue(TagValue tag) noexcept {
        return issuable_id_with_tag_base_t(sCounter.fetch_add(1, std::memory_order_relaxed) + 1, tag);
    }

    friend constexpr bool operator==(const issuable_id_with_tag_base_t& a,
                                     const issuable_id_with_tag_base_t& b) noexcept {
        return a.mId == b.mId;
    }
    friend constexpr bool operator!=(const issuable_id_with_tag_base_t& a,
                                     const issuable_id_with_tag_base_t& b) noexcept {
        return a.mId != b.mId;
    }
    friend constexpr bool operator<(const issuable_id_with_tag_base_t& a,
                                    const issuable_id_with_tag_base_t& b) noexcept {
        return a.mId < b.mId;
    }
    friend uint qHash(const issuable_id_with_tag_base_t& v, uint seed = 0) noexcept {
        return ::qHash(v.mId, seed);
    }

private:
    T mId = T{0};
    TagValue mTag{};

    static inline std::atomic<T> sCounter{0};
};

} // namespace jex

namespace std {

template <typename Tag, typename T, T DefaultValue>
struct hash<jex::id_base_t<Tag, T, DefaultValue>> {
    size_t operator()(jex::id_base_t<Tag, T, DefaultValue> v) const noexcept { return hash<T>{}(v.id()); }
};

template <typename Tag, typename T>
struct hash<jex::issuable_id_base_t<Tag, T>> {
    size_t operator()(jex::issuable_id_base_t<Tag, T> v) const noexcept { return hash<T>{}(v.id()); }
};

template <typename Tag, typename TagValue, typename T>
struct hash<jex::issuable_id_with_tag_base_t<Tag, TagValue, T>> {
    size_t operator()(const jex::issuable_id_with_tag_base_t<Tag, TagValue, T>& v) const noexcept {
        return hash<T>{}(v.id());
    }
};

} // namespace std
