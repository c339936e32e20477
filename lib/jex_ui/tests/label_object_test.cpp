// The Label: its value and text, alignments by subtype, wrapping, rich text, the mnemonic
// switch, the picture with its sizing and fitting, clearing, cloning, and input that stops
// at the Label.

#include "ui_script_support.h"

#include <jex_ui/objects/label_object.h>

#include <jexrt/runtime/class_manager.h>

#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

namespace jex::test {
namespace {

using objects::ui::LabelObject;

class Labels : public UiScript {
protected:
    LabelObject& label(const char* path = "l") { return dynamic_cast<LabelObject&>(*object(path)); }
    QLabel& text(const char* path = "l") { return *label(path).textWidget(); }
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
    EXPECT_TRUE(makeOfSubtype(u"Number")->textWidget()->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(makeOfSubtype(u"Fixed")->textWidget()->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(makeOfSubtype(u"Integer")->textWidget()->alignment().testFlag(Qt::AlignLeft));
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

TEST_F(Labels, AClonesKeepsValuePictureAndAlignmentsButNotThePrefixSwitch) {
    run("Label l { value = \"v\"; horizontalAlign = 3; wordWrap = 0; resize = 2; imageWidth = 4; imageHeight = 3; }\n");
    label().setNoPrefix(false);
    label().setImage(pixmap(10, 10));
    const Reference::Local<IJEXObject> copy = label().clone();
    auto& clone = dynamic_cast<LabelObject&>(*copy);
    EXPECT_EQ(clone.value(), Primitive::String(string_t(u"v")));
    EXPECT_EQ(clone.horizontalAlign(), 3);
    EXPECT_EQ(clone.textWidget()->wordWrapMode(), 0);
    EXPECT_EQ(clone.shownImage().size(), QSize(4, 3));
    EXPECT_TRUE(clone.noPrefix());
}

} // namespace
} // namespace jex::test
