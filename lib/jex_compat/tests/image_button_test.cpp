// The previous generation's image button: its mode and spacing, the picture slots and the
// images that stay followed, the state pictures and colours, the places of picture and
// caption, and the style-sheet rules of its states.

#include "compat_actor_support.h"

#include <jex_compat/globals.h>
#include <jex_compat/objects/image_button_object.h>

#include <jex_ui/objects/image_object.h>

#include <QAbstractButton>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::compatible::ImageButtonObject;

const std::string kForm = kExtension4Groups +
                          "namespace T {\n"
                          "  class Button extends JEX::Compatible::V51::Extension4::ImageButton {\n"
                          "    function OnToggled(e) { root.out.report(\"Toggled\"); }\n"
                          "  }\n"
                          "}\n"
                          "Form f { x = 0; y = 0; width = 300; height = 100;\n"
                          "  T::Button b { x = 10; y = 10; width = 100; height = 30; title = \"ab\"; }\n"
                          "}\n";

class CompatImageButton : public CompatWindowScript {
protected:
    void SetUp() override {
        ASSERT_EQ(run(kForm), std::vector<std::string>{});
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(COMPAT_FIXTURES "/fonts/DejaVuSans.ttf"));
        ASSERT_GE(id, 0);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        button().label()->setFont(font);
    }
    ImageButtonObject& button() { return dynamic_cast<ImageButtonObject&>(*object("f.b")); }
    // An image object "img" under the root with a picture of one colour.
    void makeImage(int w, int h, QColor colour) {
        QImage picture(w, h, QImage::Format_ARGB32);
        picture.fill(colour);
        const Reference::Local<IJEXObject> source = objects::ui::ImageObject::fromQImage(context(), picture);
        std::vector<Variant> args;
        args.emplace_back(source);
        const Reference::Local<IJEXObject> image = context()
                                                       .classManager()
                                                       .get(qn(u"JEX::Compatible::V51::Extension4::Image"))
                                                       .instantiation(std::move(args), sym(u"img"), symbol_t(), false);
        context().rootObject()->appendChild(image, sym(u"img"), Handle::Id());
    }
    QSize shownSize() {
        const QPixmap shown = button().imageLabel()->pixmap(Qt::ReturnByValue);
        return shown.isNull() ? QSize() : shown.size();
    }
};

TEST_F(CompatImageButton, ModeAndSpacing) {
    EXPECT_EQ(run("out.report(f.b.buttonMode, f.b.spacing);\n"
                  "f.b.buttonMode = 1; out.report(f.b.buttonMode);\n"
                  "f.b.buttonMode = 5; out.report(f.b.buttonMode);\n"
                  "try { f.b.spacing = -1; } catch (e) { out.report(e.Code); } out.report(f.b.spacing);\n"
                  "f.b.spacing = 0; out.report(f.b.spacing);\n"),
              (std::vector<std::string>{"2 5", "1", "2", "146", "5", "0"}));
    EXPECT_EQ(button().margin(), QMargins(0, 0, 0, 0));
}

TEST_F(CompatImageButton, ColoursResolveThroughTheTable) {
    EXPECT_EQ(run("f.b.fgColor = 6; f.b.disabledFgColor = 0; out.report(f.b.disabledFgColor);\n"
                  "f.b.fgColor = 0xFF123456; f.b.bgColor = 200;\n"),
              std::vector<std::string>{"6"});
    EXPECT_EQ(button().fgColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(button().bgBrush().color(), button().standardBgColor().color()) << "no colour outside the table";
}

// The defaults place the picture before the caption and centre the pair: with the 13-pixel
// caption of the pinned font the picture stands at (35, 7) and the caption from (53, 9).
TEST_F(CompatImageButton, PictureBeforeTheCaptionAndThePairCentred) {
    ASSERT_EQ(QFontMetrics(button().label()->font()).height(), 13);
    makeImage(16, 16, Qt::red);
    ASSERT_EQ(run("f.b.setImage(img);\n"), std::vector<std::string>{});
    EXPECT_EQ(button().imageLabel()->pos(), QPoint(35, 7));
    EXPECT_EQ(button().label()->geometry().topLeft(), QPoint(53, 9));
    run("f.b.textHOffset = 4;\n");
    EXPECT_EQ(button().imageLabel()->pos(), QPoint(35, 7));
    EXPECT_EQ(button().label()->geometry().topLeft(), QPoint(57, 9));
}

// Each placement puts the picture on its side of the caption.
TEST_F(CompatImageButton, PlacementsPutThePictureAroundTheCaption) {
    makeImage(16, 16, Qt::red);
    run("f.b.setImage(img); f.b.height = 60;\n");
    const struct {
        int horz, vert;
        bool pictureLeft, pictureAbove;
    } cases[] = {{1, 2, true, false}, {3, 2, false, false}, {2, 1, false, true}, {2, 3, false, false}};
    for (const auto& c : cases) {
        run("f.b.horzPlacement = " + std::to_string(c.horz) + "; f.b.vertPlacement = " + std::to_string(c.vert) + ";\n");
        const QRect picture = button().imageLabel()->geometry();
        const QRect caption = button().label()->geometry();
        EXPECT_EQ(picture.right() < caption.left(), c.pictureLeft) << c.horz << "/" << c.vert;
        if (c.horz == 3) {
            EXPECT_GT(picture.left(), caption.right());
        }
        if (c.vert == 1) {
            EXPECT_LT(picture.bottom(), caption.top());
        }
        if (c.vert == 3) {
            EXPECT_GT(picture.top(), caption.bottom());
        }
    }
}

// A changed image reaches the button; after the reset it no longer does.
TEST_F(CompatImageButton, AFollowedImageReachesTheButtonUntilReset) {
    makeImage(20, 10, Qt::red);
    run("f.b.setImage(img);\n");
    EXPECT_EQ(shownSize(), QSize(20, 10));
    run("img.Rotate(0);\n");
    EXPECT_EQ(shownSize(), QSize(10, 20));
    run("f.b.resetImage(); img.Rotate(0);\n");
    EXPECT_TRUE(shownSize().isEmpty());
    EXPECT_EQ(run("try { f.b.setImage(null); } catch (e) { out.report(e.Code); }\n"), std::vector<std::string>{"7"});
}

TEST_F(CompatImageButton, ATogglePushedPictureShowsWhileCheckedAndRaisesNoToggled) {
    makeImage(8, 8, Qt::red);
    run("f.b.setImage(img); f.b.buttonMode = 1;\n");
    makeImage(12, 12, Qt::blue);
    run("f.b.setPushedImage(img);\n");
    EXPECT_EQ(shownSize(), QSize(8, 8)) << "not checked yet";
    auto* qt = qobject_cast<QAbstractButton*>(button().widget());
    lines.clear();
    qt->click();
    EXPECT_EQ(shownSize(), QSize(12, 12));
    qt->click();
    EXPECT_EQ(shownSize(), QSize(8, 8));
    EXPECT_EQ(lines, std::vector<std::string>{});
}

// The pushed picture shows while a press lasts, at every press (the press does more than raise
// "Pressed", so its signal is never ended early as an unheard one would be).
TEST_F(CompatImageButton, EachPressShowsThePushedPictureWhileItLasts) {
    makeImage(8, 8, Qt::red);
    run("f.b.setImage(img);\n");
    makeImage(12, 12, Qt::blue);
    run("f.b.setPushedImage(img);\n");
    base().show();
    auto* qt = qobject_cast<QAbstractButton*>(button().widget());
    ASSERT_NE(qt, nullptr);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(qt, Qt::LeftButton);
    EXPECT_EQ(shownSize(), QSize(8, 8));
    QTest::mousePress(qt, Qt::LeftButton);
    EXPECT_EQ(shownSize(), QSize(12, 12));
    QTest::mouseRelease(qt, Qt::LeftButton);
    EXPECT_EQ(shownSize(), QSize(8, 8));
    EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST_F(CompatImageButton, StateBackgroundsAreStyleSheetRules) {
    run("f.b.buttonMode = 1; f.b.pushingBgColor = 6; f.b.pushedBgColor = 7; f.b.hoveredBgColor = 8;\n");
    const QString sheet = button().makeStyleSheet();
    const auto rule = [&sheet](const QString& selector) {
        const int at = sheet.indexOf(selector);
        return at < 0 ? QString() : sheet.mid(at, sheet.indexOf(QLatin1Char('}'), at) - at);
    };
    const auto colour = [this](int index) {
        return QColor::fromRgba(QRgb(objects::compatible::colorTableValue(context(), index))).name(QColor::HexArgb);
    };
    EXPECT_TRUE(rule(QStringLiteral(":pressed")).contains(colour(6))) << sheet.toStdString();
    EXPECT_TRUE(rule(QStringLiteral(":checked")).contains(colour(7))) << sheet.toStdString();
    EXPECT_TRUE(rule(QStringLiteral(":hover")).contains(colour(8))) << sheet.toStdString();
}

} // namespace
} // namespace jex::test
