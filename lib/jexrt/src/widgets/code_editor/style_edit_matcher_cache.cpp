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
} // namespace

QList<QPair<int, int>> StyleEditMatcher::matches(const QByteArray& line) const {
    QList<QPair<int, int>> found;
    switch (mEngine) {
    case Engine::Bytes: {
        // One character per byte, so offsets are byte offsets.
        const QString subject = QString::fromLatin1(line);
        for (auto it = mExpression.globalMatch(subject); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            found.append({m.capturedStart(), m.capturedLength()});
        }
        break;
    }
    case Engine::Text: {
        const QString subject = QString::fromUtf8(line);
        for (auto it = mExpression.globalMatch(subject); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            found.append({subject.leftRef(m.capturedStart()).toUtf8().size(), m.capturedRef().toUtf8().size()});
        }
        break;
    }
    case Engine::CodePage: {
        const QString subject = codePageElements(QString::fromUtf8(line));
        for (auto it = mExpression.globalMatch(subject); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            found.append({utf8LengthOfElements(subject.leftRef(m.capturedStart())),
                          utf8LengthOfElements(m.capturedRef())});
        }
        break;
    }
    }
    return found;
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
