// The drawing surface and its pen, which the library does not offer to scripts yet: made from
// their classes here. The picture grows with the widget, with 128 pixels of reserve, stays
// transparent where nothing was drawn and keeps what was drawn; lines all start at the last
// moveTo; rectangles are outlines; the pen's line styles map to Qt's.

#include "ui_script_support.h"

#include <jex_ui/objects/canvas_object.h>
#include <jex_ui/objects/pen_object.h>

#include <jexrt/runtime/class.h>

namespace jex::test {
namespace {

using objects::ui::CanvasObject;
using objects::ui::PenObject;

class Canvases : public UiScript {
protected:
    void SetUp() override {
        canvasClass = CanvasObject::makeClass(context());
        penClass = PenObject::makeClass(context());
        canvasClass->freeze();
        penClass->freeze();
        canvasRef = canvasClass->instantiation({}, symbol_t(), symbol_t(), false);
        canvas().widget()->setParent(&base());
        canvas().widget()->setGeometry(0, 0, 200, 100);
        base().show();
        QCoreApplication::processEvents();
    }
    void showCanvas() {
        canvas().widget()->show();
        QCoreApplication::processEvents();
    }
    CanvasObject& canvas() { return *dynamic_cast<CanvasObject*>(canvasRef.get()); }
    void resize(int w, int h) {
        canvas().widget()->resize(w, h);
        QCoreApplication::processEvents();
    }
    QRgb at(int x, int y) { return canvas().canvas()->image().pixel(x, y); }
    static void write(Class& cls, const Reference::Local<IJEXObject>& o, const char16_t* name, Variant v) {
        cls.findMemberProperty(o.get(), symbol_t(string_t(name))).set(std::move(v), false);
    }
    static Variant read(Class& cls, const Reference::Local<IJEXObject>& o, const char16_t* name) {
        return cls.findMemberProperty(o.get(), symbol_t(string_t(name))).get();
    }
    static std::vector<Variant> numbers(std::initializer_list<double> values) {
        std::vector<Variant> out;
        for (double v : values)
            out.emplace_back(Primitive::Number(v));
        return out;
    }

    std::unique_ptr<Class> canvasClass;
    std::unique_ptr<Class> penClass;
    Reference::Local<IJEXObject> canvasRef;
};

TEST_F(Canvases, ThePictureGrowsWithReserveAndNeverShrinks) {
    const Reference::Local<IJEXObject> fresh = canvasClass->instantiation({}, symbol_t(), symbol_t(), false);
    EXPECT_TRUE(dynamic_cast<CanvasObject&>(*fresh).canvas()->image().isNull());
    showCanvas();
    const std::pair<QSize, QSize> steps[] = {
        {{200, 100}, {328, 228}}, {{300, 100}, {328, 228}}, {{400, 100}, {528, 228}}, {{100, 50}, {528, 228}}};
    canvas().fncRect(numbers({1, 1, 10, 10}));
    for (const auto& [shown, image] : steps) {
        SCOPED_TRACE(shown.width());
        resize(shown.width(), shown.height());
        EXPECT_EQ(canvas().canvas()->image().size(), image);
        EXPECT_EQ(at(1, 1), qRgb(0, 0, 0)) << "what was drawn is kept";
    }
}

TEST_F(Canvases, AGrownPictureIsTransparentWhereNothingWasDrawn) {
    showCanvas();
    resize(400, 100);
    const QImage& image = canvas().canvas()->image();
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    for (const QPoint p : {QPoint(0, 0), QPoint(300, 50), QPoint(527, 227)})
        EXPECT_EQ(image.pixel(p), 0u) << p.x() << "," << p.y();
}

TEST_F(Canvases, LinesStartAtTheLastMoveToAndRectanglesAreOutlines) {
    showCanvas();
    canvas().fncMoveTo(numbers({10.9, 5.2}));
    canvas().fncLineTo(numbers({20.7, 5.9}));
    EXPECT_EQ(at(10, 5), qRgb(0, 0, 0));
    EXPECT_EQ(at(20, 5), qRgb(0, 0, 0));
    EXPECT_EQ(at(21, 5), 0u);
    EXPECT_EQ(at(10, 6), 0u);
    canvas().fncMoveTo(numbers({50, 50}));
    canvas().fncLineTo(numbers({60, 50}));
    canvas().fncLineTo(numbers({60, 60}));
    EXPECT_EQ(at(55, 50), qRgb(0, 0, 0));
    EXPECT_EQ(at(55, 55), qRgb(0, 0, 0)) << "the second line starts at (50, 50) too";
    EXPECT_EQ(at(60, 55), 0u) << "not a connected path";
    canvas().fncRect(numbers({100, 10, 10, 10}));
    EXPECT_EQ(at(100, 10), qRgb(0, 0, 0));
    EXPECT_EQ(at(110, 20), qRgb(0, 0, 0));
    EXPECT_EQ(at(105, 15), 0u);
}

TEST_F(Canvases, APenOfWidthThreeDrawsThreePixelsWide) {
    showCanvas();
    const Reference::Local<IJEXObject> pen = penClass->instantiation({}, symbol_t(), symbol_t(), false);
    write(*penClass, pen, u"width", Variant(Primitive::Number(3)));
    // The property's type check needs the class registered: hand the pen over directly.
    canvas().setPen(dynamic_cast<PenObject&>(*pen).pen());
    EXPECT_EQ(canvas().pen().width(), 3);
    canvas().fncMoveTo(numbers({10, 20}));
    canvas().fncLineTo(numbers({40, 20}));
    EXPECT_EQ(at(25, 19), qRgb(0, 0, 0));
    EXPECT_EQ(at(25, 21), qRgb(0, 0, 0));
}

TEST_F(Canvases, LineStylesMapToQtsAndOthersAreKeptAsNumbers) {
    const Reference::Local<IJEXObject> ref = penClass->instantiation({}, symbol_t(), symbol_t(), false);
    auto& pen = dynamic_cast<PenObject&>(*ref);
    const std::pair<int, Qt::PenStyle> cases[] = {
        {1, Qt::DashLine}, {2, Qt::DashDotLine}, {3, Qt::DashDotDotLine}, {7, Qt::DashDotDotLine}, {0, Qt::SolidLine}};
    for (const auto& [number, style] : cases) {
        write(*penClass, ref, u"lineStyle", Variant(Primitive::Integer(number)));
        EXPECT_EQ(pen.pen().style(), style) << number;
        EXPECT_EQ(read(*penClass, ref, u"lineStyle").toInteger(), number);
    }
}

TEST_F(Canvases, ThePenReadsAsNotFoundWhileItsClassIsNotRegistered) {
    std::string seen;
    try {
        read(*canvasClass, canvasRef, u"pen");
    } catch (const jex_exception& e) {
        seen = shownException(e);
    }
    EXPECT_NE(seen.find("ClassAccess_ClassNotFound"), std::string::npos) << seen;
}

} // namespace
} // namespace jex::test
