// What the editing widget adds to QScintilla: word chains before a position with the script
// language's rules, and the context of the word at a position.

#include "../widgets_app_support.h"

#include <jexrt/widgets/code_editor/qsci_context_apis.h>
#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

// A completion source that records the requests it gets.
class RecordingApis : public QsciContextAPIs {
public:
    using QsciContextAPIs::QsciContextAPIs;
    void updateAutoCompletionList(const QStringList& context, QStringList& list) override {
        lastContext = context;
        list << QStringList{QStringLiteral("beta"), QStringLiteral("alpha")};
    }
    QStringList callTips(const QStringList& context, const QStringList&, int commas, QsciScintilla::CallTipsStyle,
                         QList<int>&) override {
        lastContext = context;
        lastCommas = commas;
        return {QStringLiteral("void f(int a, [str b])")};
    }
    QStringList lastContext;
    int lastCommas = -1;
};

struct Widget {
    Widget() : edit(std::make_unique<QsciScintillaGlobalComplete>()) {
        edit->setUtf8(true);
        auto* lexer = new QsciLexerJEX(edit.get());
        apis = new RecordingApis(lexer);
        edit->setLexer(lexer);
    }
    QStringList contextAtEnd(const QString& text, bool& valid) {
        edit->setText(text);
        int start = -1, last = -1;
        return edit->apiContext(int(edit->SendScintilla(QsciScintilla::SCI_GETLENGTH)), start, last, valid);
    }
    std::unique_ptr<QsciScintillaGlobalComplete> edit;
    RecordingApis* apis;
};

TEST(ComponentAdditions, ApiContextFollowsTheChainBeforeThePosition) {
    const struct {
        const char* text;
        QStringList context;
        bool valid;
    } cases[] = {
        {"a.b", {"a", "b"}, true},
        {"a.", {"a", ""}, true},
        {"a ", {}, true},
        {"a+", {}, true},
        {"x\n.", {}, false},
        {"f(g(1), \"(\").m[2].n", {"f", "m", "n"}, true},
        {"JEX::UI::Form.", {"JEX::UI::Form", ""}, true},
        {"a:b", {"a", "b"}, true},
        {"a.\nb", {"b"}, true},
        {"\xe6\x97\xa5\xe6\x9c\xac", {"\u65e5\u672c"}, true},
    };
    for (const auto& c : cases) {
        Widget w;
        bool valid = !c.valid;
        EXPECT_EQ(w.contextAtEnd(QString::fromUtf8(c.text), valid), c.context) << c.text;
        EXPECT_EQ(valid, c.valid) << c.text;
    }
}

TEST(ComponentAdditions, ContextAtAPositionAndCallTipsOnTyping) {
    Widget w;
    w.edit->setText(QStringLiteral("a.bb.c"));
    QStringList context;
    bool isFunction = true;
    EXPECT_TRUE(w.edit->getContextAtPos(3, context, isFunction));
    EXPECT_EQ(context, (QStringList{"a", "bb", ""}));
    EXPECT_FALSE(isFunction);

    w.edit->setText(QStringLiteral("obj.f  (1"));
    context.clear();
    EXPECT_TRUE(w.edit->getContextAtPos(4, context, isFunction));
    EXPECT_TRUE(isFunction);

    w.edit->setText(QStringLiteral("obj.f(1, "));
    w.edit->SendScintilla(QsciScintilla::SCI_GOTOPOS, 9);
    w.edit->callTip();
    EXPECT_EQ(w.apis->lastContext, (QStringList{"obj", "f", ""}));
    EXPECT_EQ(w.apis->lastCommas, 1);
    EXPECT_TRUE(w.edit->isCallTipActive());
}

TEST(ComponentAdditions, CtrlSpaceListsTheSourcesEntriesForTheChain) {
    Widget w;
    w.edit->setAutoCompletionSource(QsciScintilla::AcsAPIs);
    w.edit->setText(QStringLiteral("obj.al"));
    w.edit->SendScintilla(QsciScintilla::SCI_GOTOPOS, 6);
    QTest::keyClick(w.edit.get(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(w.apis->lastContext, (QStringList{"obj", "al"}));
    EXPECT_TRUE(w.edit->isListActive());
    EXPECT_EQ(w.edit->text(), QStringLiteral("obj.al")) << "no blank typed";

    w.edit->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
    w.edit->setAutoCompletionSource(QsciScintilla::AcsNone);
    QTest::keyClick(w.edit.get(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(w.edit->isListActive());
    EXPECT_EQ(w.edit->text(), QStringLiteral("obj.al"));
}

// Ctrl+Z that takes back what the open completion list completes (the "form1." typed before
// it) closes the list, as Ctrl+Y that brings the text back does not open it again. Before, the
// list stayed open over text that no longer held its word.
TEST(ComponentAdditions, CtrlZThatTakesTheListsWordBackClosesTheList) {
    Widget w;
    w.edit->setAutoCompletionSource(QsciScintilla::AcsAPIs);
    w.edit->setText(QStringLiteral("x = 1;\n"));
    w.edit->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    w.edit->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    QTest::keyClicks(w.edit.get(), QStringLiteral("form1."));
    QTest::keyClick(w.edit.get(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(w.edit->isListActive());
    QTest::keyClick(w.edit.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(w.edit->text(), QStringLiteral("x = 1;\n"));
    EXPECT_FALSE(w.edit->isListActive());
    QTest::keyClick(w.edit.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w.edit->text(), QStringLiteral("x = 1;\nform1."));
    EXPECT_FALSE(w.edit->isListActive());
}

// Ctrl+Z takes typing back; Ctrl+Y and Ctrl+Shift+Z each bring it again, as they do on the
// design surface and in the property view.
TEST(ComponentAdditions, CtrlYAndCtrlShiftZBothRedo) {
    for (const Qt::KeyboardModifiers redo : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                             Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        Widget w;
        w.edit->setText(QStringLiteral("a"));
        w.edit->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
        w.edit->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        QTest::keyClicks(w.edit.get(), QStringLiteral("bc"));
        ASSERT_EQ(w.edit->text(), QStringLiteral("abc"));
        QTest::keyClick(w.edit.get(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(w.edit->text(), QStringLiteral("a"));
        QTest::keyClick(w.edit.get(), redo == Qt::ControlModifier ? Qt::Key_Y : Qt::Key_Z, redo);
        EXPECT_EQ(w.edit->text(), QStringLiteral("abc")) << (redo == Qt::ControlModifier ? "Ctrl+Y" : "Ctrl+Shift+Z");
    }
}

TEST(ComponentAdditions, CtrlWheelZoomsAndCtrlZeroResets) {
    Widget w;
    QSignalSpy zoomed(w.edit.get(), &QsciScintillaGlobalComplete::zoomRequested);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    // The zoom reads the application's modifiers, as a person holding Ctrl sets them.
    QTest::keyPress(w.edit.get(), Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(w.edit->viewport(), &wheel);
    QTest::keyRelease(w.edit.get(), Qt::Key_Control);
    EXPECT_EQ(zoomed.count(), 1);
    EXPECT_EQ(w.edit->SendScintilla(QsciScintilla::SCI_GETZOOM), 1);
    QTest::keyClick(w.edit.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(w.edit->SendScintilla(QsciScintilla::SCI_GETZOOM), 0);
}

TEST(ComponentAdditions, TheCurrentArgumentOfATipLeavesOutOptionalBrackets) {
    const struct {
        const char* tip;
        int commas;
        const char* argument; // null: none
    } cases[] = {
        {"string mid(integer start[, integer length])", 0, "integer start"},
        {"string mid(integer start[, integer length])", 1, " integer length"},
        {"string mid(integer start[, integer length])", 2, nullptr},
        {"void f(g(a, b), c)", 1, " c"},
        {"void f()", 0, ""},
        {"no parenthesis", 0, nullptr},
    };
    for (const auto& c : cases) {
        const QByteArray tip(c.tip);
        const QPair<int, int> range = QsciScintillaGlobalComplete::currentArgumentRange(tip, c.commas);
        if (!c.argument) {
            EXPECT_EQ(range, qMakePair(-1, -1)) << c.tip << " " << c.commas;
            continue;
        }
        EXPECT_EQ(tip.mid(range.first, range.second - range.first), QByteArray(c.argument)) << c.tip << " " << c.commas;
    }
}

} // namespace
} // namespace jex::test
