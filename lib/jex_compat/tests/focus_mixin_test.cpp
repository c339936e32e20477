// The focus mixin's "autoTabFocus": the host's own switch under the previous generation's
// name. Off, Tab and Backtab leave the focus in place and queue one focus-operation event
// with the direction and the key, in compatibility mode only.

#include "compat_actor_support.h"

#include <jexrt/runtime/engine.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

const std::string kFields =
    "import \"plugin://jex_compat/Standard/Prepare\";\n"
    "namespace T {\n"
    "  class Field extends JEX::Common::UI::TextBox mixin JEX::Compatible::V51::Standard::FocusObject {\n"
    "    function OnFocusOperation(e) {\n"
    "      root.out.report(e.eventName, e.reason, e.Direction, e.Key, e.from == this);\n"
    "    }\n"
    "  }\n"
    "}\n"
    "JEX::Common::UI::Form f { x = 0; y = 0; width = 300; height = 100;\n"
    "  T::Field a { x = 10; y = 10; width = 100; height = 24; }\n"
    "  T::Field b { x = 10; y = 50; width = 100; height = 24; }\n"
    "}\n";

class FocusFields : public CompatWindowScript {
protected:
    explicit FocusFields(ContextOptions options = ContextOptions::None)
        : CompatWindowScript(options), mCompat(options == ContextOptions::CompatMode) {}

    // How a report shows a truth value: as a number under the previous generation's rules.
    std::string truth(bool value) const { return mCompat ? (value ? "1" : "0") : (value ? "true" : "false"); }

    void SetUp() override {
        ASSERT_EQ(run(kFields + "out.report(f.a.autoTabFocus == true); f.a.autoTabFocus = false;\n"),
                  std::vector<std::string>{truth(true)});
        base().show();
        QApplication::setActiveWindow(&base());
        widget("f.a")->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), widget("f.a"));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        lines.clear();
    }

    // The lines of the handlers that the queued events reach.
    std::vector<std::string> drained() {
        while (context().engine().executePostedEvent()) {
        }
        return lines;
    }

private:
    bool mCompat;
};

class CompatFocusFields : public FocusFields {
protected:
    CompatFocusFields() : FocusFields(ContextOptions::CompatMode) {}
};

TEST_F(CompatFocusFields, OffTabAndBacktabStayAndAskTheScript) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("f.a"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), widget("f.a"));
    EXPECT_EQ(drained(), (std::vector<std::string>{"\"FocusOperation\" 53 1 \"TAB\" 1",
                                                   "\"FocusOperation\" 53 2 \"TAB\" 1"}));
}

TEST_F(CompatFocusFields, OnAgainTabMovesTheFocusAndAsksNothing) {
    ASSERT_EQ(run("f.a.autoTabFocus = true; out.report(f.a.autoTabFocus);\n"), std::vector<std::string>{"1"});
    lines.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("f.b"));
    EXPECT_TRUE(drained().empty());
}

// The mixin reads the host's switch, whoever set it.
TEST_F(CompatFocusFields, TheNameReadsTheHostsOwnSwitch) {
    object("f.b")->property(sym(u"<autoTabFocus>"), -1).set(Variant(Primitive::False()), false);
    EXPECT_EQ(run("out.report(f.a.autoTabFocus, f.b.autoTabFocus);\n"), (std::vector<std::string>{"0 0"}));
}

TEST_F(FocusFields, OutsideCompatibilityModeNothingIsAsked) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(drained().empty());
}

} // namespace
} // namespace jex::test
