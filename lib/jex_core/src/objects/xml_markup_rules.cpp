#include "objects/xml_markup_rules.h"

#include <jex/logging/log.h>

namespace jex::objects::core::xml {

namespace {

// The first unit of the data that is no character of XML (its Char): a control character but
// TAB, LF and CR, U+FFFE, U+FFFF, half of a surrogate pair alone; -1 when there is none.
int firstNonXmlCharacter(const QString& data) {
    for (int i = 0; i < data.size(); ++i) {
        const char16_t u = data[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < data.size() && data[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || u == 0xFFFE || u == 0xFFFF || QChar::isSurrogate(u))
            return i;
    }
    return -1;
}

QString why(QDomNode::NodeType kind, const QString& data) {
    // Written as it stands or as a reference, such a character makes a text no reader takes:
    // Qt writes a lone surrogate as "?".
    if (const int at = firstNonXmlCharacter(data); at >= 0) {
        const char16_t u = data[at].unicode();
        return QStringLiteral("%1 U+%2 at position %3 is no character of XML")
            .arg(QChar::isSurrogate(u) ? QStringLiteral("the lone surrogate") : QStringLiteral("the character"))
            .arg(QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')))
            .arg(at);
    }
    if (kind == QDomNode::CommentNode) {
        if (data.contains(QLatin1String("--")))
            return QStringLiteral("a comment cannot hold \"--\"");
        if (data.endsWith(QLatin1Char('-')))
            return QStringLiteral("a comment cannot end in \"-\"");
    } else if (kind == QDomNode::ProcessingInstructionNode && data.contains(QLatin1String("?>"))) {
        return QStringLiteral("a processing instruction's data cannot hold \"?>\"");
    }
    return QString();
}

} // namespace

bool dataRefused(const char* member, QDomNode::NodeType kind, const QString& data, const char* outcome) {
    const QString reason = why(kind, data);
    if (reason.isEmpty())
        return false;
    Log::w(LogType::ClsLib, [&](QTextStream& s) { s << member << ": " << reason << ", which no XML text can hold; " << outcome; });
    return true;
}

} // namespace jex::objects::core::xml
