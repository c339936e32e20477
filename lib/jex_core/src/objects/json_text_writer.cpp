// The compact JSON text writer: Qt's compact form, member by member.

#include <jex_core/objects/json_text_writer.h>

#include <jex/types/assert.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace jex::objects::core {

namespace {

thread_local JsonTextWriter* tCollecting = nullptr;

} // namespace

JsonTextWriter::JsonTextWriter()
    : mStandInKey(QStringLiteral("\u0001writer:%1").arg(reinterpret_cast<std::uintptr_t>(this), 0, 16)) {}

JsonTextWriter* JsonTextWriter::collecting() { return tCollecting; }

JsonTextWriter::Collecting::Collecting(JsonTextWriter& writer) : mOuter(tCollecting) { tCollecting = &writer; }

JsonTextWriter::Collecting::~Collecting() { tCollecting = mOuter; }

QJsonValue JsonTextWriter::defer(Form form) {
    mDeferred.push_back(std::move(form));
    return QJsonObject{{mStandInKey, QJsonValue(static_cast<qint64>(mDeferred.size() - 1))}};
}

int JsonTextWriter::standIn(const QJsonObject& object) const {
    if (object.size() != 1 || object.begin().key() != mStandInKey)
        return -1;
    const qint64 index = object.begin().value().toVariant().toLongLong();
    return 0 <= index && index < qint64(mDeferred.size()) ? int(index) : -1;
}

void JsonTextWriter::separate() {
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    if (!mOpen.empty()) {
        if (mOpen.back())
            mText += ',';
        mOpen.back() = true;
    }
}

void JsonTextWriter::beginObject() {
    separate();
    mText += '{';
    mOpen.push_back(false);
}

void JsonTextWriter::key(const QString& name) {
    separate();
    appendString(mText, name);
    mText += ':';
    mAfterKey = true;
}

void JsonTextWriter::keyText(const QByteArray& text) {
    separate();
    mText += text;
    mAfterKey = true;
}

void JsonTextWriter::memberText(const QByteArray& text) {
    JEX_ASSERT(!mOpen.empty() && !mAfterKey && text.startsWith(','));
    if (mOpen.back()) {
        mText += text;
        return;
    }
    mText.append(text.constData() + 1, text.size() - 1);
    mOpen.back() = true;
}

QByteArray JsonTextWriter::keyTextOf(const QString& name) {
    QByteArray text;
    appendString(text, name);
    text += ':';
    return text;
}

QByteArray JsonTextWriter::textOf(const QJsonValue& value) {
    JsonTextWriter writer;
    writer.write(value);
    return writer.takeText();
}

void JsonTextWriter::string(const QString& text) {
    separate();
    appendString(mText, text);
}

void JsonTextWriter::number(double value) {
    separate();
    appendNumber(mText, value);
}

// As Qt does: a whole number below 2^64 in its positional form (1000000, not 1e+06), any
// other in the shorter of the two; below 2^53 that is the integer's own digits, written
// without the shortest-double search.
void JsonTextWriter::appendNumber(QByteArray& to, double value) {
    constexpr double kExactWhole = 9007199254740992.0; // 2^53
    constexpr double kWholeLimit = 18446744073709551616.0; // 2^64
    if (!std::isfinite(value)) {
        to += "null";
        return;
    }
    const double magnitude = std::abs(value);
    const bool whole = magnitude == std::trunc(magnitude);
    if (whole && magnitude < kExactWhole) {
        char digits[24];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), std::int64_t(value));
        to.append(digits, int(end.ptr - digits));
        return;
    }
    to += QByteArray::number(value, whole && magnitude < kWholeLimit ? 'f' : 'g', QLocale::FloatingPointShortest);
}

void JsonTextWriter::endObject() {
    JEX_ASSERT(!mOpen.empty() && !mAfterKey);
    mOpen.pop_back();
    mText += '}';
}

void JsonTextWriter::beginArray() {
    separate();
    mText += '[';
    mOpen.push_back(false);
}

void JsonTextWriter::endArray() {
    JEX_ASSERT(!mOpen.empty() && !mAfterKey);
    mOpen.pop_back();
    mText += ']';
}

// As Qt's writer escapes: quotes, backslashes, control characters and unpaired surrogates;
// the rest as UTF-8. The text goes through a small buffer, a piece at a time rather than a
// character at a time.
void JsonTextWriter::appendString(QByteArray& to, const QString& text) {
    static const char digits[] = "0123456789abcdef";
    char buffer[256];
    int used = 0;
    const auto put = [&buffer, &used](char c) { buffer[used++] = c; };
    const auto escaped = [&put](char16_t unit) {
        put('\\');
        put('u');
        for (int shift = 12; shift >= 0; shift -= 4)
            put(digits[(unit >> shift) & 0xf]);
    };
    const auto shortEscape = [&put](char c) {
        put('\\');
        put(c);
    };
    put('"');
    const int size = text.size();
    const QChar* units = text.constData();
    for (int i = 0; i < size; ++i) {
        // Room for the longest a character becomes (an escape, six bytes) and the closing quote.
        if (used > int(sizeof(buffer)) - 8) {
            to.append(buffer, used);
            used = 0;
        }
        const char16_t u = units[i].unicode();
        switch (u) {
        case '"': shortEscape('"'); continue;
        case '\\': shortEscape('\\'); continue;
        case '\b': shortEscape('b'); continue;
        case '\f': shortEscape('f'); continue;
        case '\n': shortEscape('n'); continue;
        case '\r': shortEscape('r'); continue;
        case '\t': shortEscape('t'); continue;
        default: break;
        }
        if (u < 0x20) {
            escaped(u);
        } else if (u < 0x80) {
            put(char(u));
        } else if (u < 0x800) {
            put(char(0xc0 | (u >> 6)));
            put(char(0x80 | (u & 0x3f)));
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && units[i + 1].isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(u, units[++i].unicode());
            put(char(0xf0 | (c >> 18)));
            put(char(0x80 | ((c >> 12) & 0x3f)));
            put(char(0x80 | ((c >> 6) & 0x3f)));
            put(char(0x80 | (c & 0x3f)));
        } else if (QChar::isSurrogate(u)) {
            escaped(u);
        } else {
            put(char(0xe0 | (u >> 12)));
            put(char(0x80 | ((u >> 6) & 0x3f)));
            put(char(0x80 | (u & 0x3f)));
        }
    }
    put('"');
    to.append(buffer, used);
}

void JsonTextWriter::write(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (const int index = standIn(object); index >= 0) {
            // Taken out first: a form may defer others.
            const Form form = std::move(mDeferred[std::size_t(index)]);
            form(*this);
            return;
        }
        beginObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            key(member.key());
            write(member.value());
        }
        endObject();
        return;
    }
    case QJsonValue::Array: {
        beginArray();
        for (const QJsonValue& element : value.toArray())
            write(element);
        endArray();
        return;
    }
    case QJsonValue::Bool:
        separate();
        mText += value.toBool() ? "true" : "false";
        return;
    case QJsonValue::Double:
        number(value.toDouble());
        return;
    case QJsonValue::String:
        string(value.toString());
        return;
    default:
        separate();
        mText += "null";
        return;
    }
}

QByteArray JsonTextWriter::takeText() {
    QByteArray taken = std::move(mText);
    mText = QByteArray();
    return taken;
}

} // namespace jex::objects::core
