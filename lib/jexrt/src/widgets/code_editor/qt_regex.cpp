#include <jexrt/widgets/code_editor/qt_regex.h>

#include <jexrt/widgets/code_editor/regex_replacement.h>

#include <QCoreApplication>
#include <QStringView>

#include <algorithm>

namespace jex {

namespace {

bool isUtf8Continuation(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

bool isLineEndByte(char c) { return c == '\n' || c == '\r'; }

// The UTF-8 length of UTF-16 text, counted without encoding it.
int utf8LengthOf(QStringView text) {
    int bytes = 0;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

// The UTF-16 units of the UTF-8 bytes [0, end): every byte but a continuation byte starts a
// unit, and a four-byte sequence is a surrogate pair.
int utf16UnitsOf(const char* bytes, int end) {
    int units = 0;
    for (int i = 0; i < end; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        units += (b & 0xC0) != 0x80;
        units += b >= 0xF0;
    }
    return units;
}

int searchNextLineStart(const char* doc, int length, int lineEnd) {
    if (lineEnd < length && doc[lineEnd] == '\r')
        ++lineEnd;
    if (lineEnd < length && doc[lineEnd] == '\n')
        ++lineEnd;
    return lineEnd;
}

int searchPreviousLineEnd(const char* doc, int lineStart) {
    if (lineStart > 0 && doc[lineStart - 1] == '\n')
        --lineStart;
    if (lineStart > 0 && doc[lineStart - 1] == '\r')
        --lineStart;
    return lineStart;
}

// The start of a search range as the editing component normalises it: on a character
// boundary, and off a line end towards the rest of the range. Only the bytes next to the
// start are read, so that a search costs nothing more on a long line.
int normalisedSearchStart(const char* doc, int length, int minPos, int maxPos) {
    int start = qBound(0, minPos, length);
    while (start < length && isUtf8Continuation(doc[start]))
        ++start;
    if (maxPos >= minPos) {
        // At a line's terminator: on at the next line.
        if (start < length && isLineEndByte(doc[start])) {
            const int next = searchNextLineStart(doc, length, start);
            if (maxPos >= next)
                start = next;
        }
    } else if (start > 0 && isLineEndByte(doc[start - 1]) && maxPos < start) {
        // At a line's start: back before the previous line's terminator.
        start = searchPreviousLineEnd(doc, start);
    }
    return start;
}

} // namespace

QRegularExpression QtRegex::expression(const QString& pattern, bool caseSensitive) {
    QRegularExpression::PatternOptions options = QRegularExpression::MultilineOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

QString QtRegex::patternFault(const QString& pattern) {
    const QRegularExpression checked(pattern);
    if (checked.isValid())
        return QString();
    const int at = std::clamp(checked.patternErrorOffset(), 0, int(pattern.size()));
    const QString where = at == 0 ? QCoreApplication::translate("jex::QtRegex", "at its start")
                                  : QCoreApplication::translate("jex::QtRegex", "after \"%1\"").arg(pattern.left(at));
    return QCoreApplication::translate("jex::QtRegex", "The pattern is wrong %1: %2.").arg(where, checked.errorString());
}

QRegularExpression QtRegex::literal(const QString& text, bool caseSensitive, bool wholeWord) {
    QString pattern = QRegularExpression::escape(text);
    if (wholeWord) {
        const QString word = QStringLiteral("[\\w\\x{80}-\\x{D7FF}\\x{E000}-\\x{10FFFF}]");
        pattern = QStringLiteral("(?<!%1)%2(?!%1)").arg(word, pattern);
    }
    return expression(pattern, caseSensitive);
}

int QtRegex::search(const char* document, int documentLength, int minPos, int maxPos, const QRegularExpression& expr,
                    int& length) {
    if (expr.pattern().isEmpty() || !expr.isValid())
        return -1;
    const int start = normalisedSearchStart(document, documentLength, minPos, maxPos);
    const QString subject = QString::fromUtf8(document, documentLength);
    const int startIndex = utf16UnitsOf(document, start);
    QRegularExpressionMatch match;
    if (maxPos >= minPos) {
        match = expr.match(subject, startIndex);
        if (!match.hasMatch())
            return -1;
    } else {
        if (startIndex == 0)
            return -1;
        QRegularExpressionMatchIterator it = expr.globalMatch(subject);
        while (it.hasNext()) {
            QRegularExpressionMatch next = it.next();
            if (next.capturedStart() >= startIndex)
                break;
            match = next;
        }
        if (!match.hasMatch())
            return -1;
    }
    const int matchLength = utf8LengthOf(match.capturedView());
    if (matchLength == 0)
        return -1;
    length = matchLength;
    const int at = match.capturedStart();
    return at >= startIndex ? start + utf8LengthOf(QStringView(subject).mid(startIndex, at - startIndex))
                            : utf8LengthOf(QStringView(subject).left(at));
}

QVector<QtRegex::Hit> QtRegex::successiveMatches(const char* document, int documentLength, int from, int until,
                                                 const QRegularExpression& expr,
                                                 const RegexReplacement* replacement) {
    QVector<Hit> hits;
    if (expr.pattern().isEmpty() || !expr.isValid())
        return hits;
    const QString subject = QString::fromUtf8(document, documentLength);
    const QStringView view(subject);
    // A byte position and the UTF-16 index of the same place, carried forward together.
    int byte = 0;
    int index = 0;
    for (int start = normalisedSearchStart(document, documentLength, from, documentLength); start < until;
         start = normalisedSearchStart(document, documentLength, byte, documentLength)) {
        index += utf16UnitsOf(document + byte, start - byte);
        byte = start;
        // The decoded text is valid UTF-16: checking it again for every match would cost its length each time.
        const QRegularExpressionMatch match = expr.match(subject, index, QRegularExpression::NormalMatch,
                                                         QRegularExpression::DontCheckSubjectStringMatchOption);
        if (!match.hasMatch())
            break;
        const int length = utf8LengthOf(match.capturedView());
        // An empty match is no hit, and `search` ends there.
        if (length == 0)
            break;
        const int at = byte + utf8LengthOf(view.mid(index, match.capturedStart() - index));
        if (at >= until)
            break;
        hits.append({at, length, QByteArray()});
        if (replacement && replacement->namesGroups())
            hits.back().replacement =
                replacement->expand([&match](int group) { return match.captured(group); }).toUtf8();
        byte = at + length;
        index = match.capturedEnd();
    }
    return hits;
}

QVector<QtRegex::Hit> QtRegex::matchesInRange(const char* document, int documentLength, int from, int to,
                                              const QRegularExpression& expr) {
    QVector<Hit> hits;
    if (expr.pattern().isEmpty() || !expr.isValid())
        return hits;
    from = qBound(0, from, documentLength);
    to = qBound(from, to, documentLength);
    while (from < to && isUtf8Continuation(document[from]))
        ++from;
    while (to > from && to < documentLength && isUtf8Continuation(document[to]))
        --to;
    if (from >= to)
        return hits;
    const QString subject = QString::fromUtf8(document + from, to - from);
    const QStringView view(subject);
    int index = 0;
    int byte = from;
    QRegularExpressionMatchIterator it = expr.globalMatch(subject);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int length = utf8LengthOf(match.capturedView());
        if (length == 0)
            continue;
        byte += utf8LengthOf(view.mid(index, match.capturedStart() - index));
        index = match.capturedStart();
        hits.append({byte, length, QByteArray()});
    }
    return hits;
}

QRegularExpressionMatch QtRegex::matchOf(const char* document, int documentLength, int from, int to,
                                         const QRegularExpression& expr) {
    if (expr.pattern().isEmpty() || !expr.isValid())
        return QRegularExpressionMatch();
    from = qBound(0, from, documentLength);
    to = qBound(from, to, documentLength);
    const QString subject = QString::fromUtf8(document, documentLength);
    const int start = utf16UnitsOf(document, from);
    const int end = start + utf16UnitsOf(document + from, to - from);
    QRegularExpressionMatch match = expr.match(subject, start, QRegularExpression::NormalMatch,
                                               QRegularExpression::AnchoredMatchOption);
    if (match.hasMatch() && match.capturedEnd() == end)
        return match;
    match = expr.match(subject.mid(start, end - start));
    return match.hasMatch() ? match : QRegularExpressionMatch();
}

} // namespace jex
