#pragma once

// The grammar's semantic values that are more than a node pointer, a flag or a kind: names,
// literals, lists and the parts of declarations are made here for one parse, so that the
// parser's stack carries plain pointers to them, copied without a move or a destructor per
// shift and reduction. The parser's stacks move here too once they outgrow their first room.
// Everything made lives until the store ends (after the parse, or when an error unwinds it);
// the nodes take what they keep by moving it out.

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <type_traits>
#include <utility>

namespace jex::compiler::jex5::grammar {

class ValueStore {
public:
    ValueStore() = default;
    ValueStore(const ValueStore&) = delete;
    ValueStore& operator=(const ValueStore&) = delete;
    ~ValueStore() {
        for (Held* held = mLast; held;) {
            Held* before = held->before;
            held->~Held();
            held = before;
        }
    }

    // T(args...) in the store.
    template <class T, class... Args>
    T* make(Args&&... args) {
        if constexpr (std::is_trivially_destructible_v<T>) {
            return new (mArena.allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
        } else {
            auto* held = new (mArena.allocate(sizeof(HeldValue<T>), alignof(HeldValue<T>)))
                HeldValue<T>(std::forward<Args>(args)...);
            held->before = mLast;
            mLast = held;
            return &held->value;
        }
    }

    // An array of `room` plain values in the store whose first `count` are copied from `from`.
    template <class T>
    T* copyOf(const T* from, std::size_t count, std::size_t room) {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        T* to = static_cast<T*>(mArena.allocate(room * sizeof(T), alignof(T)));
        std::uninitialized_copy_n(from, count, to);
        return to;
    }

private:
    // What must be destroyed, newest first.
    struct Held {
        Held* before = nullptr;
        virtual ~Held() = default;
    };
    template <class T>
    struct HeldValue final : Held {
        template <class... Args>
        explicit HeldValue(Args&&... args) : value(std::forward<Args>(args)...) {}
        T value;
    };

    std::pmr::monotonic_buffer_resource mArena;
    Held* mLast = nullptr;
};

} // namespace jex::compiler::jex5::grammar
