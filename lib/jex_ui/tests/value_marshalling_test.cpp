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
