// An animated Label on an X server of the test's own: at a frame of a run it looks pixel for
// pixel like a Label given the same colour, opacity and size without an animation, whether the
// frame's colour reached the widget through its palette or through its sheet, and again once
// the run is over; the style text the object reports is the other Label's.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbAnimationApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ui/objects/animation_parameter_object.h>
#include <jex_ui/objects/label_object.h>

#include <QRegularExpression>
#include <QTest>

#include <ostream>
#include <string>

namespace jex::test {
namespace {

struct FrameCase {
    const char* name;
    // Given to the Form: a rule reaching its Labels keeps the colour in the sheets.
    const char* formStyle;
    // The frame shown, as the animation's position; 0 is the frame the start shows.
    double position;
    bool onPalette;
};

void PrintTo(const FrameCase& frame, std::ostream* out) {
    *out << frame.name;
}

class AnimationFrameOnScreen : public UiScript, public ::testing::WithParamInterface<FrameCase> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        const std::string label = "width = 80; height = 24; title = \"Ag\"; bgColor = 0xFFFFFFE0;";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 640; height = 480; _optionalStyle = \"" +
                      std::string(GetParam().formStyle) + "\";\n"
                      "  Label a { x = 10; y = 10; " + label + "\n"
                      "    Animation an { interval = 1000; duration = 2000;\n"
                      "      AnimationParameter pc { propertyName = \"fgColor\"; from = new Color(0xFFFF0000);"
                      " to = new Color(0xFF0000FF); }\n"
                      "      AnimationParameter px { propertyName = \"x\"; from = 10; to = 410; }\n"
                      "      AnimationParameter po { propertyName = \"opacity\"; from = 1.0; to = 0.2; }\n"
                      "    }\n"
                      "  }\n"
                      "  Label b { x = 10; y = 100; " + label + " }\n"
                      "}\n"),
                  std::vector<std::string>{});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }

    // A frame of the run at the position, written as the animation's timer writes it.
    void showFrame(double position) {
        const Reference::Local<IJEXObject> animation = object("f.a")->getChild(symbol_t(string_t(u"an")));
        for (const char16_t* name : {u"pc", u"px", u"po"}) {
            auto* parameter =
                dynamic_cast<objects::ui::AnimationParameterObject*>(animation->getChild(symbol_t(string_t(name))).get());
            ASSERT_NE(parameter, nullptr);
            parameter->apply(position, position, true);
        }
        sync();
    }

    // b takes a's colour and opacity as any script would write them.
    void matchWithoutAnimation() {
        const objects::ui::DisplayObject& a = *object("f.a");
        ASSERT_EQ(run("f.b.fgColor = 0x" + QString::number(a.fgColor().rgba(), 16).toStdString() +
                      "; f.b.opacity = " + QString::number(a.opacity(), 'g', 17).toStdString() + ";\n"),
                  std::vector<std::string>{});
    }

    QImage shown(const char* path) {
        QCoreApplication::processEvents();
        EXPECT_FALSE(shownAsPainted(*base().window()).isNull()) << "the screen never showed the window";
        QWidget& at = *widget(path);
        return screenArea(QRect(at.mapToGlobal(QPoint(0, 0)), at.size()));
    }

    // The object's style text with its own identifier taken out.
    QString styleText(const char* path) {
        objects::ui::DisplayObject& found = *object(path);
        return found.makeStyleSheet().replace(found.computedStyleSheetIdentifier(), QStringLiteral("id"));
    }

    // The sheet the Label's widget carries, its own identifier taken out.
    QString textSheet(const char* path) {
        objects::ui::LabelObject& found = *static_cast<objects::ui::LabelObject*>(object(path));
        return found.labelWidget()->styleSheet().replace(found.computedStyleSheetIdentifier(), QStringLiteral("id"));
    }

    void expectLooksLikeB(const char* when) {
        EXPECT_EQ(styleText("f.a"), styleText("f.b")) << when;
        const QImage a = shown("f.a");
        ASSERT_EQ(a.size(), QSize(80, 24)) << when;
        EXPECT_TRUE(a == shown("f.b")) << "the animated Label is drawn unlike the other " << when;
    }
};

TEST_P(AnimationFrameOnScreen, LooksLikeTheSameStateSetWithoutAnimation) {
    ASSERT_EQ(run("f.a.an.start();\n"), std::vector<std::string>{});
    if (GetParam().position > 0)
        showFrame(GetParam().position);
    // Red to blue the short way round the hue circle.
    const double hue = 1 - GetParam().position / 3;
    const QColor expected = QColor::fromHsvF(hue >= 1 ? hue - 1 : hue, 1, 1);
    EXPECT_EQ(object("f.a")->fgColor().rgb(), expected.rgb());
    EXPECT_EQ(widget("f.a")->x(), 10 + int(400 * GetParam().position + 0.5));
    EXPECT_EQ(object("f.a")->fgColorOnPalette(), GetParam().onPalette);
    EXPECT_EQ(textSheet("f.a").contains(QRegularExpression(QStringLiteral("(^|[^-])color:"))), !GetParam().onPalette)
        << textSheet("f.a").toStdString();
    matchWithoutAnimation();
    expectLooksLikeB("at the frame");
    // Over: the sheets carry the colour again, and nothing on screen moves.
    ASSERT_EQ(run("f.a.an.abort();\n"), std::vector<std::string>{});
    EXPECT_FALSE(object("f.a")->fgColorOnPalette());
    EXPECT_EQ(textSheet("f.a"), textSheet("f.b"));
    expectLooksLikeB("after the run");
}

const FrameCase kFrameCases[] = {
    {"TheStartsFrame", "", 0.0, true},
    {"AFrameMidRun", "", 0.37, true},
    {"AFrameNearTheEnd", "", 0.9, true},
    {"AFrameUnderARuleReachingLabels", "QLabel { font-weight: bold; }", 0.37, false},
};

INSTANTIATE_TEST_SUITE_P(Frames, AnimationFrameOnScreen, ::testing::ValuesIn(kFrameCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
