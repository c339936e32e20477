// Colours and fonts cross to other actors by value: a marshalled Color or Font unmarshals as
// a new object with an equal value.

#include "ui_script_support.h"

#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/font_object.h>

#include <jexrt/runtime/object_manager.h>

namespace jex::test {
namespace {

using objects::ui::ColorObject;
using objects::ui::FontObject;

class ValueMarshalling : public UiScript {
protected:
    template <typename T>
    Reference::Local<T> roundTrip(const Reference::Local<IJEXObject>& source) {
        ObjectManager& objects = context().objectManager();
        return objects.unmarshal(objects.marshal(source)).cast<T>();
    }
};

TEST_F(ValueMarshalling, AColourArrivesAsAnEqualCopy) {
    const Reference::Local<IJEXObject> source = ColorObject::fromQColor(context(), QColor(10, 20, 30, 40));
    const Reference::Local<ColorObject> copy = roundTrip<ColorObject>(source);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->getQColor(), QColor(10, 20, 30, 40));
    EXPECT_TRUE(Variant(copy).equalsEquivalent(Variant(source)));
}

TEST_F(ValueMarshalling, AFontArrivesAsAnEqualCopy) {
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    font.setBold(true);
    font.setStrikeOut(true);
    const Reference::Local<IJEXObject> source = FontObject::fromQFont(context(), font);
    const Reference::Local<FontObject> copy = roundTrip<FontObject>(source);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->getQFont(), font);
    EXPECT_TRUE(copy->getQFont().bold());
    EXPECT_TRUE(Variant(copy).equalsEquivalent(Variant(source)));
}

} // namespace
} // namespace jex::test

#include <jex_ui/objects/border_object.h>
#include <jex_ui/objects/brush_object.h>
#include <jex_ui/objects/gradient_object.h>
#include <jex_ui/objects/margin_object.h>
#include <jex_ui/objects/placement_object.h>

#include <QRadialGradient>

namespace jex::test {
namespace {

// Each drawing value arrives as a new object equivalent to the one sent.
TEST_F(ValueMarshalling, DrawingValuesArriveAsEqualCopies) {
    using namespace objects::ui;
    objects::ui::PlacementInfo placement;
    placement.width = PlacementValueWithUnit(50, PlacementUnit::Percent);
    const Reference::Local<IJEXObject> sources[] = {
        BrushObject::fromQBrush(context(), QBrush(Qt::red, Qt::CrossPattern)),
        BorderObject::fromBorderInfo(context(), BorderInfo(BorderStyle::DASHED, 3, 2, Qt::blue, 4)),
        MarginObject::fromQMargins(context(), QMargins(1, 2, 3, 4)),
        PlacementObject::fromPlacementInfo(context(), placement),
    };
    for (const Reference::Local<IJEXObject>& source : sources) {
        const Reference::Local<IJEXObject> copy = roundTrip<IJEXObject>(source);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), source.get());
        EXPECT_TRUE(Variant(copy).equalsEquivalent(Variant(source))) << source->cls().name().str().toStdString();
    }
}

// A Gradient carries its settings; its colour points start again from black and white.
TEST_F(ValueMarshalling, AGradientArrivesWithItsSettings) {
    QRadialGradient radial(0.5, 0.5, 0.3);
    radial.setSpread(QGradient::RepeatSpread);
    const Reference::Local<IJEXObject> source = objects::ui::GradientObject::fromQGradient(context(), &radial);
    const auto copy = roundTrip<objects::ui::GradientObject>(source);
    ASSERT_TRUE(copy);
    const auto* gradient = static_cast<const QRadialGradient*>(copy->getQGradient());
    ASSERT_EQ(gradient->type(), QGradient::RadialGradient);
    EXPECT_DOUBLE_EQ(gradient->radius(), 0.3);
    EXPECT_EQ(gradient->spread(), QGradient::RepeatSpread);
    EXPECT_EQ(gradient->stops().size(), 2);
}

} // namespace
} // namespace jex::test
