#include <jexc/common/source_holder.h>

#include <jex/types/assert.h>
#include <jex/types/strings.h>

#include <algorithm>

namespace jex::compiler::common {

string_t LinePosition::toString() const {
    string_t s = strings::from(static_cast<long long>(mLine));
    s += u", ";
    s += strings::from(static_cast<long long>(mCol));
    return s;
}

SourceHolder::SourceHolder(const QUrl& url, string_t&& code) : mUrl(url), mCode(std::move(code)) {
    const char16_t* p = mCode.c_str();
    const std::int64_t n = length();
    mBeginningOfLines.push_back(0);
    for (std::int64_t i = 0; i < n; ++i) {
        if (p[i] == u'\n')
            mBeginningOfLines.push_back(i + 1);
    }
}

std::size_t SourceHolder::lineIndexOf(std::int64_t p) const {
    const auto found = std::upper_bound(mBeginningOfLines.begin(), mBeginningOfLines.end(), p);
    // Line 1 starts at 0 and p is not negative, so some line always starts at or before p.
    JEX_ASSERT(found != mBeginningOfLines.begin());
    return static_cast<std::size_t>(found - mBeginningOfLines.begin()) - 1;
}

std::int64_t SourceHolder::line(SourceLocation l) const {
    const std::int64_t p = l.pos();
    if (p < 0 || p > length())
        return 0;
    if (mCode.empty())
        return 1;
    return static_cast<std::int64_t>(lineIndexOf(p)) + 1;
}

LinePosition SourceHolder::location(SourceLocation l) const {
    const std::int64_t p = l.pos();
    if (p < 0 || p > length())
        return {};
    if (mCode.empty())
        return {1, 1};
    const std::size_t index = lineIndexOf(p);
    return {static_cast<std::int64_t>(index) + 1, p - mBeginningOfLines[index] + 1};
}

string_t SourceHolder::getLine(SourceLocation l) const {
    const std::int64_t p = l.pos();
    if (p < 0 || p >= length())
        return {};
    const std::size_t index = lineIndexOf(p);
    const std::int64_t end = index + 1 < mBeginningOfLines.size() ? mBeginningOfLines[index + 1] : length();
    return substr(SourceRange(SourceLocation(mBeginningOfLines[index]), SourceLocation(end)));
}

string_t SourceHolder::substr(const SourceRange& r) const {
    return string_t(substr_q(r));
}

QString SourceHolder::substr_q(const SourceRange& r) const {
    const std::int64_t begin = r.begin().pos();
    const std::int64_t end = std::min(r.end().pos(), length());
    if (begin < 0 || begin >= end)
        return {};
    return mCode.q_str().mid(static_cast<int>(begin), static_cast<int>(end - begin));
}

} // namespace jex::compiler::common
