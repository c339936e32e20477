// The Canvas: its declaration, the pen property and the drawing methods.

#include <jex_ui/objects/canvas_object.h>

#include <jex_ui/objects/pen_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QPainter>

#include <any>

namespace jex::objects::ui {

namespace {
int canvasCoordinate(const Variant& value) { return int(value.toPrimitive().toNumber()); }
} // namespace

CanvasObject::CanvasObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : DisplayObject(context, cls, subType) {
    auto* canvas = new QJEXCanvas();
    mCanvas = canvas;
    setWidget(canvas);
}

CanvasObject::~CanvasObject() = default;

const ClassSpec& CanvasObject::spec() {
    using MM = MethodModifier;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Experimental::UI::Canvas"), className(u"JEX::Common::UI::DisplayObject"), {},
        ClassFeature::Cloneable, {}, {}, {}, {declareProperty(ApiInfo(1), u"pen", RW, u"Pen")},
        {
            declareMethod(ApiInfo(1), u"moveTo", MM::None, {signature(u"void (num x, num y)")}),
            declareMethod(ApiInfo(1), u"lineTo", MM::None, {signature(u"void (num x, num y)")}),
            declareMethod(ApiInfo(1), u"rect", MM::None, {signature(u"void (num x, num y, num w, num h)")}),
        },
        {}, symbol_t(), {{className(u"ide.placeable"), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> CanvasObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<CanvasObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> CanvasObject& { return *dynamic_cast<CanvasObject*>(o); };
    cls->registerMemberProperty(
        sym(u"pen"), 1, [of](IJEXObject* o) { return Variant(PenObject::fromQPen(o->context(), of(o).pen())); },
        [of](IJEXObject* o, Variant&& v) {
            const auto* pen = dynamic_cast<const PenObject*>(v.object());
            of(o).setPen(pen ? pen->pen() : QPen());
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberMethod(
        sym(u"moveTo"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncMoveTo(std::move(args)); },
        N);
    cls->registerMemberMethod(
        sym(u"lineTo"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncLineTo(std::move(args)); },
        N);
    cls->registerMemberMethod(
        sym(u"rect"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncRect(std::move(args)); }, N);
    return cls;
}

void CanvasObject::onCloning(IJEXObject& clone) const {
    DisplayObject::onCloning(clone);
    JEX_ASSERT_X(dynamic_cast<CanvasObject*>(&clone) != nullptr, "the clone of a Canvas is a Canvas");
}

Variant CanvasObject::fncMoveTo(std::vector<Variant>&& args) {
    if (args.size() < 2)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mCurrentX = float(args[0].toPrimitive().toNumber());
    mCurrentY = float(args[1].toPrimitive().toNumber());
    return Variant();
}

Variant CanvasObject::fncLineTo(std::vector<Variant>&& args) {
    if (args.size() < 2)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const QLine line(int(mCurrentX), int(mCurrentY), canvasCoordinate(args[0]), canvasCoordinate(args[1]));
    if (!mCanvas || mCanvas->image().isNull())
        return Variant();
    {
        const std::unique_ptr<QPainter> painter = mCanvas->painter();
        painter->setPen(mPen);
        painter->drawLines(&line, 1);
    }
    mCanvas->update();
    return Variant();
}

Variant CanvasObject::fncRect(std::vector<Variant>&& args) {
    if (args.size() < 4)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const QRect rect(canvasCoordinate(args[0]), canvasCoordinate(args[1]), canvasCoordinate(args[2]),
                     canvasCoordinate(args[3]));
    if (!mCanvas || mCanvas->image().isNull())
        return Variant();
    {
        const std::unique_ptr<QPainter> painter = mCanvas->painter();
        painter->setPen(mPen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect);
    }
    mCanvas->update();
    return Variant();
}

} // namespace jex::objects::ui
