// Display objects as scripts see them and as their widgets show them after the sync pass:
// frames (scaled by the Form), texts, the style sheet each widget gets, the root's rules.

#include "ui_script_support.h"

#include "support/log_capture.h"
#include "support/case_names.h"
#include "support/fifo.h"
#include "support/files.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRegion>

namespace jex::test {
namespace {

class DisplayObjects : public UiScript {};

TEST_F(DisplayObjects, FormLabelAndButtonTakeTheirFramesAndTexts) {
    EXPECT_EQ(run("Form form1 { x = 0; y = 0; width = 320; height = 200;\n"
                  "  Label label1 { x = 10; y = 10; width = 120; height = 24; title = \"Hello\"; }\n"
                  "  Button button1 { x = 10; y = 50; width = 100; height = 30; title = \"OK\"; }\n"
                  "}\n"
                  "out.report(form1.label1.x, form1.label1.width, form1.button1.title);\n"),
              (std::vector<std::string>{"10 120 \"OK\""}));
    EXPECT_EQ(widget("form1")->geometry(), QRect(0, 0, 320, 200));
    EXPECT_EQ(widget("form1.label1")->geometry(), QRect(10, 10, 120, 24));
    EXPECT_EQ(widget("form1.button1")->geometry(), QRect(10, 50, 100, 30));
    // The label's one widget shows the text.
    EXPECT_EQ(qobject_cast<QLabel*>(widget("form1.label1"))->text(), QStringLiteral("Hello"));
    // The button's title is on the label laid over it.
    EXPECT_EQ(widget("form1.button1")->findChild<QLabel*>()->text(), QStringLiteral("OK"));
    // The form sits on the actor's root widget, the children on the form's content widget.
    EXPECT_EQ(widget("form1")->parentWidget(), context().shell().rootWidget());
    EXPECT_TRUE(widget("form1")->isAncestorOf(widget("form1.button1")));
}

// A clone shows what its original shows: state, texts, geometry, colours, border, drops,
// placement and a set font; the original stays as it was.
TEST_F(DisplayObjects, AClonesDisplayStateIsItsOriginals) {
    ASSERT_TRUE(run("Form f { x = 0; y = 0; width = 320; height = 200;\n"
                    "  Label l { x = 7; y = 9; width = 120; height = 24; title = \"Hello\"; visible = false;\n"
                    "    active = false; tabIndex = 3; fgColor = new Color(255, 0, 0); acceptDrop = 1;\n"
                    "    font = new Font(\"DejaVu Sans\", 17); }\n"
                    "}\n")
                    .empty());
    objects::ui::DisplayObject& original = *object("f.l");
    const Reference::Local<IJEXObject> copy = original.clone();
    auto& clone = dynamic_cast<objects::ui::DisplayObject&>(*copy);
    EXPECT_EQ(clone.frame(), QRect(7, 9, 120, 24));
    EXPECT_EQ(clone.title(), QStringLiteral("Hello"));
    EXPECT_FALSE(clone.isVisible());
    EXPECT_FALSE(clone.isActive());
    EXPECT_EQ(clone.tabIndex(), 3);
    EXPECT_EQ(clone.fgColor(), QColor(255, 0, 0));
    EXPECT_EQ(clone.acceptDrop(), 1);
    EXPECT_EQ(clone.font().pointSize(), 17);
    EXPECT_EQ(original.frame(), QRect(7, 9, 120, 24));
}

struct SheetCase {
    const char* what;
    const char* assignments;
    // The object's sheet; the widget carries it unless it styles nothing.
    const char* sheet;
    const char* widgetSheet = nullptr;
};

void PrintTo(const SheetCase& c, std::ostream* os) {
    printCaseName(os, c.what);
}

class StyleSheets : public UiScript, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(StyleSheets, WidgetGetsTheSheetOfItsColours) {
    EXPECT_EQ(run(std::string("Label id1 { ") + GetParam().assignments + " }\n"), std::vector<std::string>{});
    EXPECT_EQ(object("id1")->makeStyleSheet().toStdString(), GetParam().sheet);
    EXPECT_EQ(widget("id1")->styleSheet().toStdString(),
              GetParam().widgetSheet ? GetParam().widgetSheet : GetParam().sheet);
    EXPECT_EQ(widget("id1")->objectName(), QStringLiteral("id1"));
}

// A sheet that loses its last rule leaves the widget, and comes back with a rule.
TEST_F(DisplayObjects, AWidgetCarriesASheetOnlyWhileItHasRules) {
    ASSERT_TRUE(run("Label id1 { _optionalStyle = \"QLabel { margin: 2px; }\"; }\n").empty());
    EXPECT_EQ(widget("id1")->styleSheet(), QStringLiteral("#id1 {} QLabel { margin: 2px; }"));
    run("id1._optionalStyle = \"\";\n");
    EXPECT_EQ(object("id1")->makeStyleSheet(), QStringLiteral("#id1 {} "));
    EXPECT_TRUE(widget("id1")->styleSheet().isEmpty());
    run("id1.bgColor = 0xFF00FF00;\n");
    EXPECT_EQ(widget("id1")->styleSheet(), QStringLiteral("#id1 {background-color: #ff00ff00; } "));
}

// Under a Form's transparent content (light text) the controls without sheets keep the
// application's colours, every role of every group.
TEST_F(DisplayObjects, ControlsWithoutSheetsOnAFormTakeTheApplicationsColours) {
    ASSERT_TRUE(run("Form f { Label l; CheckBox c { CheckItem i; } OptionButton o { OptionItem i; } }\n").empty());
    for (const char* path : {"f.l", "f.c", "f.c.i", "f.o", "f.o.i"}) {
        const QWidget& at = *widget(path);
        ASSERT_TRUE(at.styleSheet().isEmpty()) << path;
        const QPalette application = QApplication::palette(&at);
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Button,
                                    QPalette::Base, QPalette::Window}) {
                EXPECT_EQ(at.palette().color(group, role), application.color(group, role))
                    << path << " group " << group << " role " << role;
            }
        }
    }
}

const SheetCase kSheets[] = {
    {"foreground and background", "fgColor = 0xFFFF0000; bgColor = 0xFFFFFFFF;",
     "#id1 {color: #ffff0000; background-color: #ffffffff; } "},
    {"inactive foreground only", "inactiveFgColor = 0xFF0000FF;", "#id1 {} #id1:disabled {color: #ff0000ff; } "},
    {"colour names", "fgColor = \"red\"; bgColor = \"#80102030\";",
     "#id1 {color: #ffff0000; background-color: #80102030; } "},
    {"no colours", "", "#id1 {} ", ""},
    {"transparent stays transparent", "bgColor = 0x00FFFFFF;", "#id1 {background-color: #00ffffff; } "},
    {"the optional style comes last", "_optionalStyle = \"QLabel { margin: 2px; }\"; fgColor = 0xFF0000FF;",
     "#id1 {color: #ff0000ff; } QLabel { margin: 2px; }"},
};
INSTANTIATE_TEST_SUITE_P(Colours, StyleSheets, ::testing::ValuesIn(kSheets));

// The pictures an optional style names are loaded as an Image loads them, and Qt gets them
// from files of their own: a FIFO or a picture past the size cap is refused with the error
// an Image gives, however the text spells "url(".
TEST_F(DisplayObjects, PicturesOfTheOptionalStyleAreLoadedAsImagesAre) {
    QTemporaryDir folder;
    const auto fileUrl = [&folder](const char* name) {
        return QUrl::fromLocalFile(folder.filePath(QString::fromLatin1(name))).toString().toStdString();
    };
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("pic.png"))));
    QByteArray huge(54, '\0');
    huge[0] = 'B';
    huge[1] = 'M';
    qToLittleEndian(quint32(40), huge.data() + 14);
    qToLittleEndian(quint32(50000), huge.data() + 18);
    qToLittleEndian(quint32(50000), huge.data() + 22);
    qToLittleEndian(quint16(1), huge.data() + 26);
    qToLittleEndian(quint16(24), huge.data() + 28);
    writeTree(folder.path(), {{QStringLiteral("huge.bmp"), huge}});
    const Fifo fifo(folder.filePath(QStringLiteral("pipe")));
    ASSERT_TRUE(fifo.made);

    ASSERT_EQ(run("Label l { _optionalStyle = \"QLabel { background-image: \\\\75rl('" + fileUrl("pic.png") +
                  "'); }\"; }\nout.report(l._optionalStyle.length > 0);\n"),
              (std::vector<std::string>{"true"}));
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("background-image: url\\(([^)]+)\\)")).match(widget("l")->styleSheet());
    ASSERT_TRUE(named.hasMatch()) << widget("l")->styleSheet().toStdString();
    EXPECT_NE(named.captured(1), folder.filePath(QStringLiteral("pic.png")));
    EXPECT_EQ(QImage(named.captured(1)).size(), QSize(3, 2)) << "a file of its own";

    for (const auto& [name, error] : {std::pair<const char*, const char*>{"pipe", "ResourceLoading_CommunicationError"},
                                      {"huge.bmp", "Format_ImageTooLarge(a picture of 50000 x 50000 pixels is too large"}}) {
        const std::vector<std::string> seen =
            run("Label m { } m._optionalStyle = \"QLabel { border-image: URL(" + fileUrl(name) + ") }\";");
        ASSERT_EQ(seen.size(), 1u) << name;
        EXPECT_NE(seen[0].find(error), std::string::npos) << seen[0];
    }
}

TEST_F(DisplayObjects, TheStandardColourIsThePalettesColour) {
    run("Label l { fgColor = 0; bgColor = 0; }\n");
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(widget("l")->styleSheet(),
              QStringLiteral("#l {color: ") + palette.color(QPalette::Active, QPalette::WindowText).name(QColor::HexArgb) +
                  QStringLiteral("; background-color: ") +
                  palette.color(QPalette::Active, QPalette::Window).name(QColor::HexArgb) + QStringLiteral("; } "));
}

// Each sheet given to a widget is logged; the same text again is neither given nor logged.
TEST_F(DisplayObjects, ARepeatedSheetIsAppliedAndLoggedOnce) {
    SavedLogLevels levels;
    Log::setLogLevel(LogType::ClsLib, LogLevel::Verbose);
    CaptureSink sink(true, [](LogLevel, LogType type) { return type == LogType::ClsLib; });
    const ScopedSink scoped(&sink);
    run("Label l { bgColor = 0xFFFF0000; }\n");
    run("l.bgColor = 0xFFFF0000;\n");
    run("l.fgColor = 0xFF000000; l.fgColor = 0xFF000000;\n");
    std::vector<std::string> applied;
    for (const LogEntry& entry : sink.entries())
        if (entry.text.startsWith(QStringLiteral("updateStyleSheet:")))
            applied.push_back(entry.text.toStdString());
    EXPECT_EQ(applied, (std::vector<std::string>{
                           "updateStyleSheet: setStyleSheet(#l {background-color: #ffff0000; } )",
                           "updateStyleSheet: setStyleSheet(#l {color: #ff000000; background-color: #ffff0000; } )"}));
}

struct IdentifierCase {
    const char* what;
    const char* source;
    const char* path;
    const char* identifier;
};

void PrintTo(const IdentifierCase& c, std::ostream* os) {
    printCaseName(os, c.what);
}

class Identifiers : public UiScript, public ::testing::WithParamInterface<IdentifierCase> {};

TEST_P(Identifiers, SelectorNamesTheObjectAlone) {
    run(GetParam().source);
    EXPECT_EQ(object(GetParam().path)->styleSheetIdentifier().toStdString(), GetParam().identifier);
    EXPECT_EQ(widget(GetParam().path)->objectName().toStdString(), GetParam().identifier);
}

const IdentifierCase kIdentifiers[] = {
    {"names below the root", "Form form1 { Button button1; }\n", "form1.button1", "form1button1"},
    {"names below a dialog", "Dialog dlg { Form panel { Button okbtn; } }\n", "dlg.panel.okbtn", "panelokbtn"},
    {"a long path becomes its digest",
     "Form averyveryverylongformname { Form anotherveryverylongname { Label thelabelwithalongname; } }\n",
     "averyveryverylongformname.anotherveryverylongname.thelabelwithalongname", "37a2K3hw1X131m1W1Fk1682T1l3K"},
};
INSTANTIATE_TEST_SUITE_P(Paths, Identifiers, ::testing::ValuesIn(kIdentifiers));

// An identifier stays as computed when its object moves: a label "d" moved into a form "d"
// would take the form's rules, and an object named like an inner widget of its class would
// give that widget its rules. Such an identifier also carries the object's serial.
TEST_F(DisplayObjects, NoRuleReachesAnotherWidgetOfTheSameName) {
    run("Label d { fgColor = 0xFF0000FF; }\n");
    ASSERT_EQ(widget("d")->objectName(), QStringLiteral("d"));
    EXPECT_EQ(run("Form e;\nvar l = d;\nl.delete();\ne.append(l, \"m\");\n"), std::vector<std::string>{});
    run("Form d { bgColor = 0xFFFF0000; }\n");
    ASSERT_EQ(widget("d")->objectName(), QStringLiteral("d"));
    EXPECT_EQ(run("var m = e.m;\nm.delete();\nd.append(m, \"m\");\n"), std::vector<std::string>{});
    QWidget* label = widget("d.m");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(widget("d")->isAncestorOf(label));
    EXPECT_EQ(widget("d")->objectName(), QStringLiteral("d"));
    EXPECT_TRUE(label->objectName().startsWith(QStringLiteral("d_"))) << label->objectName().toStdString();
    EXPECT_EQ(label->styleSheet(), "#" + label->objectName() + " {color: #ff0000ff; } ");
    run("Form qt_scrollarea_viewport { bgColor = 0xFFFF0000; }\n");
    QWidget* form = widget("qt_scrollarea_viewport");
    EXPECT_NE(form->objectName(), QStringLiteral("qt_scrollarea_viewport"));
    EXPECT_EQ(form->findChildren<QWidget*>(form->objectName()).size(), 0);
}

TEST_F(DisplayObjects, SheetIdentifierJoinsTheNamesBelowTheRoot) {
    EXPECT_EQ(run("Form form1 { Button button1 { bgColor = 0xFF00FF00; } }\n"
                  "out.report(form1.button1._styleSheetId);\n"),
              (std::vector<std::string>{"\"form1button1\""}));
    EXPECT_EQ(widget("form1.button1")->objectName(), QStringLiteral("form1button1"));
    EXPECT_TRUE(widget("form1.button1")->styleSheet().startsWith(QStringLiteral("#form1button1 {color: ")));
    EXPECT_TRUE(widget("form1.button1")->styleSheet().contains(QStringLiteral(" background-color: #ff00ff00; ")));
}

TEST_F(DisplayObjects, AChangedColourReachesTheWidgetAtTheNextSync) {
    run("Label l { bgColor = 0xFFFF0000; }\n");
    run("l.bgColor = 0xFF00FF00;\n");
    EXPECT_EQ(widget("l")->styleSheet(), QStringLiteral("#l {background-color: #ff00ff00; } "));
}

TEST_F(DisplayObjects, BgColorReadsAsANewSolidBrush) {
    EXPECT_EQ(run("Label l { bgColor = 0xFFFF0000; }\nvar b = l.bgColor; b.color = 0xFF00FF00;\n"
                  "out.report(b.style, l.bgColor.color.rgba);\n"),
              (std::vector<std::string>{"0 4294901760"}));
}

struct ScaleCase {
    const char* what;
    const char* form;
    bool ignoreHorizontal;
    QRect shown;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    printCaseName(os, c.what);
}

class FormScales : public UiScript, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(FormScales, ChildFramesFollowTheFormsScale) {
    run(std::string("Form f { ") + GetParam().form + " Label l { x = 10; y = 20; width = 100; height = 30; } }\n");
    if (GetParam().ignoreHorizontal) {
        widget("f.l")->setProperty("jex_ignore_horizontal_scaling", true);
        object("f.l")->invalidateGeometry();
        sync();
    }
    EXPECT_EQ(widget("f.l")->geometry(), GetParam().shown);
    EXPECT_EQ(widget("f.l")->property("jex_frame").toRect(), QRect(10, 20, 100, 30));
}

const ScaleCase kScales[] = {
    {"unscaled", "", false, QRect(10, 20, 100, 30)},
    {"1.5 by 2.0", "horizontalScale = 1.5; verticalScale = 2.0;", false, QRect(15, 40, 150, 60)},
    {"horizontal scale ignored", "horizontalScale = 1.5; verticalScale = 2.0;", true, QRect(10, 40, 100, 60)},
};
INSTANTIATE_TEST_SUITE_P(Frames, FormScales, ::testing::ValuesIn(kScales));

TEST_F(DisplayObjects, AScaleChangedLaterMovesTheChildren) {
    run("Form f { Label l { x = 10; y = 20; width = 100; height = 30; } }\n");
    run("f.horizontalScale = 2.0;\n");
    EXPECT_EQ(widget("f.l")->geometry(), QRect(20, 20, 200, 30));
}

TEST_F(DisplayObjects, ClipLeftHidesItsScaledWidth) {
    run("Form f { horizontalScale = 1.5; Label l { x = 10; y = 0; width = 100; height = 30; clipLeft = 10; } }\n");
    // The widget stays at its place; its leftmost 15 px are masked off.
    EXPECT_EQ(widget("f.l")->geometry(), QRect(15, 0, 150, 30));
    EXPECT_EQ(widget("f.l")->mask(), QRegion(15, 0, 135, 30));
    run("f.l.clipLeft = 0;\n");
    EXPECT_TRUE(widget("f.l")->mask().isEmpty());
}

// The root starts with the scripts' default font of 10 points; an object never given a font
// takes the root's when it is first linked, and keeps it when linked elsewhere later.
TEST_F(DisplayObjects, ALinkedObjectTakesTheRootsFontOnce) {
    EXPECT_EQ(run("out.report(root.font.size);\nForm e { Label k; }\nout.report(e.k.font.size);\n"),
              (std::vector<std::string>{"10", "10"}));
    EXPECT_EQ(run("root.font = new Font(\"DejaVu Serif\", 20);\n"
                  "Form f { Label l; Label m { font = new Font(\"DejaVu Sans\", 9); } }\n"
                  "out.report(f.l.font.kind, f.l.font.size, f.m.font.size);\n"),
              (std::vector<std::string>{"\"DejaVu Serif\" 20 9"}));
    EXPECT_EQ(widget("f.l")->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(run("root.font = new Font(\"DejaVu Sans\", 30);\nvar l = f.l; l.delete(); e.append(l, \"l\");\n"
                  "out.report(e.l.font.size);\n"),
              (std::vector<std::string>{"20"}));
}

TEST_F(DisplayObjects, ASecondRootIsRefused) {
    EXPECT_EQ(run("var r = new JEX::Common::UI::Root();\n"),
              (std::vector<std::string>{"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::UI::Root)"}));
}

TEST_F(DisplayObjects, NegativeWidthIsRefused) {
    EXPECT_EQ(run("Label l; l.width = -1;\n").back().substr(0, 9), "! SYS-22:");
}

// A place or a size no widget can take (beyond 16,777,215 pixels) is refused as a negative
// width is, and the value stays (the frame window's: CompatRoot). Before, it was taken without
// a word and cut to 32 bits: a width of 99999999999 read back as 1215752191.
TEST_F(DisplayObjects, APlaceOrSizeNoWidgetCanTakeIsRefused) {
    ASSERT_EQ(run("Label l { x = 1; y = 2; width = 30; height = 20; }\n"), std::vector<std::string>{});
    const struct {
        const char* target;
        const char* assignment;
    } cases[] = {
        {"l", "width = 99999999999"},
        {"l", "height = 16777216"},
        {"l", "x = 99999999999"},
        {"l", "y = -99999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + "." + c.assignment);
        const std::string property = std::string(c.assignment).substr(0, std::string(c.assignment).find(' '));
        const std::string before = run("out.report(" + std::string(c.target) + "." + property + ");\n").at(0);
        const std::vector<std::string> said = run(std::string(c.target) + "." + c.assignment + ";\n");
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back().substr(0, 9), "! SYS-22:") << said.back();
        EXPECT_EQ(run("out.report(" + std::string(c.target) + "." + property + ");\n").at(0), before);
    }
    // The largest size a widget can take is taken.
    EXPECT_EQ(run("l.width = 16777215; out.report(l.width);\n"), std::vector<std::string>{"16777215"});
}

// The opacity takes 0 to 1; a value outside is refused and the object shows what it had.
struct OpacityCase {
    const char* value;
    std::vector<std::string> reported;
    double shown;
};

void PrintTo(const OpacityCase& c, std::ostream* os) {
    printCaseName(os, c.value);
}

class Opacities : public UiScript, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(Opacities, TheRangeIsZeroToOne) {
    EXPECT_EQ(run(std::string("Label l { opacity = 0.5; }\ntry { l.opacity = ") + GetParam().value +
                  "; } catch (e) { out.report(e.message); }\nout.report(l.opacity);\n"),
              GetParam().reported);
    // Fully opaque needs no effect.
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget("l")->graphicsEffect());
    EXPECT_DOUBLE_EQ(effect && effect->isEnabled() ? effect->opacity() : 1.0, GetParam().shown);
}

const char* const kOpacityOutOfRange = "\"PropertyAccess_OutOfRange(JEX::Common::UI::DisplayObject, opacity)\"";
const OpacityCase kOpacities[] = {
    {"0.0", {"0"}, 0.0},
    {"1.0", {"1"}, 1.0},
    {"-0.1", {kOpacityOutOfRange, "0.5"}, 0.5},
    {"1.1", {kOpacityOutOfRange, "0.5"}, 0.5},
};
INSTANTIATE_TEST_SUITE_P(Values, Opacities, ::testing::ValuesIn(kOpacities));

TEST_F(DisplayObjects, ColorValues) {
    EXPECT_EQ(run("var c = new Color();\nout.report(c.rgba, c.getName());\n"
                  "var d = new Color(\"red\");\nout.report(d.r, d.g, d.b, d.a, d.getName());\n"
                  "var e = new Color(1, 2, 3, 4);\nout.report(e.rgba);\n"
                  "Label l { fgColor = 0xFF102030; }\nout.report(l.fgColor.getName());\n"),
              (std::vector<std::string>{"4278190080 \"#ff000000\"", "255 0 0 255 \"#ffff0000\"", "67174915",
                                        "\"#ff102030\""}));
}

TEST_F(DisplayObjects, AColourNameQtDoesNotKnowIsRefused) {
    EXPECT_EQ(run("var c = new Color(\"nosuchcolour\");\n"),
              (std::vector<std::string>{"! JEX::Common::UI::Color-1:1 General_InvalidColorName(nosuchcolour)"}));
}

TEST_F(DisplayObjects, AFontNameIsThatFamilyAtTenPoints) {
    EXPECT_EQ(run("Label l { font = \"DejaVu Sans\"; }\nout.report(l.font.kind, l.font.size);\n"
                  "var f = new Font(\"DejaVu Sans\", 12, true);\nl.font = f;\nout.report(l.font.size, l.font.bold);\n"),
              (std::vector<std::string>{"\"DejaVu Sans\" 10", "12 true"}));
    EXPECT_EQ(widget("l")->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(widget("l")->font().pointSize(), 12);
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

TEST_F(DisplayObjects, TheInactiveBackgroundIsWrittenAsAColour) {
    EXPECT_EQ(run("Label id1 { inactiveBgColor = 0xFF00FF00; }\nout.report(id1.inactiveBgColor.color.rgba);\n"),
              (std::vector<std::string>{"4278255360"}));
    EXPECT_EQ(widget("id1")->styleSheet(), QStringLiteral("#id1 {} #id1:disabled {background-color: #ff00ff00; } "));
}

} // namespace
} // namespace jex::test
