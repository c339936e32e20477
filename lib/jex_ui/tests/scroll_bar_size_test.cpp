// The scroll-bar size of display objects: the bars' own style sheets and the thickness they give,
// the range the property takes, the style's own size again at 0, and a Dialog's own bars.

#include "ui_script_support.h"

#include <jex_ui/objects/display_object.h>

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class ScrollBarSize : public UiScript {
protected:
    void make() {
        ASSERT_EQ(run("Form f { width = 300; height = 200; ListBox b { width = 100; height = 80; scroll = 6; } }\n"),
                  std::vector<std::string>{});
    }
    QAbstractScrollArea* list() { return qobject_cast<QAbstractScrollArea*>(widget("f.b")); }
};

TEST_F(ScrollBarSize, TheBarsTakeTheSizeThroughTheirOwnStyleSheets) {
    make();
    QAbstractScrollArea* area = list();
    ASSERT_NE(area, nullptr);
    const int styleWidth = area->verticalScrollBar()->sizeHint().width();
    const int styleHeight = area->horizontalScrollBar()->sizeHint().height();
    EXPECT_EQ(run("out.report(f.b.scrollBarSize);\n"), std::vector<std::string>{"0"});
    EXPECT_TRUE(area->verticalScrollBar()->styleSheet().isEmpty());

    const int size = styleWidth + 9;
    EXPECT_EQ(run("f.b.scrollBarSize = " + std::to_string(size) + "; out.report(f.b.scrollBarSize);\n"),
              std::vector<std::string>{std::to_string(size)});
    EXPECT_EQ(area->verticalScrollBar()->styleSheet(),
              QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(size));
    EXPECT_EQ(area->horizontalScrollBar()->styleSheet(),
              QStringLiteral("QScrollBar:horizontal { height: %1px; }").arg(size));
    EXPECT_EQ(area->verticalScrollBar()->sizeHint().width(), size);
    EXPECT_EQ(area->horizontalScrollBar()->sizeHint().height(), size);

    // 0 hands the thickness back to the style.
    run("f.b.scrollBarSize = 0;\n");
    EXPECT_TRUE(area->verticalScrollBar()->styleSheet().isEmpty());
    EXPECT_TRUE(area->horizontalScrollBar()->styleSheet().isEmpty());
    EXPECT_EQ(area->verticalScrollBar()->sizeHint().width(), styleWidth);
    EXPECT_EQ(area->horizontalScrollBar()->sizeHint().height(), styleHeight);
}

TEST_F(ScrollBarSize, TheRangeIsZeroTo128) {
    make();
    EXPECT_EQ(run("f.b.scrollBarSize = 128; out.report(f.b.scrollBarSize);\n"
                  "try { f.b.scrollBarSize = 129; } catch (e) { out.report(e.message); }\n"
                  "try { f.b.scrollBarSize = -1; } catch (e) { out.report(e.message); }\n"
                  "out.report(f.b.scrollBarSize);\n"),
              (std::vector<std::string>{"128", "\"PropertyAccess_OutOfRange(JEX::Common::UI::DisplayObject, scrollBarSize)\"",
                                        "\"PropertyAccess_OutOfRange(JEX::Common::UI::DisplayObject, scrollBarSize)\"",
                                        "128"}));
    EXPECT_EQ(list()->verticalScrollBar()->styleSheet(), QStringLiteral("QScrollBar:vertical { width: 128px; }"));
}

TEST_F(ScrollBarSize, AnObjectWithoutScrollBarsOnlyStoresIt) {
    ASSERT_EQ(run("Form f { width = 300; height = 200; Button k { width = 80; height = 20; } }\n"
                  "f.k.scrollBarSize = 20; out.report(f.k.scrollBarSize);\n"),
              std::vector<std::string>{"20"});
}

TEST_F(ScrollBarSize, ADialogSizesTheBarsOfItsOwnScrollArea) {
    ASSERT_EQ(run("Dialog d { Form f { width = 200; height = 100; } }\n"), std::vector<std::string>{});
    auto* area = widget("d")->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(area, nullptr);
    run("d.scrollBarSize = 14;\n");
    EXPECT_EQ(area->verticalScrollBar()->styleSheet(), QStringLiteral("QScrollBar:vertical { width: 14px; }"));
    EXPECT_EQ(area->horizontalScrollBar()->styleSheet(), QStringLiteral("QScrollBar:horizontal { height: 14px; }"));
    run("d.scrollBarSize = 0;\n");
    EXPECT_TRUE(area->verticalScrollBar()->styleSheet().isEmpty());
    EXPECT_TRUE(area->horizontalScrollBar()->styleSheet().isEmpty());
}

} // namespace
} // namespace jex::test
