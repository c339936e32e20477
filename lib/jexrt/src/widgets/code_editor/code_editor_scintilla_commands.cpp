// The text commands of the Scintilla editor: line and block comments in the script language's
// forms ("#" and "/* */"), indentation, case changes and the count of unbalanced braces.

#include <jexrt/widgets/code_editor/code_editor_scintilla.h>

#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <jexc/common/source_holder.h>
#include <jexc/jex5/lexer.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QRegularExpression>
#include <QUrl>

namespace jex {

void QCodeEditorScintilla::normalizeSelection(int& lineFrom, int& indexFrom, int& lineTo, int& indexTo) const {
    mEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (lineFrom < 0) {
        lineFrom = lineTo = cursorLine();
        indexFrom = 0;
        indexTo = lineText(lineTo).size() - 1;
    } else if (lineFrom < lineTo && indexTo == 0) {
        --lineTo;
        indexTo = lineText(lineTo).size() - 1;
    }
}

// Comment and uncomment go through calls that lift a read-only state, so they refuse a
// read-only editor themselves (the debugger's source view is one).
void QCodeEditorScintilla::commentSelectedText() {
    if (isReadOnly())
        return;
    int lineFrom, indexFrom, lineTo, indexTo;
    normalizeSelection(lineFrom, indexFrom, lineTo, indexTo);
    if (indexFrom == 0 && indexTo == lineText(lineTo).size() - 1) {
        mEditor->changeQuietly([&] {
            mEditor->beginUndoAction();
            for (int i = lineFrom; i <= lineTo; ++i) {
                if (!lineText(i).startsWith(QLatin1Char('\t')))
                    mEditor->insertAt(QStringLiteral(" "), i, 0);
                mEditor->insertAt(QStringLiteral("#"), i, 0);
            }
            mEditor->setSelection(lineFrom, 0, lineTo, lineText(lineTo).size() - 1);
            mEditor->endUndoAction();
        });
        return;
    }
    const QString selected = mEditor->selectedText();
    if (selected.contains(QLatin1String("/*")) || selected.contains(QLatin1String("*/")))
        return;
    mEditor->beginUndoAction();
    mEditor->insertAt(QStringLiteral("*/"), lineTo, indexTo);
    mEditor->insertAt(QStringLiteral("/*"), lineFrom, indexFrom);
    mEditor->setSelection(lineFrom, indexFrom, lineTo, indexTo + (lineFrom == lineTo ? 4 : 2));
    mEditor->endUndoAction();
}

void QCodeEditorScintilla::uncommentSelectedText() {
    if (isReadOnly())
        return;
    static const QRegularExpression lineComment(QStringLiteral("^\\s*#"));
    int lineFrom, indexFrom, lineTo, indexTo;
    normalizeSelection(lineFrom, indexFrom, lineTo, indexTo);
    bool lineMode = indexFrom == 0 && indexTo == lineText(lineTo).size() - 1;
    for (int i = lineFrom; lineMode && i <= lineTo; ++i)
        lineMode = lineComment.match(lineText(i)).hasMatch();
    if (lineMode) {
        mEditor->changeQuietly([&] {
            mEditor->beginUndoAction();
            for (int i = lineFrom; i <= lineTo; ++i) {
                const QString text = lineText(i);
                const int indexFoundSharp = text.indexOf(QLatin1Char('#'));
                JEX_ASSERT(0 <= indexFoundSharp);
                if (indexFoundSharp + 1 < text.size() && text[indexFoundSharp + 1] == QLatin1Char(' '))
                    mEditor->deleteCharsAt(i, indexFoundSharp + 1, 1);
                mEditor->deleteCharsAt(i, indexFoundSharp, 1);
            }
            mEditor->setSelection(lineFrom, 0, lineTo, lineText(lineTo).size() - 1);
            mEditor->endUndoAction();
        });
        return;
    }
    const QString s = mEditor->selectedText();
    const int g = s.indexOf(QLatin1String("/*"));
    const int e = s.lastIndexOf(QLatin1String("*/"));
    if (g < 0 || e < 0 || e < g + 2 || e < 3)
        return;
    if (s.indexOf(QLatin1String("/*"), g + 2) >= 0 || s.lastIndexOf(QLatin1String("*/"), e - 3) >= 0)
        return;
    const int start = getPositionFromLineIndex(lineFrom, indexFrom);
    int l1, i1, l2, i2;
    getLineIndexFromPosition(start + g, l1, i1);
    getLineIndexFromPosition(start + e, l2, i2);
    mEditor->beginUndoAction();
    mEditor->deleteCharsAt(l2, i2, 2);
    mEditor->deleteCharsAt(l1, i1, 2);
    mEditor->setSelection(l1, i1, l2, l1 == l2 ? i2 - 2 : i2);
    mEditor->endUndoAction();
}

// Every selected line, the last one even when the selection ends at its start, or the cursor's;
// each line its own undo step, all of them one change for what listens.
void QCodeEditorScintilla::shiftSelectedLines(void (QsciScintilla::*shift)(int)) {
    int lineFrom, indexFrom, lineTo, indexTo;
    mEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (lineFrom < 0 || lineTo < 0) {
        (mEditor->*shift)(cursorLine());
        return;
    }
    mEditor->changeQuietly([&] {
        for (int i = lineFrom; i <= lineTo; ++i)
            (mEditor->*shift)(i);
    });
}

void QCodeEditorScintilla::indentSelected() { shiftSelectedLines(&QsciScintilla::indent); }

void QCodeEditorScintilla::unIndentSelected() { shiftSelectedLines(&QsciScintilla::unindent); }

void QCodeEditorScintilla::replaceSelectionCase(bool upper) {
    int lineFrom, indexFrom, lineTo, indexTo;
    mEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    const QString text = mEditor->selectedText();
    mEditor->replaceSelectedText(upper ? text.toUpper() : text.toLower());
    mEditor->setSelection(lineFrom, indexFrom, lineTo, indexTo);
}

void QCodeEditorScintilla::upperCaseSelectedText() { replaceSelectionCase(true); }

void QCodeEditorScintilla::lowerCaseSelectedText() { replaceSelectionCase(false); }

int QCodeEditorScintilla::getNumLeftBracesGreaterRight() const {
    const compiler::common::SourceHolder source{QUrl(), string_t(plainText())};
    compiler::jex5::Lexer lexer(source);
    int count = 0;
    try {
        for (const compiler::common::Token& token : lexer.tokens()) {
            if (token.type == compiler::common::TokenType::LeftBrace)
                ++count;
            else if (token.type == compiler::common::TokenType::RightBrace)
                --count;
        }
    } catch (const jex_exception&) {
        // A text the tokenizer rejects has no brace count of its own.
        return 0;
    }
    return count;
}

} // namespace jex
