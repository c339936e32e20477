// The previous generation's message tables and exception map, shared by every actor of the
// process, and the raising and converting of errors with them. The tables change only when an
// actor's compatibility scripts load them; a load copies the tables it changes and swaps the
// copy in under the lock, so an actor raising on another thread keeps reading the tables it
// took, whole.
//
// Loaded texts are format strings from outside: they are filled by a formatter of their own
// that knows "%s", "%d", "%x" and "%%", takes at most the values given (a placeholder without
// one stays empty) and bounds nothing by a buffer; no text reaches a printf.

#include <jex_compat/objects/exception_object.h>

#include <jexrt/interfaces/table_interface.h>
#include <jexrt/interfaces/xml_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/locale_manager.h>

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QRegularExpression>

#include <mutex>
#include <unordered_map>
#include <utility>

namespace jex::objects::compatible {

namespace {

struct MappedError {
    string_t ns;
    std::int64_t code = 0;
    string_t rule;
};

using CodeTexts = std::unordered_map<std::int64_t, string_t>;
using NamespaceTexts = std::unordered_map<symbol_t, CodeTexts>;

struct Tables {
    std::unordered_map<string_t, NamespaceTexts> messages; // by locale name
    std::unordered_map<string_t, MappedError> exceptionMap; // by "category-code:subcode"
};

struct SharedTables {
    std::mutex mutex;
    std::shared_ptr<const Tables> current = std::make_shared<const Tables>();
};

SharedTables& shared() {
    static SharedTables tables;
    return tables;
}

std::shared_ptr<const Tables> snapshot() {
    SharedTables& tables = shared();
    std::lock_guard<std::mutex> lock(tables.mutex);
    return tables.current;
}

template <typename Change>
void update(Change&& change) {
    SharedTables& tables = shared();
    std::lock_guard<std::mutex> lock(tables.mutex);
    auto changed = std::make_shared<Tables>(*tables.current);
    change(*changed);
    tables.current = std::move(changed);
}

string_t messageText(const Tables& tables, const ActorContext& context, const symbol_t& ns, std::int64_t code) {
    const auto locale = tables.messages.find(string_t(context.localeManager().locale().name()));
    if (locale == tables.messages.end())
        return string_t();
    const auto texts = locale->second.find(ns);
    if (texts == locale->second.end())
        return string_t();
    const auto text = texts->second.find(code);
    return text == texts->second.end() ? string_t() : text->second;
}

// A value for a placeholder: a number where the map's rule asks for one, else a text.
struct FormatValue {
    bool isNumber = false;
    std::int64_t number = 0;
    QString text;
};

QString formatText(const QString& format, const std::vector<FormatValue>& values) {
    QString out;
    out.reserve(format.size());
    std::size_t next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        const QChar kind = i + 1 < format.size() ? format.at(i + 1) : QChar();
        if (c != QLatin1Char('%') || (kind != QLatin1Char('s') && kind != QLatin1Char('d') &&
                                      kind != QLatin1Char('x') && kind != QLatin1Char('%'))) {
            out += c;
            continue;
        }
        ++i;
        if (kind == QLatin1Char('%')) {
            out += kind;
            continue;
        }
        if (next >= values.size())
            continue;
        const FormatValue& value = values[next++];
        if (!value.isNumber)
            out += value.text;
        else if (kind == QLatin1Char('x'))
            out += QString::number(static_cast<qulonglong>(value.number), 16);
        else
            out += QString::number(static_cast<qlonglong>(value.number));
    }
    return out;
}

[[noreturn]] void raise(const string_t& ns, std::int64_t code, string_t message) {
    throw jex_exception(namespace_t::fromString(ns), code, 0, std::move(message), string_t(),
                        jex_exception_info::extra_info_t());
}

} // namespace

string_t ExceptionObject::formatMessage(const ActorContext& context, const string_t& ns, std::int64_t code,
                                        const string_t& arg1, const string_t& arg2, const string_t& arg3,
                                        const string_t& arg4) {
    QString text = messageText(*snapshot(), context, symbol_t(ns), code).q_str();
    text.replace(QLatin1String("%d"), QLatin1String("%s"));
    text.replace(QLatin1String("%x"), QLatin1String("%s"));
    std::vector<FormatValue> values;
    for (const string_t* arg : {&arg1, &arg2, &arg3, &arg4})
        values.push_back(FormatValue{false, 0, arg->q_str()});
    return string_t(formatText(text, values));
}

void ExceptionObject::throwException(const ActorContext& context, const string_t& ns, std::int64_t code,
                                     const string_t& arg1, const string_t& arg2, const string_t& arg3,
                                     const string_t& arg4) {
    string_t message = formatMessage(context, ns, code, arg1, arg2, arg3, arg4);
    // Without a loaded text the error still tells what it is, as a catalogued one does.
    if (message.empty())
        message = string_t(QStringLiteral("%1-%2").arg(ns.q_str()).arg(code));
    raise(ns, code, std::move(message));
}

void ExceptionObject::throwRangeException(const ActorContext& context, const symbol_t& objectName,
                                          const symbol_t& propertyName) {
    throwException(context, string_t(u"jex"), 146, objectName.str(), propertyName.str(), string_t(), string_t());
}

void ExceptionObject::throwNoChangesAllowedException(const ActorContext& context, const qname_t& className,
                                                     const symbol_t& propertyName) {
    throwException(context, string_t(u"jex"), 144, className.name().str(), propertyName.str(), string_t(),
                   string_t());
}

Variant ExceptionObject::fncLoadMessages(ActorContext&, std::vector<Variant>&& args) {
    const auto* xml = args.size() >= 3 ? dynamic_cast<const IJEXXmlDocumentObject*>(args[2].object()) : nullptr;
    if (!xml)
        return Variant();
    QDomDocument document;
    xml->getDocument(document);
    const QDomElement messages = document.elementsByTagName(QStringLiteral("message")).item(0).toElement();
    if (messages.isNull())
        return Variant();
    CodeTexts loaded;
    for (QDomElement e = messages.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        bool number = false;
        const std::int64_t code = e.tagName().mid(1).toLongLong(&number);
        QString text = e.text();
        text.replace(QLatin1String("\\n"), QLatin1String("\n"));
        loaded[number ? code : 0] = string_t(text);
    }
    const string_t locale = args[0].toString();
    const symbol_t category(args[1].toString());
    update([&](Tables& tables) {
        CodeTexts& texts = tables.messages[locale][category];
        for (auto& [code, text] : loaded)
            texts[code] = std::move(text);
    });
    return Variant();
}

Variant ExceptionObject::fncLoadExceptionMap(ActorContext&, std::vector<Variant>&& args) {
    const auto* table = args.empty() ? nullptr : dynamic_cast<const IJEXTableObject*>(args[0].object());
    if (!table)
        return Variant();
    std::vector<std::pair<string_t, MappedError>> rows;
    const auto cell = [table](std::int64_t row, std::int64_t column) {
        string_t value;
        return table->getCell(row, column, value) ? value : string_t();
    };
    for (std::int64_t row = 0; row < table->getRows(); ++row)
        rows.emplace_back(cell(row, 0), MappedError{cell(row, 3), cell(row, 4).toInteger(), cell(row, 5)});
    update([&](Tables& tables) {
        for (auto& [key, mapped] : rows)
            tables.exceptionMap[key] = std::move(mapped);
    });
    return Variant();
}

std::shared_ptr<jex_exception_info> ExceptionObject::convert(const ActorContext& context,
                                                             const std::shared_ptr<jex_exception_info>& record) {
    const std::shared_ptr<const Tables> tables = snapshot();
    const string_t key(record->category().str().q_str() + QLatin1Char('-') + QString::number(record->code()) +
                       QLatin1Char(':') + QString::number(record->subCode()));
    const auto found = tables->exceptionMap.find(key);
    if (found == tables->exceptionMap.end() || found->second.ns.empty())
        return record;
    const MappedError& mapped = found->second;
    QString text = messageText(*tables, context, symbol_t(mapped.ns), mapped.code).q_str();

    static const QRegularExpression arguments(QStringLiteral("^.+\\((.*)\\)$"));
    QStringList captured;
    if (const QRegularExpressionMatch match = arguments.match(record->messageSource().q_str()); match.hasMatch())
        captured = match.captured(1).split(QLatin1Char(','));
    if (!mapped.rule.empty()) {
        std::vector<FormatValue> values;
        for (const QString& item : mapped.rule.q_str().split(QLatin1Char(','))) {
            FormatValue value{false, 0, item.trimmed()};
            if (item.startsWith(QLatin1Char('%')) && item.size() >= 2) {
                const int index = item.at(1).unicode() - u'1';
                if (index >= 0 && index < captured.size()) {
                    const QString argument = captured.at(index).trimmed();
                    if (item.size() >= 3 && item.at(2) == QLatin1Char('D')) {
                        value = FormatValue{true, argument.toLongLong(), QString()};
                    } else {
                        value.text = argument.startsWith(QLatin1String("JEX::"))
                                         ? qname_t::fromString(string_t(argument)).name().str().q_str()
                                         : argument;
                    }
                }
            }
            values.push_back(std::move(value));
        }
        if (values.size() >= 1 && values.size() <= 3)
            text = formatText(text, values);
    }
    return std::make_shared<jex_exception_info>(namespace_t::fromString(mapped.ns), mapped.code, 0, string_t(text),
                                                string_t(), std::move(record->extraInfo()));
}

} // namespace jex::objects::compatible
