#pragma once

// A parameterised case's name from its description: letters and digits kept, anything else
// an underscore, as GoogleTest allows in a name.

#include <cctype>
#include <string>

namespace jex::test {

inline std::string caseName(const char* description) {
    std::string name;
    for (const char* c = description; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

} // namespace jex::test
