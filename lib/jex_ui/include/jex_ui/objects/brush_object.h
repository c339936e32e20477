#pragma once

// The script class "JEX::Common::UI::Brush": a fill, a solid colour, a pattern in a colour, a
// gradient or a texture, and the library's one conversion of a script value to a fill.

#include <jex_core/class_glue.h>

#include <jex_ui/objects/value_object.h>

#include <QBrush>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::ui {

namespace constants {
// The script's brush styles: -1 none, 0 solid, 1 to 13 the patterns, 20 to 22 the gradients
// and 30 a texture, which only arise from the brush itself.
enum class BrushStyle : std::int64_t {
    NOBRUSH = -1,
    SOLID = 0,
    CDIAGONAL = 13,
    LINEARGRADIENT = 20,
    RADIALGRADIENT = 21,
    CONICALGRADIENT = 22,
    TEXTURE = 30,
};
} // namespace constants

// The fill painted and the script's style number, which can differ from the fill's own style.
struct BrushValue {
    QBrush brush;
    constants::BrushStyle style = constants::BrushStyle::SOLID;
    bool operator==(const BrushValue& other) const { return brush == other.brush && style == other.style; }
};

class BrushObject : public ValueObject<BrushObject, BrushValue> {
public:
    BrushObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~BrushObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Tests in this order: a Brush, a Color, an Image, a Gradient, then the value as a
    // colour primitive, painted solid.
    static QBrush convertToQBrush(const Variant& value);
    static QBrush convertToQBrush(const Primitive& value);
    static Reference::Local<IJEXObject> fromQBrush(ActorContext& context, const QBrush& brush);
    const QBrush& getQBrush() const { return mValue.brush; }
    // A pattern style sets its Qt pattern; gradient and texture styles leave the brush alone,
    // any other value clears it.
    static void setBrushStyle(QBrush& brush, constants::BrushStyle style);

private:
    static constants::BrushStyle styleFromQBrush(const QBrush& brush);
    Variant constructor(std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(BrushObject)
};

} // namespace jex::objects::ui
