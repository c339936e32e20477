#include <jex/types/parcel.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <string>

namespace jex {

namespace {

// Below this many read slots a partly read body is left alone; above it, reading
// compacts once the read slots outnumber the unread values, which keeps a parcel that
// is written and read in turns from growing without bound.
constexpr std::size_t kCompactThreshold = 64;

} // namespace

Parcel::Parcel(const Parcel& other)
    : mHeader(other.mHeader),
      mBody(other.mBody.begin() + static_cast<std::ptrdiff_t>(other.mHead), other.mBody.end()),
      mNextCheckPointId(other.mNextCheckPointId) {}

Parcel::Parcel(Parcel&& other) noexcept
    : mHeader(other.mHeader),
      mBody(std::move(other.mBody)),
      mHead(std::exchange(other.mHead, 0)),
      mNextCheckPointId(other.mNextCheckPointId) {
    other.mBody.clear();
}

Parcel& Parcel::operator=(const Parcel& other) {
    mHeader = other.mHeader;
    mNextCheckPointId = other.mNextCheckPointId;
    if (this != &other) {
        mBody.assign(other.mBody.begin() + static_cast<std::ptrdiff_t>(other.mHead), other.mBody.end());
        mHead = 0;
    }
    return *this;
}

Parcel& Parcel::operator=(Parcel&& other) noexcept {
    mHeader = other.mHeader;
    mNextCheckPointId = other.mNextCheckPointId;
    if (this != &other) {
        mBody = std::move(other.mBody);
        mHead = std::exchange(other.mHead, 0);
        other.mBody.clear();
    }
    return *this;
}

std::any Parcel::readAny() {
    JEX_ASSERT_X(!mBody.empty(), "Parcel : cannot read parcel. parcel is empty.");
    std::any value = std::move(mBody[mHead]);
    mBody[mHead].reset();
    if (++mHead == mBody.size()) {
        mBody.clear();
        mHead = 0;
    } else if (mHead >= kCompactThreshold && mHead * 2 >= mBody.size()) {
        mBody.erase(mBody.begin(), mBody.begin() + static_cast<std::ptrdiff_t>(mHead));
        mHead = 0;
    }
    return value;
}

Parcel& Parcel::writeCheckPoint() {
    writeAny(std::any(mNextCheckPointId));
    ++mNextCheckPointId;
    return *this;
}

void Parcel::readCheckPoint() {
    const check_point_id_t cp = read<check_point_id_t>();
    JEX_ASSERT_X(cp == mNextCheckPointId,
                 ("Parcel : Illegal checkpoint '" + std::to_string(cp.id()) + "' (expected '" +
                  std::to_string(mNextCheckPointId.id()) + "')")
                     .c_str());
    ++mNextCheckPointId;
}

void Parcel::_badCast(const std::type_info& held, const std::type_info& expected) {
    const std::string message =
        "Parcel : bad any cast '" + demangle(held) + "' (expected '" + demangle(expected) + "')";
    assertion_failed(__FILE__, __LINE__, "false", message.c_str());
}

} // namespace jex
