// The "Eval" pane: what it sends for evaluation and when, the list of sent texts, the log
// entries it makes of the answers, and what it answers its editor's requests.

#include "tool_pane_support.h"
#include "pane_support.h"
#include "widgets_app_support.h"

#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>
#include <jexrt/widgets/eval_pane.h>

#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <QDomElement>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>


namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

class EvalPaneTest : public ToolPaneTest {
protected:
    EvalPaneTest() { pane.show(); }

    void type(const QString& text) { editor->setPlainText(text); }
    void press(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(editor->editingWidget(), &event);
    }
    QStringList evaluated() {
        QStringList scripts;
        client().enableTraceExternal(false);
        for (const QJsonObject& request : mPeer.until(QStringLiteral("enableTraceExternal")))
            scripts << methodOf(request) + QLatin1Char(':') + paramsOf(request).value(QStringLiteral("script")).toString();
        return scripts;
    }
    QStringList entries() const {
        QStringList texts;
        for (int i = 0; i < results->count(); ++i)
            texts << results->item(i)->text();
        return texts;
    }
    bool evalEnabled() { return toolAction(pane, QStringLiteral("Eval script"))->isEnabled(); }

    EvalPane pane{ContextWorld::app(), QStringLiteral("Eval")};
    QCodeEditorScintilla* editor = pane.findChild<QCodeEditorScintilla*>();
    QListWidget* results = pane.findChild<QListWidget*>();
};

TEST_F(EvalPaneTest, AltReturnSendsTheWholeTextOnlyWhileTheActorIsIdle) {
    ASSERT_NE(editor, nullptr);
    type(QStringLiteral("var a = 1;\na + 1"));
    press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(editor->plainText(), QStringLiteral("var a = 1;\na + 1")) << "swallowed while disabled";
    EXPECT_EQ(evaluated(), QStringList());

    feed("actorIdle");
    press(Qt::Key_Return, Qt::AltModifier);
    press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(evaluated(), (QStringList{QStringLiteral("eval:var a = 1;\na + 1"), QStringLiteral("eval:var a = 1;\na + 1")}));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("var a = 1;\na + 1"), QStringLiteral("var a = 1;\na + 1")}));
    EXPECT_EQ(editor->plainText(), QStringLiteral("var a = 1;\na + 1"));
    EXPECT_EQ(results->currentRow(), -1) << "the current entry does not change";

    press(Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(evaluated(), QStringList()) << "the keypad's Enter is not the key";

    type(QString());
    toolAction(pane, QStringLiteral("Eval script"))->trigger();
    EXPECT_EQ(evaluated(), QStringList{QStringLiteral("eval:")});
    results->setCurrentRow(0);
    EXPECT_EQ(editor->plainText(), QStringLiteral("var a = 1;\na + 1")) << "picking an entry puts it back";
    toolAction(pane, QStringLiteral("Clear"))->trigger();
    EXPECT_EQ(results->count(), 0);
    EXPECT_EQ(editor->plainText(), QStringLiteral("var a = 1;\na + 1"));
}

TEST_F(EvalPaneTest, TheActionFollowsTheActorsActivity) {
    struct Step {
        const char* event;
        QJsonObject params;
        bool enabled;
    };
    const Step steps[] = {
        {"loginSucceeded", {{QStringLiteral("actorStarted"), false}}, false},
        {"loginSucceeded", {{QStringLiteral("actorStarted"), true}, {QStringLiteral("contextStatus"), 1}}, false},
        {"actorIdle", {}, true},
        {"actorExecute", {}, false},
        // Paused while it runs, the program answers until it runs on.
        {"actorPaused", {}, true},
        {"actorResumed", {}, false},
        {"actorIdle", {}, true},
        // Paused while idle, it stays idle once resumed.
        {"actorPaused", {}, true},
        {"actorResumed", {}, true},
        {"actorExecute", {}, false},
        {"loginSucceeded", {{QStringLiteral("actorStarted"), true}}, true},
        {"actorAborted", {}, false},
        {"ACTORIDLE", {}, true},
        {"debuggingEnded", {}, false},
    };
    EXPECT_FALSE(evalEnabled());
    for (const Step& step : steps) {
        feed(step.event, step.params);
        EXPECT_EQ(evalEnabled(), step.enabled) << step.event;
    }
}

TEST_F(EvalPaneTest, AnswersBecomeLogEntriesOfTheApplication) {
    AppLog log;
    feed("evalSuccess", {{QStringLiteral("value"), QStringLiteral("3")}, {QStringLiteral("type"), QStringLiteral("integer")}});
    feed("evalFailed", {{QStringLiteral("message"), QStringLiteral("SYS-1:2 broken")}});
    feed("evalFailed");
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("4 3"), QStringLiteral("5 SYS-1:2 broken"), QStringLiteral("5 ")}));
}

TEST_F(EvalPaneTest, EachAnswerShowsBelowItsQuestionWhateverOrderTheyComeIn) {
    AppLog log;
    feed("actorIdle");
    for (const char* question : {"6 * 7", "nothing.here", "1 +", "\"a\"", "later", "nothing"}) {
        type(QString::fromLatin1(question));
        press(Qt::Key_Return, Qt::AltModifier);
    }
    // Each request carries the id its answer comes back with.
    client().enableTraceExternal(false);
    QStringList ids;
    for (const QJsonObject& request : mPeer.until(QStringLiteral("enableTraceExternal")))
        if (methodOf(request) == QLatin1String("eval"))
            ids << QString::number(paramsOf(request).value(QStringLiteral("id")).toInt());
    EXPECT_EQ(ids, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                QStringLiteral("5"), QStringLiteral("6")}));

    const QString longValue = QString(300, QLatin1Char('v'));
    feed("evalFailed", {{QStringLiteral("message"), QStringLiteral("Runtime-3:4 not found")}, {QStringLiteral("id"), 2}});
    feed("evalSuccess", {{QStringLiteral("value"), QStringLiteral("42")}, {QStringLiteral("id"), 1}});
    feed("evalSuccess", {{QStringLiteral("value"), longValue}, {QStringLiteral("id"), 4}});
    feed("evalSuccess", {{QStringLiteral("value"), QString()}, {QStringLiteral("type"), QStringLiteral("void")},
                         {QStringLiteral("id"), 6}});
    // An answer without an id belongs to the oldest question still waiting.
    feed("evalFailed", {{QStringLiteral("message"), QStringLiteral("Compiler-1:2 broken\nat line 1")}});
    feed("debuggingEnded");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("6 * 7\n= 42"), QStringLiteral("nothing.here\nRuntime-3:4 not found"),
                                      QStringLiteral("1 +\nCompiler-1:2 broken..."),
                                      QStringLiteral("\"a\"\n= ") + longValue.left(200) + QStringLiteral("..."),
                                      QStringLiteral("later\n(no answer: debugging ended)"),
                                      QStringLiteral("nothing\n= (void)")}));
    EXPECT_EQ(results->item(3)->toolTip(), longValue) << "the whole answer";
    const QColor failed(Qt::red);
    EXPECT_EQ(results->item(1)->foreground().color(), failed);
    EXPECT_EQ(results->item(2)->foreground().color(), failed);
    EXPECT_NE(results->item(0)->foreground().color(), failed);
    // The log keeps its entries: a success as a warning, a failure as an error.
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("5 Runtime-3:4 not found"), QStringLiteral("4 42"),
                                        QStringLiteral("4 ") + longValue, QStringLiteral("4 "),
                                        QStringLiteral("5 Compiler-1:2 broken\nat line 1")}));

    // A picked entry gives back its question alone.
    results->setCurrentRow(1);
    EXPECT_EQ(editor->plainText(), QStringLiteral("nothing.here"));
}

TEST_F(EvalPaneTest, CompletionParsesTheDebuggeesScriptNotTheTypedText) {
    QDomElement element;
    bool skipped = false;
    EXPECT_FALSE(emit editor->requestParseDocument(false, element, skipped));
    EXPECT_TRUE(skipped) << "the editor's own re-parse while typing";

    QTimer* timer = pane.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(timer, nullptr);
    feed("urlChanged", {{QStringLiteral("url"), QStringLiteral("file:///s.jex#eval")}, {QStringLiteral("code"), QStringLiteral("x")}});
    EXPECT_FALSE(timer->isActive()) << "evaluated text is not the script";
    feed("urlChanged", {{QStringLiteral("url"), QStringLiteral("file:///s.jex")},
                        {QStringLiteral("code"), QStringLiteral("function shown() { return 1; }\n")}});
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 2000);

    skipped = false;
    ASSERT_TRUE(emit editor->requestParseDocument(true, element, skipped));
    EXPECT_FALSE(skipped);
    EXPECT_TRUE(element.ownerDocument().toString().contains(QStringLiteral("shown")));

    feed("urlChanged", {{QStringLiteral("url"), QStringLiteral("file:///s.jex")}, {QStringLiteral("code"), QStringLiteral("function {")}});
    QDomElement failed;
    EXPECT_FALSE(emit editor->requestParseDocument(true, failed, skipped)) << "a script that does not parse";
    EXPECT_TRUE(failed.isNull());
}

TEST_F(EvalPaneTest, TheVisiblePaneAnswersTheRootForObjectAndScope) {
    QString object = QStringLiteral("unset");
    QString scope = QStringLiteral("unset");
    EXPECT_TRUE(emit editor->requestRetrieveObjectsAtPosition(5, object));
    EXPECT_TRUE(emit editor->requestRetrieveScopeAtPosition(5, scope));
    EXPECT_EQ(object, QStringLiteral("//"));
    EXPECT_EQ(scope, QStringLiteral("//"));
    pane.hide();
    object = QStringLiteral("unset");
    EXPECT_FALSE(emit editor->requestRetrieveObjectsAtPosition(0, object));
    EXPECT_FALSE(emit editor->requestRetrieveScopeAtPosition(0, scope));
    EXPECT_EQ(object, QStringLiteral("unset"));
}

} // namespace
} // namespace jex::test
