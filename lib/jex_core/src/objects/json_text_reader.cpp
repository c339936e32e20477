// One JSON reader for both uses: the checker builds nothing, the script reader builds Maps,
// Arrays and primitives as it goes. The grammar and its leniencies are Qt's reader's, so that
// a text either one accepts is one that Qt's accepts, with the same values.

#include "objects/json_text_reader.h"
#include "objects/repeated_texts.h"
#include "objects/utf8_text.h"

#include <jex_core/objects/array_object.h>
#include <jex_core/objects/map_object.h>

#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>
#include <jex/types/hex_digit.h>
#include <jex/types/string.h>

#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace jex::objects::core::json {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A string's text between its quotes, found and checked.
struct StringSpan {
    const char* begin = nullptr;
    std::size_t size = 0;
    bool escaped = false;
};

// The text of a checked string with escapes: each escape as Qt's reader takes it ("\uXXXX"
// the unit as it stands, a letter of its own kind that letter), every other byte as UTF-8.
QString unescaped(const StringSpan& span) {
    QString text;
    text.reserve(static_cast<int>(span.size));
    const char* p = span.begin;
    const char* const end = span.begin + span.size;
    while (p < end) {
        const char* run = p;
        while (p < end && *p != '\\')
            ++p;
        if (p > run)
            text.append(decodedUtf8(run, static_cast<std::size_t>(p - run)));
        if (p == end)
            break;
        const char c = p[1];
        p += 2;
        switch (c) {
        case 'b': text.append(QChar(u'\b')); break;
        case 'f': text.append(QChar(u'\f')); break;
        case 'n': text.append(QChar(u'\n')); break;
        case 'r': text.append(QChar(u'\r')); break;
        case 't': text.append(QChar(u'\t')); break;
        case 'u':
            text.append(QChar(static_cast<char16_t>((hexDigitValue(p[0]) << 12) | (hexDigitValue(p[1]) << 8) |
                                                    (hexDigitValue(p[2]) << 4) | hexDigitValue(p[3]))));
            p += 4;
            break;
        default: text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(c)))); break;
        }
    }
    return text;
}

// The text of a checked string. Qt's reader decodes one without escapes as QString::fromUtf8
// does, which drops a byte order mark at its start.
QString textOf(const StringSpan& span, RepeatedTexts& texts) {
    if (span.escaped)
        return texts.share(unescaped(span));
    const std::size_t mark = std::string_view(span.begin, span.size).substr(0, 3) == kByteOrderMark ? 3 : 0;
    return texts.make(span.begin + mark, span.size - mark);
}

// Builds nothing: the reader only checks.
struct Checker {
    struct Value {};
    using Key = Value;
    using Mark = std::size_t;

    Value null() { return {}; }
    Value boolean(bool) { return {}; }
    Value number(double) { return {}; }
    Value string(const StringSpan&) { return {}; }
    Key key(const StringSpan&) { return {}; }
    Mark beginObject() { return 0; }
    void member(Key, Value) {}
    Value endObject(Mark) { return {}; }
    Mark beginArray() { return 0; }
    void element(Value) {}
    Value endArray(Mark) { return {}; }
};

// Code point order of two texts in UTF-16, the order of Qt's objects' member names: the units
// from U+E000 on come before the surrogates.
bool codePointLess(const string_t& a, const string_t& b) {
    const auto weight = [](char16_t u) -> std::uint32_t { return u >= 0xD800 && u < 0xE000 ? u + 0x2000u : u >= 0xE000 ? u - 0x800u : u; };
    const QString& x = a.q_str();
    const QString& y = b.q_str();
    const int n = std::min(x.size(), y.size());
    for (int i = 0; i < n; ++i) {
        const char16_t u = x[i].unicode();
        const char16_t v = y[i].unicode();
        if (u != v)
            return weight(u) < weight(v);
    }
    return x.size() < y.size();
}

// Builds script values. Members and elements wait on stacks of their own until their
// container ends, so that each Map and Array is made once at its exact size.
class ScriptBuilder {
public:
    using Value = Variant;
    using Key = string_t;
    using Mark = std::size_t;

    explicit ScriptBuilder(ActorContext& context) : mContext(context) {}

    Value null() { return Variant(Primitive::Null()); }
    Value boolean(bool value) { return Variant(Primitive::Boolean(value)); }
    Value number(double value) { return Variant(Primitive::Number(value)); }
    // Names repeat in every object of a kind, and so do many values.
    Value string(const StringSpan& span) { return Variant(Primitive::String(string_t(textOf(span, mTexts)))); }
    Key key(const StringSpan& span) { return string_t(textOf(span, mTexts)); }

    Mark beginObject() { return mMembers.size(); }
    void member(Key&& key, Value&& value) { mMembers.emplace_back(std::move(key), std::move(value)); }
    Value endObject(Mark mark) {
        const auto first = mMembers.begin() + static_cast<std::ptrdiff_t>(mark);
        sortMembers(first, mMembers.end());
        Reference::Local<IJEXObject> made = mContext.makeMapObject();
        auto* map = dynamic_cast<MapObject*>(made.get());
        JEX_ASSERT_X(map != nullptr, "# the Map class makes maps");
        map->reserveMapElements(static_cast<std::size_t>(mMembers.end() - first));
        for (auto it = first; it != mMembers.end(); ++it)
            map->setMapElement(it->first, std::move(it->second));
        mMembers.erase(first, mMembers.end());
        return Variant(std::move(made));
    }

    Mark beginArray() { return mElements.size(); }
    void element(Value&& value) { mElements.push_back(std::move(value)); }
    Value endArray(Mark mark) {
        Reference::Local<IJEXObject> made = mContext.makeArrayObject();
        auto* array = dynamic_cast<ArrayObject*>(made.get());
        JEX_ASSERT_X(array != nullptr, "# the Array class makes arrays");
        const std::size_t count = mElements.size() - mark;
        array->reserveArrayElements(count);
        for (std::size_t i = 0; i < count; ++i)
            array->setArrayElement(static_cast<std::int64_t>(i), std::move(mElements[mark + i]));
        mElements.resize(mark);
        return Variant(std::move(made));
    }

private:
    using Members = std::vector<std::pair<string_t, Variant>>;

    // In the order of Qt's reader, which is its sort's: stable for up to 16 members, so that the
    // last of a name given twice is the one kept, and for more as the same sort leaves them.
    static void sortMembers(Members::iterator first, Members::iterator last) {
        std::sort(first, last, [](const Members::value_type& a, const Members::value_type& b) {
            return codePointLess(a.first, b.first);
        });
    }

    ActorContext& mContext;
    RepeatedTexts mTexts;
    Members mMembers;
    std::vector<Variant> mElements;
};

template <typename Builder>
class Reader {
public:
    using Value = typename Builder::Value;

    Reader(const char* bytes, std::size_t size, Builder& builder)
        : mAt(bytes), mEnd(bytes + size), mBuilder(builder) {}

    bool document(Value& out) {
        if (mEnd - mAt >= 3 && std::string_view(mAt, 3) == kByteOrderMark)
            mAt += 3;
        skipBlanks();
        if (mAt == mEnd || (*mAt != '[' && *mAt != '{'))
            return false;
        if (!value(out, 0))
            return false;
        skipBlanks();
        return mAt == mEnd;
    }

    // Whether the reading stopped at a value nested deeper than kMaxJsonDepth.
    bool tooDeep() const { return mTooDeep; }
    // Where the reading stands: after a failure, at the first byte it could not take.
    const char* at() const { return mAt; }

private:
    void skipBlanks() {
        while (mAt < mEnd && isBlank(*mAt))
            ++mAt;
    }

    // The word, which stands for the value.
    bool literal(std::string_view word, Value&& value, Value& out) {
        if (static_cast<std::size_t>(mEnd - mAt) < word.size() || std::string_view(mAt, word.size()) != word)
            return false;
        mAt += word.size();
        out = std::move(value);
        return true;
    }

    bool value(Value& out, int depth) {
        if (mAt == mEnd)
            return false;
        switch (*mAt) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            StringSpan span;
            if (!string(span))
                return false;
            out = mBuilder.string(span);
            return true;
        }
        case 'n':
            return literal("null", mBuilder.null(), out);
        case 't':
            return literal("true", mBuilder.boolean(true), out);
        case 'f':
            return literal("false", mBuilder.boolean(false), out);
        default:
            return number(out);
        }
    }

    // Qt's reader takes a sign, digits (one zero alone), a fraction and an exponent, each
    // part optional, and then needs the whole of that to read as a finite number that is not
    // a rounded-away non-zero one.
    bool number(Value& out) {
        const char* const begin = mAt;
        const auto digits = [this] {
            while (mAt < mEnd && *mAt >= '0' && *mAt <= '9')
                ++mAt;
        };
        if (mAt < mEnd && *mAt == '-')
            ++mAt;
        if (mAt < mEnd && *mAt == '0')
            ++mAt;
        else
            digits();
        if (mAt < mEnd && *mAt == '.') {
            ++mAt;
            digits();
        }
        if (mAt < mEnd && (*mAt == 'e' || *mAt == 'E')) {
            ++mAt;
            if (mAt < mEnd && (*mAt == '+' || *mAt == '-'))
                ++mAt;
            digits();
        }
        double number = 0;
        const std::from_chars_result read = std::from_chars(begin, mAt, number);
        if (read.ec != std::errc() || read.ptr != mAt)
            return false;
        // Qt keeps a whole number as an integer, which has no negative zero.
        out = mBuilder.number(number == 0 ? 0.0 : number);
        return true;
    }

    // At the opening quote; after the closing one when the string is well formed.
    bool string(StringSpan& span) {
        ++mAt;
        span.begin = mAt;
        span.escaped = false;
        while (mAt < mEnd) {
            const auto c = static_cast<unsigned char>(*mAt);
            if (c == '"') {
                span.size = static_cast<std::size_t>(mAt - span.begin);
                ++mAt;
                return true;
            }
            if (c == '\\') {
                span.escaped = true;
                if (++mAt == mEnd)
                    return false;
                const auto e = static_cast<unsigned char>(*mAt);
                if (e >= 0x80)
                    return false;
                ++mAt;
                if (e == 'u') {
                    if (mEnd - mAt < 4)
                        return false;
                    for (int i = 0; i < 4; ++i)
                        if (hexDigitValue(mAt[i]) < 0)
                            return false;
                    mAt += 4;
                }
            } else if (c < 0x80) {
                ++mAt;
            } else {
                const std::size_t length = utf8SequenceLength(reinterpret_cast<const unsigned char*>(mAt),
                                                              reinterpret_cast<const unsigned char*>(mEnd));
                if (length == 0)
                    return false;
                mAt += length;
            }
        }
        return false;
    }

    // The items of an object or an array at the depth, each read by `item`, separated by
    // commas up to the closing bracket; at the opening one.
    template <typename Item>
    bool items(char close, int depth, Item&& item) {
        if (depth > kMaxJsonDepth) {
            mTooDeep = true;
            return false;
        }
        ++mAt;
        skipBlanks();
        if (mAt < mEnd && *mAt == close) {
            ++mAt;
            return true;
        }
        for (;;) {
            if (!item())
                return false;
            skipBlanks();
            if (mAt == mEnd)
                return false;
            if (*mAt == close) {
                ++mAt;
                return true;
            }
            if (*mAt != ',')
                return false;
            ++mAt;
            skipBlanks();
        }
    }

    bool object(Value& out, int depth) {
        const auto mark = mBuilder.beginObject();
        const bool read = items('}', depth, [&] {
            StringSpan span;
            if (mAt == mEnd || *mAt != '"' || !string(span))
                return false;
            auto key = mBuilder.key(span);
            skipBlanks();
            if (mAt == mEnd || *mAt != ':')
                return false;
            ++mAt;
            skipBlanks();
            Value item;
            if (!value(item, depth))
                return false;
            mBuilder.member(std::move(key), std::move(item));
            return true;
        });
        if (read)
            out = mBuilder.endObject(mark);
        return read;
    }

    bool array(Value& out, int depth) {
        const auto mark = mBuilder.beginArray();
        const bool read = items(']', depth, [&] {
            Value item;
            if (!value(item, depth))
                return false;
            mBuilder.element(std::move(item));
            return true;
        });
        if (read)
            out = mBuilder.endArray(mark);
        return read;
    }

    const char* mAt;
    const char* const mEnd;
    Builder& mBuilder;
    bool mTooDeep = false;
};

} // namespace

bool isDocument(const char* bytes, std::size_t size, bool* tooDeep, std::size_t* stoppedAt) {
    Checker checker;
    Checker::Value value;
    Reader<Checker> reader(bytes, size, checker);
    const bool read = reader.document(value);
    if (tooDeep)
        *tooDeep = reader.tooDeep();
    if (stoppedAt)
        *stoppedAt = static_cast<std::size_t>(std::min(reader.at(), bytes + size) - bytes);
    return read;
}

Variant toScriptValues(ActorContext& context, const char* bytes, std::size_t size) {
    ScriptBuilder builder(context);
    Variant value;
    return Reader<ScriptBuilder>(bytes, size, builder).document(value) ? std::move(value) : Variant();
}

} // namespace jex::objects::core::json
