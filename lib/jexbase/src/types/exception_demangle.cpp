#include <jex/types/exception.h>

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace jex {

std::string demangle(const std::type_info& type) {
    // The run-time type information holds the mangled name here; undecorate it first.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    return demangle(status == 0 && readable ? readable.get() : type.name());
}

std::string demangle(const char* name) {
    if (!name)
        return {};
    static constexpr char classPrefix[] = "class ";
    static constexpr char structPrefix[] = "struct ";
    if (std::strncmp(name, classPrefix, sizeof classPrefix - 1) == 0)
        return name + sizeof classPrefix - 1;
    if (std::strncmp(name, structPrefix, sizeof structPrefix - 1) == 0)
        return name + sizeof structPrefix - 1;
    return name;
}

} // namespace jex
