#include "objects/xml_markup_rules.h"

#include <jex/logging/log.h>

namespace jex::objects::core::xml {

namespace {

QString why(QDomNode::NodeType kind, const QString& data) {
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
    Log::w(LogType::ClsLib, [&](QTextStream& s) {
        s << member << ": " << reason << ", which no XML text can hold; " << outcome;
    });
    return true;
}

} // namespace jex::objects::core::xml
