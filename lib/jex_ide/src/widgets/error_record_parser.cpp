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

// A location's number: blanks around it ignored, 0 when it is none.
int errorLocationNumber(const QString& text) { return text.trimmed().toInt(nullptr, 10); }

void setErrorLocation(ErrorRecordFields& fields, const QString& url, const QString& line, const QString& index) {
    fields.url = url.trimmed();
    fields.line = errorLocationNumber(line);
    fields.index = errorLocationNumber(index);
}

// A message without a location points at the start of the source.
void setNoErrorLocation(ErrorRecordFields& fields) {
    fields.url.clear();
    fields.line = 1;
    fields.index = 1;
}

ErrorRecordFields parseIdeMessage(const QString& message) {
    static const QRegularExpression compiler(QStringLiteral(R"((Compiler-[^ ]+) ([^\[]+)([^@]+)@([^\[]+)\[([^,]+),([^\]]+))"));
    static const QRegularExpression exception(QStringLiteral(R"(([^ ]+) ([^\n]+)\n([^ ]*) - ([^ ]+)[^0-9]+([^,]+),([^\]]+))"));
    static const QRegularExpression designer(QStringLiteral(R"(([^\n]+)\n<Designer> - ([^ ]+)[^0-9]+([^,]+),([^\]]+))"));
    // The compiler's own texts name no source after "@": their place is the last
    // "[line, column]", their source the first argument of the error's "Name(source, line,
    // column, detail)".
    static const QRegularExpression compilerPlaced(QStringLiteral(R"((Compiler-[^ ]+) (.*)\[\s*([0-9]+),\s*([0-9]+)\])"));
    static const QRegularExpression compilerSource(QStringLiteral(R"(^\w+\(([^,]+),)"));
    static const QRegularExpression coded(QStringLiteral(R"(([a-zA-Z:]+-[0-9]+:[0-9]+) (.+))"));
    static const QRegularExpression errorCode(QStringLiteral(R"(^[a-zA-Z:]+-[0-9]+:[0-9]+$)"));
    static const QRegularExpression located(QStringLiteral(R"((.+) - ([^\[]+)\[([^,]+),([^\]]+))"));

    // Every record of the IDE's becomes a row, at worst with its whole text.
    ErrorRecordFields fields;
    fields.row = true;
    if (const QRegularExpressionMatch m = compiler.match(message); m.hasMatch()) {
        fields.code = m.captured(1);
        fields.text = m.captured(2);
        setErrorLocation(fields, m.captured(4), m.captured(5), m.captured(6));
        return fields;
    }
    // An exception's text begins with its code; a text of the IDE's own over a frame is the
    // designer's shape below.
    if (const QRegularExpressionMatch m = exception.match(message);
        m.hasMatch() && errorCode.match(m.captured(1)).hasMatch()) {
        fields.code = m.captured(1);
        // The innermost frame's function names where it happened, unless the designer ran it.
        const QString function = m.captured(3);
        const bool named = !function.isEmpty() && function != QLatin1String("<Designer>");
        fields.text = named ? m.captured(2) + QLatin1String(": ") + function : m.captured(2);
        setErrorLocation(fields, m.captured(4), m.captured(5), m.captured(6));
        return fields;
    }
    if (!message.contains(QLatin1Char('@'))) {
        if (const QRegularExpressionMatch m = designer.match(message); m.hasMatch()) {
            fields.text = m.captured(1);
            setErrorLocation(fields, m.captured(2), m.captured(3), m.captured(4));
        } else if (const QRegularExpressionMatch p = compilerPlaced.match(message); p.hasMatch()) {
            fields.code = p.captured(1);
            fields.text = p.captured(2);
            setErrorLocation(fields, compilerSource.match(fields.text).captured(1), p.captured(3), p.captured(4));
        } else if (const QRegularExpressionMatch c = coded.match(message); c.hasMatch()) {
            fields.code = c.captured(1);
            fields.text = c.captured(2);
            setNoErrorLocation(fields);
        } else {
            fields.text = message;
            setNoErrorLocation(fields);
        }
        return fields;
    }
    const QStringList parts = message.split(QLatin1Char('@'), Qt::KeepEmptyParts);
    fields.text = parts.at(0);
    const QString place = parts.at(1).trimmed();
    if (const QRegularExpressionMatch m = located.match(place); m.hasMatch()) {
        setErrorLocation(fields, m.captured(2), m.captured(3), m.captured(4));
    } else {
        setNoErrorLocation(fields);
        fields.url = place;
    }
    return fields;
}

ErrorRecordFields parseRuntimeMessage(const QString& message) {
    static const QRegularExpression framed(QStringLiteral(R"(([^\[]+)\[([^,]+),([^\]]+).+ - (.+))"));
    static const QRegularExpression unhandledStack(QStringLiteral(
        R"(unhandled exception.* : ([a-zA-Z:]+-[0-9]+:[0-9]+) ([^\n]+)\n(?:.* - )?([^ ]+)[^0-9]+([^,]+),([^\]]+))"));
    static const QRegularExpression unhandledAt(QStringLiteral(
        R"(unhandled exception.* : ([a-zA-Z:]+-[0-9]+:[0-9]+) ([^@]+)@([^\[]+)[^0-9]+([^,]+),([^\]]+))"));
    static const QRegularExpression coded(QStringLiteral(R"(([a-zA-Z:]+-[0-9]+:[0-9]+) (.+))"));
    static const QString designerPrefix = QStringLiteral("<Designer> - ");

    ErrorRecordFields fields;
    const QString located = message.startsWith(designerPrefix) ? message.mid(designerPrefix.size()) : message;
    if (const QRegularExpressionMatch m = framed.match(located); m.hasMatch()) {
        fields.row = true;
        fields.text = m.captured(4);
        fields.line = errorLocationNumber(m.captured(2));
        fields.index = errorLocationNumber(m.captured(3));
        // "function - url" names the frame; the url is what follows the name.
        const QString place = m.captured(1).trimmed();
        const QStringList parts = place.split(QStringLiteral(" - "), Qt::KeepEmptyParts);
        fields.url = parts.size() == 1 ? place : parts.at(1);
        return fields;
    }
    if (message.startsWith(QLatin1String("unhandled exception"))) {
        QRegularExpressionMatch m = unhandledStack.match(message);
        if (!m.hasMatch())
            m = unhandledAt.match(message);
        if (m.hasMatch()) {
            fields.row = true;
            fields.code = m.captured(1);
            fields.text = m.captured(2);
            setErrorLocation(fields, m.captured(3), m.captured(4), m.captured(5));
        }
        return fields;
    }
    if (const QRegularExpressionMatch m = coded.match(message); m.hasMatch()) {
        fields.row = true;
        fields.code = m.captured(1);
        fields.text = m.captured(2);
    }
    return fields;
}

} // namespace

ErrorRecordFields parseErrorRecord(LogType type, const QString& message) {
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
