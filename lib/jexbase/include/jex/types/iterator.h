#pragma once

#include <jex/types/assert.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace jex {

// Random-access iterator over an indexable container. It keeps the container and a
// position rather than a pointer into the buffer, so it survives reallocation and
// implicit-sharing detaches as long as the position stays within the size.
template <class C, class E>
class basic_iterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::remove_const_t<E>;
    using difference_type = std::ptrdiff_t;
    using pointer = E*;
    using reference = E&;

    C* _v = nullptr;
    std::uint64_t _p = 0;

    basic_iterator() noexcept = default;
    basic_iterator(C* v, std::uint64_t p) noexcept : _v(v), _p(p) {}

    // A mutable iterator converts to the read-only one.
    template <class C2, class E2,
              class = std::enable_if_t<std::is_convertible_v<C2*, C*> && !std::is_same_v<C2, C>>>
    basic_iterator(const basic_iterator<C2, E2>& other) noexcept : _v(other._v), _p(other._p) {}

    reference operator*() const {
        checkValid();
        return (*_v)[_p];
    }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }

    basic_iterator& operator+=(difference_type n) {
        advance(n);
        return *this;
    }
    basic_iterator& operator-=(difference_type n) {
        advance(-n);
        return *this;
    }
    basic_iterator& operator++() { return *this += 1; }
    basic_iterator& operator--() { return *this -= 1; }
    basic_iterator operator++(int) {
        basic_iterator t = *this;
        ++*this;
        return t;
    }
    basic_iterator operator--(int) {
        basic_iterator t = *this;
        --*this;
        return t;
    }
    friend basic_iterator operator+(basic_iterator it, difference_type n) { return it += n; }
    friend basic_iterator operator+(difference_type n, basic_iterator it) { return it += n; }
    friend basic_iterator operator-(basic_iterator it, difference_type n) { return it -= n; }

    difference_type operator-(const basic_iterator& rhs) const {
        checkSame(rhs);
        return static_cast<difference_type>(_p) - static_cast<difference_type>(rhs._p);
    }
    bool operator==(const basic_iterator& rhs) const {
        checkSame(rhs);
        return _p == rhs._p;
    }
    bool operator!=(const basic_iterator& rhs) const { return !(*this == rhs); }
    bool operator<(const basic_iterator& rhs) const {
        checkSame(rhs);
        return _p < rhs._p;
    }
    bool operator<=(const basic_iterator& rhs) const {
        checkSame(rhs);
        return _p <= rhs._p;
    }
    bool operator>(const basic_iterator& rhs) const { return rhs < *this; }
    bool operator>=(const basic_iterator& rhs) const { return rhs <= *this; }

    void checkSame(const basic_iterator& rhs) const { JEX_ASSERT(_v == rhs._v); }
    void checkValid() const { JEX_ASSERT(_v && _p <= _v->size()); }

private:
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
    void advance(difference_type n) {
        checkValid();
        if (n >= 0)
            JEX_ASSERT(_p+n <= _v->size());
        else
            JEX_ASSERT(_p >= -n);
        _p += static_cast<std::uint64_t>(n);
    }
#pragma GCC diagnostic pop
};

} // namespace jex
