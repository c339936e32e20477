#include "name_rule.h"

#include <jex/types/codepage.h>

#include <QTextCodec>

namespace merrow {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

} // namespace

int ansiLength(const QString& text) { return static_cast<int>(jex::toLocal8(text).size()); }

NameCheck checkName(const QString& text) {
    if (ansiLength(text) > 30)
        return NameCheck::TooLong;
    if (text.isEmpty())
        return NameCheck::Invalid;
    QTextCodec* codec = jex::localCodec();
    // Character by character: a character the code page writes in two bytes is a lead and a
    // trail byte; one it lacks becomes its default character, which no name may hold.
    for (int i = 0; i < text.size(); ++i) {
        const int units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = codec->fromUnicode(text.constData() + i, units);
        i += units - 1;
        if (bytes.size() == 2 && static_cast<unsigned char>(bytes[0]) >= 0x80)
            continue;
        if (bytes.size() != 1)
            return NameCheck::Invalid;
        const char c = bytes[0];
        if (!(isAsciiLetter(c) || (i > 0 && c >= '0' && c <= '9')))
            return NameCheck::Invalid;
    }
    return NameCheck::Valid;
}

} // namespace merrow
