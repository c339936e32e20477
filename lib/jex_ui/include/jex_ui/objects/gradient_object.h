#pragma once

// The script class "JEX::Common::UI::Gradient": a linear, radial or conical colour gradient
// with colour points, spread and geometry in fractions of the painted area, which a Brush
// paints.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/comparable_interface.h>

#include <QGradient>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::ui {

namespace constants {
enum class GradientType : std::int64_t { LINE = 1, RADIAL = 2, CONICAL = 3 };
enum class SpreadType : std::int64_t { PAD = 1, REFLECT = 2, REPEAT = 3 };
} // namespace constants

class GradientObject : public core::Object, public IJEXComparableObject {
public:
    GradientObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~GradientObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A new Gradient holding a copy of the Qt gradient; none (or no gradient) gives a linear
    // one from (0, 0) to (1, 1) without colour points.
    static Reference::Local<IJEXObject> fromQGradient(ActorContext& context, const QGradient* gradient);
    const QGradient* getQGradient() const { return mGradient.get(); }

    bool equalsEquivalent(const IJEXComparableObject& other) const override;

protected:
    void onCloning(IJEXObject& target) const override;
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

private:
    Variant constructor(std::vector<Variant>&& args);
    // A new drawing gradient of the kind, black at 0 and white at 1, stretched to the area.
    void initialize();
    // Carries kind, spread, direction, radius and angle; colour points start afresh.
    void copySettingsTo(GradientObject& target) const;
    std::int64_t lineDirection() const;
    void setLineDirection(std::int64_t direction);
    double radialSize() const;
    void setRadialSize(double size);
    double conicalAngle() const;
    void setConicalAngle(double angle);
    void setSpread(constants::SpreadType spread);
    void setPoint(const std::vector<Variant>& args, QGradient::Type kind, void (*apply)(QGradient&, const QPointF&));

    std::unique_ptr<QGradient> mGradient;
    constants::GradientType mType = constants::GradientType::LINE;
    constants::SpreadType mSpread = constants::SpreadType::PAD;
    std::int64_t mLineDirection = 2;

    JEX_CORE_CLASS_GLUE(GradientObject)
};

} // namespace jex::objects::ui
