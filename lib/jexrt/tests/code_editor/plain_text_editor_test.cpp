// The plain-text editor: its indentation keys, line comments, zoom, side areas, dropped files
// and the operations it leaves inert.

#include "../widgets_app_support.h"

#include <jexrt/widgets/code_editor/code_editor_plain_text_edit.h>

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

struct Editor {
    Editor() : edit(std::make_unique<QCodeEditorPlainTextEdit>()) {}
    // The text, with the cursor at a position and an optional selection to another.
    void set(const QString& text, int cursor, int anchor = -1) {
        edit->setPlainText(text);
        QTextCursor c = edit->textCursor();
        c.setPosition(anchor < 0 ? cursor : anchor);
        if (anchor >= 0)
            c.setPosition(cursor, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    }
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(edit.get(), Qt::Key(key), mods);
    }
    int cursor() const { return edit->textCursor().position(); }
    std::unique_ptr<QCodeEditorPlainTextEdit> edit;
};

TEST(PlainTextEditor, TabMovesToTheNextMultipleOfTheIndentWidth) {
    struct Case {
        int column;
        int added;
    } cases[] = {{0, 4}, {1, 3}, {3, 1}, {4, 4}};
    for (const Case& c : cases) {
        Editor e;
        e.set(QStringLiteral("abcdefgh"), c.column);
        e.key(Qt::Key_Tab);
        EXPECT_EQ(e.edit->toPlainText().size(), 8 + c.added) << "column " << c.column;
        EXPECT_EQ(e.cursor(), c.column + c.added);
    }
}

TEST(PlainTextEditor, TabAndShiftTabShiftSelectedLines) {
    Editor e;
    e.set(QStringLiteral("a\nb\nc"), 5, 0);
    e.key(Qt::Key_Tab);
    EXPECT_EQ(e.edit->toPlainText(), QStringLiteral("    a\n    b\n    c"));
    EXPECT_EQ(e.edit->textCursor().selectedText().size(), 17) << "the three lines stay selected";

    e.edit->setIndentStaces(2);
    e.set(QStringLiteral("x\ny"), 3, 0);
    e.key(Qt::Key_Tab);
    EXPECT_EQ(e.edit->toPlainText(), QStringLiteral("  x\n  y"));

    e.edit->setIndentStaces(4);
    e.set(QStringLiteral("      a\n  b\nc"), 13, 8);
    e.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(e.edit->toPlainText(), QStringLiteral("      a\nb\nc"));
    // A selection beginning after the leading spaces still unindents its first line.
    e.set(QStringLiteral("      a\n  b\nc"), 13, 6);
    e.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(e.edit->toPlainText(), QStringLiteral("  a\nb\nc"));
}

TEST(PlainTextEditor, BackspaceDeletesBackToATabStopButNoLetter) {
    struct Case {
        const char* text;
        int cursor;
        const char* after;
    } cases[] = {
        {"abc      ", 9, "abc     "},
        {"    ", 4, ""},
        {"ab  ", 4, "ab"},
    };
    for (const Case& c : cases) {
        Editor e;
        e.set(QString::fromLatin1(c.text), c.cursor);
        e.key(Qt::Key_Backspace);
        EXPECT_EQ(e.edit->toPlainText(), QString::fromLatin1(c.after)) << c.text;
    }
}

TEST(PlainTextEditor, ReturnIndentsAndClosesAnOpenedBlock) {
    Editor e;
    e.set(QStringLiteral("    if {"), 8);
    e.key(Qt::Key_Return);
    EXPECT_EQ(e.edit->toPlainText(), QStringLiteral("    if {\n        \n    }"));
    EXPECT_EQ(e.cursor(), 17);

    e.set(QStringLiteral("    if {\n}"), 8);
    e.key(Qt::Key_Return);
    EXPECT_EQ(e.edit->toPlainText(), QStringLiteral("    if {\n        \n}"));
}

TEST(PlainTextEditor, CtrlSlashTogglesLineCommentsAtColumnZero) {
    Editor e;
    e.set(QStringLiteral("//a\n  //b"), 0, 5);
    e.key(Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(e.edit->toPlainText(), QStringLiteral("a\n//  //b"));
    EXPECT_EQ(e.edit->textCursor().selectedText(), QStringLiteral("a\u2029//  //b"));
}

TEST(PlainTextEditor, ZoomRatioSetsThePointSizeAndReportsEachChange) {
    Editor e;
    QSignalSpy changed(e.edit.get(), &QCodeEditorPlainTextEdit::zoomRatioChanged);
    e.edit->setZoomRatio(1.5);
    EXPECT_DOUBLE_EQ(e.edit->font().pointSizeF(), 15.0);
    e.edit->setZoomRatio(1.5);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.first().first().toDouble(), 1.5);
    e.edit->zoomReset();
    for (int i = 0; i < 20; ++i)
        e.edit->zoomOut();
    EXPECT_NEAR(e.edit->zoomRatio(), 0.2, 1e-9);
}

TEST(PlainTextEditor, LineNumberWidthFollowsTheDigitsOfTheLineCount) {
    Editor e;
    const int nine = e.edit->fontMetrics().horizontalAdvance(QLatin1Char('9'));
    EXPECT_EQ(e.edit->lineNumberAreaWidth(), nine + 6) << "an empty document counts one line";
    e.edit->setPlainText(QString(8, QLatin1Char('\n')));
    EXPECT_EQ(e.edit->lineNumberAreaWidth(), nine + 6);
    e.edit->setPlainText(QString(9, QLatin1Char('\n')));
    EXPECT_EQ(e.edit->lineNumberAreaWidth(), 2 * nine + 6);
    EXPECT_EQ(e.edit->foldingAreaWidth(), 22);
}

TEST(PlainTextEditor, DroppedUrlsReportTheFirstLocalPath) {
    Editor e;
    QSignalSpy dropped(e.edit.get(), &QCodeEditorPlainTextEdit::fileDropped);
    for (const QList<QUrl>& urls : {QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.jex")),
                                                QUrl::fromLocalFile(QStringLiteral("/tmp/b.jex"))},
                                    QList<QUrl>{QUrl(QStringLiteral("https://example.com/x"))}}) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e.edit->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e.edit->viewport(), &drop);
    }
    ASSERT_EQ(dropped.count(), 2);
    EXPECT_EQ(dropped[0].first().toString(), QStringLiteral("/tmp/a.jex"));
    EXPECT_EQ(dropped[1].first().toString(), QString());
    EXPECT_TRUE(e.edit->toPlainText().isEmpty());
}

TEST(PlainTextEditor, UnsupportedOperationsAreInert) {
    Editor e;
    e.set(QStringLiteral("one\ntwo"), 5, 4);
    ICodeEditor* editor = e.edit.get();
    EXPECT_EQ(editor->widget(), e.edit.get());
    EXPECT_NE(static_cast<void*>(editor), static_cast<void*>(editor->widget()));
    EXPECT_EQ(editor->position(), 0);
    EXPECT_EQ(editor->lines(), 0);
    EXPECT_EQ(editor->length(), 0);
    int line = 7, index = 7;
    editor->getLineIndexFromPosition(5, line, index);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(editor->getBookmarkList().isEmpty());
    EXPECT_FALSE(editor->print(nullptr));
    EXPECT_EQ(editor->createStandardContextMenu(), nullptr);
    EXPECT_FALSE(editor->lexerLanguageName().isNull());
    EXPECT_TRUE(editor->lexerLanguageName().isEmpty());
    EXPECT_EQ(editor->currentWord(), QStringLiteral("t"));
    EXPECT_EQ(editor->currentWord(), editor->selectedText());
    for (int mode : {2, 3}) {
        editor->setWordWrapMode(ICodeEditor::WordWrapMode(mode));
        EXPECT_EQ(editor->wordWrapMode(), ICodeEditor::WrapNone);
    }
    editor->setWordWrapMode(ICodeEditor::WrapAnywhere);
    EXPECT_EQ(editor->wordWrapMode(), ICodeEditor::WrapAnywhere);
    EXPECT_TRUE(QMetaObject::invokeMethod(e.edit.get(), "annotate", Q_ARG(int, 0), Q_ARG(QString, QStringLiteral("x"))));
    EXPECT_EQ(editor->plainText(), QStringLiteral("one\ntwo"));
}

TEST(PlainTextEditor, ReadOnlyEditorShowsNoCurrentLine) {
    Editor e;
    e.set(QStringLiteral("a\nb"), 0);
    EXPECT_EQ(e.edit->extraSelections().size(), 1);
    e.edit->setReadOnly(true);
    e.set(QStringLiteral("a\nb"), 2);
    EXPECT_TRUE(e.edit->extraSelections().isEmpty());
}

} // namespace
} // namespace jex::test
