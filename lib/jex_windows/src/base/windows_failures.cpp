// The system and COM failure raisers and the event-name rule of the Windows library.

#include <jex_windows/windows_failures.h>

#include <jex_windows/exceptions/windows_errors.h>

#include <merrow/event_names.h>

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

bool isValidEventName(const string_t& name) { return merrow::isEventName(name.q_str()); }

} // namespace jex::exceptions::Windows
