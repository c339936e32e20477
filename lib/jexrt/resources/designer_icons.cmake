# The IDE's icons that the runtime draws none of its own for: the symbolic icons of the GNOME
# Adwaita theme (Debian's adwaita-icon-theme, CC-BY-SA-3.0 or LGPL-3, named in the version
# dialog's licence list), copied at configure time from the installed theme into the build
# tree and bundled under the resource names the IDE asks for (":/internal/rt/..."). Each entry
# is "resource name below /internal/rt=file below the theme's 16x16 folder".
set(JEX_ICON_THEME_FOLDER /usr/share/icons/Adwaita/16x16)
set(JEX_DESIGNER_ICONS
  # The shell's own tool bar.
  "designer/toolbar/new_project.png=actions/document-new-symbolic.symbolic.png"
  "designer/toolbar/open_project.png=actions/document-open-symbolic.symbolic.png"
  "designer/toolbar/save.png=actions/document-save-symbolic.symbolic.png"
  "designer/toolbar/save_all.png=actions/document-save-as-symbolic.symbolic.png"
  "designer/toolbar/debugfile.png=actions/system-run-symbolic.symbolic.png"
  "designer/toolbar/debugstop.png=actions/media-playback-stop-symbolic.symbolic.png"
  "designer/toolbar/split_vertical.png=actions/view-dual-symbolic.symbolic.png"
  "designer/toolbar/split_horizontal.png=actions/view-paged-symbolic.symbolic.png"
  "designer/toolbar/print.png=actions/document-print-symbolic.symbolic.png"
  # The tool bar of a form's design surface.
  "designer/designview/design.png=actions/document-edit-symbolic.symbolic.png"
  "designer/toolbar/edit_lock.png=status/changes-prevent-symbolic.symbolic.png"
  "designer/toolbar/font_bold.png=actions/format-text-bold-symbolic.symbolic.png"
  "designer/toolbar/font_italic.png=actions/format-text-italic-symbolic.symbolic.png"
  "designer/toolbar/font_underline.png=actions/format-text-underline-symbolic.symbolic.png"
  "designer/toolbar/align_left.png=actions/format-justify-left-symbolic.symbolic.png"
  "designer/toolbar/align_center.png=actions/format-justify-center-symbolic.symbolic.png"
  "designer/toolbar/align_right.png=actions/format-justify-right-symbolic.symbolic.png"
  "designer/toolbar/align_top.png=actions/go-top-symbolic.symbolic.png"
  "designer/toolbar/align_middle.png=actions/view-continuous-symbolic.symbolic.png"
  "designer/toolbar/align_bottom.png=actions/go-bottom-symbolic.symbolic.png"
  "designer/toolbar/layout_snap.png=actions/view-app-grid-symbolic.symbolic.png"
  "designer/toolbar/layout_grid.png=actions/view-grid-symbolic.symbolic.png"
  "designer/toolbar/layout_setting.png=categories/preferences-system-symbolic.symbolic.png"
  "designer/toolbar/layout_snap_object.png=actions/view-pin-symbolic.symbolic.png"
  "designer/toolbar/layout_left.png=ui/pan-start-symbolic.symbolic.png"
  "designer/toolbar/layout_center.png=actions/format-justify-center-symbolic.symbolic.png"
  "designer/toolbar/layout_right.png=ui/pan-end-symbolic.symbolic.png"
  "designer/toolbar/layout_top.png=ui/pan-up-symbolic.symbolic.png"
  "designer/toolbar/layout_middle.png=actions/view-continuous-symbolic.symbolic.png"
  "designer/toolbar/layout_bottom.png=ui/pan-down-symbolic.symbolic.png"
  "designer/toolbar/layout_width.png=actions/object-flip-horizontal-symbolic.symbolic.png"
  "designer/toolbar/layout_height.png=actions/object-flip-vertical-symbolic.symbolic.png"
  "designer/toolbar/layout_hpos.png=actions/go-first-symbolic.symbolic.png"
  "designer/toolbar/layout_vpos.png=actions/go-top-symbolic.symbolic.png"
  "designer/toolbar/layout_hspacing.png=actions/format-indent-more-symbolic.symbolic.png"
  "designer/toolbar/layout_vspacing.png=actions/view-restore-symbolic.symbolic.png"
  # The output pane's settings button.
  "designer/outputview/setting.png=emblems/emblem-system-symbolic.symbolic.png"
  # The script editor's tool bar: the breakpoint toggle and the tools menu.
  "codeeditor/breakpoint-add.png=actions/media-record-symbolic.symbolic.png"
  "codeeditor/tool.png=categories/applications-system-symbolic.symbolic.png"
  # The class view's pictures of the UI library's placeable controls (Form, Button and Label
  # have drawings of their own).
  "designer/classes/JEX_Common_UI_Calendar.png=mimetypes/x-office-calendar-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_CheckBox.png=ui/checkbox-checked-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_ComboBox.png=ui/pan-down-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_DateEdit.png=actions/appointment-new-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_EditBox.png=actions/insert-text-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_FlexView.png=mimetypes/x-office-spreadsheet-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_GroupBox.png=actions/insert-object-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_IconView.png=actions/view-app-grid-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_ListBox.png=actions/view-list-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_NumberEdit.png=actions/view-list-ordered-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_OptionButton.png=ui/radio-checked-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_SplitterFrame.png=actions/sidebar-show-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_TabFrame.png=actions/tab-new-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_TextBox.png=mimetypes/text-x-generic-symbolic.symbolic.png"
  "designer/classes/JEX_Common_UI_TreeView.png=actions/view-list-bullet-symbolic.symbolic.png"
  # The spreadsheet library's sheet.
  "designer/classes/JEX_Common_Spread_Spread.png=mimetypes/x-office-spreadsheet-symbolic.symbolic.png"
)

set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/internal/rt\">\n")
foreach(entry IN LISTS JEX_DESIGNER_ICONS)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 file)
  if(NOT EXISTS "${JEX_ICON_THEME_FOLDER}/${file}")
    message(FATAL_ERROR "The icon ${JEX_ICON_THEME_FOLDER}/${file} is missing: scripts/setup installs adwaita-icon-theme")
  endif()
  configure_file("${JEX_ICON_THEME_FOLDER}/${file}" "${CMAKE_CURRENT_BINARY_DIR}/designer_icons/${name}" COPYONLY)
  string(APPEND qrc "    <file alias=\"${name}\">designer_icons/${name}</file>\n")
endforeach()
string(APPEND qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/designer_icons.qrc" CONTENT "${qrc}")
