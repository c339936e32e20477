// The search view as the IDE's scripts and a person use it: how a search text becomes an
// expression, which files of a project are read, the matches in the result tree, the limit of
// a thousand results, the events of open documents and of shown matches, and replacements
// written back byte for byte in each file's own encoding.

#include "ui_script_support.h"

#include "search_view_support.h"

#include <support/log_capture.h>

#include <QTextCodec>

namespace jex::test {
namespace {

using objects::ide::QJEXSearchView;
using objects::ide::SearchViewObject;

const QByteArray kBom("\xEF\xBB\xBF");

QByteArray shiftJis(const char* utf8) {
    return QTextCodec::codecForName("Shift-JIS")->fromUnicode(QString::fromUtf8(utf8));
}

class SearchView : public UiScript {
protected:
    SearchView() : UiScript(ApiVersion(8), {string_t(u"jex_ide")}) {}

    void SetUp() override {
        ASSERT_EQ(run(kSearchViewScript), std::vector<std::string>{});
        object = dynamic_cast<SearchViewObject*>(UiScript::object("sv"));
        ASSERT_NE(object, nullptr);
        view = object->view();
        ASSERT_NE(view, nullptr);
    }

    // A person types the text, picks "All Files" and the options, and presses a button.
    void search(const QString& text, bool replaceMode, QJEXSearchView::SearchOption options = {}) {
        view->fileTypeBox()->setCurrentIndex(4);
        view->managedOnlyBox()->setChecked(options.testFlag(QJEXSearchView::ManagedFilesOnly));
        view->regularExpressionBox()->setChecked(options.testFlag(QJEXSearchView::RegularExpression));
        view->wordUnitBox()->setChecked(options.testFlag(QJEXSearchView::WordUnit));
        view->escapeBox()->setChecked(options.testFlag(QJEXSearchView::EscapeSequence));
        view->caseSensitiveBox()->setChecked(options.testFlag(QJEXSearchView::CaseSensitive));
        view->searchTextBox()->setText(text);
        lines.clear();
        (replaceMode ? view->searchAndReplaceButton() : view->searchButton())->click();
    }
    std::string count() { return run("root.out.report(sv.count);\n").at(0); }

    // "file" for a file item, "line:column length" for a match, in tree order.
    std::vector<std::string> shownTree() const {
        std::vector<std::string> rows;
        for (QFilterTreeWidgetItemIterator it(view->resultTree()); *it; ++it) {
            const QFilterTreeWidgetItem* item = *it;
            const QDir root(project.path(""));
            if (item->childCount() > 0 || item->text(1).isEmpty())
                rows.push_back(root.relativeFilePath(item->text(0)).toStdString());
            else
                rows.push_back("  " + item->text(0).toStdString() + ":" + item->text(1).toStdString() + " " +
                               item->data(0, QJEXSearchView::LengthRole).toString().toStdString());
        }
        return rows;
    }
    QFilterTreeWidgetItem* fileItem(const char* name) const {
        for (QFilterTreeWidgetItemIterator it(view->resultTree()); *it; ++it)
            if ((*it)->childCount() > 0 && (*it)->text(0) == project.path(name))
                return *it;
        return nullptr;
    }

    SearchProject project;
    SearchViewObject* object = nullptr;
    QJEXSearchView* view = nullptr;
};

TEST(SearchText, EscapesAreReadAsTheyAreWritten) {
    const struct {
        const char* written;
        QString read;
    } cases[] = {
        {"\\t", QStringLiteral("\t")},
        {"\\x41", QStringLiteral("A")},
        {"\\X4a", QStringLiteral("J")},
        {"\\101", QStringLiteral("A")},
        {"\\q", QStringLiteral("q")},
        {"ab\\", QStringLiteral("ab\\")},
        {"\\\\", QStringLiteral("\\")},
        {"\\a\\F\\n\\R\\v", QString::fromLatin1("\a\f\n\r\v")},
        {"\\xg", QStringLiteral("xg")},
        {"\\x", QStringLiteral("x")},
        {"\\8\\9", QStringLiteral("89")},
        {"\\1018", QStringLiteral("A8")},
        {"\\x10041", QStringLiteral("A")},               // the low 16 bits
        {"\\x123456789", QString(QChar(0))},             // past 32 bits
        {"\\x30a2z", QString::fromUtf8("\xE3\x82\xA2z")}, // one UTF-16 unit
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchViewObject::decodeEscapeSequences(QString::fromLatin1(c.written)), c.read) << c.written;
}

TEST(SearchText, BecomesTheExpressionTheOptionsAskFor) {
    using O = QJEXSearchView;
    const struct {
        const char* text;
        QJEXSearchView::SearchOption options;
        const char* pattern;
        QRegExp::PatternSyntax syntax;
        const char* logged;
    } cases[] = {
        {"a.b", {}, "a.b", QRegExp::FixedString, "SearchView: regExp=a.b, caseSensitive=0, syntax=FixedString"},
        {"a.b", O::WordUnit, "\\ba\\.b\\b", QRegExp::RegExp, "regExp=\\ba\\.b\\b, caseSensitive=0, syntax=RegExp"},
        {"a\\tb", O::EscapeSequence | O::CaseSensitive, "a\tb", QRegExp::FixedString, "caseSensitive=1"},
        {"a\\tb", O::RegularExpression | O::EscapeSequence | O::WordUnit, "a\\tb", QRegExp::RegExp,
         "regExp=a\\tb, caseSensitive=0, syntax=RegExp"},
    };
    for (const auto& c : cases) {
        LogRecorder log;
        const QRegExp made = SearchViewObject::getRegExp(QString::fromLatin1(c.text), c.options);
        EXPECT_EQ(made.pattern(), QString::fromLatin1(c.pattern)) << c.text;
        EXPECT_EQ(made.patternSyntax(), c.syntax) << c.text;
        EXPECT_EQ(made.caseSensitivity(),
                  c.options.testFlag(O::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive);
        EXPECT_EQ(log.find(LogLevel::Verbose, LogType::Other, QString::fromLatin1(c.logged)).size(), 1u)
            << c.text << "\n"
            << log.texts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(SearchText, SuffixListsChooseTheFiles) {
    const struct {
        const char* suffix;
        QStringList types;
        bool matches;
    } cases[] = {
        {"txt", {}, true},         {"JEX", {"jex", "jxe"}, true}, {"jxe", {"jex", "jxe"}, true},
        {"js", {"jex", "jxe"}, false}, {"", {"*"}, true},         {"", {"txt"}, false},
        {"jexlib", {"jex*"}, true}, {"Jx", {"", "jx"}, true},     {"log", {"txt"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchViewObject::matchesFileType(QString::fromLatin1(c.suffix), c.types), c.matches)
            << c.suffix << " in " << c.types.join(QLatin1Char(',')).toStdString();
}

TEST_F(SearchView, StartsWithTheSearchRowAloneAndWiresItsControls) {
    EXPECT_FALSE(view->searchButton()->isEnabled());
    EXPECT_FALSE(view->searchAndReplaceButton()->isEnabled());
    EXPECT_FALSE(view->replaceButton()->isEnabled());
    EXPECT_TRUE(view->replaceRow()->isHidden());
    EXPECT_TRUE(view->optionArea()->isHidden());
    EXPECT_TRUE(view->closeOptionsButton()->isHidden());
    EXPECT_TRUE(view->managedOnlyBox()->isChecked());
    EXPECT_EQ(count(), "\"\"");
    std::vector<std::string> types;
    for (int i = 0; i < view->fileTypeBox()->count(); ++i)
        types.push_back(view->fileTypeBox()->itemData(i).toString().toStdString());
    EXPECT_EQ(types, (std::vector<std::string>{"jex,jxe", "txt,log", "xml", "shtml,html,htm,asp,jsp,php", ""}));
    QFilterTreeWidget* tree = view->resultTree();
    EXPECT_EQ(tree->headerItem()->text(2), QStringLiteral("Contents"));
    EXPECT_EQ(tree->headerItem()->textAlignment(0), 134);
    EXPECT_EQ(tree->headerItem()->textAlignment(1), 134);
    EXPECT_EQ(tree->columnWidth(0), 88);
    EXPECT_EQ(tree->columnWidth(1), std::max(32, tree->header()->sectionSizeHint(1))) << "narrow, its heading whole";
    EXPECT_EQ(tree->indentation(), 12);
    EXPECT_TRUE(tree->alternatingRowColors());
    EXPECT_TRUE(tree->allColumnsShowFocus());

    view->searchTextBox()->setText(QStringLiteral("x"));
    EXPECT_TRUE(view->searchButton()->isEnabled());
    EXPECT_TRUE(view->searchAndReplaceButton()->isEnabled());
    view->searchTextBox()->clear();
    EXPECT_FALSE(view->searchButton()->isEnabled());

    view->wordUnitBox()->setChecked(true);
    view->escapeBox()->setChecked(true);
    view->regularExpressionBox()->setChecked(true);
    EXPECT_FALSE(view->wordUnitBox()->isEnabled());
    EXPECT_FALSE(view->wordUnitBox()->isChecked());
    EXPECT_FALSE(view->escapeBox()->isChecked());
    view->regularExpressionBox()->setChecked(false);
    EXPECT_TRUE(view->escapeBox()->isEnabled());
    EXPECT_FALSE(view->escapeBox()->isChecked());

    view->openOptionsButton()->click();
    EXPECT_FALSE(view->optionArea()->isHidden());
    EXPECT_TRUE(view->openOptionsButton()->isHidden());
    view->closeOptionsButton()->click();
    EXPECT_TRUE(view->optionArea()->isHidden());

    // The target box lists projects by key, whatever the order of the Map.
    EXPECT_EQ(run("var info = new Map(); var two = new Map(); two[\"name\"] = \"Second\"; info[\"/p/P2.qdp\"] = two;\n"
                  "var one = new Map(); one[\"name\"] = \"First\"; info[\"/p/P1.qdp\"] = one; info[\"/p/x\"] = 3;\n"
                  "sv.updateProjectList(info);\n"),
              std::vector<std::string>{});
    std::vector<std::string> targets;
    for (int i = 0; i < view->targetBox()->count(); ++i)
        targets.push_back(view->targetBox()->itemText(i).toStdString() + "=" +
                          view->targetBox()->itemData(i).toString().toStdString());
    EXPECT_EQ(targets, (std::vector<std::string>{"All Projects=", "First=/p/P1.qdp", "Second=/p/P2.qdp"}));
    EXPECT_EQ(view->targetBox()->currentIndex(), 0);
    EXPECT_EQ(run("sv.updateProjectList(5);\n"), std::vector<std::string>{});
    EXPECT_EQ(view->targetBox()->count(), 1);

    // Histories: the latest text first, each once.
    for (const char* text : {"A", "B", "A", "A"})
        search(QString::fromLatin1(text), false);
    EXPECT_EQ(view->searchHistory(), (QStringList{"A", "B"}));
}

// Listed files first (resource ids from the scripts, open documents from them), then the rest
// of the project folder unless only managed files are searched; backups never.
// The replace text is written whole at any length: cut at Qt's default of 32,767 units, the
// files got the cut text without a word. The search text box holds a long text whole too.
TEST_F(SearchView, AReplaceTextOfAnyLengthIsWrittenWhole) {
    const QString replacement = QString(40000, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("z");
    view->searchTextBox()->setText(replacement);
    EXPECT_EQ(view->searchTextBox()->text().size(), replacement.size());
    ASSERT_TRUE(project.write("one.txt", "a foo b\n"));
    ASSERT_EQ(run(project.listing({{"one.txt", ""}})), std::vector<std::string>{});
    search(QStringLiteral("foo"), true, QJEXSearchView::ManagedFilesOnly);
    view->replaceTextBox()->setText(replacement);
    std::vector<ShownBox> shown;
    {
        ModalAnswers answers({answerBox(shown, QMessageBox::Yes), answerBox(shown, QMessageBox::Ok)});
        view->replaceButton()->click();
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, QStringLiteral("1 item(s) of 1 files have been replaced."));
    EXPECT_TRUE(project.read("one.txt") == "a " + replacement.toUtf8() + " b\n");
}

TEST_F(SearchView, SearchesTheListedFilesThenTheProjectFolder) {
    ASSERT_TRUE(project.write("a.txt", "foo bar Foo\nno\n  foo\n"));
    ASSERT_TRUE(project.write("b.jex", "x\r\nfoo\r\n"));
    ASSERT_TRUE(project.write("old.txt.bak", "foo\n"));
    ASSERT_TRUE(project.write("sub/c.txt", "foo\n"));
    ASSERT_TRUE(project.write("sub/d.bak", "foo\n"));
    ASSERT_TRUE(project.write("z.txt", "foo\n"));
    ASSERT_EQ(run(project.listing({{"a.txt", "id-a"}, {"b.jex", ""}, {"old.txt.bak", "id-bak"}, {"open.jex", "doc1"}})),
              std::vector<std::string>{});

    search(QStringLiteral("foo"), false, QJEXSearchView::ManagedFilesOnly);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"request\" \"id-a\"", "\"request\" \"doc1\""}));
    EXPECT_EQ(shownTree(), (std::vector<std::string>{"a.txt", "  1:1 3", "  1:9 3", "  3:3 3", "b.jex", "  2:1 3",
                                                     "open.jex", "  1:9 3"}));
    EXPECT_EQ(count(), "\"5\"");
    // A carriage return stays on its line; the match items keep the record's data.
    QFilterTreeWidgetItem* crlf = fileItem("b.jex")->child(0);
    EXPECT_EQ(crlf->data(0, QJEXSearchView::PositionRole).toInt(), 3);
    EXPECT_TRUE(crlf->text(2).contains(QStringLiteral("foo</span>\r</pre>"))) << crlf->text(2).toStdString();
    EXPECT_EQ(fileItem("open.jex")->data(0, QJEXSearchView::ResourceIdRole).toString(), QStringLiteral("doc1"));

    search(QStringLiteral("foo"), false);
    EXPECT_EQ(shownTree(), (std::vector<std::string>{"a.txt", "  1:1 3", "  1:9 3", "  3:3 3", "b.jex", "  2:1 3",
                                                     "open.jex", "  1:9 3", "sub/c.txt", "  1:1 3", "z.txt",
                                                     "  1:1 3"}));
    EXPECT_EQ(fileItem("sub/c.txt")->data(0, QJEXSearchView::ResourceIdRole).toString(), QString());

    // Case, word unit, a regular expression per line, a decoded line feed across lines.
    const struct {
        const char* text;
        QJEXSearchView::SearchOption options;
        std::vector<std::string> tree;
    } cases[] = {
        {"Foo", QJEXSearchView::CaseSensitive | QJEXSearchView::ManagedFilesOnly, {"a.txt", "  1:9 3"}},
        {"bar", QJEXSearchView::WordUnit | QJEXSearchView::ManagedFilesOnly, {"a.txt", "  1:5 3"}},
        {"ba", QJEXSearchView::WordUnit | QJEXSearchView::ManagedFilesOnly, {"Not found"}},
        {"^", QJEXSearchView::RegularExpression | QJEXSearchView::ManagedFilesOnly, {"Not found"}},
        {"o+$", QJEXSearchView::RegularExpression | QJEXSearchView::ManagedFilesOnly,
         {"a.txt", "  1:10 2", "  2:2 1", "  3:4 2"}},
        {"no\\n  f", QJEXSearchView::EscapeSequence | QJEXSearchView::ManagedFilesOnly, {"a.txt", "  2:1 6"}},
        {"no\\n", QJEXSearchView::RegularExpression | QJEXSearchView::ManagedFilesOnly, {"Not found"}},
    };
    for (const auto& c : cases) {
        search(QString::fromLatin1(c.text), false, c.options);
        EXPECT_EQ(shownTree(), c.tree) << c.text;
    }
    EXPECT_EQ(count(), "\"0\"");
    const QFilterTreeWidgetItem* none = view->resultTree()->topLevelItem(0);
    EXPECT_EQ(none->data(0, QJEXSearchView::FilenameRole).toString(), QString());
    EXPECT_EQ(none->data(0, QJEXSearchView::LineRole).toInt(), -1);
    EXPECT_EQ(none->data(0, QJEXSearchView::ColumnRole).toInt(), -1);
    EXPECT_EQ(none->data(0, QJEXSearchView::LengthRole).toInt(), 0);
}

// A pattern that is wrong is said in the result tree, in red, with what is wrong and where,
// and the count is 0; nothing is read. Before, the pane said "Not found", as of a right pattern
// that matched nothing. A right pattern that finds nothing still says "Not found".
TEST_F(SearchView, APatternThatIsWrongIsSaidWithWhereItIsWrong) {
    ASSERT_TRUE(project.write("a.txt", "foo (bar\n"));
    ASSERT_EQ(run(project.listing({{"a.txt", "id-a"}})), std::vector<std::string>{});
    const struct {
        const char* pattern;
        const char* said;
    } cases[] = {
        {"(bar", "The pattern is wrong after \"(bar\": missing closing parenthesis."},
        {"*foo", "The pattern is wrong at its start: quantifier does not follow a repeatable item."},
        {"fo[o", "The pattern is wrong after \"fo[o\": missing terminating ] for character class."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        lines.clear();
        search(QString::fromLatin1(c.pattern), false, QJEXSearchView::RegularExpression | QJEXSearchView::ManagedFilesOnly);
        EXPECT_EQ(shownTree(), std::vector<std::string>{c.said});
        EXPECT_EQ(view->resultTree()->topLevelItem(0)->foreground(0).color(), QColor(Qt::red));
        EXPECT_EQ(lines, std::vector<std::string>{}) << "no file was asked for";
        EXPECT_EQ(count(), "\"0\"");
    }
    search(QStringLiteral("b.r\\("), false, QJEXSearchView::RegularExpression | QJEXSearchView::ManagedFilesOnly);
    EXPECT_EQ(shownTree(), std::vector<std::string>{"Not found"});
    EXPECT_NE(view->resultTree()->topLevelItem(0)->foreground(0).color(), QColor(Qt::red));
}

// A folder link back into the project is followed once: the scan ends and no file shows twice.
TEST_F(SearchView, ScansAProjectFolderWithALinkBackIntoItOnce) {
    ASSERT_TRUE(project.write("a.txt", "foo\n"));
    ASSERT_TRUE(project.write("sub/b.txt", "foo\n"));
    ASSERT_TRUE(QFile::link(project.path(""), project.path("sub/loop")));
    ASSERT_EQ(run(project.listing({})), std::vector<std::string>{});
    search(QStringLiteral("foo"), false);
    EXPECT_EQ(shownTree(), (std::vector<std::string>{"a.txt", "  1:1 3", "sub/b.txt", "  1:1 3"}));
}

// The highlight sits on the match inside the escaped line; a double click, or stepping with
// Next and Previous Item, asks the scripts to show the item's match.
TEST_F(SearchView, ShowsMatchesHighlightedAndAsksTheScriptsToShowThem) {
    ASSERT_TRUE(project.write("a.txt", "0123456789\nif (a<b) foo\n"));
    ASSERT_EQ(run(project.listing({{"a.txt", "id-a"}})), std::vector<std::string>{});
    search(QStringLiteral("<b"), false, QJEXSearchView::ManagedFilesOnly);
    const QFilterTreeWidgetItem* match = fileItem("a.txt")->child(0);
    const QString html = match->text(2);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<pre style=\"font-family: ") + view->resultTree()->font().toString()))
        << html.toStdString();
    EXPECT_TRUE(html.endsWith(QStringLiteral("if (a<span style=\"background-color: yellow\">&lt;b</span>) foo</pre>")))
        << html.toStdString();
    search(QStringLiteral("23"), false, QJEXSearchView::ManagedFilesOnly);
    EXPECT_TRUE(fileItem("a.txt")->child(0)->text(2).contains(
        QStringLiteral("01<span style=\"background-color: yellow\">23</span>456789</pre>")));

    search(QStringLiteral("o"), false, QJEXSearchView::ManagedFilesOnly);
    const std::string at = "\"" + project.path("a.txt").toStdString() + "\" \"" + project.key().toStdString() +
                           "\" \"id-a\" ";
    lines.clear();
    view->resultTree()->setCurrentItem(nullptr);
    view->previousAction()->trigger();
    EXPECT_EQ(lines, std::vector<std::string>{});
    view->nextAction()->trigger(); // the file item: its first match
    view->nextAction()->trigger();
    view->nextAction()->trigger();
    view->nextAction()->trigger(); // past the end: nothing
    view->previousAction()->trigger();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"browse\" " + at + "2 11", "\"browse\" " + at + "2 11",
                                               "\"browse\" " + at + "2 12", "\"browse\" " + at + "2 11"}));
    lines.clear();
    view->resultTree()->itemDoubleClicked(fileItem("a.txt")->child(1), 2);
    EXPECT_EQ(lines, std::vector<std::string>{"\"browse\" " + at + "2 12"});
}

// Exactly a thousand results can be replaced; one more closes the list with the marker, shows
// "1000+" and no check boxes, and no later file is read.
TEST_F(SearchView, StopsAtAThousandResults) {
    ASSERT_TRUE(project.write("a.txt", QByteArray("x ").repeated(999)));
    ASSERT_TRUE(project.write("b.txt", "x\n"));
    ASSERT_TRUE(project.write("c.txt", "x x\n"));
    ASSERT_TRUE(project.write("d.txt", "x\n"));
    ASSERT_EQ(run(project.listing({{"a.txt", "id-a"}, {"b.txt", "id-b"}})), std::vector<std::string>{});
    search(QStringLiteral("x"), true, QJEXSearchView::ManagedFilesOnly);
    EXPECT_EQ(count(), "\"1000\"");
    EXPECT_FALSE(view->replaceRow()->isHidden());
    EXPECT_EQ(view->resultTree()->topLevelItem(0)->text(0), QStringLiteral("All items"));
    EXPECT_EQ(view->resultTree()->topLevelItem(0)->checkState(0), Qt::Checked);

    ASSERT_EQ(run(project.listing({{"a.txt", "id-a"}, {"c.txt", "id-c"}, {"d.txt", "id-d"}})),
              std::vector<std::string>{});
    search(QStringLiteral("x"), true, QJEXSearchView::ManagedFilesOnly);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"request\" \"id-a\"", "\"request\" \"id-c\""}));
    EXPECT_EQ(count(), "\"1000+\"");
    EXPECT_TRUE(view->replaceRow()->isHidden());
    QFilterTreeWidget* tree = view->resultTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1);
    const QFilterTreeWidgetItem* marker = tree->topLevelItem(2);
    EXPECT_EQ(marker->text(0), QStringLiteral("Too many search results"));
    EXPECT_EQ(marker->childCount(), 0);
    EXPECT_EQ(marker->data(0, QJEXSearchView::LineRole).toInt(), -1);
    for (QFilterTreeWidgetItemIterator it(tree); *it; ++it)
        EXPECT_FALSE((*it)->data(0, Qt::CheckStateRole).isValid());
}

// Checked matches are replaced from the last to the first; a UTF-8 file keeps a byte-order mark
// where it had one and gets none where it had none, Shift-JIS stays Shift-JIS, an open document
// goes back to the scripts and counts when they take it. A file read with loss, a backup and an unchecked file keep every byte.
TEST_F(SearchView, ReplacesCheckedMatchesInEachFilesOwnEncoding) {
    const QByteArray lossy("foo \xFF\xFE\xFD\xFC\n");
    const QByteArray before[] = {"foo bar foo\n", kBom + "foo\n", shiftJis("\xE6\x97\xA5\xE6\x9C\xAC foo\n"), lossy,
                                 "foo\n", "foo\n"};
    const char* names[] = {"plain.txt", "bom.txt", "sjis.txt", "lossy.txt", "keep.txt", "old.bak"};
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(project.write(names[i], before[i]));
    ASSERT_EQ(run(project.listing({{"plain.txt", "id-1"},
                                   {"bom.txt", "id-2"},
                                   {"sjis.txt", "id-3"},
                                   {"lossy.txt", "id-4"},
                                   {"keep.txt", "id-5"},
                                   {"old.bak", "id-6"},
                                   {"open.jex", "doc1"},
                                   {"open2.jex", "doc2"}})),
              std::vector<std::string>{});
    search(QStringLiteral("foo"), true, QJEXSearchView::ManagedFilesOnly);
    EXPECT_EQ(count(), "\"8\"");
    EXPECT_EQ(fileItem("old.bak"), nullptr);
    ASSERT_NE(fileItem("keep.txt"), nullptr);
    fileItem("keep.txt")->setCheckState(0, Qt::Unchecked);

    // Declining changes nothing, not even the replace history.
    view->replaceTextBox()->setText(QStringLiteral("FOOO"));
    std::vector<ShownBox> shown;
    {
        ModalAnswers answers({answerBox(shown, QMessageBox::No)});
        view->replaceButton()->click();
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Quillon"));
    EXPECT_EQ(shown[0].text, QStringLiteral("This operation can not be undone.\nDo you want to run?"));
    EXPECT_EQ(shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(view->replaceHistory().isEmpty());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(project.read(names[i]), before[i]) << names[i];

    shown.clear();
    lines.clear();
    {
        ModalAnswers answers({answerBox(shown, QMessageBox::Yes), answerBox(shown, QMessageBox::Ok)});
        view->replaceButton()->click();
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, QStringLiteral("Quillon"));
    EXPECT_EQ(shown[1].buttons, QMessageBox::Ok);
    const QStringList told = shown[1].text.split(QLatin1Char('\n'));
    ASSERT_EQ(told.size(), 4) << shown[1].text.toStdString();
    EXPECT_EQ(told[0], QStringLiteral("5 item(s) of 4 files have been replaced."));
    EXPECT_TRUE(told[3].startsWith(project.path("lossy.txt") + QStringLiteral(" ("))) << told[3].toStdString();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"request\" \"id-2\"", "\"request\" \"id-4\"", "\"request\" \"doc1\"",
                                               "\"update\" \"doc1\" an open FOOO document", "\"request\" \"doc2\"",
                                               "\"update\" \"doc2\" a FOOO document that keeps its text",
                                               "\"request\" \"id-1\"",
                                               "\"request\" \"id-3\""}));

    const QByteArray after[] = {"FOOO bar FOOO\n", kBom + "FOOO\n",
                                shiftJis("\xE6\x97\xA5\xE6\x9C\xAC FOOO\n"), lossy, "foo\n", "foo\n"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(project.read(names[i]), after[i]) << names[i];
    EXPECT_EQ(view->replaceHistory(), QStringList{QStringLiteral("FOOO")});
    EXPECT_EQ(count(), "\"\"");
    EXPECT_EQ(view->resultTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(view->replaceRow()->isHidden());
}

// A file that changed since the search, or whose new text its encoding can not hold, is left
// as it is and named; nothing checked reports nothing replaced.
TEST_F(SearchView, LeavesFilesThatCanNotTakeTheReplacementAsTheyAre) {
    ASSERT_TRUE(project.write("changed.txt", "one foo\n"));
    ASSERT_TRUE(project.write("sjis.txt", shiftJis("\xE6\x97\xA5 foo\n")));
    ASSERT_EQ(run(project.listing({{"changed.txt", ""}, {"sjis.txt", ""}})), std::vector<std::string>{});
    const struct {
        const char* replacement;
        bool uncheckAll;
        const char* told;
        int skipped;
    } cases[] = {
        {"\xF0\x9F\x98\x80", false, "0 item(s) of 0 files have been replaced.", 2}, // an emoji Shift-JIS lacks
        {"bar", true, "0 item(s) of 0 files have been replaced.", 0},
    };
    for (const auto& c : cases) {
        search(QStringLiteral("foo"), true, QJEXSearchView::ManagedFilesOnly);
        ASSERT_TRUE(project.write("changed.txt", "foo\n"));
        if (c.uncheckAll)
            view->resultTree()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        view->replaceTextBox()->setText(QString::fromUtf8(c.replacement));
        std::vector<ShownBox> shown;
        {
            ModalAnswers answers({answerBox(shown, QMessageBox::Yes), answerBox(shown, QMessageBox::Ok)});
            view->replaceButton()->click();
        }
        ASSERT_EQ(shown.size(), 2u) << c.replacement;
        const QStringList told = shown[1].text.split(QLatin1Char('\n'));
        EXPECT_EQ(told[0], QLatin1String(c.told));
        EXPECT_EQ(told.size(), c.skipped ? 3 + c.skipped : 1) << shown[1].text.toStdString();
        EXPECT_EQ(project.read("changed.txt"), QByteArray("foo\n"));
        EXPECT_EQ(project.read("sjis.txt"), shiftJis("\xE6\x97\xA5 foo\n"));
        ASSERT_TRUE(project.write("changed.txt", "one foo\n"));
    }
}

// With "Regular expression" ticked, the replace text names the groups of each match: every
// match of a line, and a pattern that sees the line's start, get their own groups; without it
// the same text is written as it stands.
TEST_F(SearchView, APatternsReplacementWritesTheGroupsOfEachMatch) {
    const QByteArray before("line 1 line 22\nline 333\n");
    ASSERT_TRUE(project.write("lines.txt", before));
    ASSERT_EQ(run(project.listing({{"lines.txt", ""}})), std::vector<std::string>{});
    const struct {
        const char* pattern;
        bool regex;
        const char* replacement;
        const char* after;
    } cases[] = {
        {"line ([0-9]+)", true, "L\\1", "L1 L22\nL333\n"},
        {"(\\w+) (\\d+)\\b", true, "$2=$1 ", "1=line  22=line \n333=line \n"}, // matches are minimal
        {"^line (\\d)", true, "[$1]", "[1] line 22\n[3]33\n"},
        {"line 1", false, "\\1$1", "\\1$1 line 22\nline 333\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        ASSERT_TRUE(project.write("lines.txt", before));
        search(QString::fromUtf8(c.pattern), true,
               QJEXSearchView::ManagedFilesOnly | QJEXSearchView::CaseSensitive |
                   (c.regex ? QJEXSearchView::RegularExpression : QJEXSearchView::SearchOption()));
        view->replaceTextBox()->setText(QString::fromUtf8(c.replacement));
        std::vector<ShownBox> shown;
        {
            ModalAnswers answers({answerBox(shown, QMessageBox::Yes), answerBox(shown, QMessageBox::Ok)});
            view->replaceButton()->click();
        }
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(project.read("lines.txt"), QByteArray(c.after)) << shown[1].text.toStdString();
    }
}

} // namespace
} // namespace jex::test
