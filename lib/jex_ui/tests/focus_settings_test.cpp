// What the root's input settings do to focus objects: no focus events while an edit
// validates, the key priority that orders access keys before tab keys, and a focused control
// scrolled into view.

#include "ui_script_support.h"

#include <jex_ui/objects/root_object.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

namespace jex::test {
namespace {

class FocusSettings : public UiScript {
protected:
    objects::ui::RootObject& root() { return dynamic_cast<objects::ui::RootObject&>(*context().rootObject()); }
    void showWindow() {
        base().show();
        QApplication::setActiveWindow(&base());
        QCoreApplication::processEvents();
        sync();
        QCoreApplication::processEvents();
        lines.clear();
    }
};

TEST_F(FocusSettings, NoFocusEventsWhileTheRootValidates) {
    run("Form f { x = 0; y = 0; width = 300; height = 100;\n"
        "  Button a { x = 10; y = 10; width = 80; height = 30; function OnGetFocus(e) { root.out.report(\"a\"); } }\n"
        "  Button b { x = 100; y = 10; width = 80; height = 30; function OnGetFocus(e) { root.out.report(\"b\"); } }\n"
        "}\n");
    showWindow();
    root().setValidating(true);
    widget("f.b")->setFocus();
    root().setValidating(false);
    widget("f.a")->setFocus();
    EXPECT_EQ(lines, std::vector<std::string>{"\"a\""});
}

TEST_F(FocusSettings, KeyPriorityIsZeroOrOne) {
    EXPECT_EQ(run("out.report(root.altKeyPriority, Root.KEYPRIORITY_ALT1); root.altKeyPriority = 1;\n"
                  "out.report(root.altKeyPriority); root.altKeyPriority = 2;\n"),
              (std::vector<std::string>{"0 1", "1", "! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::Root, altKeyPriority)"}));
    EXPECT_EQ(root().keyPriority(), 1);
}

// F9 is both the first button's tab key and the second button's access key: the priority
// decides which one acts.
TEST_F(FocusSettings, ThePriorityPutsAccessKeysBeforeTabKeys) {
    run("Form f { x = 0; y = 0; width = 300; height = 100;\n"
        "  Button a { x = 10; y = 10; width = 80; height = 30; nextTabKey = DisplayObject.KEY_F09; }\n"
        "  Button b { x = 100; y = 10; width = 80; height = 30; title = \"Save\"; altKey = DisplayObject.KEY_F09;\n"
        "    function OnTouch(e) { root.out.report(\"clicked\"); } }\n"
        "  Button c { x = 190; y = 10; width = 80; height = 30; }\n"
        "}\n");
    showWindow();
    widget("f.a")->setFocus();
    QTest::keyClick(widget("f.a"), Qt::Key_F9);
    EXPECT_EQ(QApplication::focusWidget(), widget("f.b")) << "tab keys first";
    EXPECT_EQ(lines, std::vector<std::string>{});
    run("root.altKeyPriority = Root.KEYPRIORITY_ALT1;\n");
    widget("f.a")->setFocus();
    QTest::keyClick(widget("f.a"), Qt::Key_F9);
    EXPECT_EQ(lines, std::vector<std::string>{"\"clicked\""});
    EXPECT_EQ(QApplication::focusWidget(), widget("f.a"));
}

// The tool tip shows at the control's lower left corner when it gets the focus.
TEST_F(FocusSettings, AToolTipOnFocusShowsTheControlsTip) {
    run("Form f { x = 0; y = 0; width = 300; height = 100;\n"
        "  Button a { x = 10; y = 10; width = 80; height = 30; }\n"
        "  Button b { x = 100; y = 10; width = 80; height = 30; toolTip = \"Saves the file\"; toolTipOnFocus = true; }\n"
        "}\n");
    showWindow();
    QToolTip::hideText();
    widget("f.b")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Saves the file"));
    QToolTip::hideText();
}

// The button at 300..330 in a 100 pixel high viewport: its bottom plus 50 lies at the
// viewport's bottom once it has the focus.
TEST_F(FocusSettings, AFocusedControlIsScrolledIntoView) {
    run("Form f { x = 0; y = 0; width = 200; height = 100;\n"
        "  Button a { x = 10; y = 10; width = 80; height = 30; }\n"
        "  Button far { x = 10; y = 300; width = 80; height = 30; }\n"
        "}\n");
    showWindow();
    auto* area = qobject_cast<QScrollArea*>(widget("f"));
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    widget("f.far")->setFocus();
    const int viewport = area->viewport()->height();
    EXPECT_EQ(area->verticalScrollBar()->value(),
              std::min(area->verticalScrollBar()->maximum(), 330 + 50 - viewport));
    EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size())
                    .contains(QRect(widget("f.far")->mapTo(area->viewport(), QPoint(0, 0)), QSize(80, 30))));
}

} // namespace
} // namespace jex::test
