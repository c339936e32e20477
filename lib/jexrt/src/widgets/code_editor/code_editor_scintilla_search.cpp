// The Scintilla editor's find and replace: the search bar's requests run on the editing
// widget's searches, and their results are reported in information boxes.

#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include <jexrt/widgets/code_editor/code_editor_search_bar.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>
#include <jexrt/widgets/code_editor/qt_regex.h>
#include <jexrt/widgets/message_box.h>

#include <QMessageBox>
#include <QRegularExpression>

namespace jex {

// The search bar

bool QCodeEditorScintilla::getShowFindBar() const { return mSearchBar->isVisible(); }

void QCodeEditorScintilla::setShowFindBar(bool show) {
    if (!show) {
        mSearchBar->setFindText(QString());
        mSearchBar->hide();
        return;
    }
    const QString text = currentWord();
    if (!text.isEmpty()) {
        mSearchBar->setFindText(text);
        mSearchBar->setReplaceText(QString());
    }
    mSearchBar->show();
    mSearchBar->setFocusToFindText();
}


void QCodeEditorScintilla::findNext() { onClickedFindNext(mSearchBar->findText()); }

void QCodeEditorScintilla::findPrevious() { onClickedFindPrev(mSearchBar->findText()); }

bool QCodeEditorScintilla::find(const QString& text, bool forward, bool wrap) {
    return mEditor->findFirst(text, mSearchBar->isRegularExpression(), mSearchBar->isCaseSensitive(),
                              mSearchBar->isWordUnit(), wrap, forward, -1, -1, true, false);
}

void QCodeEditorScintilla::showResult(const char* title, const QString& text) {
    showMessageBox(this, QMessageBox::Information, tr(title), text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool QCodeEditorScintilla::patternRefused(const char* title, const QString& pattern) {
    const QString fault = mSearchBar->isRegularExpression() ? QtRegex::patternFault(pattern) : QString();
    if (!fault.isEmpty())
        showResult(title, fault);
    return !fault.isEmpty();
}

void QCodeEditorScintilla::onClickedFindNext(QString textToFind) {
    if (!patternRefused("Search Results", textToFind) && !find(textToFind, true, true))
        showResult("Search Results", tr("String was not found."));
}

void QCodeEditorScintilla::onClickedFindPrev(QString textToFind) {
    if (mEditor->hasSelectedText()) {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        mEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        mEditor->setCursorPosition(lineFrom, indexFrom);
    }
    if (!patternRefused("Search Results", textToFind) && !find(textToFind, false, true))
        showResult("Search Results", tr("String was not found."));
}

// Every hit around the cursor, the cursor and the view kept.
void QCodeEditorScintilla::onClickedFindMark(QString textToFind) {
    if (patternRefused("Search Results", textToFind))
        return;
    markerDeleteAll(mBookmarkMarker);
    const QPoint scroll = getCurrentScrollPosition();
    const QVector<QtRegex::Hit> hits = mEditor->findAllAroundCaret(
        textToFind, mSearchBar->isRegularExpression(), mSearchBar->isCaseSensitive(), mSearchBar->isWordUnit());
    for (const QtRegex::Hit& hit : hits)
        mEditor->markerAdd(int(mEditor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, hit.position)),
                           mBookmarkMarker);
    mEditor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION,
                           mEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
    setCurrentScrollPosition(scroll);
    showResult("Search Results", tr("%1 items marked.").arg(hits.size()));
}

bool QCodeEditorScintilla::match(const QString& text, const QString& pattern, bool caseSensitive) {
    if (text.isEmpty())
        return false;
    QRegularExpression::PatternOptions options = QRegularExpression::MultilineOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression expression(pattern, options);
    return expression.isValid() && text.indexOf(expression) != -1;
}

bool QCodeEditorScintilla::selectionIsOccurrence(const QString& textFrom) const {
    const QString selected = mEditor->selectedText();
    const bool cs = mSearchBar->isCaseSensitive();
    if (mSearchBar->isRegularExpression())
        return match(selected, textFrom, cs);
    return cs ? selected == textFrom : selected.toLower() == textFrom.toLower();
}

void QCodeEditorScintilla::onClickedReplace(QString textFrom, QString textTo) {
    if (patternRefused("Replacement Results", textFrom))
        return;
    if (selectionIsOccurrence(textFrom))
        mEditor->replace(textTo);
    else if (!find(textFrom, true, true))
        showResult("Replacement Results", tr("String to be replaced was not found."));
}

void QCodeEditorScintilla::onClickedReplaceAndFindNext(QString textFrom, QString textTo) {
    if (patternRefused("Replacement Results", textFrom))
        return;
    if (selectionIsOccurrence(textFrom))
        mEditor->replace(textTo);
    if (!find(textFrom, true, true))
        showResult("Replacement Results", tr("String to be replaced was not found."));
}

// One edit that Undo takes back whole, however many hits: each found in the text as it was
// when the button was pressed.
void QCodeEditorScintilla::onClickedReplaceAll(QString textFrom, QString textTo) {
    if (patternRefused("Replacement Results", textFrom))
        return;
    const QPoint scroll = getCurrentScrollPosition();
    const int count = mEditor->replaceAllAroundCaret(textFrom, mSearchBar->isRegularExpression(),
                                                     mSearchBar->isCaseSensitive(), mSearchBar->isWordUnit(), textTo);
    setCurrentScrollPosition(scroll);
    showResult("Replacement Results", tr("%1 items have been replaced.").arg(count));
}

void QCodeEditorScintilla::updateHighlightFind(QString text) {
    mEditor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, mFindMarkIndicator);
    mEditor->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0, mEditor->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    mEditor->fillIndicatorForMatches(text, mSearchBar->isRegularExpression(), mSearchBar->isCaseSensitive(),
                                     mSearchBar->isWordUnit(), false, mFindMarkIndicator);
}

} // namespace jex
