// The page writer: start tags left open for attributes until something follows, empty
// elements closed as "/>", and the escapes appended only where a character needs one.

#include "objects/print_page_writer.h"

#include <algorithm>

namespace jex::objects::printing {

namespace {

// Appends text, the characters that XML would read otherwise written as references; in
// attributes also the quote and the white space that reading would normalise.
void appendEscaped(QString& out, const QStringRef& text, bool inAttribute) {
    const QChar* data = text.unicode();
    const int size = text.size();
    int plain = 0;
    for (int i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        const char* escape = nullptr;
        switch (c) {
        case u'&': escape = "&amp;"; break;
        case u'<': escape = "&lt;"; break;
        case u'>': escape = "&gt;"; break;
        case u'\r': escape = "&#13;"; break;
        case u'"': escape = inAttribute ? "&quot;" : nullptr; break;
        case u'\n': escape = inAttribute ? "&#10;" : nullptr; break;
        case u'\t': escape = inAttribute ? "&#9;" : nullptr; break;
        default: break;
        }
        if (escape == nullptr)
            continue;
        out.append(data + plain, i - plain);
        out.append(QLatin1String(escape));
        plain = i + 1;
    }
    out.append(data + plain, size - plain);
}

} // namespace

char* integerDigits(std::int64_t value, char* end) {
    auto rest = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    do {
        *--end = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *--end = '-';
    return end;
}

void PrintPageWriter::closeStartTag() {
    if (mInStartTag) {
        mOpen.back().attributesEnd = mOut.size();
        mOut += QLatin1Char('>');
        mInStartTag = false;
    }
}

void PrintPageWriter::newLine() {
    if (mAnything)
        mOut += QLatin1Char('\n');
    for (std::size_t i = 0; i < mOpen.size(); ++i)
        mOut += QLatin1Char(' ');
    mAnything = true;
}

void PrintPageWriter::startElement(const QString& name) {
    closeStartTag();
    Open open{name};
    open.begin = mOut.size();
    open.anythingBefore = mAnything;
    if (!mOpen.empty()) {
        open.parentElements = mOpen.back().elements;
        mOpen.back().elements = true;
    }
    if (mOpen.empty() || !mOpen.back().text)
        newLine();
    mOut += QLatin1Char('<');
    mOut += name;
    open.attributes = mOut.size();
    mInStartTag = true;
    mOpen.push_back(std::move(open));
}

void PrintPageWriter::appendAttribute(QString& out, const QStringRef& name, const QStringRef& value) {
    // Nearly every value needs no escape: the attribute then goes in as one copy.
    const QChar* data = value.unicode();
    const int size = value.size();
    bool plain = true;
    for (int i = 0; i < size && plain; ++i) {
        const char16_t c = data[i].unicode();
        plain = c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\r' && c != u'\n' && c != u'\t';
    }
    if (plain) {
        const int at = out.size();
        out.resize(at + name.size() + size + 4);
        QChar* to = out.data() + at;
        *to++ = QLatin1Char(' ');
        to = std::copy(name.unicode(), name.unicode() + name.size(), to);
        *to++ = QLatin1Char('=');
        *to++ = QLatin1Char('"');
        to = std::copy(data, data + size, to);
        *to = QLatin1Char('"');
        return;
    }
    out += QLatin1Char(' ');
    out.append(name);
    out += QLatin1String("=\"");
    appendEscaped(out, value, true);
    out += QLatin1Char('"');
}

void PrintPageWriter::replaceAttributes(const QString& attributes) {
    if (mOpen.empty())
        return;
    Open& open = mOpen.back();
    const int end = mInStartTag ? mOut.size() : open.attributesEnd;
    mOut.replace(open.attributes, end - open.attributes, attributes);
    if (!mInStartTag)
        open.attributesEnd = open.attributes + attributes.size();
}

void PrintPageWriter::dropElement() {
    if (mOpen.empty())
        return;
    const Open open = std::move(mOpen.back());
    mOpen.pop_back();
    mOut.truncate(open.begin);
    mInStartTag = false;
    mAnything = open.anythingBefore;
    if (!mOpen.empty())
        mOpen.back().elements = open.parentElements;
}

void PrintPageWriter::characters(const QStringRef& text) {
    closeStartTag();
    if (!mOpen.empty())
        mOpen.back().text = true;
    appendEscaped(mOut, text, false);
}

void PrintPageWriter::cdata(const QStringRef& text) {
    closeStartTag();
    if (!mOpen.empty())
        mOpen.back().text = true;
    mOut += QLatin1String("<![CDATA[");
    mOut.append(text);
    mOut += QLatin1String("]]>");
}

void PrintPageWriter::markup(const QString& text) {
    closeStartTag();
    if (mOpen.empty() || !mOpen.back().text)
        newLine();
    mOut += text;
}

void PrintPageWriter::endElement() {
    if (mOpen.empty())
        return;
    const Open open = std::move(mOpen.back());
    mOpen.pop_back();
    if (mInStartTag) {
        mOut += QLatin1String("/>");
        mInStartTag = false;
        return;
    }
    if (open.elements && !open.text)
        newLine();
    mOut += QLatin1String("</");
    mOut += open.name;
    mOut += QLatin1Char('>');
}

void PrintPageWriter::finish() {
    while (!mOpen.empty())
        endElement();
    if (mAnything)
        mOut += QLatin1Char('\n');
}

} // namespace jex::objects::printing
