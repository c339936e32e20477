#include <jexrt/widgets/code_editor/style_edit_matcher_cache.h>

#include <jex/types/codepage.h>

#include <QTextCodec>

namespace jex {

QString codePageElements(const QString& text) {
    QString elements;
    elements.reserve(text.size());
    QTextCodec* codec = localCodec();
    for (const QChar unit : text) {
        const QByteArray bytes = codec->fromUnicode(&unit, 1);
        if (bytes.size() == 1)
            elements.append(QChar(ushort(uchar(bytes[0]))));
        else if (bytes.size() == 2)
            elements.append(QChar(ushort(uchar(bytes[0]) << 8 | uchar(bytes[1]))));
    }
    return elements;
}

namespace {
// Elements back to code-page bytes, then to text, measured in UTF-8 bytes.
int utf8LengthOfElements(const QStringRef& elements) {
    QByteArray bytes;
    for (const QChar e : elements) {
        if (e.unicode() >= 256)
            bytes.append(char(e.unicode() >> 8));
        bytes.append(char(e.unicode() & 0xFF));
    }
    return fromLocal8(bytes.constData(), std::size_t(bytes.size())).toUtf8().size();
}

// Offsets of UTF-16 text measured in UTF-8 bytes: on an ASCII line both are the same.
bool isAscii(const char* data, int size) {
    for (int i = 0; i < size; ++i)
        if (uchar(data[i]) >= 0x80)
            return false;
    return true;
}
} // namespace

const QString& StyleEditText::latin1() const {
    if (!mLatin1Made) {
        mLatin1 = QString::fromLatin1(mBytes);
        mLatin1Made = true;
    }
    return mLatin1;
}

void StyleEditMatcher::appendMatches(const StyleEditText& text, int start, int size, StyleEditMatches& out) const {
    switch (mEngine) {
    case Engine::Bytes: {
        // One character per byte, so offsets are byte offsets; the line is the whole subject.
        for (auto it = mExpression.globalMatch(text.latin1().midRef(start, size)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out.emplace_back(m.capturedStart(), m.capturedLength());
        }
        break;
    }
    case Engine::Text: {
        const char* data = text.bytes().constData() + start;
        const QString subject = QString::fromUtf8(data, size);
        const bool ascii = isAscii(data, size);
        for (auto it = mExpression.globalMatch(subject); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (ascii)
                out.emplace_back(m.capturedStart(), m.capturedLength());
            else
                out.emplace_back(subject.leftRef(m.capturedStart()).toUtf8().size(), m.capturedRef().toUtf8().size());
        }
        break;
    }
    case Engine::CodePage: {
        const QString subject = codePageElements(QString::fromUtf8(text.bytes().constData() + start, size));
        for (auto it = mExpression.globalMatch(subject); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out.emplace_back(utf8LengthOfElements(subject.leftRef(m.capturedStart())),
                             utf8LengthOfElements(m.capturedRef()));
        }
        break;
    }
    }
}

StyleEditMatcherCache& StyleEditMatcherCache::instance() {
    static StyleEditMatcherCache cache;
    return cache;
}

bool StyleEditMatcherCache::contains(const QByteArray& pattern, bool ignoreCase, bool codePage) const {
    for (const Entry& e : mEntries)
        if (e.pattern == pattern && e.ignoreCase == ignoreCase && e.codePage == codePage)
            return true;
    return false;
}

const StyleEditMatcher* StyleEditMatcherCache::find(const QByteArray& pattern, bool ignoreCase, bool codePage) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->pattern == pattern && it->ignoreCase == ignoreCase && it->codePage == codePage) {
            mEntries.splice(mEntries.begin(), mEntries, it);
            return mEntries.front().matcher.get();
        }
    }
    const QString text = QString::fromUtf8(pattern);
    const bool plain = text.size() == pattern.size();
    StyleEditMatcher::Engine engine = StyleEditMatcher::Engine::Text;
    QString source = text;
    if (plain && !pattern.contains('.')) {
        engine = StyleEditMatcher::Engine::Bytes;
    } else if (codePage) {
        engine = StyleEditMatcher::Engine::CodePage;
        source = codePageElements(text);
    }
    QRegularExpression expression(source, ignoreCase ? QRegularExpression::CaseInsensitiveOption
                                                     : QRegularExpression::NoPatternOption);
    if (!expression.isValid())
        return nullptr;
    if (int(mEntries.size()) >= kCapacity)
        mEntries.pop_back();
    mEntries.push_front({pattern, ignoreCase, codePage, std::make_unique<StyleEditMatcher>(engine, expression)});
    return mEntries.front().matcher.get();
}

} // namespace jex
