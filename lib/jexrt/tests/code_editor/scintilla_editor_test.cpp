// The Scintilla editor as the IDE drives it through the interface: the factory, margins,
// markers, indicators, positions, zoom, margin clicks, the parse request and the text commands.

#include "../widgets_app_support.h"
#include "support/fatal_log.h"

#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_plain_text_edit.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/code_editor_search_bar.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QDomElement>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <iterator>
#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

using constants::CodeEditorType;

struct Editor {
    Editor() : parent(std::make_unique<QWidget>()) {
        editor = QCodeEditorFactory::createCodeEditor(CodeEditorType::Scintilla, parent.get());
        scintilla = dynamic_cast<QCodeEditorScintilla*>(editor);
        edit = scintilla->editingWidget();
    }
    long send(unsigned msg, unsigned long w = 0, long l = 0) const { return edit->SendScintilla(msg, w, l); }
    std::unique_ptr<QWidget> parent;
    ICodeEditor* editor;
    QCodeEditorScintilla* scintilla;
    QsciScintillaGlobalComplete* edit;
};

TEST(CodeEditorFactory, MakesBothKindsUnderTheParent) {
    QWidget parent;
    ICodeEditor* plain = QCodeEditorFactory::createCodeEditor(CodeEditorType::PlainTextEdit, &parent);
    ICodeEditor* scintilla = QCodeEditorFactory::createCodeEditor(CodeEditorType::Scintilla, &parent);
    EXPECT_NE(dynamic_cast<QCodeEditorPlainTextEdit*>(plain), nullptr);
    EXPECT_NE(dynamic_cast<QCodeEditorScintilla*>(scintilla), nullptr);
    for (ICodeEditor* e : {plain, scintilla}) {
        EXPECT_EQ(e->widget()->parent(), &parent);
        EXPECT_NE(static_cast<void*>(e), static_cast<void*>(e->widget()));
    }
}

TEST(CodeEditorFactoryDeathTest, AnyOtherTypeIsABrokenInvariant) {
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            QCodeEditorFactory::createCodeEditor(CodeEditorType(2), nullptr);
        },
                 "code_editor_factory.cpp:[0-9]+ - assert\\(type == CodeEditorType::PlainTextEdit \\|\\| "
                 "type == CodeEditorType::Scintilla\\) failed\\.");
}

TEST(ScintillaEditor, MarginsMarkersAndIndicatorsAfterConstruction) {
    Editor e;
    const auto nines = [&](int n) {
        return int(e.send(QsciScintilla::SCI_TEXTWIDTH, QsciScintilla::STYLE_LINENUMBER,
                          long(QByteArray(n, '9').constData())));
    };
    EXPECT_EQ(e.edit->marginWidth(0), nines(3));
    EXPECT_EQ(e.edit->marginWidth(1), 16);
    EXPECT_EQ(e.edit->marginWidth(2), 14);
    EXPECT_FALSE(e.scintilla->searchBar()->isVisible());
    const struct {
        int number;
        int symbol;
        QRgb fore;
        QRgb back;
    } markers[] = {{1, QsciScintilla::SC_MARK_BOOKMARK, 0x336699, 0x336699},
                   {2, QsciScintilla::SC_MARK_CIRCLE, 0xCC0033, 0xCC0033},
                   {3, QsciScintilla::SC_MARK_SHORTARROW, 0xFFFFFF, 0x000000}};
    for (const auto& m : markers) {
        EXPECT_EQ(e.send(QsciScintilla::SCI_MARKERSYMBOLDEFINED, m.number), m.symbol) << m.number;
    }
    // Scintilla keeps colours as 0xBBGGRR.
    const auto bgr = [](QRgb rgb) { return long(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16); };
    const struct {
        int number;
        int style;
        QRgb fore;
        bool under;
    } indicators[] = {{8, QsciScintilla::INDIC_ROUNDBOX, 0x40C040, true},
                      {9, QsciScintilla::INDIC_ROUNDBOX, 0xDFB3B3, true},
                      {10, QsciScintilla::INDIC_SQUIGGLE, 0xFF0000, false},
                      {11, QsciScintilla::INDIC_SQUIGGLE, 0xFF0000, false}};
    for (const auto& i : indicators) {
        EXPECT_EQ(e.send(QsciScintilla::SCI_INDICGETSTYLE, i.number), i.style) << i.number;
        EXPECT_EQ(e.send(QsciScintilla::SCI_INDICGETFORE, i.number), bgr(i.fore)) << i.number;
        EXPECT_EQ(e.send(QsciScintilla::SCI_INDICGETUNDER, i.number) != 0, i.under) << i.number;
    }
    EXPECT_EQ(e.editor->tabWidth(), 4);
    EXPECT_EQ(e.send(QsciScintilla::SCI_GETEOLMODE), QsciScintilla::SC_EOL_LF);

    e.editor->setPlainText(QString(9, QLatin1Char('\n')));
    EXPECT_EQ(e.edit->marginWidth(0), nines(4)) << "ten lines";
    e.editor->setLineNumberAreaVisible(false);
    EXPECT_EQ(e.edit->marginWidth(0), 0);
    EXPECT_EQ(e.editor->lineNumberAreaWidth(), 0);
    e.editor->setLineNumberAreaVisible(true);
    EXPECT_EQ(e.edit->marginWidth(0), nines(4));
}

TEST(ScintillaEditor, PositionsCountUtf16UnitsWithLineEnds) {
    Editor e;
    EXPECT_EQ(e.editor->lines(), 1) << "an empty document";
    EXPECT_EQ(e.editor->length(), 0);
    int line = -1, index = -1;
    e.editor->getLineIndexFromPosition(7, line, index);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(index, 0);

    e.editor->setPlainText(QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(e.editor->getPositionFromLineIndex(1, 1), 5);
    e.editor->getLineIndexFromPosition(4, line, index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 0);
    e.editor->getLineIndexFromPosition(9, line, index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(e.editor->lineLength(0), 4);
    EXPECT_EQ(e.editor->lineLength(5), -1);
    EXPECT_EQ(e.editor->length(), 6);

    e.editor->setPosition(5);
    EXPECT_EQ(e.editor->anchor(), 5);
    e.editor->setAnchor(1);
    EXPECT_EQ(e.editor->position(), 5) << "an anchor before the cursor keeps the caret";
    EXPECT_EQ(e.editor->anchor(), 1);

    // A character outside the Basic Multilingual Plane counts two units, one index step.
    e.editor->setPlainText(QStringLiteral("\U0001F600é\nx"));
    EXPECT_EQ(e.editor->length(), 5);
    EXPECT_EQ(e.editor->getPositionFromLineIndex(1, 1), 5);
    e.edit->setCursorPosition(1, 1);
    EXPECT_EQ(e.editor->position(), 5);
}

TEST(ScintillaEditor, ZoomResetSetsLevelTenAndTheRatioStaysFixed) {
    Editor e;
    e.editor->zoomIn();
    e.editor->zoomReset();
    EXPECT_EQ(e.send(QsciScintilla::SCI_GETZOOM), 10);
    e.editor->setZoomRatio(2.0);
    EXPECT_DOUBLE_EQ(e.editor->zoomRatio(), 10.0);
}

TEST(ScintillaEditor, MarkersToggleWrapAndListOnce) {
    Editor e;
    e.editor->setPlainText(QString(12, QLatin1Char('\n')));
    e.editor->bookmarkAdd(3);
    e.editor->bookmarkAdd(10);
    e.edit->setCursorPosition(10, 0);
    e.editor->bookmarkNext();
    EXPECT_EQ(e.editor->position(), e.editor->getPositionFromLineIndex(3, 0));
    e.editor->bookmarkPrev();
    EXPECT_EQ(e.editor->position(), e.editor->getPositionFromLineIndex(10, 0));
    e.editor->bookmarkAdd(5);
    e.editor->bookmarkAdd(5);
    e.editor->bookmarkToggle(5);
    EXPECT_TRUE(e.editor->isBookmarked(5));
    EXPECT_EQ(e.editor->getBookmarkList(), (QList<int>{3, 5, 10}));
    e.editor->debugCurrentLineSet(4);
    e.editor->debugCurrentLineSet(7);
    EXPECT_EQ(e.send(QsciScintilla::SCI_MARKERNEXT, 0, 1 << 3), 7);
    EXPECT_EQ(e.send(QsciScintilla::SCI_MARKERNEXT, 8, 1 << 3), -1);
}

// The designer writes a form's whole script back after each edit: the breakpoints and
// bookmarks stay on the statements they were set on, through undo and redo too, and the caret
// on its line.
TEST(ScintillaEditor, ANewTextKeepsTheMarkersOnTheLinesItLeavesAlone) {
    Editor e;
    const QString before = QStringLiteral("Form f {\n\tLabel a {\n\t\tx = 4;\n\t\ttitle = \"\U0001F600\";\n\t}\n"
                                          "\tif (!Application.DESIGNTIME) {\n\t\tvar i = 1;\n\t\tprint(i);\n\t}\n}\n");
    e.editor->setPlainText(before);
    e.editor->emptyUndoBuffer();
    e.editor->breakPointAdd(2); // x = 4;
    e.editor->breakPointAdd(6); // var i = 1;
    e.editor->bookmarkAdd(7);   // print(i);
    e.edit->setCursorPosition(7, 3);
    // A control pasted above the start-up code, the label moved, its title's emoji changed.
    QString after = before;
    after.replace(QStringLiteral("x = 4;"), QStringLiteral("x = 48;"));
    after.replace(QStringLiteral("\U0001F600"), QStringLiteral("\U0001F601"));
    after.replace(QStringLiteral("\t}\n\tif"), QStringLiteral("\t}\n\tButton b {\n\t\tx = 1;\n\t}\n\tif"));
    e.editor->changeTextTo(after);
    ASSERT_EQ(e.editor->plainText(), after);
    EXPECT_EQ(e.editor->getBreakPointList(), (QList<int>{2, 9}));
    EXPECT_EQ(e.editor->getBookmarkList(), QList<int>{10});
    int line = 0;
    int index = 0;
    e.edit->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 10) << "the caret stays on its line";

    e.editor->undo();
    ASSERT_EQ(e.editor->plainText(), before) << "one undo step";
    EXPECT_EQ(e.editor->getBreakPointList(), (QList<int>{2, 6}));
    EXPECT_EQ(e.editor->getBookmarkList(), QList<int>{7});
    e.editor->redo();
    ASSERT_EQ(e.editor->plainText(), after);
    EXPECT_EQ(e.editor->getBreakPointList(), (QList<int>{2, 9}));

    e.editor->changeTextTo(after);
    e.editor->undo();
    EXPECT_EQ(e.editor->plainText(), before) << "the same text is no new undo step";
}

// A script of 200,000 lines, a control pasted near its top: one short edit, the breakpoint at
// its end moved down with its line.
TEST(ScintillaEditor, ANewTextOfTwoHundredThousandLinesIsOneShortEdit) {
    Editor e;
    QString before = QStringLiteral("Form f {\n");
    for (int i = 0; i < 200000; ++i)
        before += QStringLiteral("\tk%1 = \"\U0001F600\";\n").arg(i);
    before += QStringLiteral("}\n");
    e.editor->setPlainText(before);
    e.editor->breakPointAdd(200000);
    QString after = before;
    after.insert(after.indexOf(u'\n') + 1, QStringLiteral("\tButton b {\n\t}\n"));
    QSignalSpy changed(e.edit, &QsciScintilla::textChanged);
    e.editor->changeTextTo(after);
    EXPECT_EQ(changed.count(), 1) << "one edit";
    EXPECT_EQ(e.editor->getBreakPointList(), QList<int>{200002});
    EXPECT_EQ(e.editor->plainText(), after);
}

TEST(ScintillaEditor, AMarginDoubleClickIsTwoClicksAndOneDoubleClick) {
    Editor e;
    e.editor->setPlainText(QStringLiteral("a\nb\nc\n"));
    e.editor->setMarginClickable(true);
    e.scintilla->resize(300, 200);
    e.parent->show();
    QSignalSpy raw(e.edit, &QsciScintilla::marginClicked);
    QSignalSpy clicked(e.scintilla, &QCodeEditorScintilla::marginAreaClicked);
    QSignalSpy doubled(e.scintilla, &QCodeEditorScintilla::marginAreaDoubleClicked);
    const int x = e.edit->marginWidth(0) + 8;
    const int y = int(e.send(QsciScintilla::SCI_TEXTHEIGHT, 1)) * 3 / 2;
    // What a person's double click sends: press, release, double click, release, 80 ms apart.
    const struct {
        QEvent::Type type;
        ulong time;
    } events[] = {{QEvent::MouseButtonPress, 1000},
                  {QEvent::MouseButtonRelease, 1080},
                  {QEvent::MouseButtonDblClick, 1160},
                  {QEvent::MouseButtonRelease, 1240}};
    for (const auto& ev : events) {
        const bool down = ev.type != QEvent::MouseButtonRelease;
        QMouseEvent me(ev.type, QPointF(x, y), e.edit->viewport()->mapToGlobal(QPoint(x, y)), Qt::LeftButton,
                       down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        me.setTimestamp(ev.time);
        QCoreApplication::sendEvent(e.edit->viewport(), &me);
    }
    ASSERT_EQ(raw.count(), 2);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked[0].first().toInt(), 1);
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_FALSE(e.editor->isSetBreakPoint(1)) << "toggled twice";
}

// A click in the margin reports the keys the press held: Control is not Alt, whatever the
// component reports with Control for its own rectangular selections.
TEST(ScintillaEditor, AMarginClickReportsTheKeysOfItsPress) {
    Editor e;
    e.editor->setPlainText(QStringLiteral("a\nb\nc\n"));
    e.editor->setMarginClickable(true);
    e.scintilla->resize(300, 200);
    e.parent->show();
    QList<Qt::KeyboardModifiers> clicked;
    QObject::connect(e.scintilla, &QCodeEditorScintilla::marginAreaClicked, e.scintilla,
                     [&clicked](int, Qt::KeyboardModifiers mods) { clicked.append(mods); });
    QSignalSpy doubled(e.scintilla, &QCodeEditorScintilla::marginAreaDoubleClicked);
    const int x = e.edit->marginWidth(0) + 8;
    const int y = int(e.send(QsciScintilla::SCI_TEXTHEIGHT, 1)) / 2;
    const Qt::KeyboardModifiers held[] = {Qt::ControlModifier, Qt::ShiftModifier | Qt::ControlModifier,
                                          Qt::AltModifier, Qt::NoModifier};
    ulong time = 1000;
    for (const Qt::KeyboardModifiers mods : held) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const bool down = type == QEvent::MouseButtonPress;
            QMouseEvent me(type, QPointF(x, y), e.edit->viewport()->mapToGlobal(QPoint(x, y)), Qt::LeftButton,
                           down ? Qt::LeftButton : Qt::NoButton, mods);
            // Far apart: no double click.
            me.setTimestamp(time += 5000);
            QCoreApplication::sendEvent(e.edit->viewport(), &me);
        }
    }
    ASSERT_EQ(clicked.count(), int(std::size(held)));
    for (int i = 0; i < clicked.count(); ++i)
        EXPECT_EQ(clicked[i], held[i]) << i;
    EXPECT_EQ(doubled.count(), 0);
    // Reported outside a press (a script or a test raising it), the component's keys stand.
    emit e.edit->marginClicked(1, 2, Qt::AltModifier);
    ASSERT_EQ(clicked.count(), int(std::size(held)) + 1);
    EXPECT_EQ(clicked.last(), Qt::KeyboardModifiers(Qt::AltModifier));
}

TEST(ScintillaEditor, ErrorIndicatorAndAnnotationsBySlotName) {
    Editor e;
    e.editor->setPlainText(QStringLiteral("one\ntwo\nthree four\n"));
    ASSERT_TRUE(QMetaObject::invokeMethod(e.scintilla, "fillErrorIndicator", Q_ARG(int, 2), Q_ARG(int, 4),
                                          Q_ARG(int, 2), Q_ARG(int, 9)));
    const int start = int(e.send(QsciScintilla::SCI_POSITIONFROMLINE, 2)) + 4;
    EXPECT_EQ(e.send(QsciScintilla::SCI_INDICATORVALUEAT, 11, start), 1);
    EXPECT_EQ(e.send(QsciScintilla::SCI_INDICATOREND, 11, start), start + 5);
    ASSERT_TRUE(QMetaObject::invokeMethod(e.scintilla, "clearErrorIndicator"));
    EXPECT_EQ(e.send(QsciScintilla::SCI_INDICATORVALUEAT, 11, start), 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(e.scintilla, "annotate", Q_ARG(int, 0), Q_ARG(QString, QStringLiteral("bad"))));
    EXPECT_EQ(e.edit->annotation(0), QStringLiteral("bad"));
    ASSERT_TRUE(QMetaObject::invokeMethod(e.scintilla, "clearAnnotations"));
    EXPECT_TRUE(e.edit->annotation(0).isEmpty());
}

// The parse request comes one quiet interval after typing, on the GUI thread.
TEST(ScintillaEditor, ParseRequestRunsOnTheGuiThreadAfterTheDebounce) {
    Editor e;
    e.editor->setJexLexer();
    e.editor->setTimeToRequestParseDocument(20);
    QThread* asked = nullptr;
    int requests = 0;
    QObject::connect(e.scintilla, &QCodeEditorScintilla::requestParseDocument, e.scintilla,
                     [&](bool onInit, QDomElement&, bool&) {
                         EXPECT_FALSE(onInit);
                         asked = QThread::currentThread();
                         ++requests;
                         return true;
                     },
                     Qt::DirectConnection);
    QSignalSpy updated(e.scintilla, &QCodeEditorScintilla::requestUpdateDocument);
    e.editor->insert(QStringLiteral("a"));
    e.editor->insert(QStringLiteral("b"));
    EXPECT_EQ(requests, 0) << "nothing before the quiet interval";
    EXPECT_TRUE(updated.wait(2000));
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(asked, QThread::currentThread());

    e.editor->setReadOnly(true);
    e.edit->insert(QStringLiteral("c"));
    EXPECT_FALSE(updated.wait(200)) << "a read-only editor requests no parse";
    EXPECT_EQ(requests, 1);
}

struct CommandCase {
    const char* text;
    int lineFrom, indexFrom, lineTo, indexTo; // -1: the cursor at (lineTo, indexTo) without selection
    const char* commented;
};

TEST(ScintillaEditor, CommentAndUncommentInTheScriptForms) {
    const CommandCase cases[] = {
        {"x = 1", -1, -1, 0, 2, "# x = 1"},
        {"\tx", -1, -1, 0, 0, "#\tx"},
        {"abc", 0, 1, 0, 2, "a/*b*/c"},
        {"a\nb\nc", 0, 0, 2, 0, "# a\n# b\nc"},
    };
    for (const CommandCase& c : cases) {
        Editor e;
        e.editor->setPlainText(QString::fromLatin1(c.text));
        if (c.lineFrom < 0)
            e.edit->setCursorPosition(c.lineTo, c.indexTo);
        else
            e.edit->setSelection(c.lineFrom, c.indexFrom, c.lineTo, c.indexTo);
        e.editor->commentSelectedText();
        EXPECT_EQ(e.editor->plainText(), QString::fromLatin1(c.commented)) << c.text;
        e.editor->uncommentSelectedText();
        EXPECT_EQ(e.editor->plainText(), QString::fromLatin1(c.text)) << c.text;
        if (QByteArray(c.text) == "abc") {
            EXPECT_EQ(e.editor->selectedText(), QStringLiteral("b"));
        }
        e.editor->undo();
        EXPECT_EQ(e.editor->plainText(), QString::fromLatin1(c.commented)) << "one undo step";
    }
    Editor e;
    e.editor->setPlainText(QStringLiteral("## a\n# # b"));
    e.edit->setSelection(0, 0, 1, 4);
    e.editor->uncommentSelectedText();
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("# a\n# b"));
}

// A command over every line of a long script is one change for what listens to the editor,
// however many lines it edits; comments are one undo step, indents one a line.
TEST(ScintillaEditor, ACommandOverManyLinesIsOneChange) {
    Editor e;
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("x%1 = %1;\n").arg(i);
    e.editor->setPlainText(text);
    int changes = 0;
    QObject::connect(e.edit, &QsciScintilla::textChanged, [&changes] { ++changes; });
    e.edit->setSelection(0, 0, 20000, 0);
    e.editor->commentSelectedText();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(e.editor->plainText().startsWith(QStringLiteral("# x0 = 0;\n# x1 = 1;\n")));
    e.edit->setSelection(0, 0, 20000, 0);
    e.editor->uncommentSelectedText();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(e.editor->plainText(), text);
    e.edit->setSelection(0, 0, 20000, 0);
    e.editor->indentSelected();
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(e.editor->plainText().startsWith(QStringLiteral("\tx0 = 0;\n\tx1 = 1;\n")));
}

// The debugger's source view is read-only: neither command may change it.
TEST(ScintillaEditor, CommentCommandsRefuseAReadOnlyEditor) {
    Editor e;
    e.editor->setPlainText(QStringLiteral("x = 1\n# y"));
    e.editor->setReadOnly(true);
    e.edit->setCursorPosition(0, 0);
    e.editor->commentSelectedText();
    e.edit->setCursorPosition(1, 0);
    e.editor->uncommentSelectedText();
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("x = 1\n# y"));
}

TEST(ScintillaEditor, CaseIndentAndBraceCount) {
    Editor e;
    e.editor->setPlainText(QStringLiteral("stra\u00dfe"));
    e.edit->setSelection(0, 0, 0, 6);
    e.editor->upperCaseSelectedText();
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("STRASSE"));

    e.editor->setPlainText(QStringLiteral("a\nb\nc"));
    e.edit->setSelection(0, 0, 2, 1);
    e.editor->indentSelected();
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("\ta\n\tb\n\tc"));

    const struct {
        const char* text;
        int count;
    } braces[] = {{"function f() { if (a) {", 2}, {"x = \"{\";", 0}, {"}", -1}, {"# {\n", 0}};
    for (const auto& b : braces) {
        e.editor->setPlainText(QString::fromLatin1(b.text));
        EXPECT_EQ(e.editor->getNumLeftBracesGreaterRight(), b.count) << b.text;
    }
}

TEST(ScintillaEditor, TriggerKeysAreReportedInsteadOfTyped) {
    Editor e;
    QSignalSpy pressed(e.scintilla, &QCodeEditorScintilla::onKeyPressed);
    e.editor->addEventTriggerKey(QKeySequence(Qt::Key_F5));
    e.editor->addEventTriggerKey(QKeySequence(Qt::Key_X));
    EXPECT_EQ(e.editor->getEventTriggerKey().size(), 2);
    QTest::keyClick(e.edit, Qt::Key_X);
    QTest::keyClick(e.edit, Qt::Key_F5);
    QTest::keyClick(e.edit, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(pressed.count(), 2) << "Shift+F5 is not registered";
    EXPECT_TRUE(e.editor->plainText().isEmpty());
    e.editor->removeEventTriggerKey(QKeySequence(Qt::Key_X));
    QTest::keyClick(e.edit, Qt::Key_X);
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("x"));
    e.editor->clearAllEventTriggerKeys();
    EXPECT_TRUE(e.editor->getEventTriggerKey().isEmpty());
}

TEST(ScintillaEditor, SearchBarShowsTheWordAtTheCursor) {
    Editor e;
    e.parent->show();
    e.editor->setPlainText(QStringLiteral("alpha beta"));
    e.edit->setCursorPosition(0, 7);
    e.editor->setShowFindBar(true);
    EXPECT_TRUE(e.editor->getShowFindBar());
    EXPECT_EQ(e.scintilla->searchBar()->findText(), QStringLiteral("beta"));
    e.editor->setShowFindBar(false);
    EXPECT_FALSE(e.editor->getShowFindBar());
    EXPECT_TRUE(e.scintilla->searchBar()->findText().isEmpty());
}

} // namespace
} // namespace jex::test
