// The script editor's questions to the IDE and what it does with the answers: parse requests,
// completion positions, picked list entries and tips where the mouse rests; and the lexer
// chosen by file name.

#include "../widgets_app_support.h"

#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_apis_jex.h>
#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QDomDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <Qsci/qscilexer.h>

#include <memory>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

struct Editor {
    Editor() : parent(std::make_unique<QWidget>()) {
        editor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, parent.get());
        scintilla = dynamic_cast<QCodeEditorScintilla*>(editor);
        edit = scintilla->editingWidget();
    }
    std::unique_ptr<QWidget> parent;
    ICodeEditor* editor;
    QCodeEditorScintilla* scintilla;
    QsciScintillaGlobalComplete* edit;
};

// An IDE that answers the editor's questions from a table.
struct Ide {
    explicit Ide(QCodeEditorScintilla* editor) {
        outline.setContent(QStringLiteral("<object name=\"root\"><object name=\"Form1\" class=\"Form\"/></object>"));
        QObject::connect(editor, &QCodeEditorScintilla::requestParseDocument, editor,
                         [this](bool, QDomElement& element, bool& skipped) {
                             ++parses;
                             skipped = skip;
                             if (parseOk)
                                 element = outline.documentElement();
                             return parseOk;
                         });
        QObject::connect(editor, &QCodeEditorScintilla::requestRetrieveObjectsAtPosition, editor,
                         [this](int position, QString& path) {
                             asked.append(position);
                             path = QStringLiteral("//.Form1");
                             return answerFor < -1 || position == answerFor;
                         });
        QObject::connect(editor, &QCodeEditorScintilla::requestRetrieveScopeAtPosition, editor,
                         [this](int position, QString& path) {
                             path = QStringLiteral("//.Form1");
                             return answerFor < -1 || position == answerFor;
                         });
    }
    QDomDocument outline;
    bool parseOk = true;
    bool skip = false;
    int answerFor = -2; // -2: every position
    int parses = 0;
    QList<int> asked;
};

TEST(ScintillaRequests, ConcatenateContextJoinsRelativeWordLists) {
    const QStringList base{"a", "b", "c"};
    const struct {
        QStringList context, result;
    } cases[] = {
        {{"//", "x"}, {"//", "x"}}, {{"this", "x"}, {"a", "b", "c", "x"}}, {{"^", "x"}, {"a", "b", "x"}},
        {{"^", "^", "x"}, {"a", "x"}}, {{"^"}, {"a", "b"}},           {{"b", "y"}, {"a", "b", "y"}},
        {{"z"}, {"a", "b", "c", "z"}},  {{}, {"a", "b", "c"}},         {{"^", "^", "^", "^", "q"}, {"q"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QCodeEditorScintilla::concatenateContext(base, c.context), c.result) << c.context.join('.').toStdString();
}

TEST(ScintillaRequests, ParseAnswersDecideTheTreeAndThePositionAsked) {
    const struct {
        bool ok, skipped;
        bool installed;   // the outline reached the completion source
        int updates;      // requestUpdateDocument
        bool cursorAsked; // the next position update asks for the cursor
    } cases[] = {
        {true, false, true, 1, true},
        {false, false, false, 0, false},
        {true, true, false, 1, false},
        {false, true, false, 0, false},
    };
    for (const auto& c : cases) {
        Editor e;
        e.editor->setJexLexer();
        Ide ide(e.scintilla);
        ide.parseOk = c.ok;
        ide.skip = c.skipped;
        e.editor->setPlainText(QStringLiteral("abc"));
        e.edit->setCursorPosition(0, 2);
        QSignalSpy updated(e.scintilla, &QCodeEditorScintilla::requestUpdateDocument);
        e.editor->parseDocument(false);
        EXPECT_EQ(ide.parses, 1);
        EXPECT_EQ(updated.count(), c.updates) << c.ok << c.skipped;
        EXPECT_EQ(!e.scintilla->completionSource()->documentElement().isNull(), c.installed) << c.ok << c.skipped;
        ASSERT_FALSE(ide.asked.isEmpty());
        EXPECT_EQ(ide.asked.first(), c.cursorAsked ? 2 : -1) << c.ok << c.skipped;
    }
}

TEST(ScintillaRequests, TheLastAnsweredPositionStandsInWhenTheCursorIsNotAnswered) {
    Editor e;
    e.editor->setJexLexer();
    Ide ide(e.scintilla);
    e.editor->setPlainText(QStringLiteral("abcdef"));
    e.edit->setCursorPosition(0, 3);
    e.editor->parseDocument(true);
    EXPECT_EQ(e.scintilla->completionSource()->objectsElement().attribute("name"), QStringLiteral("Form1"));
    ide.answerFor = 3;
    ide.asked.clear();
    e.edit->setCursorPosition(0, 5);
    e.editor->parseDocument(true);
    EXPECT_EQ(ide.asked, (QList<int>{5, 3})) << "the cursor first, then the last answered position";
    EXPECT_EQ(e.scintilla->completionSource()->objectsElement().attribute("name"), QStringLiteral("Form1"));

    QDomDocument other;
    other.setContent(QStringLiteral("<object name=\"root\"><object name=\"Form1\" class=\"Dialog\"/></object>"));
    QDomElement root = other.documentElement();
    ide.asked.clear();
    ASSERT_TRUE(QMetaObject::invokeMethod(e.scintilla, "onRequestUpdateDocument", Q_ARG(QDomElement&, root)));
    EXPECT_EQ(e.scintilla->completionSource()->objectsElement().attribute("class"), QStringLiteral("Dialog"));
}

// F1 asks the editor what the words at the caret name: the chain there (a qualified name whole,
// wherever the caret stands in it; a type after "new") is resolved against the outline as it is
// parsed now. Between words there is nothing to ask; a selection is asked as it stands.
TEST(ScintillaRequests, TheHelpKeyIsTheChainAtTheCaretResolvedWhereItStands) {
    Editor e;
    e.editor->setJexLexer();
    Ide ide(e.scintilla);
    ide.outline.setContent(QStringLiteral("<object name=\"root\"><object name=\"Form1\" class=\"Form\">"
                                          "<object name=\"label1\" class=\"Label\"/></object></object>"));
    QsciAPIsJEX* source = e.scintilla->completionSource();
    QSciAPIsJEXClassInfo display(QStringLiteral("JEX::Common::UI::DisplayObject"));
    display.addMemberProp(QStringLiteral("title"), QStringLiteral("string"), true);
    display.addEvent(QStringLiteral("Touch"));
    source->addClassInfo(display);
    for (const char* name : {"JEX::Common::UI::Form", "JEX::Common::UI::Label", "JEX::Common::UI::Button"}) {
        QSciAPIsJEXClassInfo info(QString::fromLatin1(name));
        info.addSuperClass(display.qualifiedName);
        source->addClassInfo(info);
    }
    e.editor->setPlainText(QStringLiteral("Form Form1 {\n"
                                          "\tlabel1.title = \"x\";\n"
                                          "\tJEX::Common::UI::Button b;\n"
                                          "\tvar x = new Button();\n"
                                          "\tfunction OnTouch(e) {}\n"
                                          "\tzz[1].title = 2;\n"
                                          "\tlabel1.nothing = 1;\n"
                                          "\tvar \u00e9 = \"\U0001F600\"; label1.title = 1;\n"
                                          "\tlabel1.getItem(a.b, (1)).title = 1;\n"
                                          "\t\U0001D465.title = 1;\n"
                                          "}\n"));
    const struct {
        int line, index;
        const char* key;
    } cases[] = {
        {1, 10, "JEX::Common::UI::DisplayObject.title"},
        {1, 13, "JEX::Common::UI::DisplayObject.title"},
        {1, 3, "JEX::Common::UI::Label"},
        {2, 2, "JEX::Common::UI::Button"},
        {2, 20, "JEX::Common::UI::Button"},
        {3, 14, "JEX::Common::UI::Button"},
        {4, 12, "JEX::Common::UI::DisplayObject.Touch"},
        {1, 15, ""},
        {3, 8, ""},
        // A chain whose class is not known is asked as written; a member its class lacks, of
        // that class.
        {5, 9, "zz.title"},
        {6, 10, "JEX::Common::UI::Label.nothing"},
        // Non-ASCII text before the words counts in UTF-16 units, as the caret does.
        {7, 25, "JEX::Common::UI::DisplayObject.title"},
        // A member of a call's result, or of a name outside the Basic Multilingual Plane, is one
        // of a chain whose class is not known, not the member of the block's object.
        {8, 28, "label1.getItem().title"},
        {9, 5, "\U0001D465.title"},
    };
    for (const auto& c : cases) {
        e.edit->setCursorPosition(c.line, c.index);
        EXPECT_EQ(e.editor->helpKey(), QString::fromUtf8(c.key)) << c.line << ":" << c.index;
    }
    e.edit->setSelection(1, 1, 1, 7);
    EXPECT_EQ(e.editor->helpKey(), QStringLiteral("JEX::Common::UI::Label")) << "the selected words";
    // Without a completion source the word itself.
    Editor plain;
    plain.editor->setPlainText(QStringLiteral("form1.label1.title"));
    plain.edit->setCursorPosition(0, 15);
    EXPECT_EQ(plain.editor->helpKey(), QStringLiteral("title"));
}

TEST(ScintillaRequests, NothingIsAskedWithoutACompletionSource) {
    Editor e;
    Ide ide(e.scintilla);
    e.editor->parseDocument(true);
    EXPECT_EQ(ide.parses, 0);
    e.editor->setLexerByFileName(QStringLiteral("dummy.jex"));
    e.editor->parseDocument(true);
    EXPECT_EQ(ide.parses, 0) << "a lexer chosen by name has no completion source";
    EXPECT_EQ(e.scintilla->completionSource(), nullptr);
}

TEST(ScintillaRequests, APickedEntryCompletesTheWordAtTheCursor) {
    const struct {
        const char *typed, *picked, *result;
    } cases[] = {{"set", "setText", "setText"}, {"co", "Count", "coCount"}, {"a ", "b", "a b"}};
    for (const auto& c : cases) {
        Editor e;
        e.editor->setPlainText(QString::fromUtf8(c.typed));
        e.edit->setCursorPosition(0, int(strlen(c.typed)));
        ASSERT_TRUE(QMetaObject::invokeMethod(e.scintilla, "onSelectedUserList", Q_ARG(int, 1),
                                              Q_ARG(QString, QString::fromUtf8(c.picked))));
        EXPECT_EQ(e.editor->plainText(), QString::fromUtf8(c.result));
        int line = -1, index = -1;
        e.edit->getCursorPosition(&line, &index);
        EXPECT_EQ(index, int(strlen(c.result))) << "the cursor after the inserted text";
    }
}

TEST(ScintillaRequests, ADwellTipNeedsTheFocus) {
    Editor e;
    e.editor->setJexLexer();
    Ide ide(e.scintilla);
    QSciAPIsJEXClassInfo form(QStringLiteral("JEX::Common::UI::Form"));
    form.addMemberMethod(QStringLiteral("close"), {{QStringLiteral("void ()"), QStringLiteral("void close()")}}, true);
    e.scintilla->completionSource()->addClassInfo(form);
    e.editor->setPlainText(QStringLiteral("close()"));
    e.editor->parseDocument(true);
    const auto dwell = [&] {
        ASSERT_TRUE(QMetaObject::invokeMethod(e.scintilla, "onDwellStart", Q_ARG(int, 2), Q_ARG(int, 0), Q_ARG(int, 0)));
    };
    dwell();
    EXPECT_FALSE(e.edit->SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE)) << "no focus, no tip";
    e.parent->show();
    QApplication::setActiveWindow(e.parent.get());
    e.scintilla->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.parent.get()));
    ASSERT_TRUE(e.scintilla->hasFocus());
    dwell();
    EXPECT_TRUE(e.edit->SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE));
    ASSERT_TRUE(QMetaObject::invokeMethod(e.scintilla, "onDwellEnd", Q_ARG(int, 2), Q_ARG(int, 0), Q_ARG(int, 0)));
    EXPECT_FALSE(e.edit->SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE));
}

TEST(LexerByFileName, TheFirstMatchingRowChoosesTheLexer) {
    const struct {
        const char *name, *language;
    } cases[] = {
        {"main.cpp", "C++"},          {"MAIN.CPP", ""},          {"x.m", "C++"},        {"x.m.octave", "Octave"},
        {"x.inc", "Pascal"},          {"configure", "Bash"},     {"x.mak", "HTML"},     {"x.dtd", "HTML"},
        {"Makefile", "Makefile"},     {"makefile", "Makefile"},  {"GNUmakefile", ""},   {"CMakeLists.txt", "CMake"},
        {"readme.txt", ""},           {"archive.tar.cmake", "CMake"}, {"dummy.jex", "JEX"}, {"a.yml", "YAML"},
    };
    Editor e;
    e.editor->setJexLexer();
    QPointer<QsciLexer> previous = e.edit->lexer();
    for (const auto& c : cases) {
        e.editor->setLexerByFileName(QString::fromUtf8(c.name));
        EXPECT_EQ(e.editor->lexerLanguageName(), QString::fromUtf8(c.language)) << c.name;
        EXPECT_TRUE(previous.isNull()) << "the lexer before " << c.name << " is deleted";
        if (!*c.language) {
            EXPECT_EQ(e.edit->SendScintilla(QsciScintilla::SCI_GETLEXER), QsciScintilla::SCLEX_CONTAINER)
                << "the editing widget lets go of the deleted lexer before " << c.name;
        }
        EXPECT_EQ(e.scintilla->completionSource(), nullptr);
        previous = e.edit->lexer();
    }
}

} // namespace
} // namespace jex::test
