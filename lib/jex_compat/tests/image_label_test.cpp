// The native base of the archive's image label: the label's total geometry scale for the
// archive's layout, and the archive's "_updateLayout" called after every font application.

#include "compat_actor_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

const std::string kLabels = kExtension4Groups +
                            "namespace T {\n"
                            "  class Label extends JEX::Compatible::V51::Extension4::ImageLabelBase {\n"
                            "    function _updateLayout() { root.out.report(\"layout\", font.size); }\n"
                            "  }\n"
                            "}\n"
                            "Form outer { x = 0; y = 0; width = 400; height = 300; horizontalScale = 2; verticalScale = 1.5;\n"
                            "  T::Label l { x = 0; y = 0; width = 100; height = 30; }\n"
                            "  JEX::Compatible::V51::Extension4::ImageLabelBase plain { x = 0; y = 40; width = 100; height = 30; }\n"
                            "}\n";

class CompatImageLabel : public CompatWindowScript {
protected:
    void SetUp() override {
        run(kLabels);
        ASSERT_TRUE(object("outer.l")) << (lines.empty() ? std::string() : lines.front());
    }
    double scale(const char* path, const char16_t* name) {
        return object(path)->property(symbol_t(string_t(name)), -1).get().toNumber();
    }
};

TEST_F(CompatImageLabel, ReadsTheTotalScaleOfItsParents) {
    EXPECT_EQ(scale("outer.l", u"<totalHorzScale>"), 2.0);
    EXPECT_EQ(scale("outer.l", u"<totalVertScale>"), 1.5);
    EXPECT_EQ(scale("outer.plain", u"<totalHorzScale>"), 2.0);
}

TEST_F(CompatImageLabel, EachAppliedFontLaysTheArchivesLabelOutAgain) {
    EXPECT_EQ(run("outer.l.font = new JEX::Common::UI::Font(\"Sans\", 14); outer.plain.font = outer.l.font;\n"),
              std::vector<std::string>{"\"layout\" 14"});
}

} // namespace
} // namespace jex::test
