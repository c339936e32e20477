// The report style of the list view as a person sees it, on an X server of the test's own:
// three columns of the headers' widths and five rows in the order of a sort by the first
// column, each row filled with its item's colour and the last column with its own.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "compat_actor_support.h"

#include <jex_compat/globals.h>
#include <jex_compat/objects/list_view_object.h>

#include <QHeaderView>
#include <QTest>

namespace jex::test {
namespace {

using objects::compatible::ListViewObject;

class ListViewOnScreen : public CompatWindowScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        // Item i has the key kKeys[i] and the colour number i + 3; column b has number 9.
        std::string source = kExtension4Groups +
                             "Form f { x = 0; y = 0; width = 400; height = 300;\n"
                             "  @ListView v { x = 0; y = 0; width = 300; height = 200; listStyle = 2;\n"
                             "    @ListViewItem items[5] { @ListViewSubItem a; @ListViewSubItem b; } } }\n"
                             "f.v.GetHeader(0).width = 60; f.v.GetHeader(1).width = 80; f.v.GetHeader(2).width = 100;\n";
        for (int i = 0; i < 5; ++i)
            source += "f.v.items[" + std::to_string(i) + "].value = " + std::to_string(kKeys[i]) + "; f.v.items[" +
                      std::to_string(i) + "].bgColor = " + std::to_string(i + 3) + "; f.v.items[" +
                      std::to_string(i) + "].b.bgColor = 9;\n";
        ASSERT_EQ(run(writtenOut(source, "@", "JEX::Compatible::V51::Extension4::")), std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }

    ListViewObject& view() { return dynamic_cast<ListViewObject&>(*object("f.v")); }
    QColor colour(int number) { return QColor::fromRgba(QRgb(objects::compatible::colorTableValue(context(), number))); }

    QImage shot() {
        sync();
        QCoreApplication::processEvents();
        QWidget* port = view().tableView()->viewport();
        port->repaint();
        return screenArea(QRect(port->mapToGlobal(QPoint(0, 0)), port->size()));
    }

    // The columns where the row's line of pixels has the colour.
    static std::pair<int, int> span(const QImage& image, int y, const QColor& c) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == c.rgb()) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return {first, last};
    }

    static constexpr int kKeys[5] = {30, 10, 50, 20, 40};
};

TEST_F(ListViewOnScreen, TheReportShowsTheHeaderWidthsAndTheSortedRows) {
    // Colours that differ from each other and from the empty area's white.
    for (int n = 3; n <= 7; ++n) {
        ASSERT_NE(colour(n).rgb(), colour(9).rgb());
        ASSERT_NE(colour(n).rgb(), qRgb(255, 255, 255));
    }
    QHeaderView* header = view().tableView()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    const std::vector<int> sorted = {1, 3, 0, 4, 2};
    ASSERT_EQ(view().sortOrder(), std::vector<std::int64_t>(sorted.begin(), sorted.end()));
    const QImage image = shot();
    const int rowHeight = view().tableView()->rowHeight(0);
    ASSERT_GT(rowHeight, 4);
    for (int row = 0; row < 5; ++row) {
        // A line above the text.
        const int y = row * rowHeight + 1;
        // The item's colour across its own and column a, column b's after it.
        EXPECT_EQ(span(image, y, colour(sorted[std::size_t(row)] + 3)), std::make_pair(0, 139)) << row;
        EXPECT_EQ(span(image, y, colour(9)), std::make_pair(140, 239)) << row;
    }
}

} // namespace
} // namespace jex::test
