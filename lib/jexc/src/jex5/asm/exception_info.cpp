#include <jexc/jex5/exception_info.h>

#include <jex/types/strings.h>

#include <QTextStream>

namespace jex::compiler::jex5 {

bool ExceptionInfo::hitTest(const namespace_t& category, std::int64_t code, std::int64_t subCode) const noexcept {
    if (mCategory.empty())
        return true;
    if (mCategory != category)
        return false;
    if (mCode < 1)
        return true;
    return mCode == code && (mSubCode < 1 || mSubCode == subCode);
}

string_t ExceptionInfo::str() const {
    if (mCategory.empty())
        return string_t(u"*");
    string_t text = mCategory.str();
    if (mCode < 1)
        return text.append(u"-*:*");
    text.append(u"-").append(strings::from(static_cast<long long>(mCode))).append(u":");
    if (mSubCode < 1)
        return text.append(u"*");
    return text.append(strings::from(static_cast<long long>(mSubCode)));
}

QTextStream& operator<<(QTextStream& s, const ExceptionInfo& info) { return s << info.str(); }

} // namespace jex::compiler::jex5
