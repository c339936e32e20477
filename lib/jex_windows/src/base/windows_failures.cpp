// The system and COM failure raisers and the event-name rule of the Windows library.

#include <jex_windows/windows_failures.h>

#include <jex_windows/exceptions/windows_errors.h>

#include <QRegularExpression>

#include <cstring>

namespace jex::exceptions::Windows {

void throwWindowsError(std::uint32_t code) {
    // glibc answers every number; the ones it does not know come back as this text.
    const int number = static_cast<int>(code);
    const char* known = number > 0 ? strerrordesc_np(number) : nullptr;
    const QString text = known ? QString::fromUtf8(known) : QStringLiteral("コード") + QString::number(code);
    throw General_WindowsError(string_t(text));
}

void throwComError(const string_t& operation, std::int32_t code) {
    const auto widened = static_cast<std::int64_t>(code);
    throw General_COMError(operation, string_t(QString::number(static_cast<qulonglong>(widened), 16)));
}

bool isValidEventName(const string_t& name) {
    if (name.size() == 0 || name.size() > 30)
        return false;
    static const QRegularExpression rule(QStringLiteral(
        "\\A[_a-zA-Z\u3041-\u3093\u30A1-\u30F3\u4E00-\u9FA0\uFF10-\uFF19\u30FC]"
        "[_a-zA-Z0-9\u3041-\u3093\u30A1-\u30F3\u4E00-\u9FA0\uFF10-\uFF19\u30FC]*\\z"));
    return rule.match(name.q_str()).hasMatch();
}

} // namespace jex::exceptions::Windows
