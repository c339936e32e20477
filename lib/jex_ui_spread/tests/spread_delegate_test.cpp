// The cell painter offscreen: label pictures placed, cropped and stretched by the cell's
// alignment, and the mnemonic text of labels.

#include "spread_style_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadDelegateTest : public UiScript {
protected:
    SpreadDelegateTest() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        sheet.setMaxRows(6);
        sheet.setMaxColumns(2);
        sheet.editColumn(0)->setSize(40);
        // A 64 x 20 picture whose red channel counts its pixel columns.
        QImage picture(64, 20, QImage::Format_RGB32);
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 20; ++y)
                picture.setPixelColor(x, y, QColor(x * 4, 100, 0));
        sheet.setImage(7, QPixmap::fromImage(picture));
    }

    void label(std::int64_t row, const std::function<void(SpreadStyle&)>& set) {
        sheet.cell(row, 0)->setValue(Primitive::String(u""));
        sheet.cell(row, 0)->setStyle(heldStyle(context(), [&](SpreadStyle& s) {
            s.setCellType(1);
            s.setPicture({7});
            set(s);
        }));
    }
    QImage shown() {
        if (!view)
            view = std::make_unique<JEXSpreadView>(model);
        view->resize(300, 300);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view->viewport()->grab().toImage();
    }

    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
    std::unique_ptr<JEXSpreadView> view;
};

TEST_F(SpreadDelegateTest, ALabelPictureIsPlacedAndCroppedByTheCellsAlignment) {
    label(0, [](SpreadStyle& s) { s.setHorizontalAlignment(3); });
    label(1, [](SpreadStyle& s) { s.setHorizontalAlignment(1); });
    label(2, [](SpreadStyle& s) { s.setHorizontalAlignment(2); });
    label(3, [](SpreadStyle& s) { s.setPicStretch(true); });
    const QImage image = shown();
    // The cell's content is 39 x 24 pixels (its last column and row are grid lines).
    const auto red = [&](int row, int x, int y) { return image.pixelColor(x, view->rowViewportPosition(row) + y).red(); };
    const struct { int row, x, column; const char* what; } cases[] = {
        {0, 0, 25, "right-aligned: the right part"}, {0, 38, 63, "right-aligned: its last column"},
        {1, 0, 0, "left-aligned: the left part"},    {1, 38, 38, "left-aligned"},
        {2, 0, 12, "centred: the middle"},           {3, 0, 0, "stretched over the cell"},
        {3, 38, 62, "stretched over the cell"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(red(c.row, c.x, 12), c.column * 4, 4) << c.what;
    EXPECT_EQ(image.pixelColor(5, view->rowViewportPosition(1) + 1), QColor(255, 255, 255))
        << "a lower picture is centred vertically";
    EXPECT_EQ(image.pixelColor(5, view->rowViewportPosition(1) + 2).green(), 100);
}

TEST_F(SpreadDelegateTest, AnAutomaticallyMergedAreaShowsItsTextOnceAcrossItsCells) {
    sheet.editColumn(1)->setAutoMerge(constants::AUTOMERGE_ALWAYS);
    for (int r = 1; r <= 3; ++r)
        sheet.cell(r, 1)->setValue(Primitive::String(u"same"));
    sheet.invalidateAutoMergeCache();
    view = std::make_unique<JEXSpreadView>(model);
    // Two ranges: no frame over the cells.
    view->selectionModel()->select(model.index(2, 1), QItemSelectionModel::Select);
    view->selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
    const QImage image = shown();
    const auto cellRect = [this](int r) {
        return QRect(view->columnViewportPosition(1), view->rowViewportPosition(r), view->columnWidth(1),
                     view->rowHeight(r));
    };
    const auto dark = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left(); x < r.right(); ++x)
                n += image.pixelColor(x, y).red() < 100;
        return n;
    };
    ASSERT_TRUE(sheet.isAutoMerged(2, 1));
    EXPECT_EQ(dark(cellRect(1)), 0);
    EXPECT_GT(dark(cellRect(2)), 10) << "the text once, in the middle of the area";
    EXPECT_EQ(dark(cellRect(3)), 0);
    const QRect b2 = cellRect(1), b3 = cellRect(2);
    EXPECT_EQ(image.pixelColor(b2.left() + 3, b2.bottom()), QColor(255, 255, 255)) << "no grid line inside the area";
    EXPECT_EQ(image.pixelColor(b3.left() + 3, b3.top() + 3), QColor(198, 198, 198)) << "B3 keeps its selection";
    EXPECT_EQ(image.pixelColor(b2.left() + 3, b2.top() + 3), QColor(255, 255, 255));
}

TEST_F(SpreadDelegateTest, ADropTargetIsFramedAndADropMarkerLinesTheRowEdge) {
    shown();
    JEXSpreadViewBase& pane = *view;
    pane.dropTargetTop = 1;
    pane.dropTargetLeft = 1;
    pane.dropTargetBottom = 2;
    pane.dropTargetRight = 1;
    pane.setDropMarkerRow(4);
    QImage image = view->viewport()->grab().toImage();
    const QColor green(33, 115, 70);
    const int left = view->columnViewportPosition(1), top = view->rowViewportPosition(1);
    EXPECT_EQ(image.pixelColor(left - 2, top + 10), green);
    EXPECT_EQ(image.pixelColor(left, top + 10), QColor(0, 0, 0)) << "the drop target's inner line is black";
    const int y = view->rowViewportPosition(4);
    for (int dy : {-2, -1, 0})
        EXPECT_EQ(image.pixelColor(10, y + dy), green) << "a line three pixels wide at the top of row 5";
    EXPECT_NE(image.pixelColor(10, y + 1), green);
    EXPECT_NE(image.pixelColor(10, y - 3), green);
    pane.clearDropTarget();
    pane.clearDropMarkerRow();
    image = view->viewport()->grab().toImage();
    EXPECT_NE(image.pixelColor(left - 2, top + 10), green);
    EXPECT_NE(image.pixelColor(10, y), green);
}

TEST_F(SpreadDelegateTest, RichTextShowsItsTextNotItsTags) {
    sheet.editColumn(1)->setSize(200);
    sheet.cell(5, 1)->setValue(Primitive::String(u"x"));
    sheet.cell(5, 1)->setHtml(string_t(u"<b>WW</b>"));
    const QImage image = shown();
    const QRect b6 = view->visualRect(model.index(5, 1));
    int first = b6.right(), last = b6.left();
    for (int y = b6.top(); y < b6.bottom(); ++y)
        for (int x = b6.left(); x < b6.right(); ++x)
            if (image.pixelColor(x, y).red() < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    QFont bold = view->font();
    bold.setBold(true);
    const int shownWidth = last - first + 1;
    EXPECT_NEAR(shownWidth, QFontMetrics(bold).horizontalAdvance(QStringLiteral("WW")), 3) << "two bold letters";
}

TEST_F(SpreadDelegateTest, ACommentShowsAsTheCellsToolTip) {
    sheet.cell(4, 1)->setComment(string_t(u"checked by Ann"));
    shown();
    const QRect b5 = view->visualRect(model.index(4, 1));
    QHelpEvent help(QEvent::ToolTip, b5.center(), view->viewport()->mapToGlobal(b5.center()));
    QCoreApplication::sendEvent(view->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("checked by Ann"));
    QToolTip::hideText();
}

TEST_F(SpreadDelegateTest, AMnemonicUnderlinesTheMarkedCharacterAndADoubledAmpersandShowsOne) {
    EXPECT_EQ(JEXSpreadDelegate::mnemonicHtml(QStringLiteral("&Save && Close")),
              QStringLiteral("<u>S</u>ave &amp; Close"));
    EXPECT_EQ(JEXSpreadDelegate::mnemonicHtml(QStringLiteral("a<b")), QStringLiteral("a&lt;b"));
}

} // namespace
} // namespace jex::test
