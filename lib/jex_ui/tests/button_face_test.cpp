// The Button's look: its title on the label over the push button, the rules it adds to its
// style sheet, and the standard face the "windows" look draws (its own program, since the
// look is the whole application's).

#include "ui_script_support.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/style_manager.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class ButtonFace : public UiScript {
protected:
    QLabel* label(const char* path) { return widget(path)->findChild<QLabel*>(QStringLiteral("jex-button-text")); }
};

TEST_F(ButtonFace, TheTitleIsOnTheLabelWithThePushButtonAsBuddy) {
    run("Form f { Button b { title = \"Save && Exit\"; } }\n");
    auto* button = qobject_cast<QPushButton*>(widget("f.b"));
    ASSERT_NE(label("f.b"), nullptr);
    EXPECT_EQ(label("f.b")->text(), QStringLiteral("Save && Exit"));
    EXPECT_EQ(label("f.b")->buddy(), button);
    EXPECT_TRUE(button->text().isEmpty());
    // The icon style moves the title to the push button's own text and back.
    run("f.b.style = 1;\n");
    EXPECT_EQ(button->text(), QStringLiteral("Save && Exit"));
    EXPECT_TRUE(label("f.b")->text().isEmpty());
    EXPECT_EQ(run("f.b.style = 0; out.report(f.b.title);\n"), (std::vector<std::string>{"\"Save && Exit\""}));
    EXPECT_EQ(label("f.b")->text(), QStringLiteral("Save && Exit"));
}

TEST_F(ButtonFace, NoPrefixShowsEveryAmpersand) {
    run("Form f { Button b { title = \"&Save\"; noPrefix = true; } }\n");
    EXPECT_EQ(label("f.b")->text(), QStringLiteral("&&Save"));
}

TEST_F(ButtonFace, AlignmentsAreTheLabels) {
    run("Form f { Button b { horizontalAlign = 3; verticalAlign = 1; } }\n");
    EXPECT_EQ(label("f.b")->alignment(), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    run("f.b.horizontalAlign = 0; f.b.verticalAlign = 0;\n");
    EXPECT_EQ(label("f.b")->alignment(), Qt::AlignCenter);
}

QString argb(QPalette::ColorGroup group, QPalette::ColorRole role) {
    return QGuiApplication::palette().color(group, role).name(QColor::HexArgb);
}

TEST_F(ButtonFace, ANewButtonHasItsStandardColoursAndStateRules) {
    run("Form form1 { Button button1; }\n");
    const QString fg = argb(QPalette::Active, QPalette::ButtonText);
    const QString inactive = argb(QPalette::Disabled, QPalette::ButtonText);
    EXPECT_EQ(widget("form1.button1")->styleSheet(),
              "#form1button1 {color: " + fg + "; background-color: #ffe1e1e1; text-align: center; } " +
                  "#form1button1:disabled {color: " + inactive + "; } " +
                  "#jex-button-text{ border-style: none } #jex-button-text { color: " + fg + "; } " +
                  "#jex-button-text:disabled { color: " + inactive + "; } " +
                  "#form1button1:hover { background-color: #e5f1fb; border: 1px solid #0078d7; } " +
                  "#form1button1:pressed { background-color: #cce4f7; border: 1px solid #005499; } " +
                  "#form1button1:checked { background-color: #cce4f7; border: 1px solid #005499; } ");
    // Another background drops the state rules; transparent black brings them back.
    run("form1.button1.bgColor = 0xFF00FF00;\n");
    EXPECT_FALSE(widget("form1.button1")->styleSheet().contains(QStringLiteral(":hover")));
    run("form1.button1.bgColor = 0;\n");
    EXPECT_TRUE(widget("form1.button1")->styleSheet().contains(QStringLiteral("#form1button1:hover")));
}

// A new sheet polishes the shown button again; its caption keeps the button's font through it.
TEST_F(ButtonFace, TheCaptionKeepsTheButtonsFontThroughNewSheets) {
    run("Form f { Button b { title = \"Ag\"; font = new Font(\"Sans Serif\", 17); } }\n");
    base().show();
    ASSERT_NE(label("f.b"), nullptr);
    for (const char* change : {"f.b.bgColor = 0xFF00FF00;\n", "f.b.fgColor = 0xFF0000FF;\n", "f.b.bgColor = 0;\n"}) {
        run(change);
        EXPECT_EQ(label("f.b")->font(), widget("f.b")->font()) << change;
        EXPECT_EQ(label("f.b")->font().pointSize(), 17) << change;
    }
}

// The standard colours a sheet names are the look's: a new application palette writes them
// again, colours of the button's own stay.
TEST_F(ButtonFace, StandardColoursFollowANewPalette) {
    run("Form f { Button b; Button own { fgColor = 0xFF123456; } }\n");
    const QPalette standard = QGuiApplication::palette();
    QPalette look = standard;
    look.setColor(QPalette::Active, QPalette::ButtonText, QColor(0xc0, 0x10, 0x10));
    look.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x10, 0xc0, 0x10));
    QApplication::setPalette(look);
    const QString switched = widget("f.b")->styleSheet();
    const QString own = widget("f.own")->styleSheet();
    QApplication::setPalette(standard);
    EXPECT_TRUE(switched.startsWith(QStringLiteral("#fb {color: #ffc01010; "))) << switched.toStdString();
    EXPECT_TRUE(switched.contains(QStringLiteral("#fb:disabled {color: #ff10c010; "))) << switched.toStdString();
    EXPECT_TRUE(own.startsWith(QStringLiteral("#fown {color: #ff123456; "))) << own.toStdString();
    EXPECT_TRUE(widget("f.b")->styleSheet().startsWith("#fb {color: " + argb(QPalette::Active, QPalette::ButtonText)));
}

// Under the fusion look the standard face is the style's gradient, and the state rules too.
TEST_F(ButtonFace, TheFusionFaceIsAGradient) {
    context().appContext().styleManager().setStyle(sym(u"default"));
    run("Form f { Button b; }\n");
    const QString sheet = widget("f.b")->styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
                                              "stop:0 #fffefefe, stop:1 #ffefedeb); ")))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("#fb:pressed { background-color: #E0DDDC; } ")));
}

// The "windows" look draws the standard face in (225, 225, 225).
TEST_F(ButtonFace, TheWindowsFaceIsLightGrey) {
    context().appContext().styleManager().setStyle(sym(u"classic"));
    ASSERT_EQ(context().appContext().styleManager().styleKey(), sym(u"windows"));
    run("Form f { x = 0; y = 0; width = 200; height = 100; Button b { x = 10; y = 10; width = 100; height = 30; } }\n");
    base().show();
    const QImage face = widget("f.b")->grab().toImage();
    EXPECT_EQ(QColor(face.pixel(50, 15)), QColor(225, 225, 225));
    EXPECT_EQ(QColor(face.pixel(20, 20)), QColor(225, 225, 225));
}

// The style objects alive: the application's and those below any widget.
int styleObjects() {
    int count = int(qApp->findChildren<QStyle*>().size());
    for (const QWidget* widget : QApplication::allWidgets())
        count += int(widget->findChildren<QStyle*>(QString(), Qt::FindDirectChildrenOnly).size());
    return count;
}

// Every button draws without the focus rectangle through one style of the look: a style of
// its own would be a base style more for Qt to set up, and to build its default sheet for.
TEST_F(ButtonFace, ButtonsMakeNoStyleOfTheirOwn) {
    const auto buttons = [](const std::string& form, int count) {
        std::string source = "Form " + form + " { ";
        for (int i = 0; i < count; ++i)
            source += "Button b" + std::to_string(i) + " { bgColor = " + std::to_string(0xFF000000u + unsigned(i)) + "; } ";
        return source + "}\n";
    };
    run(buttons("one", 1));
    const int styles = styleObjects();
    run(buttons("many", 30));
    EXPECT_EQ(styleObjects(), styles);
}

} // namespace
} // namespace jex::test
