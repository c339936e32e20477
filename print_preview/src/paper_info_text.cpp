#include "paper_info_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextCodec>

namespace {

using KeyMap = QHash<QString, QString>;

KeyMap parseKeys(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    static const QRegularExpression section(QStringLiteral("^\\[(.*)\\]\\s*$"));
    KeyMap keys;
    QString prefix;
    for (const QString& line : text.split(lineBreak)) {
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = section.match(line);
        if (m.hasMatch()) {
            prefix = m.captured(1) + QLatin1Char('/');
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 1)
            keys.insert(prefix + line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

QString value(const KeyMap& keys, const char* key, const char* fallback)
{
    const auto it = keys.constFind(QLatin1String(key));
    return it == keys.constEnd() ? QLatin1String(fallback) : *it;
}

double number(const KeyMap& keys, const char* key, const char* fallback)
{
    bool ok = false;
    const double v = value(keys, key, fallback).toDouble(&ok);
    return ok ? v : 0;
}

int integer(const KeyMap& keys, const char* key, const char* fallback)
{
    bool ok = false;
    const int v = value(keys, key, fallback).toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace

PrintStreamDecoder::PaperInfo parsePaperInfo(const QByteArray& payload)
{
    KeyMap keys = parseKeys(QString::fromUtf8(payload));
    if (number(keys, "printstream/version", "0.0") < 3) {
        if (QTextCodec* sjis = QTextCodec::codecForName("Shift-JIS"))
            keys = parseKeys(sjis->toUnicode(payload));
    }
    PrintStreamDecoder::PaperInfo info;
    info.version = number(keys, "printstream/version", "0.0");
    info.title = value(keys, "printstream/title", "");
    info.dataType = value(keys, "printstream/datatype", "");
    info.key = value(keys, "printstream/key", "");
    info.paperSize = integer(keys, "paper/size", "9");
    info.paperWidth = integer(keys, "paper/width", "2100");
    info.paperHeight = integer(keys, "paper/height", "2970");
    info.orientation = integer(keys, "paper/orientation", "1");
    info.originX = number(keys, "origin/x", "0");
    info.originY = number(keys, "origin/y", "0");
    info.valid = info.version > 0
        && (info.dataType == QLatin1String("svg") || info.dataType == QLatin1String("emf")
            || info.dataType == QLatin1String("escp"));
    return info;
}
