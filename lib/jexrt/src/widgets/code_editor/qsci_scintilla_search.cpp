// The editing widget's searches: find, find again, replace and the highlighting of matches,
// all on the regular-expression searcher over the document's bytes.

#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>
#include <jexrt/widgets/code_editor/qt_regex.h>
#include <jexrt/widgets/code_editor/regex_replacement.h>

#include <algorithm>
#include <optional>

namespace jex {

bool QsciScintillaGlobalComplete::findFirst(const QString& expr, bool re, bool cs, bool wo, bool wrap, bool forward,
                                            int line, int index, bool show, bool, bool) {
    mFind.active = false;
    if (expr.isEmpty())
        return false;
    mFind.expression = re ? QtRegex::expression(expr, cs) : QtRegex::literal(expr, cs, wo);
    mFind.regex = re;
    mFind.forward = forward;
    mFind.wrap = wrap;
    if (line >= 0 && index >= 0)
        setCursorPosition(line, index);
    const bool found = findFromCaret();
    if (found && show) {
        const int from = int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONSTART)));
        const int to = int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONEND)));
        for (int l = from; l <= to; ++l)
            SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, l);
    }
    return found;
}

bool QsciScintillaGlobalComplete::findNext() {
    if (!mFind.active)
        return false;
    return findFromCaret();
}

bool QsciScintillaGlobalComplete::findFromCaret() {
    const char* doc = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    const int length = int(SendScintilla(SCI_GETLENGTH));
    const int caret = int(SendScintilla(SCI_GETCURRENTPOS));
    int hitLength = 0;
    // Nothing lies before the start of the document.
    int at = mFind.forward ? QtRegex::search(doc, length, caret, length, mFind.expression, hitLength)
             : caret > 0   ? QtRegex::search(doc, length, caret, 0, mFind.expression, hitLength)
                           : -1;
    if (at < 0 && mFind.wrap)
        at = mFind.forward ? QtRegex::search(doc, length, 0, length, mFind.expression, hitLength)
                           : QtRegex::search(doc, length, length, 0, mFind.expression, hitLength);
    mFind.active = at >= 0;
    if (at >= 0)
        SendScintilla(SCI_SETSEL, at, at + hitLength);
    return mFind.active;
}

void QsciScintillaGlobalComplete::replace(const QString& replaceStr) {
    if (!mFind.active)
        return;
    SendScintilla(SCI_TARGETFROMSELECTION);
    QByteArray bytes;
    if (mFind.regex) {
        const char* doc = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
        const QRegularExpressionMatch match =
            QtRegex::matchOf(doc, int(SendScintilla(SCI_GETLENGTH)), int(SendScintilla(SCI_GETTARGETSTART)),
                             int(SendScintilla(SCI_GETTARGETEND)), mFind.expression);
        bytes = RegexReplacement(replaceStr, mFind.expression.captureCount())
                    .expand([&match](int group) { return match.captured(group); })
                    .toUtf8();
    } else {
        bytes = replaceStr.toUtf8();
    }
    SendScintilla(SCI_REPLACETARGET, bytes.size(), bytes.constData());
    SendScintilla(SCI_SETSEL, SendScintilla(SCI_GETTARGETSTART), SendScintilla(SCI_GETTARGETEND));
}

QVector<QtRegex::Hit> QsciScintillaGlobalComplete::findAllAroundCaret(const QString& expr, bool re, bool cs, bool wo,
                                                                     const QString* replaceStr) {
    mFind.active = false;
    if (expr.isEmpty())
        return {};
    mFind.expression = re ? QtRegex::expression(expr, cs) : QtRegex::literal(expr, cs, wo);
    mFind.regex = re;
    mFind.forward = true;
    mFind.wrap = false;
    const char* doc = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    const int length = int(SendScintilla(SCI_GETLENGTH));
    const int caret = int(SendScintilla(SCI_GETCURRENTPOS));
    std::optional<RegexReplacement> replacement;
    if (re && replaceStr)
        replacement.emplace(*replaceStr, mFind.expression.captureCount());
    const RegexReplacement* groups = replacement ? &*replacement : nullptr;
    QVector<QtRegex::Hit> hits = QtRegex::successiveMatches(doc, length, caret, length, mFind.expression, groups);
    // Before the caret: the hits that end before the first one after it begins.
    const int limit = hits.isEmpty() ? length : hits.front().position;
    for (const QtRegex::Hit& hit : QtRegex::successiveMatches(doc, length, 0, caret, mFind.expression, groups)) {
        if (hit.position + hit.length > limit)
            break;
        hits.append(hit);
    }
    return hits;
}

int QsciScintillaGlobalComplete::replaceAllAroundCaret(const QString& expr, bool re, bool cs, bool wo,
                                                       const QString& replaceStr) {
    QVector<QtRegex::Hit> hits = findAllAroundCaret(expr, re, cs, wo, &replaceStr);
    if (hits.isEmpty() || SendScintilla(SCI_GETREADONLY))
        return 0;
    std::sort(hits.begin(), hits.end(),
              [](const QtRegex::Hit& a, const QtRegex::Hit& b) { return a.position < b.position; });
    // One text for every hit, unless the replacement names the groups of each match.
    const QByteArray same = re ? RegexReplacement(replaceStr, mFind.expression.captureCount())
                                     .expand([](int) { return QString(); })
                                     .toUtf8()
                               : replaceStr.toUtf8();
    const auto bytesOf = [&same](const QtRegex::Hit& hit) -> const QByteArray& {
        return hit.replacement.isNull() ? same : hit.replacement;
    };
    // The caret moves with the replacements before it; one that holds it puts it after its text.
    const int caret = int(SendScintilla(SCI_GETCURRENTPOS));
    int caretAfter = caret;
    for (const QtRegex::Hit& hit : hits) {
        if (hit.position >= caret)
            break;
        const int size = bytesOf(hit).size();
        if (hit.position + hit.length > caret) {
            caretAfter += hit.position + size - caret;
            break;
        }
        caretAfter += size - hit.length;
    }
    // One edit a hit, so that the markers stay on their lines; in document order, each moved by
    // what the ones before it changed, so that Undo ends at the first of them.
    changeQuietly([this, &hits, &bytesOf] {
        SendScintilla(SCI_BEGINUNDOACTION);
        int shift = 0;
        for (const QtRegex::Hit& hit : hits) {
            const QByteArray& bytes = bytesOf(hit);
            SendScintilla(SCI_SETTARGETRANGE, hit.position + shift, hit.position + shift + hit.length);
            SendScintilla(SCI_REPLACETARGET, bytes.size(), bytes.constData());
            shift += bytes.size() - hit.length;
        }
        SendScintilla(SCI_ENDUNDOACTION);
    });
    SendScintilla(SCI_SETEMPTYSELECTION, caretAfter);
    return hits.size();
}

bool QsciScintillaGlobalComplete::fillIndicatorForMatches(QString expr, bool re, bool cs, bool wo, bool, int indicator) {
    if (expr.isEmpty()) {
        mFind.active = false;
        mHighlight = QRegularExpression();
        return false;
    }
    mHighlight = re ? QtRegex::expression(expr, cs) : QtRegex::literal(expr, cs, wo);
    mHighlightIndicator = indicator;
    mFind.expression = mHighlight;
    mFind.regex = re;
    mFind.forward = true;
    mFind.wrap = false;
    mFind.active = true;
    fillVisibleMatches();
    return true;
}

void QsciScintillaGlobalComplete::onUpdateUi(int updated) {
    if ((updated & SC_UPDATE_V_SCROLL) && !mHighlight.pattern().isEmpty())
        fillVisibleMatches();
}

void QsciScintillaGlobalComplete::resizeEvent(QResizeEvent* event) {
    QsciScintilla::resizeEvent(event);
    if (!mHighlight.pattern().isEmpty())
        fillVisibleMatches();
}

// The lines on screen and one screen each side: the matches there are all a reader can reach
// without scrolling, and scrolling fills the rest as it comes into view.
void QsciScintillaGlobalComplete::fillVisibleMatches() {
    const int lineCount = int(SendScintilla(SCI_GETLINECOUNT));
    const int screen = qMax(1, int(SendScintilla(SCI_LINESONSCREEN)));
    const int firstVisible = int(SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const int firstLine = int(SendScintilla(SCI_DOCLINEFROMVISIBLE, qMax(0, firstVisible - screen)));
    const int lastLine = int(SendScintilla(SCI_DOCLINEFROMVISIBLE, firstVisible + 2 * screen));
    const int length = int(SendScintilla(SCI_GETLENGTH));
    const int from = int(SendScintilla(SCI_POSITIONFROMLINE, firstLine));
    const int to = lastLine + 1 >= lineCount ? length : int(SendScintilla(SCI_POSITIONFROMLINE, lastLine + 1));
    const char* doc = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    SendScintilla(SCI_SETINDICATORCURRENT, mHighlightIndicator);
    for (const QtRegex::Hit& hit : QtRegex::matchesInRange(doc, length, from, to, mHighlight))
        SendScintilla(SCI_INDICATORFILLRANGE, hit.position, hit.length);
}

} // namespace jex
