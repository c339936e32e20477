#pragma once

// Whole-document folding of a QScintilla editor, shared by the code editor and the UI
// library's style editor: the text is coloured again first, so that fold levels are current.

class QsciScintilla;

namespace jex {

// Expands every fold, nested ones included, or contracts the top-level fold headers (with
// children, every header).
void foldAllHeaders(QsciScintilla& editor, bool expand, bool children);

} // namespace jex
