// Bookmarks, breakpoints and the debugger's line as markers of the editing widget, the margins
// (line numbers sized to the line count), annotations and the error indicator.

#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

namespace jex {

void QCodeEditorScintilla::markerAdd(int marker, int line) { mEditor->markerAdd(lineOrCursor(line), marker); }

void QCodeEditorScintilla::markerDelete(int marker, int line) { mEditor->markerDelete(lineOrCursor(line), marker); }

void QCodeEditorScintilla::markerDeleteAll(int marker) { mEditor->markerDeleteAll(marker); }

void QCodeEditorScintilla::markerToggle(int marker, int line) {
    if (isSetMarker(marker, line))
        markerDelete(marker, line);
    else
        markerAdd(marker, line);
}

bool QCodeEditorScintilla::isSetMarker(int marker, int line) const {
    return (mEditor->markersAtLine(lineOrCursor(line)) >> marker) & 1;
}

void QCodeEditorScintilla::markerNext(int marker) {
    const int n = lines();
    if (n == 0)
        return;
    const int c = cursorLine();
    int r = mEditor->markerFindNext(c == n - 1 ? 0 : c + 1, 1 << marker);
    if (r < 0)
        r = mEditor->markerFindNext(0, 1 << marker);
    if (r >= 0)
        mEditor->setCursorPosition(r, 0);
}

void QCodeEditorScintilla::markerPrev(int marker) {
    const int n = lines();
    if (n == 0)
        return;
    const int c = cursorLine();
    int r = mEditor->markerFindPrevious(c == 0 ? n - 1 : c - 1, 1 << marker);
    if (r < 0)
        r = mEditor->markerFindPrevious(n - 1, 1 << marker);
    if (r >= 0)
        mEditor->setCursorPosition(r, 0);
}

QList<int> QCodeEditorScintilla::getMarkerList(int marker) const {
    QList<int> found;
    for (int i = 0, n = lines(); i < n;) {
        const int r = mEditor->markerFindNext(i, 1 << marker);
        if (r < 0)
            break;
        found.append(r);
        i = r + 1;
    }
    return found;
}

void QCodeEditorScintilla::debugCurrentLineSet(int line) {
    debugCurrentLineReset();
    markerAdd(mDebugCurrentLineMarker, line);
    markerAdd(mDebugLineBackgroundMarker, line);
}

// Margins

bool QCodeEditorScintilla::isMarginClickable() const { return mEditor->marginSensitivity(1); }

void QCodeEditorScintilla::setMarginClickable(bool clickable) { mEditor->setMarginSensitivity(1, clickable); }

void QCodeEditorScintilla::onMarginClicked(int, int line, Qt::KeyboardModifiers state) {
    breakPointToggle(line);
    emit marginAreaClicked(line, mEditor->clickModifiers(state));
}

void QCodeEditorScintilla::onMarginDoubleClicked(int, int line, Qt::KeyboardModifiers state) {
    emit marginAreaDoubleClicked(line, state);
}

void QCodeEditorScintilla::setLineNumberAreaVisible(bool visible) {
    mLineNumberAreaVisible = visible;
    updateLineNumberArea();
}

QString QCodeEditorScintilla::lineNumberAreaString() const {
    if (!mLineNumberAreaVisible)
        return QString();
    const int digits = QString::number(qMax(lines(), 1)).size();
    return QString(digits + 2, QLatin1Char('9'));
}

void QCodeEditorScintilla::updateLineNumberArea() {
    const QString sample = lineNumberAreaString();
    if (sample.isNull())
        mEditor->setMarginWidth(0, 0);
    else
        mEditor->setMarginWidth(0, sample);
}

int QCodeEditorScintilla::lineNumberAreaWidth() {
    if (!mLineNumberAreaVisible)
        return 0;
    const int digits = QString::number(qMax(lines(), 1)).size();
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 6;
}

// Annotations and error marks

void QCodeEditorScintilla::annotate(int line, const QString& text) { mEditor->annotate(line, text, 38); }

void QCodeEditorScintilla::clearAnnotations(int line) { mEditor->clearAnnotations(line); }

bool QCodeEditorScintilla::useAnnotation() const {
    return mEditor->SendScintilla(QsciScintilla::SCI_ANNOTATIONGETVISIBLE) != 0;
}

void QCodeEditorScintilla::setUseAnnotation(bool on) {
    mEditor->setAnnotationDisplay(on ? QsciScintilla::AnnotationBoxed : QsciScintilla::AnnotationHidden);
}

void QCodeEditorScintilla::fillErrorIndicator(int lineFrom, int indexFrom, int lineTo, int indexTo) {
    mEditor->fillIndicatorRange(lineFrom, indexFrom, lineTo, indexTo, mErrorIndicator);
}

void QCodeEditorScintilla::clearErrorIndicator() {
    mEditor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, mErrorIndicator);
    mEditor->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0,
                           mEditor->SendScintilla(QsciScintilla::SCI_GETTEXTLENGTH));
}

} // namespace jex
