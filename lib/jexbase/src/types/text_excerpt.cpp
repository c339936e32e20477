#include <jex/types/text_excerpt.h>

#include <algorithm>

namespace jex {

namespace {

// The units of the character at `at`: two for a surrogate pair.
int unitsAt(QStringView text, int at) {
    return text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

int characterEnd(QStringView text, int characters) {
    const int n = int(text.size());
    int end = 0;
    for (int taken = 0; end < n && taken < characters; ++taken)
        end += unitsAt(text, end);
    return end;
}

int characterCount(QStringView text) {
    int count = 0;
    for (int at = 0; at < text.size(); at += unitsAt(text, at))
        ++count;
    return count;
}

QString textExcerpt(const QString& text, int characters) {
    const int end = characterEnd(text, characters);
    return end == text.size() ? text : text.left(end) + QLatin1String("...");
}

QString textByItsEnds(const QString& text, int characters) {
    const int count = characterCount(text);
    if (count <= 4 * characters)
        return text;
    const int tail = characterEnd(text, count - characters);
    return text.left(characterEnd(text, characters)) + QChar(0x2026) + text.mid(tail);
}

QString wordsByTheirEnds(const QString& text, int characters) {
    QString named;
    named.reserve(text.size());
    for (int at = 0; at < text.size();) {
        int end = at;
        const bool blank = text.at(at).isSpace();
        while (end < text.size() && text.at(end).isSpace() == blank)
            ++end;
        const QString part = text.mid(at, end - at);
        named += blank ? part : textByItsEnds(part, characters);
        at = end;
    }
    return named;
}

int TextExcerpt::room() const noexcept {
    return int(std::clamp<qint64>(qint64(mCharacters) - mCount + 1, 1, kWhole));
}

void TextExcerpt::append(QStringView part) {
    // Of a part of any length only what can be shown is read.
    const int wanted = full() ? 0 : room();
    const int n = int(part.size());
    int end = 0;
    int taken = 0;
    for (; end < n && taken < wanted; ++taken)
        end += unitsAt(part, end);
    mText.append(part.data(), end);
    mCount += taken;
    if (end < n)
        mLeftOut = true;
}

namespace {
thread_local int tExcerptDepth = 0;
} // namespace

ExcerptLevel::ExcerptLevel() noexcept : mDepth(++tExcerptDepth) {}

ExcerptLevel::~ExcerptLevel() { --tExcerptDepth; }

QString TextExcerpt::text() const {
    if (mCount <= mCharacters && !mLeftOut)
        return mText;
    return mText.left(characterEnd(mText, mCharacters)) + QLatin1String("...");
}

} // namespace jex
