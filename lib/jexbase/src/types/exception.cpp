#include <jex/types/exception.h>

#include <jex/types/assert.h>

#include <QString>

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace jex {

namespace {

struct HookState {
    std::shared_mutex lock;
    jex_exception_info::hook_proc_t proc;
};

// Never destroyed: records may still be built while the process shuts down.
HookState& hookState() {
    static HookState* const state = new HookState;
    return *state;
}

std::string whatText(const namespace_t& category, std::int64_t code, std::int64_t subCode,
                     const string_t& message) {
    QString text = category.str().q_str();
    text += QLatin1Char('-');
    text += QString::number(code);
    text += QLatin1Char('-');
    text += QString::number(subCode);
    text += QLatin1Char('[');
    text += message.q_str();
    text += QLatin1Char(']');
    // UTF-8 whatever the locale: the local code page would turn most messages into '?'.
    return string_t(std::move(text)).toUtf8();
}

} // namespace

jex_exception_info::jex_exception_info(ctor_nohook_t, namespace_t category, std::int64_t code,
                                       std::int64_t subCode, string_t message, string_t messageSource,
                                       extra_info_t&& extraInfo)
    : mWhat(whatText(category, code, subCode, message)),
      mCategory(std::move(category)),
      mCode(code),
      mSubCode(subCode),
      mMessage(std::move(message)),
      mMessageSource(std::move(messageSource)),
      mExtraInfo(std::move(extraInfo)) {}

jex_exception_info::jex_exception_info(namespace_t category, std::int64_t code, std::int64_t subCode,
                                       string_t message, string_t messageSource, extra_info_t&& extraInfo)
    : jex_exception_info(ctor_nohook_t{}, std::move(category), code, subCode, std::move(message),
                         std::move(messageSource), std::move(extraInfo)) {
    HookState& state = hookState();
    std::shared_lock lock(state.lock);
    if (state.proc)
        state.proc(hook_reason::constructing, *this);
}

std::unique_ptr<jex_exception_info> jex_exception_info::clone() const {
    auto copy = std::make_unique<jex_exception_info>(mCategory, mCode, mSubCode, mMessage, mMessageSource,
                                                     extra_info_t{});
    for (const auto& [key, value] : mExtraInfo)
        copy->mExtraInfo.insert_or_assign(key, value);
    return copy;
}

void jex_exception_info::set_hook_proc(hook_proc_t hook) {
    HookState& state = hookState();
    std::unique_lock lock(state.lock);
    if (!hook || !state.proc) {
        state.proc = std::move(hook);
        return;
    }
    // Fail outside the lock: the fatal path may build records of its own.
    lock.unlock();
    assertion_failed(__FILE__, __LINE__, "!s_expInfoHook", "既にコールバック関数がセットされています");
}

jex_exception::jex_exception(std::shared_ptr<jex_exception_info> info) : mInfo(std::move(info)) {
    JEX_ASSERT(mInfo);
}

jex_exception::jex_exception(namespace_t category, std::int64_t code, std::int64_t subCode, string_t message,
                             string_t messageSource, extra_info_t&& extraInfo)
    : mInfo(std::make_shared<jex_exception_info>(std::move(category), code, subCode, std::move(message),
                                                 std::move(messageSource), std::move(extraInfo))) {}

jex_exception::~jex_exception() = default;

} // namespace jex
