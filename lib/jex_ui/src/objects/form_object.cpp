// The Form: its declaration, its widgets (a scroll area around a transparent content widget)
// and its own scales, which reach the frames and fonts of everything on it.

#include <jex_ui/objects/form_object.h>

#include <jex_ui/widgets/scalable_layout.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QFrame>
#include <QScrollArea>

namespace jex::objects::ui {

FormObject::FormObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : LayoutContainerObject(context, cls, subType) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    mContent = new QFrame;
    mContent->setObjectName(QStringLiteral("jex-form-content"));
    mContent->setAttribute(Qt::WA_TranslucentBackground);
    mContent->setAttribute(Qt::WA_NoSystemBackground);
    new QJEXScalableLayout(mContent);
    area->setWidget(mContent);
    setWidget(area);
}

FormObject::~FormObject() = default;

const ClassSpec& FormObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::Form"), className(u"JEX::Common::UI::LayoutContainerObject"), {},
        ClassFeature::Cloneable, {}, {}, {},
        {
            declareProperty(ApiInfo(1), u"horizontalScale", RW, u"num", Validator::Range(0.001, 10.0)),
            declareProperty(ApiInfo(1), u"verticalScale", RW, u"num", Validator::Range(0.001, 10.0)),
            declareProperty(ApiInfo(1), u"fontScale", RW, u"num", Validator::Range(0.001, 10.0)),
        },
        {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> FormObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<FormObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> FormObject& { return *static_cast<FormObject*>(object); };
    cls->registerMemberProperty(
        sym(u"horizontalScale"), 1,
        [of](IJEXObject* o) { return Variant(Primitive::Number(of(o).mUnitGeometryScale.horizontal)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setHorizontalScale(v.toNumber()); }, TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"verticalScale"), 1,
        [of](IJEXObject* o) { return Variant(Primitive::Number(of(o).mUnitGeometryScale.vertical)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setVerticalScale(v.toNumber()); }, TypeInfo::Number(false), N);
    cls->registerMemberProperty(
        sym(u"fontScale"), 1, [of](IJEXObject* o) { return Variant(Primitive::Number(of(o).mUnitFontScale)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFontScale(v.toNumber()); }, TypeInfo::Number(false), N);
    return cls;
}

QWidget* FormObject::containerWidget() const {
    return mContent.data();
}

void FormObject::setHorizontalScale(double scale) {
    mUnitGeometryScale.horizontal = scale;
    invalidateDescendantGeometry();
}

void FormObject::setVerticalScale(double scale) {
    mUnitGeometryScale.vertical = scale;
    invalidateDescendantGeometry();
}

void FormObject::setFontScale(double scale) {
    mUnitFontScale = scale;
    forEachDisplayChild([](DisplayObject& child) { child.setFont(child.font()); });
}

} // namespace jex::objects::ui
