// The extra library's properties whose values are the constants of an enumeration say so in
// their declarations (see property_candidates_support.h): the print fields' alignments, which
// the IDE's property view offers by name, and the media player's state.

#include "property_candidates_support.h"
#include "ui_script_support.h"

namespace jex::test {
namespace {

class ExtraPropertyCandidates : public UiScript, public ::testing::WithParamInterface<CandidateCase> {
protected:
    ExtraPropertyCandidates() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}
};

TEST_P(ExtraPropertyCandidates, NameTheEnumerationOfTheirConstants) {
    expectEnumerationCandidates(context(), GetParam());
}

const CandidateCase kCases[] = {
    {"JEX::Common::Printing::TextField", "horizontalAlign", "HorizontalAlign"},
    {"JEX::Common::Printing::TextField", "verticalAlign", "VerticalAlign"},
    {"JEX::Common::Printing::ImageField", "horizontalAlign", "HorizontalAlign"},
    {"JEX::Common::Printing::ImageField", "verticalAlign", "VerticalAlign"},
    {"JEX::Common::Printing::ImageField", "resize", "ResizeType"},
    {"JEX::Experimental::UI::MediaPlayer", "state", "PlayerState"},
    {"JEX::Common::UI::HtmlView", "allowAction", "AllowAction"},
    {"JEX::Common::Printing::PrintPreview", "zoomMatchsize", "ZoomMatchSize"},
};
INSTANTIATE_TEST_SUITE_P(Enumerations, ExtraPropertyCandidates, ::testing::ValuesIn(kCases));

} // namespace
} // namespace jex::test
