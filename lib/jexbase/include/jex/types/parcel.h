#pragma once

#include <jex/types/id_base.h>

#include <any>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace jex {

// The in-memory message between threads of one process: a 32-bit header free for the
// sender and a first-in first-out sequence of values of any copyable type. Numbered
// check points let writer and reader confirm that they agree on each section's size.
// A parcel is never turned into bytes; misuse (reading past the end, reading a value
// as another type, a check point out of step) is a broken invariant.
class Parcel {
public:
    struct _check_point_id_tag {};
    using check_point_id_t = id_base_t<_check_point_id_tag, std::uint64_t, 0>;

    Parcel() noexcept = default;
    explicit Parcel(unsigned int header) noexcept : mHeader(header) {}
    Parcel(const Parcel& other);
    Parcel(Parcel&& other) noexcept;
    Parcel& operator=(const Parcel& other);
    Parcel& operator=(Parcel&& other) noexcept;
    ~Parcel() = default;

    unsigned int header() const noexcept { return mHeader; }
    void setHeader(unsigned int header) noexcept { mHeader = header; }

    // Values written and not yet read.
    std::uint64_t count() const noexcept { return mBody.size() - mHead; }

    Parcel& writeAny(std::any&& value) {
        mBody.push_back(std::move(value));
        return *this;
    }
    std::any readAny();

    Parcel& writeCheckPoint();
    void readCheckPoint();
    void resetCheckPoint() noexcept { mNextCheckPointId = check_point_id_t(); }

    // The next value, which must hold exactly a T (no conversions).
    template <typename T>
    T read() {
        static_assert(!std::is_reference_v<T>, "values are read out of the parcel by value");
        std::any value = readAny();
        if (auto* p = std::any_cast<T>(&value))
            return std::move(*p);
        _badCast(value.type(), typeid(T));
    }

private:
    [[noreturn]] static void _badCast(const std::type_info& held, const std::type_info& expected);

    unsigned int mHeader = 0;
    // The values from index mHead on are unread; read slots stay as empty anys until
    // the body is drained or compacted, so a read never shifts the remaining values.
    // Invariant: mBody is empty exactly when no value is left to read.
    std::vector<std::any> mBody;
    std::size_t mHead = 0;
    check_point_id_t mNextCheckPointId;
};

} // namespace jex
