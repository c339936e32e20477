#pragma once

// A table case printed by one of its texts, on one line: GoogleTest shows the printed case in
// the names it lists ("Suite/Test/<text>"), CMake's test discovery names the CTest tests after
// them, one a line, and the raw bytes GoogleTest would print instead name pointers, which
// differ from run to run.

#include <QString>

#include <ostream>

namespace jex::test {

inline void printCaseName(std::ostream* os, const QString& text) {
    *os << text.simplified().toStdString();
}

inline void printCaseName(std::ostream* os, const char* text) {
    printCaseName(os, QString::fromUtf8(text));
}

inline void printCaseName(std::ostream* os, const char16_t* text) {
    printCaseName(os, QString::fromUtf16(text));
}

} // namespace jex::test
