// On an X server of the test's own: deleting one page of a paged frame (TabFrame, ToolBox) of
// five removes that page alone. Its count, its titles and the pages opened one by one (a tab by
// a click of the pointer, xdotool's; a tool box's section by the script's value) are the four
// others, each showing its own colour on the screen.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <jex_ui/objects/tab_frame_object.h>

#include <QTabBar>
#include <QTest>
#include <QToolBox>

#include <cstring>
#include <string>
#include <vector>

namespace jex::test {
namespace {

struct Page {
    const char* name;
    QRgb colour;
};
const Page kPages[] = {{"a", qRgb(255, 0, 0)}, {"b", qRgb(0, 255, 0)}, {"c", qRgb(0, 0, 255)},
                       {"d", qRgb(255, 255, 0)}, {"e", qRgb(0, 255, 255)}};

// A frame of the kind whose pages are of the kind, pages "A" to "E", each filled with its colour.
std::string frameSource(const char* frame, const char* page) {
    std::string source = std::string("Form f { x = 0; y = 0; width = 300; height = 300;\n  ") + frame +
                         " t { x = 0; y = 0; width = 300; height = 300;\n";
    for (const Page& p : kPages) {
        const std::string title(1, char(p.name[0] - 'a' + 'A'));
        source += std::string("    ") + page + " " + p.name + " { title = \"" + title + "\"; bgColor = 0xFF" +
                  QString::number(p.colour & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0')).toStdString() + "; }\n";
    }
    return source + "  } }\n";
}

class PagedFrameDelete : public UiScript, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
    }

    // Whether the screen shows the colour at the middle of what shows of the page.
    bool pageShown(const QWidget& page, QRgb colour) {
        return pumpUntil([&] {
            const QRect shown = page.visibleRegion().boundingRect();
            return page.isVisible() && !shown.isEmpty() &&
                   screenArea(QRect(page.mapToGlobal(shown.center()), QSize(1, 1))).pixel(0, 0) == colour;
        });
    }

    // The pages left after "c" has gone, in order, with their colours.
    static std::vector<Page> left() { return {kPages[0], kPages[1], kPages[3], kPages[4]}; }
};

TEST_P(PagedFrameDelete, RemovesThatPageAlone) {
    const bool tabs = std::string(GetParam()) == "TabFrame";
    ASSERT_EQ(run(frameSource(GetParam(), tabs ? "TabForm" : "ToolBoxForm")), std::vector<std::string>{});
    ASSERT_TRUE(shownActive(base()));
    ASSERT_EQ(run("f.t.c.delete(); out.report(f.t.count);\n"), std::vector<std::string>{"4"});
    sync();
    ASSERT_EQ(run("out.report(f.t.value);\n"), std::vector<std::string>{"0"});
    sync();
    ASSERT_EQ(object("f.t.c"), nullptr);
    const std::vector<Page> pages = left();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i].name);
        QWidget* page = widget((std::string("f.t.") + pages[i].name).c_str());
        ASSERT_NE(page, nullptr) << "the page went too";
        // The i-th page opened.
        QPoint at;
        if (tabs) {
            QTabBar& bar = *dynamic_cast<objects::ui::TabFrameObject&>(*object("f.t")).tabBar();
            ASSERT_EQ(bar.count(), 4);
            EXPECT_EQ(bar.tabText(int(i)).toStdString(), std::string(1, char(pages[i].name[0] - 'a' + 'A')));
            at = bar.mapToGlobal(bar.tabRect(int(i)).center());
        } else {
            auto* box = qobject_cast<QToolBox*>(widget("f.t"));
            ASSERT_NE(box, nullptr);
            ASSERT_EQ(box->count(), 4);
            EXPECT_EQ(box->itemText(int(i)).toStdString(), std::string(1, char(pages[i].name[0] - 'a' + 'A')));
            ASSERT_EQ(run("f.t.value = " + std::to_string(i) + ";\n"), std::vector<std::string>{});
            sync();
        }
        if (tabs) {
            ASSERT_TRUE(xdotoolClick(at));
        }
        EXPECT_TRUE(pageShown(*page, pages[i].colour)) << "the page opened is not the " << i << "th left";
    }
}

// The titles the frame's widget shows, in order.
std::string shownTitles(QWidget* frame) {
    std::string titles;
    if (auto* box = qobject_cast<QToolBox*>(frame)) {
        for (int i = 0; i < box->count(); ++i)
            titles += box->itemText(i).toStdString();
    } else if (QTabBar* bar = frame ? frame->findChild<QTabBar*>() : nullptr) {
        for (int i = 0; i < bar->count(); ++i)
            titles += bar->tabText(i).toStdString();
    }
    return titles;
}

// The first page, the last, the page open, and every page one by one: the pages left are the
// others, on the frame's widget as in its count.
TEST_P(PagedFrameDelete, RemovesTheFirstTheLastTheOpenPageAndEvery) {
    const bool tabs = std::string(GetParam()) == "TabFrame";
    struct Case {
        const char* script;
        const char* left;
    };
    const Case cases[] = {
        {"f.t.a.delete();", "BCDE"},
        {"f.t.e.delete();", "ABCD"},
        {"f.t.value = 2; f.t.c.delete();", "ABDE"},
        {"f.t.a.delete(); f.t.b.delete(); f.t.c.delete(); f.t.d.delete(); f.t.e.delete();", ""},
        {"f.t.e.delete(); f.t.d.delete(); f.t.c.delete(); f.t.b.delete(); f.t.a.delete();", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_EQ(run(frameSource(GetParam(), tabs ? "TabForm" : "ToolBoxForm")), std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        ASSERT_EQ(run(std::string(c.script) + " out.report(f.t.count);\n"),
                  std::vector<std::string>{std::to_string(std::strlen(c.left))});
        sync();
        EXPECT_EQ(shownTitles(widget("f.t")), c.left);
        for (const char* name = c.left; *name; ++name)
            EXPECT_NE(object((std::string("f.t.") + char(*name - 'A' + 'a')).c_str()), nullptr) << *name;
        run("f.close();\n");
        sync();
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PagedFrameDelete, ::testing::Values("TabFrame", "ToolBox"));

} // namespace
} // namespace jex::test
