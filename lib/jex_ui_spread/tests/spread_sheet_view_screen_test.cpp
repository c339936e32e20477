// The whole sheet view as a person sees it, in a real window on an Xvfb display (Fusion style,
// one pinned font): the frozen rows' band with its divider, headers in the sheet's colours,
// fills that cover the grid, text overflowing to the left, password cells and the cell types
// (check boxes, buttons, combo boxes, labels, turned text).

#include "spread_screen_support.h"
#include "spread_style_support.h"
#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_header_view.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QImage>
#include <QPainter>

namespace jex::test {
namespace {

using namespace objects::spread;

TEST(SpreadSheetViewOnScreen, PaintsTheSheetOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadSheetViewScreen.*"), 8);
}

const QColor kGrid(212, 212, 212);

// Twelve rows, six columns (F 30 px wide), rows 1-2 frozen; B4:C5 filled red; D6 a long
// right-aligned text beside the empty C6; A7 a password; row 8 a checked and an unchecked box,
// a button and a combo box; A9 a label "&Hi"; F10 (100 px high) a text turned upright; E3 is
// selected.
class SpreadSheetViewScreen : public UiScript {
protected:
    SpreadSheetViewScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadSheetViewOnScreen";
        useSpreadScreenStyle();
        sheet.setMaxRows(12);
        sheet.setMaxColumns(6);
        sheet.editColumn(5)->setSize(30);
        sheet.editRow(9)->setSize(100);
        for (auto [r, c] : {std::pair{3, 1}, {3, 2}, {4, 1}, {4, 2}})
            put(r, c, Primitive::String(u""), [](SpreadStyle& s) {
                s.setPatternType(1);
                s.setPatternBgColor(SpreadThemeColor(QColor(255, 0, 0)));
            });
        put(5, 3, Primitive::String(u"WWWWWWWWWWWW"), [](SpreadStyle& s) { s.setHorizontalAlignment(3); });
        put(6, 0, Primitive::Integer(12345), [](SpreadStyle& s) { s.setPassword(true); });
        put(7, 0, Primitive::Integer(1), [](SpreadStyle& s) { s.setCellType(3); });
        put(7, 1, Primitive::Integer(0), [](SpreadStyle& s) { s.setCellType(3); });
        put(7, 2, Primitive::Boolean(true), [](SpreadStyle& s) {
            s.setCellType(4);
            s.setToggle(true);
            s.setShadowSize(2);
            s.setDarkColor(QColor(0, 0, 128));
            s.setLightColor(QColor(255, 255, 0));
        });
        put(7, 3, Primitive::String(u"b"), [](SpreadStyle& s) {
            s.setCellType(2);
            s.setList({string_t(u"a"), string_t(u"b")});
        });
        put(8, 0, Primitive::String(u"&Hi"), [](SpreadStyle& s) {
            s.setCellType(1);
            s.setTextPrefix(true);
            s.setHorizontalAlignment(1);
        });
        put(9, 5, Primitive::String(u"ABCDEFG"), [](SpreadStyle& s) { s.setRotation(90); });
        model.look().sheetFont = font;
        view = new JEXSpreadView(model, &base());
        view->setFont(font);
        view->setLockRows(2);
        view->horizontalHeader()->setStyleSheet(headerStyle);
        view->pane(JEXSpreadView::TopPane)->verticalHeader()->setStyleSheet(headerStyle);
        view->verticalHeader()->setStyleSheet(headerStyle);
        view->setGeometry(0, 0, 560, 520);
        view->selectionModel()->select(model.index(2, 4), QItemSelectionModel::Select);
        shot = shownSpreadScreen(base());
        ASSERT_FALSE(shot.isNull());
    }

    void put(std::int64_t r, std::int64_t c, const Primitive& value, const std::function<void(SpreadStyle&)>& set) {
        sheet.cell(r, c)->setValue(value);
        sheet.cell(r, c)->setStyle(heldStyle(context(), set));
        sheet.invalidateCellStyleCache(r, c);
    }
    // The screen pixel at a point of a widget.
    QColor pixel(const QWidget* w, int x, int y) const { return shot.pixelColor(w->mapToGlobal(QPoint(x, y))); }
    QColor pixel(int x, int y) const { return pixel(view->viewport(), x, y); }
    QRect cell(int r, int c) const {
        return QRect(view->columnViewportPosition(c), view->rowViewportPosition(r), view->columnWidth(c),
                     view->rowHeight(r));
    }
    // Dark pixels (red below 128) of a rect of the main viewport.
    int dark(const QRect& r) const {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += pixel(x, y).red() < 128;
        return n;
    }

    // The header style the sheet object gives a header whose colour is transparent black.
    const QString headerStyle = QStringLiteral(
        "QHeaderView::section {background-color: #e6e6e6; border: none; border-right: 1px solid #B7B7B7; "
        "border-bottom: 1px solid #B7B7B7; } QHeaderView { background: #A0A0A0; }");
    const QFont font{QStringLiteral("DejaVu Sans"), 10};
    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
    JEXSpreadView* view = nullptr;
    QImage shot;
};

TEST_F(SpreadSheetViewScreen, TheFrozenRowsBandEndsInAOnePixelDivider) {
    const JEXSpreadViewBase* band = view->pane(JEXSpreadView::TopPane);
    ASSERT_TRUE(band->isVisible());
    const QRect area = band->geometry();
    EXPECT_EQ(area.height(), 50);
    const int x = view->verticalHeader()->width() + 30;
    const int y = area.height() - 1;
    EXPECT_EQ(pixel(band, x, y), QColor(100, 100, 100)) << "the divider";
    EXPECT_EQ(pixel(band, x, y - 1), QColor(255, 255, 255)) << "one pixel only";
    EXPECT_EQ(pixel(band, x, y + 1), QColor(255, 255, 255)) << "the first scrolled row below it";
    EXPECT_EQ(pixel(band->viewport(), 30, 24), kGrid) << "the band's own grid line under row 1";
    // The band brings its own row header, drawn in the sheet's header colour.
    const QHeaderView* rows = band->verticalHeader();
    ASSERT_TRUE(rows->isVisible());
    EXPECT_EQ(pixel(rows->viewport(), rows->width() / 2, 5), QColor(0xe6, 0xe6, 0xe6));
    EXPECT_EQ(pixel(rows->viewport(), rows->width() / 2, 24), QColor(0xb7, 0xb7, 0xb7)) << "the section's line";
}

TEST_F(SpreadSheetViewScreen, AHeaderWithoutAColourIsDrawnInTheDefaultGrey) {
    const QHeaderView* columns = view->horizontalHeader();
    EXPECT_EQ(pixel(columns->viewport(), 10, 3), QColor(0xe6, 0xe6, 0xe6));
    EXPECT_EQ(pixel(columns->viewport(), 71, columns->height() / 2), QColor(0xb7, 0xb7, 0xb7));
    EXPECT_EQ(pixel(cell(3, 0).center().x(), cell(3, 0).bottom()), kGrid) << "grid lines of the main pane";
}

TEST_F(SpreadSheetViewScreen, TheSelectedCellIsFramedWithItsHandleUnderTheOverlay) {
    const QRect e3 = cell(2, 4);
    const QColor green(33, 115, 70);
    EXPECT_EQ(pixel(e3.left() - 2, e3.center().y()), green);
    EXPECT_EQ(pixel(e3.left(), e3.center().y()), QColor(255, 255, 255)) << "the inner line";
    EXPECT_EQ(pixel(e3.center().x(), e3.center().y()), QColor(198, 198, 198)) << "black at alpha 57 over white";
    EXPECT_EQ(pixel(e3.right() + 2, e3.bottom() + 2), green) << "the fill handle";
    EXPECT_NE(pixel(e3.right() + 3, e3.bottom() + 3), green);
}

TEST_F(SpreadSheetViewScreen, FillsThatCoverTheGridHideTheLinesBetweenThem) {
    const QRect b4 = cell(3, 1), c4 = cell(3, 2), b5 = cell(4, 1);
    const QColor red(255, 0, 0);
    EXPECT_EQ(pixel(b4.right(), b4.center().y()), red) << "no line between B4 and C4";
    EXPECT_EQ(pixel(b4.center().x(), b4.bottom()), red) << "no line between B4 and B5";
    EXPECT_EQ(pixel(c4.right(), c4.center().y()), kGrid) << "the line beside an unfilled cell stays";
    EXPECT_EQ(pixel(b5.center().x(), b5.bottom()), kGrid);
}

TEST_F(SpreadSheetViewScreen, ARightAlignedTextOverflowsIntoItsEmptyLeftNeighbour) {
    const QRect c6 = cell(5, 2), d6 = cell(5, 3);
    EXPECT_GT(dark(c6.adjusted(c6.width() / 2, 2, -1, -2)), 10) << "the text runs on into C6";
    EXPECT_NE(pixel(c6.right(), c6.top() + 1), kGrid) << "no grid line where the text crosses";
    EXPECT_EQ(pixel(d6.center().x(), d6.bottom()), kGrid);
}

TEST_F(SpreadSheetViewScreen, APasswordShowsOneStarPerCharacter) {
    const QRect a7 = cell(6, 0);
    QImage expected(a7.size() - QSize(1, 1), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(0, 0), expected.size()).adjusted(2, 2, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("*****"));
    }
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differing += std::abs(pixel(a7.left() + x, a7.top() + y).red() - expected.pixelColor(x, y).red()) > 40;
    EXPECT_LE(differing, 4) << "the cell shows \"*****\"";
}

TEST_F(SpreadSheetViewScreen, CheckBoxesButtonsAndComboBoxesDrawTheirParts) {
    const QRect on = cell(7, 0), off = cell(7, 1), button = cell(7, 2), combo = cell(7, 3);
    EXPECT_GT(dark(on.adjusted(1, 1, -2, -2)), 10) << "the tick";
    EXPECT_EQ(dark(off.adjusted(1, 1, -2, -2)), 0) << "no tick";
    int frame = 0;
    for (int y = off.top(); y < off.bottom(); ++y)
        for (int x = off.left(); x < off.left() + 24; ++x)
            frame += pixel(x, y) != QColor(255, 255, 255);
    EXPECT_GT(frame, 40) << "the empty box's frame";
    // A toggled button is down: its upper bevel dark, its lower one light, its face grey.
    EXPECT_EQ(pixel(button.left() + 1, button.center().y()), QColor(0, 0, 128));
    EXPECT_EQ(pixel(button.right() - 2, button.center().y()), QColor(255, 255, 0));
    EXPECT_EQ(pixel(button.center().x(), button.top() + 4), QColor(225, 225, 225));
    const int m = (combo.top() + combo.bottom()) / 2;
    EXPECT_EQ(pixel(combo.right() - 9, m - 1), QColor(0, 0, 0)) << "the arrow";
    EXPECT_GT(dark(QRect(combo.left(), combo.top(), combo.width() - 16, combo.height() - 1)), 5) << "the text";
}

TEST_F(SpreadSheetViewScreen, LabelsUnderlineTheirMnemonicAndTurnedTextStandsUpright) {
    // "&Hi": "H" underlined, no "&" shown: dark pixels below the letters' baseline at its left.
    const QRect a9 = cell(8, 0);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("Hi"));
    EXPECT_LT(dark(QRect(a9.left() + width + 2, a9.top(), 30, a9.height() - 1)), 3) << "no ampersand";
    int underline = 0;
    for (int y = a9.top(); y < a9.bottom(); ++y) {
        int run = 0;
        for (int x = a9.left(); x < a9.left() + 2 + width; ++x)
            run += pixel(x, y).red() < 128;
        underline = std::max(underline, run);
    }
    EXPECT_GT(underline, metrics.horizontalAdvance(QLatin1Char('H')) / 2) << "a line under the H";
    const QRect f10 = cell(9, 5);
    int top = f10.bottom(), bottom = f10.top();
    for (int y = f10.top(); y < f10.bottom(); ++y)
        for (int x = f10.left(); x < f10.right(); ++x)
            if (pixel(x, y).red() < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(bottom - top, metrics.horizontalAdvance(QStringLiteral("ABCDE"))) << "the text runs down the cell";
}

TEST(SpreadScriptViewOnScreen, PaintsAScriptsSheetOnTheXvfbDisplay) {
    runOnXvfb(QStringLiteral("SpreadScriptScreen.*"), 1);
}

// A sheet a script declares, its first two rows frozen, shown in the actor's window.
class SpreadScriptScreen : public UiScript {
protected:
    SpreadScriptScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of SpreadScriptViewOnScreen";
        useSpreadScreenStyle();
    }
};

TEST_F(SpreadScriptScreen, TheFrozenBandHeadersAndGridOfAScriptsSheet) {
    run("Spread s { width = 400; height = 300; maxRows = 20; maxColumns = 5; lockRows = 2; }\n");
    auto* s = dynamic_cast<SpreadObject*>(object("s"));
    ASSERT_NE(s, nullptr);
    const QImage shot = shownSpreadScreen(base());
    ASSERT_FALSE(shot.isNull());
    run("");
    const QImage again = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const auto pixel = [&again](const QWidget* w, int x, int y) { return again.pixelColor(w->mapToGlobal(QPoint(x, y))); };
    JEXSpreadView* view = s->view();
    const JEXSpreadViewBase* band = view->pane(JEXSpreadView::TopPane);
    ASSERT_TRUE(band->isVisible());
    EXPECT_EQ(band->geometry().height(), 50);
    const int x = view->verticalHeader()->width() + 30, y = band->geometry().height() - 1;
    EXPECT_EQ(pixel(band, x, y), QColor(100, 100, 100)) << "the divider";
    EXPECT_EQ(pixel(band, x, y - 1), QColor(255, 255, 255)) << "one pixel only";
    EXPECT_EQ(pixel(band, x, y + 1), QColor(255, 255, 255)) << "the first scrolled row below it";
    EXPECT_EQ(pixel(band->viewport(), 30, 24), kGrid) << "the band's grid line under row 1";
    const QRect c5(view->columnViewportPosition(2), view->rowViewportPosition(4), view->columnWidth(2),
                   view->rowHeight(4));
    EXPECT_EQ(pixel(view->viewport(), c5.center().x(), c5.bottom()), kGrid) << "the main pane's grid";
    EXPECT_EQ(pixel(view->viewport(), c5.right(), c5.center().y()), kGrid);
    const QHeaderView* columns = view->horizontalHeader();
    EXPECT_EQ(pixel(columns->viewport(), 10, 3), QColor(0xe6, 0xe6, 0xe6)) << "the column header";
    const QHeaderView* rows = band->verticalHeader();
    ASSERT_TRUE(rows->isVisible());
    EXPECT_EQ(pixel(rows->viewport(), rows->width() / 2, 5), QColor(0xe6, 0xe6, 0xe6)) << "the band's row header";
}

} // namespace
} // namespace jex::test
