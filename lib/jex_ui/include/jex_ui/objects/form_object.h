#pragma once

// The script class "JEX::Common::UI::Form": the surface on which applications place their
// controls. Its widget is a scroll area around a transparent content widget that holds the
// children; its own geometry and font scales reach all its descendants.

#include <jex_ui/objects/layout_container_object.h>

#include <QPointer>

class QFrame;
class QScrollArea;

namespace jex::objects::ui {

class FormObject : public LayoutContainerObject {
public:
    FormObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~FormObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QWidget* containerWidget() const override;
    ScaleFactor unitGeometryScale() const override { return mUnitGeometryScale; }
    double unitFontScale() const override { return mUnitFontScale; }
    void setHorizontalScale(double scale);
    void setVerticalScale(double scale);
    void setFontScale(double scale);

private:
    QPointer<QFrame> mContent;
    ScaleFactor mUnitGeometryScale;
    double mUnitFontScale = 1.0;

    JEX_CORE_CLASS_GLUE(FormObject)
};

} // namespace jex::objects::ui
