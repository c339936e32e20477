#include <jexrt/runtime/app_context.h>

namespace jex {

string_t AppContext::formatExceptionString(const std::shared_ptr<jex_exception_info>& info) {
    QString text = info->category().str();
    text += QLatin1Char('-');
    text += QString::number(info->code());
    text += QLatin1Char(':');
    text += QString::number(info->subCode());
    const string_t& message = info->message();
    if (!message.empty()) {
        text += QLatin1Char(' ');
        text += message;
    }
    return string_t(text);
}

} // namespace jex
