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
        sheet.column(0)->setSize(40);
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
