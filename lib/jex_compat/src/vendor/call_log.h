#pragma once

// The library's call log: while enabled, each call appends one line "SSName(w,arg,...)", the
// handle written as w, numbers in decimal and texts in double quotes.

#include <QString>

#include <cstdint>
#include <string>
#include <type_traits>

namespace jex::vendor {

bool callLogEnabled();
void appendCallLine(const std::string& line);

inline void logArgument(std::string& line, const char16_t* text) {
    line += '"';
    line += text ? QString::fromUtf16(text).toStdString() : std::string();
    line += '"';
}
inline void logArgument(std::string& line, double value) { line += QString::number(value).toStdString(); }
template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
void logArgument(std::string& line, T value) {
    line += std::to_string(value);
}

// A call of a window's function, its handle first.
template <typename... Args>
void logCall(const char* name, const Args&... args) {
    if (!callLogEnabled())
        return;
    std::string line = name;
    line += "(w";
    ((line += ',', logArgument(line, args)), ...);
    line += ")\n";
    appendCallLine(line);
}

// A call of a function of the library as a whole, which takes no handle.
template <typename First, typename... Args>
void logLibraryCall(const char* name, const First& first, const Args&... args) {
    if (!callLogEnabled())
        return;
    std::string line = name;
    line += '(';
    logArgument(line, first);
    ((line += ',', logArgument(line, args)), ...);
    line += ")\n";
    appendCallLine(line);
}

} // namespace jex::vendor
