#include "objects/regex_texts.h"

#include <jex/types/mbcs.h>
#include <jex/types/strings.h>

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

std::int64_t indexOfByte(const std::string& bytes, std::int64_t offset) {
    if (offset < 0 || offset >= static_cast<std::int64_t>(bytes.size()))
        return -1;
    std::int64_t index = 0;
    for (std::size_t at = 0; at < static_cast<std::size_t>(offset); at += characterWidth(bytes, at))
        ++index;
    return index;
}

std::int64_t byteOfIndex(const std::string& bytes, std::int64_t index) {
    if (index < 0)
        return -1;
    std::size_t at = 0;
    for (std::int64_t walked = 0; walked < index; ++walked) {
        if (at >= bytes.size())
            return -1;
        at += characterWidth(bytes, at);
    }
    return at <= bytes.size() ? static_cast<std::int64_t>(at) : -1;
}

} // namespace jex::objects::compatible::regex
