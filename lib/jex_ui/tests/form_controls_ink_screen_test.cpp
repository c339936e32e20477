// Controls on a Form, on an X server of the test's own, draw in the application's colours
// whatever the Form's transparent content would hand down: each looks pixel for pixel like
// itself given the application's palette outright, enabled and disabled, and its caption's ink
// is dark; a disabled ComboBox's field shows the disabled palette's colour; a look switched at
// run time gives the caption the new look's ink, and a Button and a TextBox the new look's
// standard colours.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace jex::test {
namespace {

const char* const kForm =
    "Form f { x = 0; y = 0; width = 640; height = 480;\n"
    "  Button b { x = 10; y = 10; width = 120; height = 30; title = \"Ag\"; }\n"
    "  CheckBox c { x = 10; y = 50; width = 120; height = 30;\n"
    "    CheckItem i { x = 0; y = 0; width = 100; height = 24; title = \"Ag\"; } }\n"
    "  OptionButton o { x = 10; y = 90; width = 120; height = 30;\n"
    "    OptionItem i { x = 0; y = 0; width = 100; height = 24; title = \"Ag\"; } }\n"
    "  TextBox t { x = 10; y = 130; width = 120; height = 24; value = \"Ag\"; }\n"
    "  ComboBox m { x = 10; y = 170; width = 120; height = 24; ComboItem a { title = \"Ag\"; } listIndex = 0; }\n"
    "  Label l { x = 10; y = 210; width = 120; height = 24; title = \"Ag\"; }\n"
    "}\n";

const char* const kControls[] = {"f.b", "f.c", "f.o", "f.t", "f.m", "f.l"};

int darkestGray(const QImage& image) {
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

int differing(const QImage& one, const QImage& other) {
    if (one.size() != other.size())
        return one.width() * one.height();
    int count = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x)
            count += one.pixel(x, y) != other.pixel(x, y);
    }
    return count;
}

// The application's palette with every role given, so that nothing comes from a parent.
QPalette applicationPaletteOutright(const QWidget& widget) {
    const QPalette application = QApplication::palette(&widget);
    QPalette outright;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            outright.setBrush(g, r, application.brush(g, r));
        }
    }
    return outright;
}

class FormControlsOnScreen : public UiScript, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run(kForm), std::vector<std::string>{});
        if (!GetParam()) {
            std::string off;
            for (const char* control : kControls)
                off += std::string(control) + ".active = false;\n";
            ASSERT_EQ(run(off), std::vector<std::string>{});
        }
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }

    // The screen's pixels of a control once the window's stop changing. The window is not
    // compared with its grab: text on the Form's translucent content is smoothed otherwise there.
    QImage shown(QWidget& at) {
        QWidget& window = *base().window();
        const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
        const QDeadlineTimer deadline(5000);
        QImage before;
        QImage now = screenArea(area);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            before = now;
            now = screenArea(area);
        } while (now != before && !deadline.hasExpired());
        EXPECT_EQ(now, before) << "the window kept changing";
        return now.copy(QRect(at.mapTo(&window, QPoint(0, 0)), at.size()));
    }
};

TEST_P(FormControlsOnScreen, DrawInTheApplicationsColours) {
    std::vector<QImage> onForm;
    for (const char* control : kControls) {
        QWidget* at = widget(control);
        ASSERT_NE(at, nullptr) << control;
        ASSERT_EQ(at->isEnabled(), GetParam()) << control;
        onForm.push_back(shown(*at));
    }
    // The same controls, each object's widget (the control's, its items') given the
    // application's palette outright; the transparent content of a box of items stays.
    for (const char* control : kControls) {
        QWidget* at = widget(control);
        QList<QWidget*> all = at->findChildren<QWidget*>();
        all.prepend(at);
        for (QWidget* each : all) {
            if (each->property("jex_handle_id").isValid())
                each->setPalette(applicationPaletteOutright(*each));
        }
    }
    const QPalette application = QApplication::palette();
    const QPalette::ColorGroup group = GetParam() ? QPalette::Active : QPalette::Disabled;
    const int textGray = qGray(application.color(group, QPalette::Text).rgb());
    for (std::size_t n = 0; n < std::size(kControls); ++n) {
        const char* control = kControls[n];
        const QImage reference = shown(*widget(control));
        EXPECT_TRUE(onForm[n] == reference)
            << control << " is drawn unlike itself in the application's colours in "
            << differing(onForm[n], reference) << " pixels; darkest grey " << darkestGray(onForm[n])
            << " against " << darkestGray(reference);
        // The caption's ink is the application's text, within what smoothing leaves of it.
        EXPECT_LE(darkestGray(onForm[n]), textGray + 40) << control;
    }
}

// A ComboBox's field, right of its text, is the application's window colour of the box's state:
// a disabled box's like any disabled control's background.
TEST_P(FormControlsOnScreen, AComboBoxsFieldShowsTheColourOfItsState) {
    auto* box = qobject_cast<QComboBox*>(widget("f.m"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->lineEdit(), nullptr);
    const QImage image = shown(*box);
    const QRect line(box->lineEdit()->mapTo(box, QPoint(0, 0)), box->lineEdit()->size());
    const QRect field(line.center().x(), line.top() + 3, line.right() - 3 - line.center().x(), line.height() - 6);
    ASSERT_GT(field.width() * field.height(), 100);
    const QPalette application = QApplication::palette();
    const QColor enabled = application.color(QPalette::Active, QPalette::Base);
    const QColor disabled = application.color(QPalette::Disabled, QPalette::Window);
    ASSERT_NE(enabled, disabled) << "the palette tells the states apart";
    const QColor expected = GetParam() ? enabled : disabled;
    int matching = 0;
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x)
            matching += image.pixelColor(x, y).rgb() == expected.rgb() ? 1 : 0;
    EXPECT_EQ(matching, field.width() * field.height()) << "the field is " << qPrintable(image.pixelColor(field.center()).name())
                                                        << ", the palette gives " << qPrintable(expected.name());
}

// Pixels of the ink the switched look gives text.
int inkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) > 150 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
        }
    }
    return count;
}

TEST_P(FormControlsOnScreen, FollowALookSwitchedAtRunTime) {
    QWidget* caption = widget("f.c.i");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(inkedPixels(shown(*caption)), 0);
    const QPalette standard = QApplication::palette();
    QPalette look = standard;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            look.setColor(group, role, QColor(0xd0, 0x00, 0x00));
    }
    QApplication::setPalette(look);
    const int inked = inkedPixels(shown(*caption));
    QApplication::setPalette(standard);
    EXPECT_GE(inked, 10) << "the caption kept the old look's ink";
    EXPECT_EQ(inkedPixels(shown(*caption)), 0) << "the caption kept the switched look's ink";
}

// A Button's and a TextBox's sheets name their standard colours: a look switched at run time
// writes them again, so each looks pixel for pixel like the same control made in the new look,
// and like itself again once the look is switched back.
TEST_P(FormControlsOnScreen, SheetsOfStandardColoursFollowALookSwitchedAtRunTime) {
    const char* const kSheeted[] = {"b", "t"};
    const auto unfocused = [this](const std::string& path) {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        QWidget* at = widget(path.c_str());
        EXPECT_NE(at, nullptr) << path;
        return at ? shown(*at) : QImage();
    };
    std::vector<QImage> before;
    for (const char* name : kSheeted)
        before.push_back(unfocused(std::string("f.") + name));
    const QPalette standard = QApplication::palette();
    QPalette look = standard;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        look.setColor(group, QPalette::ButtonText, QColor(0xc0, 0x10, 0x10));
        look.setColor(group, QPalette::Text, QColor(0x10, 0x10, 0xc0));
        look.setColor(group, QPalette::Base, QColor(0xf0, 0xf0, 0x90));
        look.setColor(group, QPalette::Button, QColor(0x90, 0xe0, 0x90));
        look.setColor(group, QPalette::Window, QColor(0xd0, 0xd0, 0xf0));
    }
    QApplication::setPalette(look);
    std::vector<QImage> switched;
    for (const char* name : kSheeted)
        switched.push_back(unfocused(std::string("f.") + name));
    // The same controls made in the new look, where the first ones are.
    std::string fresh = "Form g { x = 0; y = 0; width = 640; height = 480;\n"
                        "  Button b { x = 10; y = 10; width = 120; height = 30; title = \"Ag\"; }\n"
                        "  TextBox t { x = 10; y = 130; width = 120; height = 24; value = \"Ag\"; }\n"
                        "}\n";
    if (!GetParam())
        fresh += "g.b.active = false;\ng.t.active = false;\n";
    ASSERT_EQ(run(fresh), std::vector<std::string>{});
    std::vector<QImage> made;
    for (const char* name : kSheeted)
        made.push_back(unfocused(std::string("g.") + name));
    ASSERT_EQ(run("g.delete();\n"), std::vector<std::string>{});
    QApplication::setPalette(standard);
    for (std::size_t n = 0; n < std::size(kSheeted); ++n) {
        const std::string name = kSheeted[n];
        EXPECT_GT(differing(before[n], made[n]), 20) << name << ": the new look changes nothing to compare";
        EXPECT_TRUE(switched[n] == made[n]) << name << " differs from one made in the switched look in "
                                            << differing(switched[n], made[n]) << " pixels";
        const QImage back = unfocused("f." + name);
        EXPECT_TRUE(back == before[n]) << name << " differs from itself in the standard look in "
                                       << differing(back, before[n]) << " pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(EnabledAndDisabled, FormControlsOnScreen, ::testing::Bool());

} // namespace
} // namespace jex::test
