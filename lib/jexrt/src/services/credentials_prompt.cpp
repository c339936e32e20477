#include <jexrt/runtime/credentials_prompt.h>

#include <jexrt/runtime/app_context.h>

#include <jex/logging/log.h>
#include <jex/threading/attached_looper.h>

#include <QTextStream>

#include <mutex>

namespace jex::credentials_prompt {

namespace {

std::mutex& promptMutex() {
    static std::mutex mutex;
    return mutex;
}

Prompt& promptSlot() {
    static Prompt prompt;
    return prompt;
}

} // namespace

Prompt install(Prompt prompt) {
    std::lock_guard<std::mutex> lock(promptMutex());
    std::swap(promptSlot(), prompt);
    return prompt;
}

bool ask(const QString& site, bool proxy, QString& user, QString& password) {
    Prompt prompt;
    {
        std::lock_guard<std::mutex> lock(promptMutex());
        prompt = promptSlot();
    }
    if (!prompt)
        return false;
    const char* const start = proxy ? "ResourceLoader : proxy auth start" : "ResourceLoader : auth start";
    const char* const end = proxy ? "ResourceLoader : proxy auth end" : "ResourceLoader : auth end";
    bool given = false;
    auto run = [&] {
        Log::v(LogType::Runtime, [&](QTextStream& ts) { ts << start; });
        given = prompt(site, proxy, user, password);
        Log::v(LogType::Runtime, [&](QTextStream& ts) { ts << end; });
    };
    if (AppContext::isMainThread())
        run();
    else
        AppContext::mainLooper().send(run);
    return given && (!user.isEmpty() || !password.isEmpty());
}

} // namespace jex::credentials_prompt
