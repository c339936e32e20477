#include "standin_resolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <cstring>
#include <mutex>

namespace jex::test::standin_resolver {

namespace {

std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& asked() {
    static std::vector<std::string> names;
    return names;
}

bool endsWith(const std::string& text, const char* end) {
    const std::size_t length = std::strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// What another machine's resolver might make of the name: 127.0.0.2 for the test's own name and
// for the names below localhost (which the system's here knows nothing of).
bool placesElsewhere(std::string name) {
    for (char& c : name)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (endsWith(name, "."))
        name.pop_back();
    return name == "standin.test" || endsWith(name, ".localhost");
}

} // namespace

std::vector<std::string> takeAsked() {
    std::lock_guard<std::mutex> held(lock());
    std::vector<std::string> names;
    names.swap(asked());
    return names;
}

} // namespace jex::test::standin_resolver

extern "C" __attribute__((visibility("default"))) int getaddrinfo(const char* node, const char* service,
                                                                  const struct addrinfo* hints,
                                                                  struct addrinfo** result) {
    using Resolve = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto system = reinterpret_cast<Resolve>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node == nullptr)
        return system(node, service, hints, result);
    {
        std::lock_guard<std::mutex> held(jex::test::standin_resolver::lock());
        jex::test::standin_resolver::asked().emplace_back(node);
    }
    if (!jex::test::standin_resolver::placesElsewhere(node))
        return system(node, service, hints, result);
    struct addrinfo numeric = hints ? *hints : addrinfo{};
    numeric.ai_flags |= AI_NUMERICHOST;
    if (numeric.ai_family == AF_INET6)
        return EAI_NONAME;
    numeric.ai_family = AF_INET;
    return system("127.0.0.2", service, &numeric, result);
}
