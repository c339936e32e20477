// The library's entry point and the tables behind it: the runtime's loader calls the entry
// point once per load of the file; the first specs request of the process fills the tables,
// later requests and every class request only read them. Every class is of window mode, so
// the runtime loads them into window contexts only.

#include <jex_core/class_tables.h>

#include <jex_ui/objects/animation_object.h>
#include <jex_ui/objects/animation_parameter_object.h>
#include <jex_ui/objects/animation_visible_object.h>
#include <jex_ui/objects/border_object.h>
#include <jex_ui/objects/brush_object.h>
#include <jex_ui/objects/button_object.h>
#include <jex_ui/objects/calendar_object.h>
#include <jex_ui/objects/check_box_object.h>
#include <jex_ui/objects/check_item_object.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/combo_box_object.h>
#include <jex_ui/objects/combo_item_object.h>
#include <jex_ui/objects/compat_root_object.h>
#include <jex_ui/objects/container_object.h>
#include <jex_ui/objects/date_edit_object.h>
#include <jex_ui/objects/dialog_object.h>
#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/edit_box_object.h>
#include <jex_ui/objects/edit_object.h>
#include <jex_ui/objects/flex_cell_object.h>
#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_row_object.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/objects/focus_object.h>
#include <jex_ui/objects/font_object.h>
#include <jex_ui/objects/form_object.h>
#include <jex_ui/objects/frame_window_object.h>
#include <jex_ui/objects/gradient_object.h>
#include <jex_ui/objects/group_box_object.h>
#include <jex_ui/objects/icon_view_item_object.h>
#include <jex_ui/objects/icon_view_object.h>
#include <jex_ui/objects/imageFilter_object.h>
#include <jex_ui/objects/image_object.h>
#include <jex_ui/objects/label_object.h>
#include <jex_ui/objects/layout_container_object.h>
#include <jex_ui/objects/list_box_object.h>
#include <jex_ui/objects/list_item_object.h>
#include <jex_ui/objects/margin_object.h>
#include <jex_ui/objects/number_edit_object.h>
#include <jex_ui/objects/option_button_object.h>
#include <jex_ui/objects/option_item_object.h>
#include <jex_ui/objects/placement_object.h>
#include <jex_ui/objects/progress_bar_object.h>
#include <jex_ui/objects/progress_popup_object.h>
#include <jex_ui/objects/root_object.h>
#include <jex_ui/objects/slider_object.h>
#include <jex_ui/objects/splitter_form_object.h>
#include <jex_ui/objects/splitter_frame_object.h>
#include <jex_ui/objects/style_edit_object.h>
#include <jex_ui/objects/tab_form_object.h>
#include <jex_ui/objects/tab_frame_object.h>
#include <jex_ui/objects/textbox_object.h>
#include <jex_ui/objects/tool_box_form_object.h>
#include <jex_ui/objects/tray_icon_object.h>
#include <jex_ui/objects/tool_box_object.h>
#include <jex_ui/objects/tree_item_object.h>
#include <jex_ui/objects/tree_view_object.h>
#include <jex_ui/objects/window_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/plugin_loader.h>

#include <utility>

using namespace jex;
using namespace jex::objects::ui;

namespace {

#define JEX_UI_REGISTER_CLASS(Cls) JEX_ENTER_CLASS(library, Cls, ContextMode::Window)

// One statement per class, in the library's fixed order: every class after the classes it
// derives from. The classes that are not built yet keep their places free.
void registerAllClasses(core::ClassLibrary& library) {
    JEX_UI_REGISTER_CLASS(ColorObject);
    JEX_UI_REGISTER_CLASS(ImageObject);
    JEX_UI_REGISTER_CLASS(ImageFilterObject);
    JEX_UI_REGISTER_CLASS(BrushObject);
    JEX_UI_REGISTER_CLASS(GradientObject);
    JEX_UI_REGISTER_CLASS(FontObject);
    JEX_UI_REGISTER_CLASS(BorderObject);
    JEX_UI_REGISTER_CLASS(DragSourceObject);
    JEX_UI_REGISTER_CLASS(DisplayObject);
    JEX_UI_REGISTER_CLASS(FocusObject);
    JEX_UI_REGISTER_CLASS(ContainerObject);
    JEX_UI_REGISTER_CLASS(LayoutContainerObject);
    JEX_UI_REGISTER_CLASS(WindowObject);
    JEX_UI_REGISTER_CLASS(FrameWindowObject);
    JEX_UI_REGISTER_CLASS(RootObject);
    JEX_UI_REGISTER_CLASS(DialogObject);
    JEX_UI_REGISTER_CLASS(FormObject);
    JEX_UI_REGISTER_CLASS(ButtonObject);
    JEX_UI_REGISTER_CLASS(LabelObject);
    JEX_UI_REGISTER_CLASS(OptionButtonObject);
    JEX_UI_REGISTER_CLASS(OptionItemObject);
    JEX_UI_REGISTER_CLASS(CheckBoxObject);
    JEX_UI_REGISTER_CLASS(CheckItemObject);
    JEX_UI_REGISTER_CLASS(EditObject);
    JEX_UI_REGISTER_CLASS(EditBoxObject);
    JEX_UI_REGISTER_CLASS(ListBoxObject);
    JEX_UI_REGISTER_CLASS(ListItemObject);
    JEX_UI_REGISTER_CLASS(ComboBoxObject);
    JEX_UI_REGISTER_CLASS(ComboItemObject);
    JEX_UI_REGISTER_CLASS(TextBoxObject);
    JEX_UI_REGISTER_CLASS(SliderObject);
    JEX_UI_REGISTER_CLASS(NumberEditObject);
    JEX_UI_REGISTER_CLASS(DateEditObject);
    JEX_UI_REGISTER_CLASS(SplitterFrameObject);
    JEX_UI_REGISTER_CLASS(SplitterFormObject);
    JEX_UI_REGISTER_CLASS(TabFrameObject);
    JEX_UI_REGISTER_CLASS(TabFormObject);
    JEX_UI_REGISTER_CLASS(GroupBoxObject);
    JEX_UI_REGISTER_CLASS(ToolBoxObject);
    JEX_UI_REGISTER_CLASS(ToolBoxFormObject);
    JEX_UI_REGISTER_CLASS(ProgressBarObject);
    JEX_UI_REGISTER_CLASS(ProgressPopupObject);
    JEX_UI_REGISTER_CLASS(IconViewObject);
    JEX_UI_REGISTER_CLASS(IconViewItemObject);
    JEX_UI_REGISTER_CLASS(TrayIconObject);
    JEX_UI_REGISTER_CLASS(AnimationObject);
    JEX_UI_REGISTER_CLASS(AnimationParameterObject);
    JEX_UI_REGISTER_CLASS(AnimationVisibleObject);
    JEX_UI_REGISTER_CLASS(TreeViewObject);
    JEX_UI_REGISTER_CLASS(TreeItemObject);
    JEX_UI_REGISTER_CLASS(CalendarObject);
    JEX_UI_REGISTER_CLASS(MarginObject);
    JEX_UI_REGISTER_CLASS(FlexViewObject);
    JEX_UI_REGISTER_CLASS(FlexRecordObject);
    JEX_UI_REGISTER_CLASS(FlexItemObject);
    JEX_UI_REGISTER_CLASS(FlexDataObject);
    JEX_UI_REGISTER_CLASS(FlexLabelObject);
    JEX_UI_REGISTER_CLASS(FlexCellObject);
    JEX_UI_REGISTER_CLASS(FlexRowObject);
    JEX_UI_REGISTER_CLASS(FlexHeaderObject);
    JEX_UI_REGISTER_CLASS(FlexGHeaderObject);
    JEX_UI_REGISTER_CLASS(FlexTHeaderObject);
    JEX_UI_REGISTER_CLASS(FlexILabelObject);
    JEX_UI_REGISTER_CLASS(FlexButtonObject);
    JEX_UI_REGISTER_CLASS(FlexCheckBoxObject);
    JEX_UI_REGISTER_CLASS(FlexTextBoxObject);
    JEX_UI_REGISTER_CLASS(FlexListBoxObject);
    JEX_UI_REGISTER_CLASS(FlexHeaderCellObject);
    JEX_UI_REGISTER_CLASS(FlexGroupHeaderCellObject);
    JEX_UI_REGISTER_CLASS(FlexTreeHeaderCellObject);
    JEX_UI_REGISTER_CLASS(FlexLabelCellObject);
    JEX_UI_REGISTER_CLASS(FlexIndentLabelCellObject);
    JEX_UI_REGISTER_CLASS(FlexButtonCellObject);
    JEX_UI_REGISTER_CLASS(FlexCheckBoxCellObject);
    JEX_UI_REGISTER_CLASS(FlexTextBoxCellObject);
    JEX_UI_REGISTER_CLASS(FlexListBoxCellObject);
    JEX_UI_REGISTER_CLASS(FlexRowSetObject);
    JEX_UI_REGISTER_CLASS(FlexColSetObject);
    JEX_UI_REGISTER_CLASS(PlacementObject);
    JEX_UI_REGISTER_CLASS(StyleEditObject);
    JEX_UI_REGISTER_CLASS(jex::objects::compatible::RootObject);
}

#undef JEX_UI_REGISTER_CLASS

// Built on first use: a window needs few of the classes, and a start builds none it does not use.
core::ClassLibrary sLibrary(&registerAllClasses, core::ClassLibrary::Build::OnFirstUse);

} // namespace

JEX_CLASS_LIBRARY_ENTRY_POINT(plugin::RecordList& records) {
    // The library adds no global objects or functions to an actor: no extras loader.
    records.emplace_back(symbol_t::fromStringLiteral(u"", 0), sLibrary.functions());
}
