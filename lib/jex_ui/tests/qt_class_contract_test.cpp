// The meta-objects of the library's Qt classes: the class name, the Qt base, the signals and
// slots in index order with their argument types, and the one property. Classes a later part
// of the library adds get their row here.

#include "widgets/calculator.h"
#include "widgets/font_dialog.h"

#include <jex_ui/objects/calendar_object.h>
#include <jex_ui/objects/image_object.h>
#include <jex_ui/objects/textbox_object.h>
#include <jex_ui/widgets/calculator_dialog.h>
#include <jex_ui/widgets/calendar_dialog.h>
#include <jex_ui/widgets/qjex_button.h>
#include <jex_ui/widgets/qjex_canvas.h>
#include <jex_ui/widgets/qjex_combo_box.h>
#include <jex_ui/widgets/qjex_date_time_edit.h>
#include <jex_ui/widgets/qjex_double_spin_box.h>
#include <jex_ui/widgets/qjex_focus_frame.h>
#include <jex_ui/widgets/qjex_label.h>
#include <jex_ui/widgets/qjex_label_object.h>
#include <jex_ui/widgets/qjex_radio_button.h>
#include <jex_ui/widgets/qlist_box_widget.h>
#include <jex_ui/widgets/qjex_scroll_area_object.h>
#include <jex_ui/widgets/qjex_style_edit.h>
#include <jex_ui/widgets/qjex_text_box.h>
#include <jex_ui/widgets/qresize_event_filter.h>
#include <jex_ui/widgets/qjex_tab_bar_object.h>
#include <jex_ui/widgets/qjex_tab_widget_object.h>
#include <jex_ui/widgets/qjex_text_edit.h>
#include <jex_ui/widgets/qflex_view_widget.h>
#include <jex_ui/widgets/qjex_flex_combo_box.h>
#include <jex_ui/widgets/qicon_list_view.h>
#include <jex_ui/widgets/qtree_widget_with_drag.h>
#include <jex_ui/widgets/input_mode.h>

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaObject>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::ui;

struct ContractCase {
    const QMetaObject* meta;
    const char* name;
    const char* base;
    // "signal name(types)" or "slot name(types)", in index order.
    std::vector<std::string> methods;
    std::vector<std::string> properties;
};

std::vector<std::string> methodsOf(const QMetaObject& meta) {
    std::vector<std::string> out;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        const char* kind = method.methodType() == QMetaMethod::Signal ? "signal " : method.methodType() == QMetaMethod::Slot ? "slot " : "method ";
        out.push_back(kind + method.methodSignature().toStdString());
    }
    return out;
}

std::vector<std::string> propertiesOf(const QMetaObject& meta) {
    std::vector<std::string> out;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        out.push_back(std::string(meta.property(i).typeName()) + " " + meta.property(i).name());
    return out;
}

class QtClassContract : public ::testing::TestWithParam<ContractCase> {};

TEST_P(QtClassContract, HoldsItsNameBaseMethodsAndProperty) {
    const ContractCase& c = GetParam();
    EXPECT_STREQ(c.meta->className(), c.name);
    ASSERT_NE(c.meta->superClass(), nullptr);
    EXPECT_STREQ(c.meta->superClass()->className(), c.base);
    EXPECT_EQ(methodsOf(*c.meta), c.methods);
    EXPECT_EQ(propertiesOf(*c.meta), c.properties);
    EXPECT_EQ(c.meta->classInfoCount(), c.meta->classInfoOffset());
    EXPECT_EQ(c.meta->enumeratorCount(), c.meta->enumeratorOffset());
    EXPECT_EQ(c.meta->constructorCount(), 0);
}

const ContractCase kClasses[] = {
    {&Button::staticMetaObject, "Button", "QToolButton", {}, {}},
    {&Calculator::staticMetaObject,
     "Calculator",
     "QWidget",
     {"signal onEqualClicked(double)", "slot digitClicked()", "slot unaryOperatorClicked()",
      "slot additiveOperatorClicked()", "slot multiplicativeOperatorClicked()", "slot equalClicked()",
      "slot pointClicked()", "slot changeSignClicked()", "slot backspaceClicked()", "slot clear()", "slot clearAll()",
      "slot clearMemory()", "slot readMemory()", "slot setMemory()", "slot addToMemory()"},
     {}},
    {&CalculatorDialog::staticMetaObject, "CalculatorDialog", "QDialog", {}, {}},
    {&CalendarDialog::staticMetaObject,
     "jex::CalendarDialog",
     "QDialog",
     {"signal activated(QDate)", "signal newDateSelected(QDate)", "signal hidingCalendar(QDate)",
      "signal resetButton()", "slot dateSelected(QDate)", "slot dateSelectionChanged()"},
     {}},
    {&QJEXScrollAreaObject::staticMetaObject,
     "jex::objects::ui::QJEXScrollAreaObject",
     "QScrollArea",
     {"signal swiped(QJEXFlickSwipeGesture*)", "signal pinched(QPinchGesture*)", "signal wheeled(QWheelEvent*)",
      "slot showGrid(bool)", "slot setGridSize(QSize)"},
     {}},
    {&FontDialog::staticMetaObject,
     "FontDialog",
     "QDialog",
     {"signal currentFontChanged(QFont)", "signal fontSelected(QFont)", "slot _q_sizeChanged(QString)",
      "slot _q_familyHighlighted(int)", "slot _q_writingSystemHighlighted(int)", "slot _q_sizeHighlighted(int)",
      "slot _q_updateSample()"},
     {"QFont currentFont"}},
    {&QJEXFontListView::staticMetaObject, "QJEXFontListView", "QListView", {"signal highlighted(int)"}, {}},
    {&QJEXTextBox::staticMetaObject,
     "jex::QJEXTextBox",
     "QLineEdit",
     {"signal focusIn(jex::int_t)", "signal focusOut(jex::int_t)", "signal inputMethod(QString,QString)",
      "signal overwriteModeChanged()", "slot paste()"},
     {}},
    {&QFlexViewWidget::staticMetaObject,
     "jex::QFlexViewWidget",
     "QAbstractScrollArea",
     {"signal draw(QStylePainter*)", "signal scrolledBy(int,int)", "signal inputMethod(QInputMethodEvent*)",
      "signal wheeled(QWheelEvent*)", "signal resized()"},
     {}},
    {&QJEXFlexComboBox::staticMetaObject, "jex::objects::ui::QJEXFlexComboBox", "QComboBox", {"signal closed()"}, {}},
    {&QJEXFlexComboItemModel::staticMetaObject, "jex::objects::ui::QJEXFlexComboItemModel", "QStandardItemModel", {},
     {}},
    {&QJEXFlexComboBoxStyle::staticMetaObject, "QJEXFlexComboBoxStyle", "QProxyStyle", {}, {}},
    {&QCaretStyle::staticMetaObject, "jex::QCaretStyle", "QProxyStyle", {}, {}},
    {&QInputModeValidator::staticMetaObject, "jex::QInputModeValidator", "QValidator", {}, {}},
    {&QJEXFlickSwipeGesture::staticMetaObject, "jex::objects::ui::QJEXFlickSwipeGesture", "QGesture", {}, {}},
    {&QJEXButton::staticMetaObject, "jex::objects::ui::QJEXButton", "QPushButton", {}, {}},
    {&QJEXWordWrapLabel::staticMetaObject, "jex::objects::ui::QJEXWordWrapLabel", "QLabel", {}, {}},
    {&QJEXCommonUiLabelWidget::staticMetaObject, "jex::objects::ui::QJEXCommonUiLabelWidget", "jex::objects::ui::QJEXWordWrapLabel", {}, {}},
    {&QJEXFocusFrame::staticMetaObject, "jex::objects::ui::QJEXFocusFrame", "QFocusFrame", {}, {}},
    {&QJEXMovie::staticMetaObject, "jex::objects::ui::QJEXMovie", "QMovie", {}, {}},
    {&QJEXLabelObject::staticMetaObject, "jex::objects::ui::QJEXLabelObject", "QLabel", {}, {}},
    {&QResizeEventFilter::staticMetaObject, "jex::objects::ui::QResizeEventFilter", "QObject", {"signal resized()"}, {}},
    {&QJEXTabBarObject::staticMetaObject,
     "jex::objects::ui::QJEXTabBarObject",
     "QTabBar",
     {"signal currentChanging(int)", "slot moveTabExtra(int,int)"},
     {}},
    {&QJEXTabWidgetObject::staticMetaObject,
     "jex::objects::ui::QJEXTabWidgetObject",
     "QTabWidget",
     {"signal delayedCurrentChanged(int)", "slot slotDelayedCurrentChanged(int)"},
     {}},
    {&QJEXRadioButton::staticMetaObject, "jex::objects::ui::QJEXRadioButton", "QRadioButton", {}, {}},
    {&QListBoxWidget::staticMetaObject,
     "jex::objects::ui::QListBoxWidget",
     "QListWidget",
     {"signal itemReleased(QModelIndex,Qt::MouseButton)",
      "signal viewMouseMoved(QPoint,Qt::KeyboardModifiers,Qt::MouseButtons)",
      "signal startDragItem(QModelIndexList,Qt::DropActions)"},
     {}},
    {&QJEXTextEdit::staticMetaObject,
     "jex::objects::ui::QJEXTextEdit",
     "QTextEdit",
     {"signal inputMethod(QString,QString)", "signal overwriteModeChanged()", "slot paste()"},
     {}},
    {&QJEXComboBox::staticMetaObject,
     "jex::objects::ui::QJEXComboBox",
     "QComboBox",
     {"signal focusIn(jex::int_t)", "signal focusOut(jex::int_t)", "slot hidePopupSlot()"},
     {}},
    {&QJEXCanvas::staticMetaObject, "jex::objects::ui::QJEXCanvas", "QWidget", {}, {}},
    {&QJEXStyleEdit::staticMetaObject,
     "jex::objects::ui::QJEXStyleEdit",
     "QsciScintilla",
     {"signal sigContextMenuEvent(QContextMenuEvent*)"},
     {}},
    {&QJEXComboBoxStyle::staticMetaObject, "jex::objects::ui::QJEXComboBoxStyle", "QProxyStyle", {}, {}},
    {&QJEXComboItemDelegate::staticMetaObject, "jex::objects::ui::QJEXComboItemDelegate", "QStyledItemDelegate", {},
     {}},
    {&QComboBoxValidator::staticMetaObject, "jex::objects::ui::QComboBoxValidator", "QValidator", {}, {}},
    {&QComboEventFilter::staticMetaObject,
     "jex::objects::ui::QComboEventFilter",
     "QObject",
     {"signal keyPress(jex::int_t,Qt::KeyboardModifiers)"},
     {}},
    {&QJEXDoubleSpinBoxObject::staticMetaObject,
     "jex::objects::ui::QJEXDoubleSpinBoxObject",
     "QDoubleSpinBox",
     {"signal stepTrigger()", "signal overwriteModeChanged()", "slot cursorPositionChanged(int,int)",
      "slot selectionChanged()", "slot paste()", "slot inputMethod(QString)"},
     {}},
    {&QJEXSpinBoxEdit::staticMetaObject,
     "jex::objects::ui::QJEXSpinBoxEdit",
     "QLineEdit",
     {"signal onPaste()", "signal inputMethod(QString)", "slot paste()"},
     {}},
    {&QJEXDateTimeEdit::staticMetaObject,
     "jex::objects::ui::QJEXDateTimeEdit",
     "QDateTimeEdit",
     {"signal focusOut(Qt::FocusReason)", "signal overwriteModeChanged()", "slot cursorPositionChanged(int,int)",
      "slot paste()", "slot inputMethod(QString)"},
     {}},
    {&QJEXCalendarFrame::staticMetaObject, "jex::objects::ui::QJEXCalendarFrame", "QFrame", {}, {}},
    {&QPopupEventFilter::staticMetaObject, "jex::objects::ui::QPopupEventFilter", "QObject", {}, {}},
    {&QTreeWidgetWithDrag::staticMetaObject,
     "jex::objects::ui::QTreeWidgetWithDrag",
     "QTreeWidget",
     {"signal startDragItem(QModelIndexList,Qt::DropActions)",
      "signal closeItemEditor(QModelIndex,QAbstractItemDelegate::EndEditHint)",
      "signal viewMouseMoved(QPoint,Qt::KeyboardModifiers,Qt::MouseButtons)", "signal viewPressed(QModelIndex)",
      "signal viewDoubleClicked(QModelIndex)", "signal viewReleased(QModelIndex,Qt::MouseButton)"},
     {}},
    {&QTreeViewItemDelegate::staticMetaObject, "jex::objects::ui::QTreeViewItemDelegate", "QStyledItemDelegate", {}, {}},
    {&QIconListView::staticMetaObject,
     "jex::objects::ui::QIconListView",
     "QListView",
     {"signal startDragItem(QModelIndexList,Qt::DropActions)",
      "signal viewMouseMoved(QPoint,Qt::KeyboardModifiers,Qt::MouseButtons)", "signal viewPressed(QModelIndex)",
      "signal viewDoubleClicked(QModelIndex)", "signal viewReleased(QModelIndex,Qt::MouseButton)",
      "signal closeItemEditor(QModelIndex,QAbstractItemDelegate::EndEditHint)"},
     {}},
    {&QIconListModel::staticMetaObject, "jex::objects::ui::QIconListModel", "QStandardItemModel", {}, {}},
    {&QIconItemDelegate::staticMetaObject, "jex::objects::ui::QIconItemDelegate", "QStyledItemDelegate", {}, {}},
};
INSTANTIATE_TEST_SUITE_P(Classes, QtClassContract, ::testing::ValuesIn(kClasses));

} // namespace
} // namespace jex::test
