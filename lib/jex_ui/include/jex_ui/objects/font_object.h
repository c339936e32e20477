#pragma once

// The script class "JEX::Common::UI::Font": a font family with a point size and the bold,
// italic, underline and strike-out attributes.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/comparable_interface.h>

#include <QFont>

#include <memory>
#include <vector>

namespace jex::objects::ui {

class FontObject : public core::Object, public IJEXComparableObject {
public:
    FontObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~FontObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    static Reference::Local<IJEXObject> fromQFont(ActorContext& context, const QFont& font);
    const QFont& getQFont() const { return mFont; }
    // The system's general font at 10 points.
    static QFont getDefaultFont();
    // A Font object gives its font; a primitive's text is a family at 10 points; any other
    // object fails with PropertyAccess_InvalidValue.
    static QFont convertToQFont(const Variant& value);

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
    // The text's advance width; from API 6 with mode true at least its bounding width.
    Variant fncGetWidth_v1(std::vector<Variant>&& args) const;
    Variant fncGetWidth_v2(std::vector<Variant>&& args) const;
    Variant fncGetHeight(std::vector<Variant>&& args) const;

    QFont mFont;

    JEX_CORE_CLASS_GLUE(FontObject)
};

} // namespace jex::objects::ui
