// The previous generation's image: rotation and brightness with their range errors, the copy
// its constructor makes, and the auto-update registry that calls registered methods back after
// every change, holding no object alive and surviving callbacks that change the registry.

#include "compat_actor_support.h"

#include <jex_compat/objects/image_object.h>

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

// "first" and "second" report each call; "first" may be told to change the image again.
const std::string kWatchers =
    "import \"plugin://jex_compat/Standard/Prepare\";\n"
    "namespace T {\n"
    "  class Watcher extends JEX::Common::Core::Object {\n"
    "    property nested { get { return n; } set(v) { n = v; } var n = false; }\n"
    "    function first(img) {\n"
    "      root.out.report(\"first\", img.width, img.height);\n"
    "      if (nested) { nested = false; img.Rotate(1); }\n"
    "    }\n"
    "    function second(img) { root.out.report(\"second\"); }\n"
    "  }\n"
    "}\n"
    "T::Watcher w;\n"
    "Form f { Label gone; }\n";

class CompatImage : public CompatWindowScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kWatchers), std::vector<std::string>{}); }

    // A compatibility image "img" under the root, holding a copy of the picture.
    void makeImage(const QImage& picture) {
        const Reference::Local<IJEXObject> source = objects::ui::ImageObject::fromQImage(context(), picture);
        std::vector<Variant> args;
        args.emplace_back(source);
        const Reference::Local<IJEXObject> image =
            context()
                .classManager()
                .get(qn(u"JEX::Compatible::V51::Extension4::Image"))
                .instantiation(std::move(args), sym(u"img"), symbol_t(), false);
        context().rootObject()->appendChild(image, sym(u"img"), Handle::Id());
    }
    QImage picture() {
        return dynamic_cast<objects::ui::ImageObject&>(*context().rootObject()->getChild(sym(u"img")))
            .getQPixmap()
            .toImage();
    }
    Reference::Local<IJEXObject> image() { return context().rootObject()->getChild(sym(u"img")); }
    // The registry's hidden members, which only native code reaches.
    void call(const char16_t* method, const char* target = nullptr, const char16_t* callback = nullptr) {
        std::vector<Variant> args;
        if (target)
            args.emplace_back(Reference::Local<IJEXObject>(object(target) ? object(target)->handleId()
                                                                         : context().rootObject()->getChild(
                                                                               symbol_t(string_t(QString::fromLatin1(target))))->handleId()));
        if (callback)
            args.emplace_back(Primitive::String(string_t(callback)));
        image()->method(symbol_t(string_t(method)), -1).invoke(std::move(args), false);
    }
    bool hasAutoUpdate() { return image()->property(sym(u"<hasAutoUpdate>"), -1).get().toBoolean(); }
    static QImage filled(int w, int h, QColor colour) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    }
};

TEST_F(CompatImage, RotationTurnsThePictureAndRefusesOtherDirections) {
    makeImage(filled(40, 30, Qt::red));
    EXPECT_EQ(run("img.Rotate(JEX::Compatible::V51::Extension4::Image.deg90); out.report(img.width, img.height);\n"
                  "img.Rotate(1); out.report(img.width, img.height);\n"
                  "try { img.Rotate(3); } catch (e) { out.report(e.Code); }\n"),
              (std::vector<std::string>{"30 40", "30 40", "1"}));
}

TEST_F(CompatImage, BrightnessMovesTheValueAndKeepsThePictureOnARangeError) {
    makeImage(filled(4, 3, QColor(200, 40, 40, 128)));
    EXPECT_EQ(run("try { img.ModifyBrightness(256); } catch (e) { out.report(e.Code); }\n"
                  "try { img.ModifyBrightness(-256); } catch (e) { out.report(e.Code); }\n"),
              (std::vector<std::string>{"1", "1"}));
    const QColor kept = picture().pixelColor(1, 1);
    EXPECT_NEAR(kept.red(), 200, 1) << "unchanged by the refused calls";
    EXPECT_NEAR(kept.green(), 40, 1);
    EXPECT_EQ(kept.alpha(), 128);
    run("img.ModifyBrightness(255);\n");
    QColor bright = picture().pixelColor(1, 1);
    EXPECT_EQ(bright.value(), 255);
    EXPECT_EQ(bright.alpha(), 128);
    EXPECT_NEAR(bright.hue(), QColor(200, 40, 40).hue(), 1);
    run("img.ModifyBrightness(-255);\n");
    EXPECT_EQ(picture().pixelColor(1, 1), QColor(0, 0, 0, 128));
}

TEST_F(CompatImage, TheConstructorCopiesAnImageAndNothingElse) {
    makeImage(filled(5, 6, Qt::blue));
    EXPECT_EQ(run("var a = new JEX::Compatible::V51::Extension4::Image(img);\n"
                  "var b = new JEX::Compatible::V51::Extension4::Image(null);\n"
                  "out.report(a.width, a.height, b.width);\n"),
              std::vector<std::string>{"5 6 0"});
}

TEST_F(CompatImage, RegisteredMethodsAreCalledOncePerChange) {
    makeImage(filled(2, 2, Qt::red));
    call(u"<registerAutoUpdate>", "w", u"first");
    call(u"<registerAutoUpdate>", "w", u"FIRST");
    EXPECT_EQ(run("img.Rotate(0); img.setMaskColor(0xFF000000);\n"), (std::vector<std::string>{"\"first\" 2 2"}));
    call(u"<removeAutoUpdate>", "w", u"first");
    EXPECT_TRUE(hasAutoUpdate()) << "until the next pass";
    call(u"<doUpdate>");
    EXPECT_FALSE(hasAutoUpdate());
    call(u"<registerAutoUpdate>", "w", u"second");
    call(u"<removeAutoUpdate>", "w", u"second");
    call(u"<registerAutoUpdate>", "w", u"second");
    EXPECT_EQ(run("img.loadImage(\"nothing:/here.png\");\n").size(), 1u) << "a failed load updates nothing";
    EXPECT_EQ(run("img.removeImage();\n"), (std::vector<std::string>{"\"second\""}));
}

// Entries of an object gone are dropped; a live object without the method stays registered.
TEST_F(CompatImage, EntriesOfObjectsGoneAreDropped) {
    makeImage(filled(2, 2, Qt::red));
    call(u"<registerAutoUpdate>", "f.gone", u"first");
    call(u"<registerAutoUpdate>", "w", u"missing");
    run("f.gone.delete();\n");
    context().referenceManager().fullGC(false);
    call(u"<doUpdate>");
    EXPECT_TRUE(hasAutoUpdate());
    call(u"<removeAutoUpdate>", "w", u"missing");
    call(u"<doUpdate>");
    EXPECT_FALSE(hasAutoUpdate());
}

// A callback that changes the image again runs a pass of its own inside the outer one; the
// outer walk then goes on with what it started with.
TEST_F(CompatImage, ACallbackMayChangeTheImageAgain) {
    makeImage(filled(3, 1, Qt::red));
    call(u"<registerAutoUpdate>", "w", u"first");
    call(u"<registerAutoUpdate>", "w", u"second");
    EXPECT_EQ(run("w.nested = true; img.Rotate(1);\n"),
              (std::vector<std::string>{"\"first\" 3 1", "\"first\" 3 1", "\"second\"", "\"second\""}));
}

} // namespace
} // namespace jex::test
