#include "objects/regex_texts.h"

#include <jex/types/mbcs.h>
#include <jex/types/strings.h>

#include <algorithm>

namespace jex::objects::compatible::regex {

namespace {

std::size_t characterWidth(const std::string& bytes, std::size_t at) {
    return Mbcs::ismbblead(static_cast<unsigned char>(bytes[at])) ? 2 : 1;
}

} // namespace

bool unicodeMode(const std::vector<Variant>& args, std::size_t at) {
    return args.size() > at && args[at].toPrimitive().toInteger() == 1;
}

QString textOf(const Variant& value, bool unicode) {
    return unicode ? value.toQString() : QString(strings::from(value.toNativeString()));
}

std::string nativeBytes(const QString& text) { return string_t(text).toStdString(); }

Variant textValue(const QString& text, bool unicode) {
    if (unicode)
        return Variant(Primitive::String(string_t(text)));
    return Variant(Primitive::NativeString(nativeBytes(text)));
}

std::vector<std::uint32_t> characterOffsets(const std::string& bytes) {
    std::vector<std::uint32_t> offsets;
    offsets.reserve(bytes.size() + 1);
    std::size_t at = 0;
    for (; at < bytes.size(); at += characterWidth(bytes, at))
        offsets.push_back(static_cast<std::uint32_t>(at));
    offsets.push_back(static_cast<std::uint32_t>(at));
    return offsets;
}

std::int64_t indexOfByte(const std::vector<std::uint32_t>& offsets, std::size_t size, std::int64_t offset) {
    if (offset < 0 || offset >= static_cast<std::int64_t>(size))
        return -1;
    // The characters that begin before the offset; the last entry is an end, not a beginning.
    return std::lower_bound(offsets.begin(), offsets.end() - 1, static_cast<std::uint32_t>(offset)) - offsets.begin();
}

std::int64_t byteOfIndex(const std::vector<std::uint32_t>& offsets, std::size_t size, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(offsets.size()))
        return -1;
    // A lead byte at the very end claims a byte the text does not have.
    const std::uint32_t at = offsets[static_cast<std::size_t>(index)];
    return at <= size ? at : -1;
}

} // namespace jex::objects::compatible::regex
