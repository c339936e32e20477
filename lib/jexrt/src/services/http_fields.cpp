#include <jexrt/runtime/http_fields.h>

#include <algorithm>
#include <cstring>

namespace jex::http_fields {

namespace {

bool sameName(const QByteArray& a, const char* b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

// What a failure quotes of the bytes that caused it.
constexpr int kQuoted = 40;

} // namespace

QString quoted(const QByteArray& bytes) {
    QString out = QStringLiteral("'");
    for (const char c : bytes.left(kQuoted)) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f && c != '\'' && c != '\\')
            out += QLatin1Char(c);
        else
            out += QStringLiteral("\\x%1").arg(unsigned(b), 2, 16, QLatin1Char('0'));
    }
    if (bytes.size() > kQuoted)
        out += QStringLiteral("...");
    return out + QLatin1Char('\'');
}

QByteArray value(const Fields& fields, const char* name) {
    QByteArray joined;
    bool found = false;
    for (const auto& [fieldName, fieldValue] : fields) {
        if (!sameName(fieldName, name))
            continue;
        if (found)
            joined += ", ";
        joined += fieldValue;
        found = true;
    }
    return joined;
}

bool has(const Fields& fields, const char* name) {
    return std::any_of(fields.begin(), fields.end(),
                       [name](const QPair<QByteArray, QByteArray>& field) { return sameName(field.first, name); });
}

QList<QByteArray> items(const QByteArray& value) {
    QList<QByteArray> out;
    for (const QByteArray& item : value.split(','))
        if (const QByteArray trimmed = item.trimmed(); !trimmed.isEmpty())
            out.append(trimmed);
    return out;
}

bool hasItem(const QByteArray& value, const char* item) {
    const QList<QByteArray> all = items(value);
    return std::any_of(all.begin(), all.end(), [item](const QByteArray& each) { return sameName(each, item); });
}

bool isToken(const QByteArray& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool isValue(const QByteArray& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7f;
    });
}

} // namespace jex::http_fields
