// The error view's message cascade. Each pattern is searched for anywhere in the message and
// the first that applies ends the parse; the shapes are the runtime's own texts: an
// exception's text form (code, blank, message, then one stack frame a line, innermost first,
// "name - url [line, column]"), the application's "unhandled exception" log line, the
// compiler's messages with the location after "@", and frames of code the designer runs,
// named "<Designer>".

#include <jex_ide/widgets/error_record_parser.h>

#include <QRegularExpression>
#include <QStringList>

namespace jex::objects::ide {

namespace {

const QString kErrorFieldCode = QStringLiteral("code");
const QString kErrorFieldText = QStringLiteral("text");
const QString kErrorFieldUrl = QStringLiteral("url");
const QString kErrorFieldLine = QStringLiteral("line");
const QString kErrorFieldIndex = QStringLiteral("index");

// A location's number: blanks around it ignored, 0 when it is none.
int errorLocationNumber(const QString& text) { return text.trimmed().toInt(nullptr, 10); }

void setErrorLocation(QVariantMap& fields, const QString& url, const QString& line, const QString& index) {
    fields.insert(kErrorFieldUrl, url.trimmed());
    fields.insert(kErrorFieldLine, errorLocationNumber(line));
    fields.insert(kErrorFieldIndex, errorLocationNumber(index));
}

// A message without a location points at the start of the source.
void setNoErrorLocation(QVariantMap& fields) {
    fields.insert(kErrorFieldUrl, QString());
    fields.insert(kErrorFieldLine, 1);
    fields.insert(kErrorFieldIndex, 1);
}

QVariantMap parseIdeMessage(const QString& message) {
    static const QRegularExpression compiler(QStringLiteral(R"((Compiler-[^ ]+) ([^\[]+)([^@]+)@([^\[]+)\[([^,]+),([^\]]+))"));
    static const QRegularExpression exception(QStringLiteral(R"(([^ ]+) ([^\n]+)\n([^ ]*) - ([^ ]+)[^0-9]+([^,]+),([^\]]+))"));
    static const QRegularExpression designer(QStringLiteral(R"(([^\n]+)\n<Designer> - ([^ ]+)[^0-9]+([^,]+),([^\]]+))"));
    static const QRegularExpression coded(QStringLiteral(R"(([a-zA-Z:]+-[0-9]+:[0-9]+) (.+))"));
    static const QRegularExpression located(QStringLiteral(R"((.+) - ([^\[]+)\[([^,]+),([^\]]+))"));

    QVariantMap fields;
    if (const QRegularExpressionMatch m = compiler.match(message); m.hasMatch()) {
        fields.insert(kErrorFieldCode, m.captured(1));
        fields.insert(kErrorFieldText, m.captured(2));
        setErrorLocation(fields, m.captured(4), m.captured(5), m.captured(6));
        return fields;
    }
    if (const QRegularExpressionMatch m = exception.match(message); m.hasMatch()) {
        fields.insert(kErrorFieldCode, m.captured(1));
        // The innermost frame's function names where it happened, unless the designer ran it.
        const QString function = m.captured(3);
        const bool named = !function.isEmpty() && function != QLatin1String("<Designer>");
        fields.insert(kErrorFieldText, named ? m.captured(2) + QLatin1String(": ") + function : m.captured(2));
        setErrorLocation(fields, m.captured(4), m.captured(5), m.captured(6));
        return fields;
    }
    if (!message.contains(QLatin1Char('@'))) {
        if (const QRegularExpressionMatch m = designer.match(message); m.hasMatch()) {
            fields.insert(kErrorFieldText, m.captured(1));
            setErrorLocation(fields, m.captured(2), m.captured(3), m.captured(4));
        } else if (const QRegularExpressionMatch c = coded.match(message); c.hasMatch()) {
            fields.insert(kErrorFieldCode, c.captured(1));
            fields.insert(kErrorFieldText, c.captured(2));
            setNoErrorLocation(fields);
        } else {
            fields.insert(kErrorFieldText, message);
            setNoErrorLocation(fields);
        }
        return fields;
    }
    const QStringList parts = message.split(QLatin1Char('@'), Qt::KeepEmptyParts);
    fields.insert(kErrorFieldText, parts.at(0));
    const QString place = parts.at(1).trimmed();
    if (const QRegularExpressionMatch m = located.match(place); m.hasMatch()) {
        setErrorLocation(fields, m.captured(2), m.captured(3), m.captured(4));
    } else {
        setNoErrorLocation(fields);
        fields.insert(kErrorFieldUrl, place);
    }
    return fields;
}

QVariantMap parseRuntimeMessage(const QString& message) {
    static const QRegularExpression framed(QStringLiteral(R"(([^\[]+)\[([^,]+),([^\]]+).+ - (.+))"));
    static const QRegularExpression unhandledStack(QStringLiteral(
        R"(unhandled exception.* : ([a-zA-Z:]+-[0-9]+:[0-9]+) ([^\n]+)\n(?:.* - )?([^ ]+)[^0-9]+([^,]+),([^\]]+))"));
    static const QRegularExpression unhandledAt(QStringLiteral(
        R"(unhandled exception.* : ([a-zA-Z:]+-[0-9]+:[0-9]+) ([^@]+)@([^\[]+)[^0-9]+([^,]+),([^\]]+))"));
    static const QRegularExpression coded(QStringLiteral(R"(([a-zA-Z:]+-[0-9]+:[0-9]+) (.+))"));
    static const QString designerPrefix = QStringLiteral("<Designer> - ");

    QVariantMap fields;
    const QString located = message.startsWith(designerPrefix) ? message.mid(designerPrefix.size()) : message;
    if (const QRegularExpressionMatch m = framed.match(located); m.hasMatch()) {
        fields.insert(kErrorFieldText, m.captured(4));
        fields.insert(kErrorFieldLine, errorLocationNumber(m.captured(2)));
        fields.insert(kErrorFieldIndex, errorLocationNumber(m.captured(3)));
        // "function - url" names the frame; the url is what follows the name.
        const QString place = m.captured(1).trimmed();
        const QStringList parts = place.split(QStringLiteral(" - "), Qt::KeepEmptyParts);
        fields.insert(kErrorFieldUrl, parts.size() == 1 ? place : parts.at(1));
        return fields;
    }
    if (message.startsWith(QLatin1String("unhandled exception"))) {
        QRegularExpressionMatch m = unhandledStack.match(message);
        if (!m.hasMatch())
            m = unhandledAt.match(message);
        if (m.hasMatch()) {
            fields.insert(kErrorFieldCode, m.captured(1));
            fields.insert(kErrorFieldText, m.captured(2));
            setErrorLocation(fields, m.captured(3), m.captured(4), m.captured(5));
        }
        return fields;
    }
    if (const QRegularExpressionMatch m = coded.match(message); m.hasMatch()) {
        fields.insert(kErrorFieldCode, m.captured(1));
        fields.insert(kErrorFieldText, m.captured(2));
    }
    return fields;
}

} // namespace

QVariantMap parseErrorRecord(LogType type, const QString& message) {
    switch (type) {
    case LogType::Ide:
        return parseIdeMessage(message);
    case LogType::Runtime:
        return parseRuntimeMessage(message);
    default:
        return {};
    }
}

} // namespace jex::objects::ide
