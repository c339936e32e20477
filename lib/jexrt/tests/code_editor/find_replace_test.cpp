// Find and replace in the Scintilla editor, driven as the search bar drives it, and the
// regular-expression searcher underneath over the document's UTF-8 bytes.

#include "../widgets_app_support.h"
#include "message_box_support.h"

#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/code_editor_search_bar.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>
#include <jexrt/widgets/code_editor/qt_regex.h>
#include <jexrt/widgets/code_editor/regex_replacement.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <functional>
#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

TEST(QtRegex, SearchesTheDocumentBytesWithQtPatterns) {
    const struct {
        const char* document;
        const char* pattern;
        bool caseSensitive;
        int minPos, maxPos;
        int position, length;
    } cases[] = {
        {"xx FOO", "foo", false, 0, 6, 3, 3},
        {"xx FOO", "foo", true, 0, 6, -1, 0},
        {"a\nb", "^b", true, 0, 3, 2, 1},
        {"a\nb", "a.b", true, 0, 3, -1, 0},
        {"abx", "x*", true, 0, 3, -1, 0},
        {"abx", "x+", true, 0, 3, 2, 1},
        {"\xE2\x82\xACx", "x", true, 0, 4, 3, 1},
        {"\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC", true, 1, 6, 3, 3},
        {"a\nb\nz", "z", true, 0, 1, 4, 1},
        {"a a a", "a", true, 5, 0, 4, 1},
        {"a a a", "a", true, 4, 0, 2, 1},
        {"a a a", "a", true, 0, 5, 0, 1},
        {"a a", "a", true, 0, -1, -1, 0},
        {"ab(", "(", true, 0, 3, -1, 0},
        {"ab\ncd", "b$", true, 2, 5, -1, 0},
        {"ab\ncd", "^c", true, 2, 5, 3, 1},
    };
    for (const auto& c : cases) {
        int length = 0;
        const QRegularExpression expr = QtRegex::expression(QString::fromUtf8(c.pattern), c.caseSensitive);
        const int at = QtRegex::search(c.document, int(strlen(c.document)), c.minPos, c.maxPos, expr, length);
        EXPECT_EQ(at, c.position) << c.document << " / " << c.pattern << " from " << c.minPos;
        if (at >= 0) {
            EXPECT_EQ(length, c.length) << c.document << " / " << c.pattern;
        }
    }
}

TEST(QtRegex, MatchesInARangeStopAtItsEnd) {
    const char* doc = "f(x) g(y)\n\xE2\x82\xAC h(z)";
    const QRegularExpression expr = QtRegex::expression(QStringLiteral("\\w+\\("), true);
    const auto all = QtRegex::matchesInRange(doc, int(strlen(doc)), 0, int(strlen(doc)), expr);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].position, 0);
    EXPECT_EQ(all[1].position, 5);
    EXPECT_EQ(all[2].position, 14);
    EXPECT_EQ(all[2].length, 2);
    EXPECT_EQ(QtRegex::matchesInRange(doc, int(strlen(doc)), 1, 14, expr).size(), 1) << "g( only";
    EXPECT_TRUE(QtRegex::matchesInRange(doc, int(strlen(doc)), 0, 10, QtRegex::expression("q*", true)).isEmpty());
}

TEST(QtRegex, ALiteralIsSearchedAsWrittenAndAsAWholeWord) {
    const char* doc = "print(in) a.b";
    int length = 0;
    EXPECT_EQ(QtRegex::search(doc, 13, 0, 13, QtRegex::literal("a.b", true, false), length), 10);
    EXPECT_EQ(QtRegex::search(doc, 13, 0, 13, QtRegex::literal("in", true, false), length), 2);
    EXPECT_EQ(QtRegex::search(doc, 13, 0, 13, QtRegex::literal("in", true, true), length), 6);
    EXPECT_EQ(QtRegex::search(doc, 13, 0, 13, QtRegex::literal("IN", false, true), length), 6);
}

struct Editor {
    Editor() : parent(std::make_unique<QWidget>()) {
        parent->resize(600, 400);
        editor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, parent.get());
        scintilla = dynamic_cast<QCodeEditorScintilla*>(editor);
        scintilla->resize(600, 400);
        edit = scintilla->editingWidget();
        bar = scintilla->searchBar();
    }
    void options(bool caseSensitive, bool regex, bool word) {
        for (QCheckBox* box : bar->findChildren<QCheckBox*>()) {
            const QString text = box->text();
            box->setChecked(text == QLatin1String("Case Sensitive")       ? caseSensitive
                            : text == QLatin1String("Regular Expression") ? regex
                                                                          : word);
        }
    }
    QPair<int, int> selection() const {
        return {int(edit->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART)),
                int(edit->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND))};
    }
    QString only(MessageBoxAnswerer& boxes) {
        const auto shown = boxes.take();
        if (shown.size() != 1)
            return QStringLiteral("%1 boxes").arg(shown.size());
        EXPECT_EQ(shown[0].buttons, QMessageBox::Ok);
        return shown[0].title + QLatin1Char('|') + shown[0].text;
    }
    std::unique_ptr<QWidget> parent;
    ICodeEditor* editor;
    QCodeEditorScintilla* scintilla;
    QsciScintillaGlobalComplete* edit;
    QCodeEditorSearchBar* bar;
};

TEST(FindAndReplace, FindNextWrapsAndFindPreviousSkipsTheSelectedHit) {
    Editor e;
    MessageBoxAnswerer boxes;
    e.editor->setPlainText(QStringLiteral("foo bar foo\nFOO"));
    e.options(false, false, false);
    e.edit->setCursorPosition(0, 1);
    emit e.bar->clickedFindNext(QStringLiteral("foo"));
    EXPECT_EQ(e.selection(), qMakePair(8, 11));
    emit e.bar->clickedFindNext(QStringLiteral("foo"));
    EXPECT_EQ(e.selection(), qMakePair(12, 15));
    emit e.bar->clickedFindNext(QStringLiteral("foo"));
    EXPECT_EQ(e.selection(), qMakePair(0, 3)) << "wrapped";
    emit e.bar->clickedFindPrev(QStringLiteral("foo"));
    EXPECT_EQ(e.selection(), qMakePair(12, 15)) << "the one before, wrapping backward";
    emit e.bar->clickedFindPrev(QStringLiteral("foo"));
    EXPECT_EQ(e.selection(), qMakePair(8, 11));
    EXPECT_TRUE(boxes.take().empty());
    emit e.bar->clickedFindNext(QStringLiteral("zzz"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Search Results|String was not found."));
    EXPECT_EQ(e.selection(), qMakePair(8, 11));

    e.options(false, true, true);
    e.editor->setPlainText(QStringLiteral("print(x)"));
    e.edit->setCursorPosition(0, 0);
    emit e.bar->clickedFindNext(QStringLiteral("in"));
    EXPECT_EQ(e.selection(), qMakePair(2, 4)) << "the whole-word option plays no part in a pattern";
}

TEST(FindAndReplace, MarkAllCountsHitsAndReplacesTheBookmarks) {
    Editor e;
    MessageBoxAnswerer boxes;
    e.editor->setPlainText(QStringLiteral("ab ab\nxx\nab\nyy ab"));
    e.editor->bookmarkAdd(1);
    e.edit->setCursorPosition(2, 0);
    e.options(true, false, false);
    emit e.bar->clickedFindMark(QStringLiteral("ab"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Search Results|4 items marked."));
    EXPECT_EQ(e.editor->getBookmarkList(), (QList<int>{0, 2, 3})) << "the hand-set bookmark is gone";
    int line = -1, index = -1;
    e.edit->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(e.edit->hasSelectedText());
    emit e.bar->clickedFindMark(QStringLiteral("zz"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Search Results|0 items marked."));
    EXPECT_TRUE(e.editor->getBookmarkList().isEmpty());
}

TEST(FindAndReplace, ReplaceTakesTheSelectionOnlyWhenItIsAnOccurrence) {
    Editor e;
    MessageBoxAnswerer boxes;
    e.editor->setPlainText(QStringLiteral("FOO foo"));
    e.options(false, false, false);
    e.edit->setCursorPosition(0, 0);
    emit e.bar->clickedFindNext(QStringLiteral("foo"));
    emit e.bar->clickedReplace(QStringLiteral("foo"), QStringLiteral("x"));
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("x foo"));
    EXPECT_EQ(e.selection(), qMakePair(0, 1)) << "the replacement stays selected";

    e.options(true, false, false);
    e.editor->setPlainText(QStringLiteral("FOO foo"));
    e.edit->setCursorPosition(0, 0);
    emit e.bar->clickedFindNext(QStringLiteral("FOO"));
    emit e.bar->clickedReplace(QStringLiteral("foo"), QStringLiteral("x"));
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("FOO foo")) << "case differs: it searches on";
    EXPECT_EQ(e.selection(), qMakePair(4, 7));
    emit e.bar->clickedReplaceAndFindNext(QStringLiteral("foo"), QStringLiteral("x"));
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("FOO x"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Replacement Results|String to be replaced was not found."));

    e.options(true, true, false);
    e.editor->setPlainText(QStringLiteral("xaby"));
    e.edit->setCursorPosition(0, 0);
    emit e.bar->clickedFindNext(QStringLiteral("a(b)"));
    emit e.bar->clickedReplace(QStringLiteral("a(b)"), QStringLiteral("[\\1]"));
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("x[b]y")) << "the group of the selected match";
    emit e.bar->clickedReplace(QStringLiteral("q"), QStringLiteral("r"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Replacement Results|String to be replaced was not found."));
}

TEST(FindAndReplace, ReplaceAllTakesEveryHitOnceAroundTheCursor) {
    const struct {
        const char* text;
        int index; // cursor on line 0
        const char* result;
        int count;
        int cursorAfter;
    } cases[] = {
        {"a b a", 0, "aa b aa", 2, 0},
        {"a a a", 2, "aa aa aa", 3, 3},
        {"a a a", 5, "aa aa aa", 3, 8},
        {"xax", 1, "xaax", 1, 1},
    };
    for (const auto& c : cases) {
        Editor e;
        MessageBoxAnswerer boxes;
        e.editor->setPlainText(QString::fromUtf8(c.text));
        e.options(true, false, false);
        e.edit->setCursorPosition(0, c.index);
        emit e.bar->clickedReplaceAll(QStringLiteral("a"), QStringLiteral("aa"));
        EXPECT_EQ(e.editor->plainText(), QString::fromUtf8(c.result)) << c.text << " at " << c.index;
        EXPECT_EQ(e.only(boxes), QStringLiteral("Replacement Results|%1 items have been replaced.").arg(c.count));
        EXPECT_EQ(e.editor->position(), c.cursorAfter) << c.text << " at " << c.index;
        e.editor->undo();
        EXPECT_EQ(e.editor->plainText(), QString::fromUtf8(c.text)) << "one undo step takes every replacement back";
        e.editor->redo();
        EXPECT_EQ(e.editor->plainText(), QString::fromUtf8(c.result)) << "and one redo brings them again";
    }
}

// The replace field holds a text of any length whole: cut at Qt's default of 32,767 units,
// Replace All wrote the cut text into the script without a word.
TEST(FindAndReplace, TheReplaceFieldHoldsATextOfAnyLength) {
    Editor e;
    MessageBoxAnswerer boxes;
    const QString replacement = QString(40000, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("z");
    e.editor->setPlainText(QStringLiteral("a b a\n"));
    e.options(true, false, false);
    e.bar->setFindText(QStringLiteral("b"));
    e.bar->setReplaceText(replacement);
    QPushButton* replaceAll = nullptr;
    for (QPushButton* button : e.bar->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Replace All"))
            replaceAll = button;
    ASSERT_NE(replaceAll, nullptr);
    replaceAll->click();
    EXPECT_EQ(e.editor->plainText().size(), replacement.size() + 5);
    EXPECT_TRUE(e.editor->plainText() == QStringLiteral("a ") + replacement + QStringLiteral(" a\n"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Replacement Results|1 items have been replaced."));
}

// Each hit is one of the text as it stood when Replace All was pressed: a replacement that
// holds the find text, or that joins two pieces into one, is not searched again.
TEST(FindAndReplace, ReplaceAllReplacesTheHitsOfTheTextAsItWas) {
    const struct {
        const char* text;
        int cursor;
        const char* from;
        bool regex;
        const char* to;
        const char* result;
        int count;
        int cursorAfter;
    } cases[] = {
        {"aaaa", 1, "aa", false, "X", "aXa", 1, 1},          // the hit before the cursor overlaps the one after it
        {"aaaa", 0, "aa", false, "a", "aa", 2, 0},           // two hits, not three
        {"ab ab", 4, "ab", false, "b", "b b", 2, 3},         // the cursor inside a hit goes after its replacement
        {"x\ny\nz", 0, "\\n", true, "", "xyz", 2, 0},     // a pattern of line ends joins the lines
        {"\xE2\x82\xAC\xE2\x82\xAC", 3, "\xE2\x82\xAC", false, "e", "ee", 2, 1},
    };
    for (const auto& c : cases) {
        Editor e;
        MessageBoxAnswerer boxes;
        e.editor->setPlainText(QString::fromUtf8(c.text));
        e.options(true, c.regex, false);
        e.edit->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, c.cursor);
        emit e.bar->clickedReplaceAll(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        EXPECT_EQ(e.editor->plainText(), QString::fromUtf8(c.result)) << c.text << " at " << c.cursor;
        EXPECT_EQ(e.only(boxes), QStringLiteral("Replacement Results|%1 items have been replaced.").arg(c.count));
        EXPECT_EQ(int(e.edit->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS)), c.cursorAfter) << c.text;
    }
}

// Tens of thousands of hits in a long script: every one replaced once, the bookmarks and
// breakpoints stay on their lines, the view stays where it was, and one undo step takes it back.
TEST(FindAndReplace, ReplaceAllOfManyHitsIsOneUndoStepThatKeepsTheMarks) {
    Editor e;
    MessageBoxAnswerer boxes;
    QString text;
    for (int line = 0; line < 20000; ++line)
        text += QStringLiteral("\tvalue = compute(value, %1);\n").arg(line);
    e.editor->setPlainText(text);
    e.editor->bookmarkAdd(7000);
    e.editor->breakPointAdd(12000);
    e.edit->setCursorPosition(10000, 0);
    e.options(true, false, true);
    int changes = 0;
    QObject::connect(e.edit, &QsciScintilla::textChanged, [&changes] { ++changes; });
    emit e.bar->clickedReplaceAll(QStringLiteral("value"), QStringLiteral("total"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Replacement Results|40000 items have been replaced."));
    EXPECT_EQ(changes, 1) << "the editor hears of one change";
    QString replaced = text;
    replaced.replace(QStringLiteral("value"), QStringLiteral("total"));
    EXPECT_EQ(e.editor->plainText(), replaced);
    EXPECT_EQ(e.editor->getBookmarkList(), QList<int>{7000});
    EXPECT_EQ(e.editor->getBreakPointList(), QList<int>{12000});
    int line = -1, index = -1;
    e.edit->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 10000);
    EXPECT_EQ(index, 0);
    // Ctrl+Z, as a person takes it back.
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(e.edit, &undo);
    EXPECT_EQ(e.editor->plainText(), text);
    EXPECT_FALSE(e.editor->isUndoAvailable()) << "the replacements were one step";
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(e.editor->getBreakPointList(), QList<int>{12000});
    e.editor->redo();
    EXPECT_EQ(e.editor->plainText(), replaced);
    EXPECT_EQ(changes, 3);
}

// The script pane's split view shows the same document in a second editor, which hears of every
// edit as well: the replacements are one change for it too, and it shows the new text.
TEST(FindAndReplace, ReplaceAllIsOneChangeForEveryViewOfTheDocument) {
    Editor e;
    Editor other;
    MessageBoxAnswerer boxes;
    QString text;
    for (int line = 0; line < 2000; ++line)
        text += QStringLiteral("alpha %1\n").arg(line);
    e.editor->setPlainText(text);
    e.scintilla->shareDocument(other.editor);
    int changes = 0;
    int otherChanges = 0;
    QObject::connect(e.edit, &QsciScintilla::textChanged, [&changes] { ++changes; });
    QObject::connect(other.edit, &QsciScintilla::textChanged, [&otherChanges] { ++otherChanges; });
    e.options(true, false, false);
    emit e.bar->clickedReplaceAll(QStringLiteral("alpha"), QStringLiteral("omega"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Replacement Results|2000 items have been replaced."));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(otherChanges, 1);
    EXPECT_TRUE(other.editor->plainText().startsWith(QStringLiteral("omega 0\nomega 1\n")));
    other.editor->undo();
    EXPECT_EQ(e.editor->plainText(), text) << "undone from either view";
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(otherChanges, 2);
}

TEST(FindAndReplace, ReplaceAllInAReadOnlyScriptReplacesNothingAndSaysSo) {
    Editor e;
    MessageBoxAnswerer boxes;
    e.editor->setPlainText(QStringLiteral("a a"));
    e.editor->setReadOnly(true);
    e.options(true, false, false);
    emit e.bar->clickedReplaceAll(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("a a"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Replacement Results|0 items have been replaced."));
}

// What a regular-expression replacement writes for one match of a pattern with two groups.
TEST(RegexReplacement, NamesTheGroupsOfItsMatchAndKeepsTheRestAsWritten) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"L\\1", "L106"},           {"L$1", "L106"},           {"$2-$1", "b-106"},       {"\\0|$&|$0", "a106b|a106b|a106b"},
        {"$12", "1062"},            {"$3", "$3"},               {"\\3", "\\3"},           {"\\\\1", "\\1"},
        {"$$1", "$1"},              {"a\\tb\\nc", "a\tb\nc"},  {"\\q\\", "\\q\\"},        {"$", "$"},
        {"plain", "plain"},         {"", ""},
    };
    for (const auto& c : cases) {
        const RegexReplacement replacement(QString::fromUtf8(c.text), 2);
        const QStringList groups{QStringLiteral("a106b"), QStringLiteral("106"), QStringLiteral("b")};
        EXPECT_EQ(replacement.expand([&groups](int n) { return groups.value(n); }), QString::fromUtf8(c.written))
            << c.text;
    }
    EXPECT_FALSE(RegexReplacement(QStringLiteral("a\\\\1$$"), 1).namesGroups());
    EXPECT_TRUE(RegexReplacement(QStringLiteral("$&"), 0).namesGroups());
    // Twelve groups: "$12" names the twelfth, a backslash takes one digit.
    const QStringList twelve{"all", "one", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "twelve"};
    EXPECT_EQ(RegexReplacement(QStringLiteral("$12|\\12"), 12).expand([&](int n) { return twelve.value(n); }),
              QStringLiteral("twelve|one2"));
}

// Replace and Replace All of a pattern write the groups each match took, on every road: the hit
// Replace selects, every hit of Replace All (also those before the cursor), and one undo step.
TEST(FindAndReplace, APatternsReplacementWritesTheGroupsOfEachMatch) {
    Editor e;
    MessageBoxAnswerer boxes;
    e.editor->setPlainText(QStringLiteral("line 1\nline 22\nline 333\n"));
    e.options(true, true, false);
    e.edit->setCursorPosition(1, 0);
    emit e.bar->clickedReplaceAll(QStringLiteral("line ([0-9]+)"), QStringLiteral("L\\1"));
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("L1\nL22\nL333\n"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Replacement Results|3 items have been replaced."));
    e.editor->undo();
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("line 1\nline 22\nline 333\n"));

    e.edit->setCursorPosition(0, 0);
    emit e.bar->clickedReplaceAll(QStringLiteral("(\\w+) (\\d+)"), QStringLiteral("$2=$1"));
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("1=line\n22=line\n333=line\n"));
    EXPECT_EQ(e.only(boxes), QStringLiteral("Replacement Results|3 items have been replaced."));

    // Replace and Replace and Next: the group of the selected hit, then the next hit's.
    e.editor->setPlainText(QString::fromUtf8("f(ab) f(\xC3\xA9\xF0\x9F\x98\x80)"));
    e.edit->setCursorPosition(0, 0);
    emit e.bar->clickedFindNext(QStringLiteral("f\\((\\S+?)\\)"));
    emit e.bar->clickedReplaceAndFindNext(QStringLiteral("f\\((\\S+?)\\)"), QStringLiteral("g[$1]"));
    emit e.bar->clickedReplace(QStringLiteral("f\\((\\S+?)\\)"), QStringLiteral("g[$1]"));
    EXPECT_EQ(e.editor->plainText(), QString::fromUtf8("g[ab] g[\xC3\xA9\xF0\x9F\x98\x80]"));
    EXPECT_TRUE(boxes.take().empty());

    // A plain text search writes its replacement as it stands.
    e.options(true, false, false);
    e.editor->setPlainText(QStringLiteral("(a)"));
    emit e.bar->clickedReplaceAll(QStringLiteral("(a)"), QStringLiteral("\\1$1"));
    EXPECT_EQ(e.editor->plainText(), QStringLiteral("\\1$1"));
}

// A pattern that is wrong is said, with what is wrong and where, by every road of the search
// bar (find next and previous, mark all, replace, replace and next, replace all), and the text
// and the bookmarks stay as they were. Before, each said that the text was not found, or that
// 0 items were marked or replaced.
TEST(FindAndReplace, APatternThatIsWrongIsSaidWithWhereItIsWrong) {
    Editor e;
    MessageBoxAnswerer boxes;
    e.editor->setPlainText(QStringLiteral("f(ab)\n"));
    e.editor->bookmarkAdd(0);
    e.options(true, true, false);
    const QString pattern = QStringLiteral("f(ab");
    const QString fault = QStringLiteral("The pattern is wrong after \"f(ab\": missing closing parenthesis.");
    const struct {
        const char* road;
        std::function<void()> press;
        const char* title;
    } roads[] = {
        {"find next", [&] { emit e.bar->clickedFindNext(pattern); }, "Search Results"},
        {"find previous", [&] { emit e.bar->clickedFindPrev(pattern); }, "Search Results"},
        {"mark all", [&] { emit e.bar->clickedFindMark(pattern); }, "Search Results"},
        {"replace", [&] { emit e.bar->clickedReplace(pattern, QStringLiteral("x")); }, "Replacement Results"},
        {"replace and next", [&] { emit e.bar->clickedReplaceAndFindNext(pattern, QStringLiteral("x")); },
         "Replacement Results"},
        {"replace all", [&] { emit e.bar->clickedReplaceAll(pattern, QStringLiteral("x")); }, "Replacement Results"},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        r.press();
        EXPECT_EQ(e.only(boxes), QLatin1String(r.title) + QLatin1Char('|') + fault);
        EXPECT_EQ(e.editor->plainText(), QStringLiteral("f(ab)\n"));
        EXPECT_EQ(e.editor->getBookmarkList(), QList<int>{0});
    }
    // The same text searched as written is found.
    e.options(true, false, false);
    e.edit->setCursorPosition(0, 0);
    emit e.bar->clickedFindNext(pattern);
    EXPECT_EQ(e.selection(), qMakePair(0, 4));
    EXPECT_TRUE(boxes.take().empty());
}

// The find mark over one indicator range: its start and end, or (-1, -1) when not filled.
QPair<int, int> markAt(QsciScintillaGlobalComplete* edit, int position) {
    if (!edit->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, 8, position))
        return {-1, -1};
    return {int(edit->SendScintilla(QsciScintilla::SCI_INDICATORSTART, 8, position)),
            int(edit->SendScintilla(QsciScintilla::SCI_INDICATOREND, 8, position))};
}

TEST(FindAndReplace, HighlightFollowsTheFindTextOverTheLinesInView) {
    Editor e;
    e.parent->show();
    QString text = QStringLiteral("f(x)\n");
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("line\n");
    text += QStringLiteral("g(y)");
    e.editor->setPlainText(text);
    e.edit->setCursorPosition(0, 0);
    e.options(true, true, false);
    e.bar->setFindText(QStringLiteral("\\w+\\("));
    EXPECT_EQ(markAt(e.edit, 0), qMakePair(0, 2));
    const int last = text.size() - 4;
    EXPECT_EQ(markAt(e.edit, last), qMakePair(-1, -1)) << "far below the view nothing is searched";
    EXPECT_EQ(e.selection(), qMakePair(0, 0)) << "the selection does not move";

    e.edit->setCursorPosition(3001, 0);
    e.edit->ensureCursorVisible();
    QCoreApplication::processEvents();
    EXPECT_EQ(markAt(e.edit, last), qMakePair(last, last + 2)) << "scrolled into view";

    e.bar->setFindText(QString());
    EXPECT_EQ(markAt(e.edit, last), qMakePair(-1, -1));
    EXPECT_EQ(markAt(e.edit, 0), qMakePair(-1, -1));
}

TEST(FindAndReplace, AGrownViewHighlightsTheLinesThatCameIntoView) {
    Editor e;
    e.parent->resize(600, 120);
    e.scintilla->resize(600, 120);
    e.parent->show();
    QString text = QStringLiteral("hit\n");
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("line\n");
    text += QStringLiteral("hit");
    e.editor->setPlainText(text);
    e.options(true, false, false);
    e.bar->setFindText(QStringLiteral("hit"));
    const int last = text.size() - 3;
    ASSERT_EQ(markAt(e.edit, last), qMakePair(-1, -1)) << "beyond the small view";
    e.parent->resize(600, 2000);
    e.scintilla->resize(600, 2000);
    QCoreApplication::processEvents();
    EXPECT_EQ(markAt(e.edit, last), qMakePair(last, last + 3));
}

TEST(FindAndReplace, ClearingTheFindTextClearsTheLastCharacter) {
    Editor e;
    e.editor->setPlainText(QStringLiteral("ab"));
    e.options(true, false, false);
    e.bar->setFindText(QStringLiteral("b"));
    EXPECT_EQ(markAt(e.edit, 1), qMakePair(1, 2));
    e.scintilla->setShowFindBar(false);
    EXPECT_EQ(markAt(e.edit, 1), qMakePair(-1, -1));
}

} // namespace
} // namespace jex::test
