// The TextBox's reading mirror, driven by synthetic input-method events as an input method
// sends them: the reading box shows its earlier text followed by the kana of the composition
// in the chosen form, keeps it when the kana are converted, and gets its text back when the
// composition is cancelled.

#include "editor_form_support.h"

#include <jex_ui/objects/textbox_object.h>

#include <QApplication>
#include <QInputMethodEvent>

namespace jex::test {
namespace {

using objects::ui::TextBoxObject;

class ReadingMirror : public EditorForm {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  TextBox name { x = 10; y = 10; width = 200; height = 24; }\n"
                      "  TextBox kana { x = 10; y = 50; width = 200; height = 24; }\n"
                      "  Label l { x = 10; y = 90; width = 200; height = 24; }\n"
                      "}\n"),
                  std::vector<std::string>{});
        showWindow();
        focusOn("f.name");
    }
    void compose(const QString& preedit, const QString& commit = QString()) {
        QInputMethodEvent event(preedit, {});
        if (!commit.isEmpty() || preedit.isEmpty())
            event.setCommitString(commit);
        QApplication::sendEvent(widget("f.name"), &event);
    }
    QString reading() {
        return dynamic_cast<TextBoxObject&>(*object("f.kana")).value().toQString();
    }
};

TEST_F(ReadingMirror, KatakanaOfTheKanaTypedStayAfterConversionAndCommit) {
    ASSERT_EQ(run("f.name.setImeCompObject(f.kana);\n"), std::vector<std::string>{});
    compose(QStringLiteral("y"));
    EXPECT_EQ(reading(), QString()) << "untransliterated letters are no reading";
    compose(QStringLiteral("\u3084"));
    compose(QStringLiteral("\u3084\u307e"));
    EXPECT_EQ(reading(), QStringLiteral("\u30e4\u30de"));
    compose(QStringLiteral("\u5c71"));
    EXPECT_EQ(reading(), QStringLiteral("\u30e4\u30de")) << "the converted kanji freeze the mirror";
    compose(QString(), QStringLiteral("\u5c71"));
    EXPECT_EQ(reading(), QStringLiteral("\u30e4\u30de"));
    EXPECT_EQ(dynamic_cast<TextBoxObject&>(*object("f.name")).textBox()->text(), QStringLiteral("\u5c71"));
}

TEST_F(ReadingMirror, TheReadingIsAppendedInTheChosenFormAndACancelRestoresTheText) {
    struct Case {
        const char* mode;
        const char16_t* shown;
    } const cases[] = {{"", u"ab\u30ac"}, {", TextBox.INPUT_DHIRA", u"ab\u304c"}, {", TextBox.INPUT_KANA", u"ab\uff76\uff9e"}};
    for (const Case& c : cases) {
        ASSERT_EQ(run(std::string("f.kana.value = \"ab\"; f.name.setImeCompObject(f.kana") + c.mode + ");\n"),
                  std::vector<std::string>{});
        compose(QStringLiteral("\u304c"));
        EXPECT_EQ(reading(), QString::fromUtf16(c.shown)) << c.mode;
        compose(QString());
        EXPECT_EQ(reading(), QStringLiteral("ab")) << c.mode;
    }
}

TEST_F(ReadingMirror, AReadingBoxWhosePatternRefusesKanaOrThatIsDisabledStaysAsItIs) {
    run("f.kana.inputMode = \"[a-z]*\"; f.name.setImeCompObject(f.kana);\n");
    compose(QStringLiteral("\u3042"));
    EXPECT_EQ(reading(), QString());
    compose(QString());
    run("f.kana.inputMode = 0; f.kana.active = false;\n");
    compose(QStringLiteral("\u3042"));
    EXPECT_EQ(reading(), QString());
}

TEST_F(ReadingMirror, EmptyingTheTypingBoxEmptiesTheReadingOnDeciding) {
    run("f.kana.value = \"\u30e4\"; f.name.value = \"x\"; f.name.setImeCompObject(f.kana);\n");
    dynamic_cast<TextBoxObject&>(*object("f.name")).textBox()->clear();
    EXPECT_TRUE(dynamic_cast<TextBoxObject&>(*object("f.name")).decide());
    EXPECT_EQ(reading(), QString());
}

struct RefusedCase {
    const char* call;
    const char* error;
};

class ReadingMirrorRefusal : public ReadingMirror, public ::testing::WithParamInterface<RefusedCase> {};

// Each refusal leaves the mirror as it was: the earlier reading box still mirrors.
TEST_P(ReadingMirrorRefusal, RaisesItsErrorAndKeepsTheMirror) {
    ASSERT_EQ(run("f.name.setImeCompObject(f.kana);\n"), std::vector<std::string>{});
    const std::vector<std::string> refused = run(std::string(GetParam().call) + "\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused.front().find(GetParam().error), std::string::npos) << refused.front();
    compose(QStringLiteral("\u3042"));
    EXPECT_EQ(reading(), QStringLiteral("\u30a2"));
}

const RefusedCase kRefusals[] = {
    {"f.name.setImeCompObject(f.name);", "ObjectAccess_InvalidReference"},
    {"f.name.setImeCompObject(f.l);", "ObjectAccess_UnsupportedChildType"},
    {"f.name.setImeCompObject(f.kana, 1);", "MethodAccess_InvalidArgs"},
    {"f.name.setImeCompObject(f.kana, 128, \"(\");", "MethodAccess_InvalidArgs"},
};
INSTANTIATE_TEST_SUITE_P(Calls, ReadingMirrorRefusal, ::testing::ValuesIn(kRefusals));

TEST_F(ReadingMirror, ANullReferenceRemovesTheMirror) {
    run("f.name.setImeCompObject(f.kana); f.name.setImeCompObject(null);\n");
    compose(QStringLiteral("\u3042"));
    EXPECT_EQ(reading(), QString());
}

} // namespace
} // namespace jex::test
