// On an X server of the test's own, typed as a person types (xdotool): the completion list of an
// editable ComboBox opens as its edit line's text is typed, in list mode with every entry and
// otherwise with the entries that begin with the text, or not at all when none does; Return
// takes the text (an entry marked in the list first) with one Touch and closes the list, as it
// does in the completion list of a TextBox's candidates.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

struct Case {
    const char* name;
    const char* declaration;       // the editor "e" in the form, its entries or candidates Apple,
                                   // Banana and Blueberry
    const char* prepared;          // what the script does with it then
    std::vector<const char*> typed; // xdotool's keys, Return left out
    const char* shown;             // what the edit line shows then
    int listed;                    // the rows of the completion list shown then, 0 when it is closed
    const char* value;             // the value after Return
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CompletionListKeys : public UiScript, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 400; height = 300;\n  ") + GetParam().declaration +
                      " x = 10; y = 10; width = 200; height = 24;\n"
                      "    function OnTouch(e) { root.out.report(\"Touch\", value); } } }\n"
                      "CsvDocument fruit; fruit.parse(\"Apple\\nBanana\\nBlueberry\\n\");\n" +
                      GetParam().prepared),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        editor()->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return editor()->hasFocus(); }));
    }

    QWidget* editor() { return widget("f.e"); }
    QLineEdit* line() {
        auto* box = qobject_cast<QComboBox*>(editor());
        return box ? box->lineEdit() : qobject_cast<QLineEdit*>(editor());
    }
    QAbstractItemView* list() { return line()->completer()->popup(); }
    int listed() { return list()->isVisible() ? list()->model()->rowCount() : 0; }
};

TEST_P(CompletionListKeys, ReturnTakesTheTextAndClosesTheList) {
    const Case& c = GetParam();
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
    for (const char* key : c.typed)
        keys << QString::fromLatin1(key);
    ASSERT_TRUE(xdotool(keys));
    ASSERT_TRUE(pumpUntil([&] { return line()->text() == QString::fromUtf8(c.shown) && listed() == c.listed; }))
        << "shows " << line()->text().toStdString() << " with " << listed() << " rows listed";
    drainPostedEvents();
    EXPECT_EQ(lines, std::vector<std::string>{}) << "nothing is taken while typing";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(pumpUntil([&] { return !lines.empty(); })) << "Return took nothing";
    drainPostedEvents();
    EXPECT_EQ(lines, std::vector<std::string>{std::string("\"Touch\" \"") + c.value + "\""});
    EXPECT_FALSE(list()->isVisible()) << "the list stays open";
    EXPECT_TRUE(editor()->hasFocus());
}

#define COMBO(MODE) "ComboBox e { inputMode = " MODE "; ComboItem apple { title = \"Apple\"; }\n" \
                    "    ComboItem banana { title = \"Banana\"; } ComboItem blueberry { title = \"Blueberry\"; }\n   ", ""
#define TEXTBOX(MODE) "TextBox e { autoComplete = " MODE ";", "f.e.setCandidates(fruit);\n"

const Case kCases[] = {
    {"FreeTextThatNoEntryBegins", COMBO("0"), {"x", "y", "z"}, "xyz", 0, "xyz"},
    {"FreeTextThatEntriesBegin", COMBO("0"), {"B"}, "B", 2, "B"},
    {"FreeTextWithAnEntryMarked", COMBO("0"), {"B", "Down", "Down"}, "Blueberry", 2, "Blueberry"},
    {"AnEntrysBeginningInListMode", COMBO("-1"), {"B", "a"}, "Ba", 3, "Banana"},
    {"AnEntryMarkedInListMode", COMBO("-1"), {"B", "Down", "Down"}, "Blueberry", 3, "Blueberry"},
    {"TextBoxCandidatesBegun", TEXTBOX("TextBox.AUTOCOMP_POPUP"), {"B"}, "B", 2, "B"},
    {"TextBoxCandidateMarked", TEXTBOX("TextBox.AUTOCOMP_POPUP"), {"B", "Down", "Down"}, "Blueberry", 2, "Blueberry"},
    {"TextBoxEveryCandidateListed", TEXTBOX("TextBox.AUTOCOMP_UNFILTERED_POPUP"), {"B", "a"}, "Ba", 3, "Ba"},
};
INSTANTIATE_TEST_SUITE_P(Modes, CompletionListKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
