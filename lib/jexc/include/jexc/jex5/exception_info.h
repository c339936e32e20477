#pragma once

#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <cstdint>
#include <utility>

class QTextStream;

namespace jex::compiler::jex5 {

// The filter of one catch clause: which thrown exceptions it takes. An empty category takes
// every exception, a code below 1 every code of the category, a sub-code below 1 every
// sub-code of the code.
class ExceptionInfo {
public:
    ExceptionInfo() = default;
    ExceptionInfo(namespace_t&& category, std::int64_t code, std::int64_t subCode) noexcept
        : mCategory(std::move(category)), mCode(code), mSubCode(subCode) {}

    const namespace_t& category() const noexcept { return mCategory; }
    std::int64_t code() const noexcept { return mCode; }
    std::int64_t subCode() const noexcept { return mSubCode; }

    // Whether the clause takes an exception of that category, code and sub-code.
    bool hitTest(const namespace_t& category, std::int64_t code, std::int64_t subCode) const noexcept;

    // "*", "Cat-*:*", "Cat-5:*" or "Cat-5:2".
    string_t str() const;

private:
    namespace_t mCategory;
    std::int64_t mCode = 0;
    std::int64_t mSubCode = 0;
};

QTextStream& operator<<(QTextStream& s, const ExceptionInfo& info);

} // namespace jex::compiler::jex5
