#include "comment_stripper.h"

#include <jex/types/string.h>

#include <QFileInfo>

#include <cstddef>

namespace jex::vesk {
namespace {

enum class ScanState { Normal, String, BlockComment, LineComment };

bool containsNocase(const QString& text, const char16_t* needle) {
    const string_t::size_type needleLength = std::char_traits<char16_t>::length(needle);
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const auto length = static_cast<string_t::size_type>(text.size());
    for (string_t::size_type i = 0; i + needleLength <= length; ++i) {
        if (string_t::equals_nocase(units + i, needleLength, needle, needleLength))
            return true;
    }
    return false;
}

} // namespace

void removeComment(binary_t& bytes) {
    const std::size_t size = bytes.size();
    if (size == 0)
        return;
    unsigned char* data = bytes.data();
    std::size_t out = 0;  // never passes `in`, so the bytes are rewritten in place
    std::size_t in = 0;
    ScanState state = ScanState::Normal;

    while (in < size) {
        const unsigned char c = data[in];
        const unsigned char next = in + 1 < size ? data[in + 1] : 0;
        switch (state) {
        case ScanState::Normal:
            if (c == '"') {
                data[out++] = c;
                state = ScanState::String;
                ++in;
            } else if (c == '/' && next == '*') {
                state = ScanState::BlockComment;
                in += 2;
            } else if (c == '#') {
                state = ScanState::LineComment;
                ++in;
            } else {
                data[out++] = c;
                ++in;
            }
            break;
        case ScanState::String:
            if (c == '\\') {
                // The escaped byte cannot end the string; a backslash at the very end is
                // copied alone.
                data[out++] = c;
                ++in;
                if (in < size)
                    data[out++] = data[in++];
            } else {
                data[out++] = c;
                if (c == '"')
                    state = ScanState::Normal;
                ++in;
            }
            break;
        case ScanState::BlockComment:
            if (c == '*' && next == '/') {
                state = ScanState::Normal;
                in += 2;
            } else {
                ++in;
            }
            break;
        case ScanState::LineComment:
            // The line end itself is left for the normal state to copy.
            if (c == '\n' || (c == '\r' && next == '\n'))
                state = ScanState::Normal;
            else
                ++in;
            break;
        }
    }
    bytes.resize(out);
}

bool isScriptSource(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    return containsNocase(suffix, u"jex") || containsNocase(suffix, u"jxe");
}

} // namespace jex::vesk
