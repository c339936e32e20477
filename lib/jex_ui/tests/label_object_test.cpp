// The Label: its value and text, alignments by subtype, wrapping, rich text, the mnemonic
// switch, the picture with its sizing and fitting, clearing, cloning, and input that stops
// at the Label.

#include "ui_script_support.h"

#include <jex_ui/objects/container_object.h>
#include <jex_ui/objects/label_object.h>

#include <jexrt/runtime/class_manager.h>

#include <QtWidgets/private/qwidget_p.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

#include <ostream>

namespace jex::test {
namespace {

using objects::ui::LabelObject;

class Labels : public UiScript {
protected:
    LabelObject& label(const char* path = "l") { return dynamic_cast<LabelObject&>(*object(path)); }
    QLabel& text(const char* path = "l") { return *label(path).labelWidget(); }
    static QPixmap pixmap(int w, int h) {
        QPixmap p(w, h);
        p.fill(Qt::darkGreen);
        return p;
    }
    Reference::Local<LabelObject> makeOfSubtype(const char16_t* subType) {
        const Class& cls = context().classManager().get(qname_t::fromString(string_t(u"JEX::Common::UI::Label")));
        return Reference::Local<LabelObject>::make(context(), cls, sym(subType));
    }
};

TEST_F(Labels, ValueTitleFormatAndClear) {
    EXPECT_EQ(run("Label l { value = 12; }\nout.report(l.value, l.title);\n"
                  "l.title = \"abc\"; out.report(l.value); l.format = \"S1\"; out.report(l.format);\n"),
              (std::vector<std::string>{"12 \"12\"", "\"abc\"", "\"S1\""}));
    // The text is the value through the format: here the text from its second character.
    EXPECT_EQ(text().text(), QStringLiteral("bc"));
    label().setImage(pixmap(10, 10));
    run("l.clear();\n");
    EXPECT_EQ(text().text(), QString());
    EXPECT_TRUE(label().getImage().isNull());
}

TEST_F(Labels, NumbersStandRightOthersLeftAndTheAxesStayApart) {
    EXPECT_TRUE(makeOfSubtype(u"Number")->labelWidget()->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(makeOfSubtype(u"Fixed")->labelWidget()->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(makeOfSubtype(u"Integer")->labelWidget()->alignment().testFlag(Qt::AlignLeft));
    run("Label l { verticalAlign = 3; }\n");
    EXPECT_EQ(text().alignment(), Qt::AlignLeft | Qt::AlignBottom);
    run("l.horizontalAlign = 2;\n");
    EXPECT_EQ(text().alignment(), Qt::AlignHCenter | Qt::AlignBottom);
    EXPECT_EQ(qobject_cast<QLabel*>(label().widget())->alignment(), Qt::AlignHCenter | Qt::AlignBottom);
}

TEST_F(Labels, WrapModesRichTextAndPrefix) {
    EXPECT_EQ(run("Label l; out.report(l.wordWrap, Label.WRAPMODE_ANYWHERE);\n"), (std::vector<std::string>{"1 2"}));
    EXPECT_TRUE(text().wordWrap());
    run("l.wordWrap = 2;\n");
    EXPECT_FALSE(text().wordWrap());
    EXPECT_FALSE(text().sizePolicy().hasHeightForWidth());
    EXPECT_EQ(run("out.report(l.wordWrap);\n").front(), "2");
    EXPECT_EQ(run("l.richText = true; l.title = \"<b>x</b>\";\n"), std::vector<std::string>{});
    EXPECT_EQ(text().textFormat(), Qt::RichText);
    // By default "&" shows as written; without the switch it marks a mnemonic of the Label.
    EXPECT_EQ(text().buddy(), nullptr);
    label().setNoPrefix(false);
    EXPECT_EQ(text().buddy(), label().widget());
    EXPECT_EQ(run("l.wordWrap = 3;\n").front().substr(0, 9), "! SYS-22:");
}

TEST_F(Labels, PictureSizesAndFitting) {
    run("Form f { x = 0; y = 0; width = 300; height = 300; Label l { x = 5; y = 6; width = 20; height = 20; "
        "resize = 1; imageWidth = 100; imageHeight = 50; } }\n");
    LabelObject& l = label("f.l");
    l.setImage(pixmap(200, 200));
    EXPECT_EQ(l.shownImage().size(), QSize(50, 50));
    run("f.l.resize = 2;\n");
    EXPECT_EQ(l.shownImage().size(), QSize(100, 50));
    run("f.l.resize = 0;\n");
    EXPECT_EQ(l.shownImage().size(), QSize(200, 200));
    l.setImage(pixmap(20, 10));
    run("f.horizontalScale = 1.5; f.verticalScale = 1.5;\n");
    EXPECT_EQ(l.shownImage().size(), QSize(30, 15));
    // The frame follows the shown picture and stays unscaled.
    label("f.l").setFitToImageSize(true);
    sync();
    EXPECT_EQ(l.frame(), QRect(5, 6, 30, 15));
    EXPECT_EQ(l.widget()->geometry().size(), QSize(30, 15));
    // The script reads the picture as shown.
    EXPECT_EQ(run("out.report(f.l.image.width, f.l.image.height);\n").back(), "30 15");
}

TEST_F(Labels, AClickStopsAtTheLabel) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 200; height = 100;\n"
                  "  function OnClicked(e) { root.out.report(\"form\"); }\n"
                  "  Label l { x = 0; y = 0; width = 50; height = 20;\n"
                  "    function OnClicked(e) { root.out.report(\"label\"); return false; } }\n"
                  "}\n"),
              std::vector<std::string>{});
    base().show();
    QTest::mouseClick(widget("f.l"), Qt::LeftButton);
    EXPECT_EQ(lines, std::vector<std::string>{"\"label\""});
}

// A declared Label's widget is made on its Form's content and stays there: moved in later,
// Qt would resolve its font, palette and style once more.
TEST_F(Labels, ADeclaredLabelsWidgetIsMadeOnItsFormAndNotMoved) {
    // Counts the moves of finished Label widgets; the one a widget makes while it is being
    // constructed on its parent reaches a widget that is no Label widget yet.
    struct Moves : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::ParentChange && qobject_cast<objects::ui::QJEXCommonUiLabelWidget*>(watched))
                ++count;
            return false;
        }
    } moves;
    qApp->installEventFilter(&moves);
    const std::vector<std::string> out = run("Form f { x = 0; y = 0; width = 200; height = 100;\n"
                                             "  Label a { title = \"a\"; } Label b { value = 2; } }\n");
    qApp->removeEventFilter(&moves);
    ASSERT_EQ(out, std::vector<std::string>{});
    EXPECT_EQ(moves.count, 0);
    const QWidget* content = dynamic_cast<objects::ui::ContainerObject&>(*object("f")).containerWidget();
    EXPECT_EQ(widget("f.a")->parentWidget(), content);
    EXPECT_EQ(widget("f.b")->parentWidget(), content);
    EXPECT_EQ(text("f.a").text(), QStringLiteral("a"));
    EXPECT_EQ(text("f.b").alignment(), Qt::AlignLeft | Qt::AlignTop);
}

TEST_F(Labels, AClonesKeepsValuePictureAndAlignmentsButNotThePrefixSwitch) {
    run("Label l { value = \"v\"; horizontalAlign = 3; wordWrap = 0; resize = 2; imageWidth = 4; imageHeight = 3; }\n");
    label().setNoPrefix(false);
    label().setImage(pixmap(10, 10));
    const Reference::Local<IJEXObject> copy = label().clone();
    auto& clone = dynamic_cast<LabelObject&>(*copy);
    EXPECT_EQ(clone.value(), Primitive::String(string_t(u"v")));
    EXPECT_EQ(clone.horizontalAlign(), 3);
    EXPECT_EQ(clone.labelWidget()->wordWrapMode(), 0);
    EXPECT_EQ(clone.shownImage().size(), QSize(4, 3));
    EXPECT_TRUE(clone.noPrefix());
}

// Under every sheet, above it or its own, a Label is one widget that draws its text itself:
// no inner widget for a sheet's rules to reach (a border drawn around the text inside the
// cell's), and no second widget for Qt to polish, lay out and delete.
struct SheetCase {
    const char* what;
    const char* appSheet;
    const char* form;   // in the Form's declaration, before its Label
    const char* source; // after it
};

const SheetCase kSheets[] = {
    {"no sheet", nullptr, "", ""},
    {"the Form's, set later", nullptr, "", "f._optionalStyle = \"QLabel { border: 2px solid red; }\";\n"},
    {"the Form's, declared with it", nullptr, "_optionalStyle = \"QLabel { border: 2px solid red; }\"; ", ""},
    {"the Label's own", nullptr, "", "f.l._optionalStyle = \"QLabel { margin: 2px; }\";\n"},
    {"the Label's colours", nullptr, "", "f.l.bgColor = 0xFF00FF00; f.l.fgColor = 0xFF0000FF;\n"},
    {"the application's", "QFrame { border: 2px solid red; }", "", ""},
};

void PrintTo(const SheetCase& c, std::ostream* out) {
    *out << c.what;
}

class UnderSheets : public Labels, public ::testing::WithParamInterface<SheetCase> {
protected:
    void TearDown() override {
        qApp->setStyleSheet(QString());
        Labels::TearDown();
    }
};

TEST_P(UnderSheets, ALabelIsOneWidgetThatShowsItsText) {
    const SheetCase& c = GetParam();
    if (c.appSheet)
        qApp->setStyleSheet(QString::fromUtf8(c.appSheet));
    ASSERT_EQ(run(std::string("Form f { ") + c.form + "Label l { title = \"Ag\"; } }\n" + c.source),
              std::vector<std::string>{});
    QWidget& shown = *widget("f.l");
    EXPECT_EQ(shown.findChildren<QWidget*>(), QList<QWidget*>{}) << c.what;
    EXPECT_EQ(qobject_cast<QLabel*>(&shown)->text(), QStringLiteral("Ag")) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Sheets, UnderSheets, ::testing::ValuesIn(kSheets));

// A sheet's padding moves the text by itself, once: the text is not laid out a second time
// inside the padded area, whichever sheet gives the padding.
TEST_F(Labels, ASheetsPaddingMovesTheTextOnce) {
    // The leftmost column where the grabbed Label shows ink (a pixel darker than its background).
    const auto inkStart = [](QWidget& shown) {
        const QImage image = shown.grab().toImage();
        const int background = qGray(image.pixel(image.width() - 1, image.height() - 1));
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (qGray(image.pixel(x, y)) < background - 80)
                    return x;
            }
        }
        return -1;
    };
    for (const char* sheet : {"f.l._optionalStyle = \"QLabel { padding-left: 9px; }\";\n",
                              "f._optionalStyle = \"QLabel { padding-left: 9px; }\";\n"}) {
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 200; height = 100;\n"
                      "  Label l { x = 0; y = 0; width = 120; height = 30; title = \"Hg\"; } }\n"),
                  std::vector<std::string>{});
        const int plain = inkStart(*widget("f.l"));
        ASSERT_GE(plain, 0);
        ASSERT_EQ(run(sheet), std::vector<std::string>{});
        EXPECT_EQ(inkStart(*widget("f.l")) - plain, 9) << sheet;
        ASSERT_EQ(run("f.delete();\n"), std::vector<std::string>{});
    }
}

// The text is drawn in the Label's font, whether or not it carries a sheet of its own, and in
// the application's text colour, not the light one a Form's transparent content hands down.
TEST_F(Labels, TheTextTakesTheLabelsFontAndTheApplicationsColours) {
    const QColor application = QApplication::palette().color(QPalette::WindowText);
    const std::pair<const char*, QColor> cases[] = {
        {"", application},
        {"fgColor = 0xFF0000FF; ", QColor(0, 0, 255)},
        {"_optionalStyle = \"QLabel { margin: 2px; }\"; ", application},
    };
    for (const auto& [settings, colour] : cases) {
        ASSERT_EQ(run(std::string("Form f { Label l { ") + settings + "font = new Font(\"DejaVu Sans\", 20); } }\n"),
                  std::vector<std::string>{});
        EXPECT_EQ(text("f.l").font().pointSize(), 20) << settings;
        ASSERT_EQ(run("f.l.font = new Font(\"DejaVu Sans\", 14);\n"), std::vector<std::string>{});
        EXPECT_EQ(text("f.l").font().pointSize(), 14) << settings;
        EXPECT_EQ(text("f.l").palette().color(QPalette::WindowText), colour) << settings;
        ASSERT_EQ(run("f.delete();\n"), std::vector<std::string>{});
    }
}

// Labels shown again in a shown, drawn Form leave their repaints to the Form's area: none of
// their widgets waits in the window's list of widgets to repaint, which each hide or deletion
// before the next paint searches once for every widget it takes (a Form of many Labels closed
// before it was drawn again cost the square of their number).
TEST_F(Labels, ShownLabelsWaitInNoRepaintListOfTheirWindow) {
    constexpr int kLabels = 8;
    std::string source = "Form f { x = 0; y = 0; width = 400; height = 300;\n";
    for (int i = 0; i < kLabels; ++i)
        source += "  Label l" + std::to_string(i) + " { y = " + std::to_string(20 * i) + "; title = \"t\"; }\n";
    run(source + "}\n");
    const auto everyLabel = [](const char* visible) {
        std::string lines;
        for (int i = 0; i < kLabels; ++i)
            lines += "f.l" + std::to_string(i) + ".visible = " + visible + ";\n";
        return lines;
    };
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    EXPECT_EQ(run(everyLabel("false")), std::vector<std::string>{});
    base().repaint();
    EXPECT_EQ(run(everyLabel("true")), std::vector<std::string>{});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    int listed = 0;
    for (int i = 0; i < kLabels; ++i) {
        LabelObject& shown = label(("f.l" + std::to_string(i)).c_str());
        ASSERT_TRUE(shown.widget()->isVisible());
        listed += QWidgetPrivate::get(shown.widget())->inDirtyList ? 1 : 0;
    }
    EXPECT_EQ(listed, 0);
}

} // namespace
} // namespace jex::test
