#pragma once

// The script class "JEX::Common::UI::Color": one colour with red, green, blue and alpha, and
// the library's one conversion of a script value to a colour.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/comparable_interface.h>

#include <QColor>

#include <memory>
#include <vector>

namespace jex::objects::ui {

class ColorObject : public core::Object, public IJEXComparableObject {
public:
    ColorObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ColorObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    static Reference::Local<IJEXObject> fromQColor(ActorContext& context, const QColor& color);
    const QColor& getQColor() const { return mColor; }
    // A text must be a colour Qt knows (else General_InvalidColorName); any other primitive
    // is an integer whose low 32 bits are 0xAARRGGBB.
    static QColor convertToQColor(const Primitive& value);
    // A Color object gives its colour, a Brush its brush's colour; any other value is taken
    // as a primitive.
    static QColor convertToQColor(const Variant& value);

    bool equalsEquivalent(const IJEXComparableObject& other) const override;

protected:
    void onCloning(IJEXObject& target) const override;
    // The value crosses to another actor inside the parcel, as a copy.
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

private:
    Variant constructor(std::vector<Variant>&& args);
    Variant fncSetHsv(std::vector<Variant>&& args);
    Variant fncGetHsv(std::vector<Variant>&& args) const;

    QColor mColor;

    JEX_CORE_CLASS_GLUE(ColorObject)
};

} // namespace jex::objects::ui
