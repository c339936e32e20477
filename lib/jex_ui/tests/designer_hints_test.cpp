// The designer hints of the controls that show a text: the class view offers Button and Label for
// placing on a form, the designer's alignment commands find their alignment properties and named
// values, and in-place editing edits the button's title and the label's value.

#include <jex_ui/objects/button_object.h>
#include <jex_ui/objects/label_object.h>

#include <jexrt/runtime/class_spec.h>

#include <gtest/gtest.h>

#include <any>
#include <cstdint>

namespace jex::test {
namespace {

struct HintCase {
    const char* what;
    const ClassSpec& (*spec)();
    const char16_t* edited;
    bool subtypes;
};

void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.what;
}

class DesignerHints : public ::testing::TestWithParam<HintCase> {
protected:
    const std::any* hint(const char16_t* key) const {
        const auto& hints = GetParam().spec().metadata();
        const auto found = hints.find(qname_t::fromString(string_t(key)));
        return found == hints.end() ? nullptr : &found->second;
    }
    string_t text(const char16_t* key) const {
        const std::any* value = hint(key);
        return value ? std::any_cast<string_t>(*value) : string_t();
    }
};

TEST_P(DesignerHints, PlaceableWithNamedAlignmentsAndItsTextEditedInPlace) {
    EXPECT_TRUE(GetParam().spec().isIdePlaceable());
    EXPECT_EQ(text(u"ide.horizontalAlign.property"), string_t(u"horizontalAlign"));
    EXPECT_EQ(text(u"ide.verticalAlign.property"), string_t(u"verticalAlign"));
    EXPECT_EQ(text(u"ide.horizontalAlign.right.text"), string_t(u"ALIGN_RIGHT"));
    ASSERT_NE(hint(u"ide.verticalAlign.bottom.value"), nullptr);
    EXPECT_EQ(std::any_cast<std::int64_t>(*hint(u"ide.verticalAlign.bottom.value")), 3);
    ASSERT_NE(hint(u"ide.directedit.allow"), nullptr);
    EXPECT_TRUE(std::any_cast<bool>(*hint(u"ide.directedit.allow")));
    EXPECT_EQ(text(u"ide.directedit.property"), string_t(GetParam().edited));
    EXPECT_EQ(hint(u"ide.hassubtype") != nullptr, GetParam().subtypes);
}

const HintCase kCases[] = {
    {"Button", &objects::ui::ButtonObject::spec, u"title", false},
    {"Label", &objects::ui::LabelObject::spec, u"value", true},
};
INSTANTIATE_TEST_SUITE_P(Controls, DesignerHints, ::testing::ValuesIn(kCases));

} // namespace
} // namespace jex::test
