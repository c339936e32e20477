// The sheet's colour properties name the colour names as their candidates (see
// property_candidates_support.h), as the other enumerated properties of the sheet do.

#include "property_candidates_support.h"
#include "ui_script_support.h"

namespace jex::test {
namespace {

class SpreadPropertyCandidates : public UiScript, public ::testing::WithParamInterface<CandidateCase> {
protected:
    SpreadPropertyCandidates() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

TEST_P(SpreadPropertyCandidates, NameTheEnumerationOfTheirConstants) {
    expectEnumerationCandidates(context(), GetParam());
}

const CandidateCase kCases[] = {
    {"JEX::Common::Spread::Spread", "selectedBgColor", "ColorName"},
    {"JEX::Common::Spread::Spread", "selectedFgColor", "ColorName"},
    {"JEX::Common::Spread::Spread", "editBgColor", "ColorName"},
    {"JEX::Common::Spread::Spread", "editFgColor", "ColorName"},
    {"JEX::Common::Spread::Spread", "activeCellHighlightStyle", "ActiveCellHighlightStyle"},
    {"JEX::Common::Spread::Spread", "scroll", "ScrollBarType"},
    {"JEX::Common::Spread::Spread", "pasteMode", "PasteMode"},
};
INSTANTIATE_TEST_SUITE_P(Enumerations, SpreadPropertyCandidates, ::testing::ValuesIn(kCases));

} // namespace
} // namespace jex::test
