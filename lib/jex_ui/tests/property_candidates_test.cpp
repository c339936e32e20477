// The UI library's properties whose values are the constants of an enumeration say so in their
// declarations (see property_candidates_support.h).

#include "property_candidates_support.h"
#include "ui_script_support.h"

namespace jex::test {
namespace {

class PropertyCandidates : public UiScript, public ::testing::WithParamInterface<CandidateCase> {};

TEST_P(PropertyCandidates, NameTheEnumerationOfTheirConstants) {
    expectEnumerationCandidates(context(), GetParam());
}

const CandidateCase kCases[] = {
    {"JEX::Common::UI::Label", "border", "BorderType"},
    {"JEX::Common::UI::Label", "fgColor", "ColorName"},
    {"JEX::Common::UI::Label", "bgColor", "ColorName"},
    {"JEX::Common::UI::Label", "inactiveFgColor", "ColorName"},
    {"JEX::Common::UI::Label", "inactiveBgColor", "ColorName"},
    {"JEX::Common::UI::Label", "useMouseMove", "MouseMoveFlags"},
    {"JEX::Common::UI::Label", "acceptDrop", "DragDropFlags"},
    {"JEX::Common::UI::Label", "scroll", "ScrollBarType"},
    {"JEX::Common::UI::Button", "layout", "LayoutType"},
    {"JEX::Common::UI::LayoutContainerObject", "childLayout", "ChildLayoutType"},
    {"JEX::Common::UI::LayoutContainerObject", "horizontalAlign", "HorizontalAlign"},
    {"JEX::Common::UI::LayoutContainerObject", "verticalAlign", "VerticalAlign"},
    {"JEX::Common::UI::Button", "mode", "ButtonMode"},
    {"JEX::Common::UI::Button", "altKey", "FunctionKeyType"},
    {"JEX::Common::UI::Button", "nextTabKey", "FunctionKeyType"},
    {"JEX::Common::UI::Button", "prevTabKey", "FunctionKeyType"},
    {"JEX::Common::UI::Form", "useMouseWheel", "MouseWheelFlags"},
    {"JEX::Common::UI::Form", "useGesture", "GestureFlags"},
    {"JEX::Common::UI::ListBox", "selectionFgColor", "ColorName"},
    {"JEX::Common::UI::ListBox", "selectionBgColor", "ColorName"},
    {"JEX::Common::UI::ProgressBar", "barColor", "ColorName"},
    {"JEX::Common::UI::ProgressPopup", "barColor", "ColorName"},
    {"JEX::Common::UI::ProgressPopup", "barBorder", "BorderType"},
    {"JEX::Common::UI::TextBox", "selectAllOnFocus", "SelectMode"},
    {"JEX::Common::UI::TextBox", "autoComplete", "AutoCompleteMode"},
    {"JEX::Common::UI::StyleEdit", "caretLineColor", "ColorName"},
    {"JEX::Common::UI::StyleEdit", "wordWrapMode", "WordWrapMode"},
    {"JEX::Common::UI::SplitterFrame", "thumbColor", "ColorName"},
    {"JEX::Common::UI::TabForm", "tabFgColor", "ColorName"},
    {"JEX::Common::UI::TabForm", "tabBgColor", "ColorName"},
    {"JEX::Common::UI::ToolBox", "tabFgColor", "ColorName"},
    {"JEX::Common::UI::ToolBox", "tabBgColor", "ColorName"},
    {"JEX::Common::UI::ToolBox", "tabBorder", "BorderType"},
    {"JEX::Common::UI::Border", "style", "StyleType"},
    {"JEX::Common::UI::FlexView", "cursorColor", "ColorName"},
    {"JEX::Common::UI::FlexView", "cursorLineColor", "ColorName"},
    {"JEX::Common::UI::FlexView", "cursorTextColor", "ColorName"},
    {"JEX::Common::UI::FlexView", "titleBgColor", "ColorName"},
    {"JEX::Common::UI::FlexView", "titleFgColor", "ColorName"},
    {"JEX::Common::UI::Label", "horizontalAlign", "HorizontalAlign"},
    {"JEX::Common::UI::Label", "verticalAlign", "VerticalAlign"},
    {"JEX::Common::UI::Label", "resize", "ResizeType"},
    {"JEX::Common::UI::Button", "style", "ButtonStyle"},
    {"JEX::Common::UI::Button", "horizontalAlign", "HorizontalAlign"},
    {"JEX::Common::UI::Button", "verticalAlign", "VerticalAlign"},
    {"JEX::Common::UI::Button", "resize", "ResizeType"},
    {"JEX::Common::UI::ComboBox", "dropdownKey", "FunctionKeyType"},
    {"JEX::Common::UI::ComboBox", "selectionMode", "SelectionMode"},
    {"JEX::Common::UI::ComboBox", "textElideMode", "ElideMode"},
    {"JEX::Common::UI::EditObject", "imeMode", "ImeMode"},
    {"JEX::Common::UI::EditObject", "horizontalAlign", "HorizontalAlign"},
    {"JEX::Common::UI::EditObject", "verticalAlign", "VerticalAlign"},
    {"JEX::Common::UI::TextBox", "inputMode", "InputMode"},
    {"JEX::Common::UI::DateEdit", "disableHelper", "HelperMode"},
    {"JEX::Common::UI::Calendar", "firstDayOfWeek", "DayOfWeek"},
    {"JEX::Common::UI::ProgressBar", "barStyle", "BarStyle"},
    {"JEX::Common::UI::ProgressPopup", "barStyle", "BarStyle"},
    {"JEX::Common::UI::Root", "altKeyPriority", "KeyPriority"},
    {"JEX::Common::UI::Root", "indicator", "IndicatorMode"},
    {"JEX::Common::UI::Brush", "style", "BrushStyle"},
    {"JEX::Common::UI::Gradient", "spread", "SpreadType"},
    {"JEX::Common::UI::Animation", "easing", "EasingType"},
    {"JEX::Common::UI::Animation", "direction", "DirectionType"},
    {"JEX::Common::UI::AnimationParameter", "easing", "EasingType"},
    {"JEX::Common::UI::AnimationVisible", "effect", "EffectType"},
    {"JEX::Experimental::UI::Slider", "orientation", "Orientation"},
    {"JEX::Experimental::UI::Slider", "tickPosition", "TickPosition"},
};
INSTANTIATE_TEST_SUITE_P(Enumerations, PropertyCandidates, ::testing::ValuesIn(kCases));

} // namespace
} // namespace jex::test
