#include "name_rule.h"

#include <merrow/event_names.h>

#include <jex/types/codepage.h>

#include <QTextCodec>

namespace merrow {

namespace {

// A character that a double-byte code page writes as a lead and a trail byte. UTF-8 has none:
// its characters beyond ASCII take two to four bytes alike.
bool isDoubleByteCharacter(QChar c) {
    if (jex::ansiCodePage() == jex::kUtf8CodePage || c.isSurrogate())
        return false;
    const QByteArray bytes = jex::localCodec()->fromUnicode(&c, 1);
    return bytes.size() == 2 && static_cast<unsigned char>(bytes[0]) >= 0x80;
}

} // namespace

int ansiLength(const QString& text) { return static_cast<int>(jex::toLocal8(text).size()); }

NameCheck checkName(const QString& text) {
    if (text.size() > kNameLimit)
        return NameCheck::TooLong;
    if (text.isEmpty())
        return NameCheck::Invalid;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isNameCharacter(c, i == 0) && !isDoubleByteCharacter(c))
            return NameCheck::Invalid;
    }
    return NameCheck::Valid;
}

} // namespace merrow
