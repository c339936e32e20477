// The declaration of "JEX::Common::Spread::Spread" and its binding. Each property is one row of
// one table that gives both its declaration and its accessors, and each own method one row that
// gives its signatures and its binding; the class's spec() and makeClass both read them,
// so the two cannot disagree. Methods whose bodies are not built raise "not implemented".

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui/objects/color_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace jex::objects::spread {
namespace {

using core::constant;
using core::sym;

constexpr const char16_t* kSpreadName = u"JEX::Common::Spread::Spread";
constexpr PropertyModifier kSpreadRW = PropertyModifier::Readable | PropertyModifier::Writable;
constexpr PropertyModifier kSpreadRO = PropertyModifier::Readable;
constexpr PropertyModifier kSpreadColor = kSpreadRW | PropertyModifier::DisableSetterTypeCast;

std::size_t spreadTextLength(const char16_t* text) {
    return std::char_traits<char16_t>::length(text);
}

// The class binds its members to its own objects only; formulas call them per cell, so no
// checked cast.
SpreadObject& spreadOf(IJEXObject* object) {
    return *static_cast<SpreadObject*>(object);
}

using SpreadGet = Variant (*)(const SpreadObject&);
using SpreadSet = void (*)(SpreadObject&, Variant&&);

// One property: its declaration, and the accessors bound to it (no setter: read only).
struct SpreadPropertyRow {
    ApiInfo api;
    const char16_t* name;
    PropertyModifier modifiers;
    const char16_t* type;
    Validator validator;
    const char16_t* candidates;
    SpreadGet get;
    SpreadSet set;
    TypeInfo setterType;
};

Variant spreadBoolean(bool value) { return Variant(Primitive::Boolean(value)); }
Variant spreadInteger(std::int64_t value) { return Variant(Primitive::Integer(value)); }
Variant spreadColor(const SpreadObject& o, const QColor& color) {
    return Variant(ui::ColorObject::fromQColor(o.context(), color));
}
// The count setters also forget a recorded sort.
void spreadAfterCountChange(SpreadObject& o) {
    o.undoClear();
    if (o.lastSortIndex() == -1)
        return;
    o.setLastSortIndex(-1);
    o.setLastSortOrder(constants::SORTORDER_NONE);
    o.updateColumnHeaderSortIndicator();
}

#define JEX_SPREAD_GET_BOOL(n) [](const SpreadObject& o) { return spreadBoolean(o.n()); }
#define JEX_SPREAD_GET_INT(n) [](const SpreadObject& o) { return spreadInteger(o.n()); }
#define JEX_SPREAD_GET_COLOR(n) [](const SpreadObject& o) { return spreadColor(o, o.n()); }
#define JEX_SPREAD_GET_STYLE(n) [](const SpreadObject& o) { return SpreadStyleObject::toVariant(o.n()); }
#define JEX_SPREAD_SET_BOOL(s) [](SpreadObject& o, Variant&& v) { o.s(v.toBoolean()); }
#define JEX_SPREAD_SET_BOOL_UNDO(s)                                                                                   \
    [](SpreadObject& o, Variant&& v) {                                                                                \
        o.s(v.toBoolean());                                                                                           \
        o.undoClear();                                                                                                \
    }
#define JEX_SPREAD_SET_INT(s) [](SpreadObject& o, Variant&& v) { o.s(v.toInteger()); }
#define JEX_SPREAD_SET_ENUM(s) [](SpreadObject& o, Variant&& v) { o.s(v.toPrimitive().toInteger()); }
#define JEX_SPREAD_SET_ENUM_UNDO(s)                                                                                   \
    [](SpreadObject& o, Variant&& v) {                                                                                \
        o.s(v.toPrimitive().toInteger());                                                                             \
        o.undoClear();                                                                                                \
    }
#define JEX_SPREAD_SET_COLOR(s) [](SpreadObject& o, Variant&& v) { o.s(ui::ColorObject::convertToQColor(v)); }
#define JEX_SPREAD_SET_STYLE(s)                                                                                       \
    [](SpreadObject& o, Variant&& v) {                                                                                \
        o.s(SpreadStyleObject::referencedBy(v));                                                                                        \
        o.undoClear();                                                                                                \
    }

const std::vector<SpreadPropertyRow>& spreadPropertyRows() {
    using V = Validator;
    const TypeInfo I = TypeInfo::Integer(false), B = TypeInfo::Boolean(false), U = TypeInfo::Unspecified();
    const ApiInfo a1(1), a2(2), a3(3), a4(4), a5(5), a7(7);
    const auto range = [](std::int64_t low, std::int64_t high) { return V::Range(low, high); };
    static const std::vector<SpreadPropertyRow> rows{
        {a1, u"activeCell", kSpreadRW, u"JEX::Common::Spread::SpreadCell", V(), nullptr,
         [](const SpreadObject& o) { return o.activeCell(); },
         [](SpreadObject& o, Variant&& v) {
             o.setActiveCell(v);
             o.undoClear();
         },
         U},
        {a1, u"activeCellHighlightStyle", kSpreadRW, u"int", range(0, 2), u"enum:ActiveCellHighlightStyle",
         JEX_SPREAD_GET_INT(activeCellHighlightStyle), JEX_SPREAD_SET_ENUM(setActiveCellHighlightStyle), I},
        {a5, u"allowColumnMove", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(allowColumnMove),
         JEX_SPREAD_SET_BOOL(setAllowColumnMove), B},
        {a5, u"allowRowMove", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(allowRowMove),
         JEX_SPREAD_SET_BOOL(setAllowRowMove), B},
        {a1, u"arrowsExitEditMode", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(arrowsExitEditMode),
         JEX_SPREAD_SET_BOOL(setArrowsExitEditMode), B},
        {a4, u"backColorStyle", kSpreadRW, u"int", range(0, 3), u"enum:BackColorStyle",
         JEX_SPREAD_GET_INT(backColorStyle), JEX_SPREAD_SET_ENUM(setBackColorStyle), I},
        {a3, u"comboBoxArrowsExitEditMode", kSpreadRW, u"int", range(0, 2), u"enum:ComboBoxArrowsExitEditMode",
         JEX_SPREAD_GET_INT(comboBoxArrowsExitEditMode), JEX_SPREAD_SET_ENUM(setComboBoxArrowsExitEditMode), I},
        {a1, u"copyable", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(copyable),
         JEX_SPREAD_SET_BOOL(setCopyable), B},
        {a1, u"changeMade", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(changeMade),
         [](SpreadObject& o, Variant&& v) { o.setChangeMade(v.toBoolean(), false); }, B},
        {a1, u"columnHeader", kSpreadRO, u"JEX::Common::Spread::SpreadHeader", V(), nullptr,
         [](const SpreadObject& o) { return o.columnHeader(); }, nullptr, U},
        {a1, u"columnHeaderClickAction", kSpreadRW, u"int", V::BitRange(0xF), u"enum:ColumnHeaderClickAction",
         JEX_SPREAD_GET_INT(columnHeaderClickAction), JEX_SPREAD_SET_ENUM(setColumnHeaderClickAction), I},
        {a7, u"cornerClickAction", kSpreadRW, u"int", V::BitRange(0x8), u"enum:CornerClickAction",
         JEX_SPREAD_GET_INT(cornerClickAction), JEX_SPREAD_SET_ENUM(setCornerClickAction), I},
        {a1, u"defaultStyle", kSpreadRW, u"JEX::Common::Spread::SpreadStyle", V(), nullptr,
         JEX_SPREAD_GET_STYLE(defaultStyle), JEX_SPREAD_SET_STYLE(setDefaultStyle), U},
        {a1, u"dragEnabled", kSpreadRW, u"int", V::BitRange(0xF), u"enum:DragEnabled", JEX_SPREAD_GET_INT(dragEnabled),
         JEX_SPREAD_SET_ENUM(setDragEnabled), I},
        {a1, u"selectedStartPosition", kSpreadRO, u"int", V(), nullptr, JEX_SPREAD_GET_INT(selectedStartPosition),
         nullptr, I},
        {a1, u"editEnterAction", kSpreadRW, u"int", range(0, 8), u"enum:EditEnterAction",
         JEX_SPREAD_GET_INT(editEnterAction), JEX_SPREAD_SET_ENUM(setEditEnterAction), I},
        {a1, u"editMode", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(editMode),
         JEX_SPREAD_SET_BOOL_UNDO(setEditMode), B},
        {a1, u"editModePermanent", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(editModePermanent),
         JEX_SPREAD_SET_BOOL(setEditModePermanent), B},
        {a1, u"editModeReplace", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(editModeReplace),
         JEX_SPREAD_SET_BOOL(setEditModeReplace), B},
        {a1, u"selectedText", kSpreadRW, u"str", V(), nullptr,
         [](const SpreadObject& o) { return Variant(Primitive::String(o.selectedText())); },
         [](SpreadObject& o, Variant&& v) { o.setSelectedText(v.toString()); }, TypeInfo::String(false)},
        {a1, u"evenRowStyle", kSpreadRW, u"JEX::Common::Spread::SpreadStyle", V(), nullptr,
         JEX_SPREAD_GET_STYLE(evenRowStyle), JEX_SPREAD_SET_STYLE(setEvenRowStyle), U},
        {a1, u"showHorizontalGrid", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(showHorizontalGrid),
         JEX_SPREAD_SET_BOOL(setShowHorizontalGrid), B},
        {a1, u"showVerticalGrid", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(showVerticalGrid),
         JEX_SPREAD_SET_BOOL(setShowVerticalGrid), B},
        {a1, u"lockColumns", kSpreadRW, u"int", V::GreaterEqual(std::int64_t(0)), nullptr,
         JEX_SPREAD_GET_INT(lockColumns), JEX_SPREAD_SET_INT(setLockColumns), I},
        {a1, u"lockRows", kSpreadRW, u"int", V::GreaterEqual(std::int64_t(0)), nullptr, JEX_SPREAD_GET_INT(lockRows),
         JEX_SPREAD_SET_INT(setLockRows), I},
        {a1, u"maxColumns", kSpreadRW, u"int", V::GreaterEqual(std::int64_t(0)), nullptr,
         JEX_SPREAD_GET_INT(maxColumns),
         [](SpreadObject& o, Variant&& v) {
             o.setMaxColumns(v.toInteger());
             spreadAfterCountChange(o);
         },
         I},
        {a1, u"maxRows", kSpreadRW, u"int", V::GreaterEqual(std::int64_t(0)), nullptr, JEX_SPREAD_GET_INT(maxRows),
         [](SpreadObject& o, Variant&& v) {
             o.setMaxRows(v.toInteger());
             spreadAfterCountChange(o);
         },
         I},
        {a1, u"maxTwoDigitYear", kSpreadRW, u"int", V::GreaterEqual(std::int64_t(0)), nullptr,
         JEX_SPREAD_GET_INT(maxTwoDigitYear), JEX_SPREAD_SET_INT(setMaxTwoDigitYear), I},
        {a1, u"moveActiveOnFocus", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(moveActiveOnFocus),
         JEX_SPREAD_SET_BOOL(setMoveActiveOnFocus), B},
        {a1, u"oddRowStyle", kSpreadRW, u"JEX::Common::Spread::SpreadStyle", V(), nullptr,
         JEX_SPREAD_GET_STYLE(oddRowStyle), JEX_SPREAD_SET_STYLE(setOddRowStyle), U},
        {a5, u"operationMode", kSpreadRW, u"int", range(0, 7), u"enum:OperationMode", JEX_SPREAD_GET_INT(operationMode),
         JEX_SPREAD_SET_ENUM(setOperationMode), I},
        {a2, u"pasteMode", kSpreadRW, u"int", SpreadSheet::makePasteModeValidator(), u"enum:PasteMode",
         JEX_SPREAD_GET_INT(pasteMode), JEX_SPREAD_SET_ENUM(setPasteMode), I},
        // Before API version 5 a boolean: any mode but 0 reads true, true stores 1.
        {ApiInfo(1, 5), u"processTab", kSpreadRW, u"bool", V(), nullptr,
         [](const SpreadObject& o) { return spreadBoolean(o.processTab() != 0); },
         [](SpreadObject& o, Variant&& v) { o.setProcessTab(v.toBoolean() ? 1 : 0); }, B},
        {a5, u"processTab", kSpreadRW, u"int", range(0, 2), u"enum:ProcessTab", JEX_SPREAD_GET_INT(processTab),
         JEX_SPREAD_SET_ENUM(setProcessTab), I},
        {a1, u"protect", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(protect),
         JEX_SPREAD_SET_BOOL_UNDO(setProtect), B},
        {a1, u"referenceStyle", kSpreadRW, u"int", range(0, 1), u"enum:ReferenceStyle",
         JEX_SPREAD_GET_INT(referenceStyle), JEX_SPREAD_SET_ENUM_UNDO(setReferenceStyle), I},
        {a1, u"rowHeader", kSpreadRO, u"JEX::Common::Spread::SpreadHeader", V(), nullptr,
         [](const SpreadObject& o) { return o.rowHeader(); }, nullptr, U},
        {a7, u"rowHeaderClickAction", kSpreadRW, u"int", V::BitRange(0x8), u"enum:RowHeaderClickAction",
         JEX_SPREAD_GET_INT(rowHeaderClickAction), JEX_SPREAD_SET_ENUM(setRowHeaderClickAction), I},
        // The display object's "scroll" narrowed; its own accessors serve it. Its enumeration is
        // the display object's, which a candidate finds through the base classes.
        {a4, u"scroll", kSpreadRW | PropertyModifier::OverrideNoImpl, u"int", range(0, 18), u"enum:ScrollBarType",
         nullptr, nullptr, I},
        {a1, u"selectedBgColor", kSpreadColor, u"Color", V(), u"enum:ColorName", JEX_SPREAD_GET_COLOR(selectedBgColor),
         JEX_SPREAD_SET_COLOR(setSelectedBgColor), U},
        {a1, u"selectedFgColor", kSpreadColor, u"Color", V(), u"enum:ColorName", JEX_SPREAD_GET_COLOR(selectedFgColor),
         JEX_SPREAD_SET_COLOR(setSelectedFgColor), U},
        {a1, u"selection", kSpreadRO, u"JEX::Common::Spread::SpreadRange[]", V(), nullptr,
         [](const SpreadObject& o) { return o.selection(); }, nullptr, U},
        {a1, u"selfDropEvent", kSpreadRW, u"int", V::BitRange(0x7), u"enum:SelfDropEventPolicy",
         JEX_SPREAD_GET_INT(selfDropEventPolicy), JEX_SPREAD_SET_ENUM(setSelfDropEventPolicy), I},
        {a1, u"showSelection", kSpreadRW, u"int", range(0, 15), u"enum:ShowSelection", JEX_SPREAD_GET_INT(showSelection),
         JEX_SPREAD_SET_ENUM(setShowSelection), I},
        // 1-based for scripts: 0 when no sort is recorded.
        {a1, u"lastSortIndex", kSpreadRO, u"int", V(), nullptr,
         [](const SpreadObject& o) { return spreadInteger(o.lastSortIndex() + 1); }, nullptr, I},
        {a1, u"lastSortOrder", kSpreadRO, u"int", V(), nullptr, JEX_SPREAD_GET_INT(lastSortOrder), nullptr, I},
        {a1, u"processDelete", kSpreadRW, u"int", range(0, 2), u"enum:ProcessDelete", JEX_SPREAD_GET_INT(processDelete),
         JEX_SPREAD_SET_ENUM(setProcessDelete), I},
        {a1, u"allowUserFormulas", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(allowUserFormulas),
         JEX_SPREAD_SET_BOOL_UNDO(setAllowUserFormulas), B},
        {a1, u"autoCalc", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(autoCalc),
         JEX_SPREAD_SET_BOOL_UNDO(setAutoCalc), B},
        {a1, u"buttonDrawMode", kSpreadRW, u"int", V::BitRange(0x1F), u"enum:ButtonDrawMode",
         JEX_SPREAD_GET_INT(buttonDrawMode), JEX_SPREAD_SET_ENUM_UNDO(setButtonDrawMode), I},
        {a2, u"scale", kSpreadRW, u"num", V::Range(0.0, 10.0), nullptr,
         [](const SpreadObject& o) { return Variant(Primitive::Number(o.scale())); },
         [](SpreadObject& o, Variant&& v) { o.setScale(v.toNumber()); }, U},
        {a7, u"defaultLock", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(defaultLock),
         JEX_SPREAD_SET_BOOL_UNDO(setDefaultLock), B},
        {a2, u"defaultRowHeight", kSpreadRW, u"int", V::GreaterEqual(std::int64_t(1)), nullptr,
         JEX_SPREAD_GET_INT(defaultRowHeight), JEX_SPREAD_SET_INT(setDefaultRowHeight), I},
        {a2, u"defaultColumnWidth", kSpreadRW, u"int", V::GreaterEqual(std::int64_t(1)), nullptr,
         JEX_SPREAD_GET_INT(defaultColumnWidth), JEX_SPREAD_SET_INT(setDefaultColumnWidth), I},
        {a5, u"editBgColor", kSpreadColor, u"Color", V(), u"enum:ColorName", JEX_SPREAD_GET_COLOR(editBgColor),
         JEX_SPREAD_SET_COLOR(setEditBgColor), U},
        {a5, u"editFgColor", kSpreadColor, u"Color", V(), u"enum:ColorName", JEX_SPREAD_GET_COLOR(editFgColor),
         JEX_SPREAD_SET_COLOR(setEditFgColor), U},
        {a5, u"selectedRows", kSpreadRO, u"Array", V(), nullptr, [](const SpreadObject& o) { return o.selectedRows(); },
         nullptr, U},
        {a5, u"selectedRowIndex", kSpreadRW, u"int", V(), nullptr, JEX_SPREAD_GET_INT(selectedRowIndex),
         JEX_SPREAD_SET_INT(setSelectedRowIndex), I},
        {ApiInfo::hidden(7), u"redrawOnScroll", kSpreadRW, u"bool", V(), nullptr, JEX_SPREAD_GET_BOOL(redrawOnScroll),
         JEX_SPREAD_SET_BOOL(setRedrawOnScroll), B},
    };
    return rows;
}

std::vector<PropertySpec> spreadPropertySpecs() {
    std::vector<PropertySpec> specs;
    for (const SpreadPropertyRow& row : spreadPropertyRows())
        specs.emplace_back(row.api, symbol_t(string_t(row.name)), row.modifiers,
                           TypeInfo::fromStringLiteral(row.type, spreadTextLength(row.type)), row.validator,
                           row.candidates ? CandidateInfo::fromStringLiteral(row.candidates, spreadTextLength(row.candidates))
                                          : std::vector<CandidateInfo>());
    return specs;
}

// --- methods

using SpreadInvoker = Variant (*)(IJEXObject*, std::vector<Variant>&&);

// One own method: its declaration and its binding; no binding raises "not implemented".
struct SpreadMethodRow {
    ApiInfo api;
    const char16_t* name;
    MethodModifier modifiers;
    std::vector<const char16_t*> signatures;
    SpreadInvoker invoke;
};

Variant spreadInput(IJEXObject* o, std::vector<Variant>&& args) {
    return spreadOf(o).fncInputOperator(std::move(args));
}

const std::vector<SpreadMethodRow>& spreadMethodRows() {
    using M = MethodModifier;
    const ApiInfo a1(1), a2(2), h1 = ApiInfo::hidden(1), h2 = ApiInfo::hidden(2), only1(1, 2);
    const M op = M::Operator | M::DisablePropagation;
    const auto spreadRange = u"JEX::Common::Spread::SpreadRange (int row1, int col1, int row2, int col2)";
    static const std::vector<SpreadMethodRow> rows{
        {ApiInfo(1, 5), u"addSelection", M::None, {u"bool (JEX::Common::Spread::SpreadRange range)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncAddSelection(std::move(args)); }},
        {ApiInfo(5), u"addSelection", M::None, {u"bool (JEX::Common::Spread::SpreadRange range)", u"bool (int row)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncAddSelection(std::move(args)); }},
        {a1, u"cell", M::None,
         {u"JEX::Common::Spread::SpreadCell (int row, int col)", u"JEX::Common::Spread::SpreadCell (str index)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCell(std::move(args)); }},
        {a1, u"clearSelection", M::None, {u"void ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncClearSelection(std::move(args)); }},
        {a1, u"clipboardCopy", M::None, {u"void ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncClipboardCopy(std::move(args)); }},
        {only1, u"clipboardCut", M::None, {u"void ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncClipboardCut(std::move(args)); }},
        {a2, u"clipboardCut", M::None, {u"void ([int modifyElement])"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncClipboardCut(std::move(args)); }},
        {only1, u"clipboardPaste", M::None, {u"void ([int option])"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncClipboardPaste(std::move(args)); }},
        {a2, u"clipboardPaste", M::None, {u"void ([int option[, int modifyElement]])"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncClipboardPaste(std::move(args)); }},
        {a1, u"columns", M::None,
         {u"JEX::Common::Spread::SpreadColumn (int column1[, int column2])",
          u"JEX::Common::Spread::SpreadColumn (str index)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncColumns(std::move(args)); }},
        {a1, u"copyColumns", M::None, {u"void (int srcColumn1, int srcColumn2, int dstColumn)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCopyColumns(std::move(args)); }},
        {a1, u"copyRange", M::None,
         {u"void (int srcRow1, int srcColumn1, int srcRow2, int srcColumn2, int dstRow, int dstColumn)",
          u"void (str srcrange, str dstpos)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCopyRange(std::move(args)); }},
        {a1, u"copyRows", M::None, {u"void (int srcRow1, int srcRow2, int dstRow)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCopyRows(std::move(args)); }},
        {a1, u"deleteColumns", M::None, {u"void (int column, int count)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncDeleteColumns(std::move(args)); }},
        {a1, u"deleteRows", M::None, {u"void (int row, int count)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncDeleteRows(std::move(args)); }},
        {a1, u"getLastDisplayedCell", M::None, {u"JEX::Common::Spread::SpreadCell? ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncGetLastDisplayedCell(std::move(args)); }},
        {a1, u"getClientArea", M::None, {u"Record ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncGetClientArea(std::move(args)); }},
        {a1, u"getColumnFromID", M::None, {u"JEX::Common::Spread::SpreadColumn? (str id)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncGetColumnFromID(std::move(args)); }},
        {a1, u"getFirstValidCell", M::None, {u"JEX::Common::Spread::SpreadCell? ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncGetFirstValidCell(std::move(args)); }},
        {a1, u"getLastValidCell", M::None, {u"JEX::Common::Spread::SpreadCell? ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncGetLastValidCell(std::move(args)); }},
        {a1, u"getRowFromID", M::None, {u"JEX::Common::Spread::SpreadRow? (str id)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncGetRowFromID(std::move(args)); }},
        {ApiInfo(7), u"getUsedRange", M::None, {u"JEX::Common::Spread::SpreadRange? ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncGetUsedRange(std::move(args)); }},
        {a1, u"insertColumns", M::None, {u"void (int column, int count)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncInsertColumns(std::move(args)); }},
        {a1, u"insertRows", M::None, {u"void (int row, int count)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncInsertRows(std::move(args)); }},
        {a1, u"isHorizontalScrollBarVisible", M::None, {u"bool ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncIsHorizontalScrollBarVisible(std::move(args)); }},
        {a1, u"isVerticalScrollBarVisible", M::None, {u"bool ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncIsVerticalScrollBarVisible(std::move(args)); }},
        {a1, u"load", M::None, {u"void (readable reader)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncLoad(std::move(args)); }},
        {only1, u"loadText", M::None,
         {u"void (readable reader, str cellDelim, str colDelim, str rowDelim, int flags)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncLoadText(std::move(args)); }},
        {a2, u"loadText", M::None, {u"void (readable reader, str cellDelim, str colDelim, str rowDelim, int flags)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncLoadText(std::move(args)); }},
        {a1, u"moveColumns", M::None, {u"void (int srcColumn1, int srcColumn2, int dstColumn)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncMoveColumns(std::move(args)); }},
        {a1, u"moveRange", M::None,
         {u"void (int srcRow1, int srcColumn1, int srcRow2, int srcColumn2, int dstRow, int dstColumn)",
          u"void (str srcrange, str dstpos)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncMoveRange(std::move(args)); }},
        {a1, u"moveRows", M::None, {u"void (int srcRow1, int srcRow2, int dstRow)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncMoveRows(std::move(args)); }},
        {a1, u"range", M::None, {spreadRange, u"JEX::Common::Spread::SpreadRange (str range)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncRange(std::move(args)); }},
        {a1, u"resetImage", M::None, {u"void (int index)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncResetImage(std::move(args)); }},
        {a1, u"rows", M::None,
         {u"JEX::Common::Spread::SpreadRow (int row1[, int row2])", u"JEX::Common::Spread::SpreadRow (str index)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncRows(std::move(args)); }},
        {a1, u"save", M::None, {u"void (writable writer)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSave(std::move(args)); }},
        {a1, u"saveText", M::None, {u"void (writable writer, str cellDelim, str colDelim, str rowDelim, int flags)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSaveText(std::move(args)); }},
        {a1, u"setImage", M::None,
         {u"void (int index, Image cellImage)", u"void (int index, Readable cellImageData)",
          u"void (int index, str cellImageUrl)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSetImage(std::move(args)); }},
        {a1, u"setSelectPosition", M::None, {u"void (int position, int length)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSetSelectPosition(std::move(args)); }},
        {a1, u"sort", M::None,
         {u"void (JEX::Common::Spread::SpreadRange range, int sortBy, Number[] sortKeys, Number[] sortkeyOrders)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSort(std::move(args)); }},
        {a1, u"swapColumns", M::None, {u"void (int srcColumn1, int srcColumn2, int dstColumn)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSwapColumns(std::move(args)); }},
        {a1, u"swapRange", M::None,
         {u"void (int srcRow1, int srcColumn1, int srcRow2, int srcColumn2, int dstRow, int dstColumn)",
          u"void (str srcrange, str dstpos)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSwapRange(std::move(args)); }},
        {a1, u"swapRows", M::None, {u"void (int srcRow1, int srcRow2, int dstRow)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSwapRows(std::move(args)); }},
        {a1, u"reCalc", M::None, {u"void ()"}, 
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncReCalc(std::move(args)); }},
        {a2, u"setEditingText", M::None, {u"void (str text)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSetEditingText(std::move(args)); }},
        {a2, u"getEditingText", M::Constant, {u"str  ()"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncGetEditingText(std::move(args)); }},
        {h2, u"bulkMerge", M::None, {u"void (int row, int col, array mergeRanges)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncBulkMerge(std::move(args)); }},
        {h2, u"update", M::None, {u"void ()"}, 
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncUpdate(std::move(args)); }},
        {ApiInfo::hidden(4), u"setEditor", M::None, {u"void (_any editor)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSetEditor(std::move(args)); }},
        // The sheet's own scroll positions count lines.
        {a1, u"setScrollPos", M::None, {u"void (int pos[, int direction])"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncSetScrollPos(std::move(args)); }},
        {a1, u"getScrollPos", M::Constant, {u"int  ([int direction])"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncGetScrollPos(std::move(args)); }},
        {only1, u"<<", op, {u"? (? ref)"}, &spreadInput},
        {a2, u"<<", op, {u"? (? ref)"}, &spreadInput},
        {a1, u">>", op | M::Constant, {u"? (? ref)"},
         [](IJEXObject* o, std::vector<Variant>&& args) {
             return static_cast<const SpreadObject&>(spreadOf(o)).fncOutputOperator(std::move(args));
         }},
        // A third argument names the parts that count from the cell being evaluated.
        {h1, u"cellValue", M::None, {u"_any (int row, int column[, int relative])"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellValue(std::move(args)); }},
        {h1, u"cellNumber", M::None, {u"_any (int row, int column[, int relative])"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellNumber(std::move(args)); }},
        {h1, u"relativeCell", M::None, {u"JEX::Common::Spread::SpreadCell (int row, int col, int relative)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCell(std::move(args)); }},
        // No signature text: one argument, any result.
        {h1, u"cellError", M::None, {},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellError(std::move(args)); }},
        {h1, u"cellRange", M::None, {spreadRange, u"JEX::Common::Spread::SpreadRange (str range)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellRange(std::move(args)); }},
        {h1, u"cellRangeAdd", M::None,
         {u"_any (JEX::Common::Spread::SpreadRange r1, JEX::Common::Spread::SpreadRange r2)"}, 
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellRangeAdd(std::move(args)); }},
        {h1, u"cellRangeAnd", M::None,
         {u"_any (JEX::Common::Spread::SpreadRange r1, JEX::Common::Spread::SpreadRange r2)"}, 
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellRangeAnd(std::move(args)); }},
        // A comparison whose left operand is a cell may give the cell's position instead.
        {h1, u"cellEqual", M::None, {u"_any (_any v1, _any v2)", u"_any (int row, int column, int relative, _any v2)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellEqual(std::move(args)); }},
        {h1, u"cellInequal", M::None,
         {u"_any (_any v1, str op, _any v2)", u"_any (int row, int column, int relative, str op, _any v2)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellInequal(std::move(args)); }},
        // The blocks of values of array formulas.
        {h1, u"cellArrayOperation", M::None, {u"_any (str op, _any operand[, _any other])"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellArrayOperation(std::move(args)); }},
        {h1, u"cellArrayIf", M::None, {u"_any (_any condition, _any chosen[, _any other])"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellArrayIf(std::move(args)); }},
        {h1, u"cellArrayElement", M::None, {u"_any (_any value, int row, int column)"},
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncCellArrayElement(std::move(args)); }},
        {h1, u"addReferenceWorksheetFunction", M::None,
         {u"void (str fncName, int argIndex_1[, int argIndex_2, ... argIndex_N])"}, 
         [](IJEXObject* o, std::vector<Variant>&& args) { return spreadOf(o).fncAddReferenceWorksheetFunction(std::move(args)); }},
    };
    return rows;
}

MethodSpec spreadMethodSpec(const SpreadMethodRow& row) {
    if (row.signatures.empty())
        return MethodSpec(row.api, symbol_t(string_t(row.name)), row.modifiers,
                          MethodSignature::Unspecified(TypeInfo::Unspecified(), 1, 1), MethodSpec::ParamCandidates());
    std::vector<SignatureText> overloads;
    for (const char16_t* text : row.signatures)
        overloads.push_back(SignatureText{text, spreadTextLength(text)});
    return MethodSpec(row.api, symbol_t(string_t(row.name)), row.modifiers, std::move(overloads),
                      MethodSpec::ParamCandidates());
}

// The static methods; a row without a body raises "not implemented".
struct SpreadStaticRow {
    ApiInfo api;
    const char16_t* name;
    const char16_t* signature;
    Variant (*invoke)(ActorContext&, std::vector<Variant>&&);
};

const std::vector<SpreadStaticRow>& spreadStaticRows() {
    static const std::vector<SpreadStaticRow> rows{
        {ApiInfo(1), u"letterToNumber", u"int (str columnStr)", &SpreadObject::fncLetterToNumber},
        {ApiInfo(1), u"numberToLetter", u"str (int columnIndex)", &SpreadObject::fncNumberToLetter},
        {ApiInfo::hidden(1), u"toExcelNumber", u"_any (_any jexValue)", &SpreadObject::fncToExcelNumber},
        {ApiInfo::hidden(1), u"toExcelString", u"str (_any jexValue)", &SpreadObject::fncToExcelString},
        {ApiInfo::hidden(1), u"cellCondition", u"bool (_any jexValue)", &SpreadObject::fncCellCondition},
        {ApiInfo(1), u"isFormulaValid", u"bool (str formula)", &SpreadObject::fncIsFormulaValid},
        {ApiInfo(4), u"toDate", u"dt (_any cellValue)", &SpreadObject::fncToDate},
    };
    return rows;
}

[[noreturn]] void spreadMethodNotImplemented(const char16_t* name) {
    throw exceptions::SYS::Internal_NotImplemented(string_t(kSpreadName) + string_t(u".") + string_t(name));
}

std::vector<EnumSpec> spreadEnums() {
    const ApiInfo a1(1);
    const auto since = [](const char16_t* name, std::int64_t value, ApiInfo api) {
        return ConstantSpec(api, symbol_t(string_t(name)), Primitive::Integer(value));
    };
    const auto e = [](ApiInfo api, const char16_t* name, EnumType type, std::vector<ConstantSpec>&& constants) {
        for (ConstantSpec& c : constants)
            if (c.apiInfo() == ApiInfo(1) && api != ApiInfo(1))
                c = ConstantSpec(api, c.name(), c.value());
        return EnumSpec(api, symbol_t(string_t(name)), type, std::move(constants));
    };
    const EnumType E = EnumType::Enum, F = EnumType::Flag;
    return {
        e(a1, u"ActiveCellHighlightStyle", E,
          {constant(u"ACTIVECELLHIGHLIGHTSTYLE_OFF", 0), constant(u"ACTIVECELLHIGHLIGHTSTYLE_NORMAL", 1),
           constant(u"ACTIVECELLHIGHLIGHTSTYLE_ONFOCUSONLY", 2)}),
        e(ApiInfo(2), u"CellModifyElement", E,
          {constant(u"MODIFY_DEFAULT", 0), constant(u"MODIFY_ALL", 1), constant(u"MODIFY_VALUE", 2),
           constant(u"MODIFY_ADVANCE", 65536)}),
        e(a1, u"ClipboardPasteOptions", E,
          {constant(u"CLIPBOARDPASTEOPTIONS_OVERFLOWSELECTION", 1), constant(u"CLIPBOARDPASTEOPTIONS_CLIPBYSELECTION", 2),
           constant(u"CLIPBOARDPASTEOPTIONS_TILINGPASTE", 3)}),
        e(a1, u"ColumnHeaderClickAction", F,
          {constant(u"COLUMNHEADERCLICKACTION_DEFAULT", 0), constant(u"COLUMNHEADERCLICKACTION_SORT", 1),
           constant(u"COLUMNHEADERCLICKACTION_SHOW_INDICATOR", 2), constant(u"COLUMNHEADERCLICKACTION_AUTOSIZE", 4),
           since(u"COLUMNHEADERCLICKACTION_NOSELECT", 8, ApiInfo(7))}),
        e(ApiInfo(7), u"CornerClickAction", F,
          {constant(u"CORNERCLICKACTION_DEFAULT", 0), constant(u"CORNERCLICKACTION_NOSELECT", 8)}),
        e(a1, u"DragEnabled", F,
          {constant(u"DRAG_NONE", 0), constant(u"DRAG_COLUMN", 1), constant(u"DRAG_ROW", 2), constant(u"DRAG_RANGE", 4),
           constant(u"DRAG_AUTOINSERTMODE", 8)}),
        e(a1, u"EditEnterAction", E,
          {constant(u"EDITENTERACTION_NONE", 0), constant(u"EDITENTERACTION_UP", 1),
           constant(u"EDITENTERACTION_DOWN", 2), constant(u"EDITENTERACTION_LEFT", 3),
           constant(u"EDITENTERACTION_RIGHT", 4), constant(u"EDITENTERACTION_NEXT", 5),
           constant(u"EDITENTERACTION_PREVIOUS", 6), constant(u"EDITENTERACTION_SAME", 7),
           constant(u"EDITENTERACTION_NEXTROW", 8)}),
        e(a1, u"Load", F,
          {constant(u"LOAD_NOHEADERS", 0), constant(u"LOAD_COLUMNHEADERS", 1), constant(u"LOAD_ROWHEADERS", 2),
           constant(u"LOAD_CLEARDATAONLY", 4)}),
        e(a1, u"OperationError", E,
          {constant(u"OPERATIONERROR_CELLLOCKED", 1), constant(u"OPERATIONERROR_INPUTINVALID", 5),
           constant(u"OPERATIONERROR_INVALIDSELECTION", 10), constant(u"OPERATIONERROR_CROSSINGMERGEDCELL", 11),
           constant(u"OPERATIONERROR_NOTUNIQUESTYLES", 12)}),
        e(ApiInfo(5), u"OperationMode", E,
          {constant(u"OPERATIONMODE_NORMAL", 0), constant(u"OPERATIONMODE_READONLY", 1),
           constant(u"OPERATIONMODE_ROW", 2), constant(u"OPERATIONMODE_SINGLE", 3),
           constant(u"OPERATIONMODE_MULTIPLE", 4), constant(u"OPERATIONMODE_EXTENDED", 5),
           since(u"OPERATIONMODE_CELLSINGLE", 6, ApiInfo::hidden(5)),
           since(u"OPERATIONMODE_COLUMN", 7, ApiInfo::hidden(5))}),
        e(ApiInfo(2), u"PasteMode", E,
          {constant(u"PASTE_ALL", 1), constant(u"PASTE_VALUE", 2), constant(u"PASTE_ADVANCE", 65536)}),
        e(a1, u"ReferenceStyle", E, {constant(u"REFERENCESTYLE_A1", 0), constant(u"REFERENCESTYLE_R1C1", 1)}),
        e(ApiInfo(7), u"RowHeaderClickAction", F,
          {constant(u"ROWHEADERCLICKACTION_DEFAULT", 0), constant(u"ROWHEADERCLICKACTION_NOSELECT", 8)}),
        e(a1, u"SelfDropEventPolicy", F,
          {constant(u"SELFDROPEVENT_NONE", 0), constant(u"SELFDROPEVENT_COLUMN", 1), constant(u"SELFDROPEVENT_ROW", 2),
           constant(u"SELFDROPEVENT_RANGE", 4)}),
        e(a1, u"Save", F,
          {constant(u"SAVE_UNFORMATTEDDATA", 4), constant(u"SAVE_COLUMNHEADERS", 8), constant(u"SAVE_ROWHEADERS", 16),
           constant(u"SAVE_ALLHEADERS", 24), constant(u"SAVE_CHECKBOXFALSE", 32)}),
        e(a1, u"ShowSelection", F,
          {constant(u"SHOWSELECTION_OFF", 0), constant(u"SHOWSELECTION_NORMAL", 1),
           constant(u"SHOWSELECTION_ONFOCUSONLY", 2), since(u"SHOWSELECTION_NOFRAME", 4, ApiInfo(6)),
           since(u"SHOWSELECTION_NOCOLOR", 8, ApiInfo(6))}),
        e(a1, u"SortOrder", E,
          {constant(u"SORTORDER_NONE", 0), constant(u"SORTORDER_ASCENDING", 1), constant(u"SORTORDER_DESCENDING", 2)}),
        e(a1, u"SortByType", E, {constant(u"SORTBY_ROW", 0), constant(u"SORTBY_COLUMN", 1)}),
        e(a1, u"BeforeEditMode", E,
          {constant(u"BEFOREEDITMODE_KEYBOARD", 0), constant(u"BEFOREEDITMODE_MOUSE", 1),
           constant(u"BEFOREEDITMODE_CODE", 2)}),
        e(a1, u"ProcessDelete", E,
          {constant(u"DELETE_NONE", 0), constant(u"DELETE_DATAONLY", 1), constant(u"DELETE_ALL", 2)}),
        e(a1, u"ButtonDrawMode", E,
          {constant(u"BUTTONDRAW_ALWAYS", 0), constant(u"BUTTONDRAW_CURRENTCELL", 1),
           constant(u"BUTTONDRAW_CURRENTCOLUMN", 2), constant(u"BUTTONDRAW_CURRENTROW", 4),
           constant(u"BUTTONDRAW_ALWAYSBUTTON", 8), constant(u"BUTTONDRAW_ALWAYSCOMBO", 16)}),
        e(ApiInfo(4), u"BackColorStyle", E,
          {constant(u"BACKCOLORSTYLE_OVERGRID", 0), constant(u"BACKCOLORSTYLE_UNDERGRID", 1),
           constant(u"BACKCOLORSTYLE_OVERHORZGRIDONLY", 2), constant(u"BACKCOLORSTYLE_OVERVERTGRIDONLY", 3)}),
        e(ApiInfo(3), u"ComboBoxArrowsExitEditMode", E,
          {constant(u"ARROWSEXITEDIT_DISABLE", 0), constant(u"ARROWSEXITEDIT_ENABLE", 1),
           constant(u"ARROWSEXITEDIT_DEFAULT", 2)}),
        e(ApiInfo::hidden(4), u"SpreadScrollBarType", E,
          {constant(u"_SCROLL_HORIZONTAL_AUTO", 8), constant(u"_SCROLL_HAUTO_VSTATIC", 12),
           constant(u"_SCROLL_VERTICAL_AUTO", 16), constant(u"_SCROLL_HSTATIC_VAUTO", 18)}),
        e(ApiInfo(5), u"ProcessTab", E,
          {constant(u"PROCESSTAB_DISABLE", 0), constant(u"PROCESSTAB_MOVENEXT", 1),
           constant(u"PROCESSTAB_ALLOWNEXTROW", 2)}),
    };
}

std::vector<EventSpec> spreadEvents() {
    std::vector<EventSpec> events;
    const auto add = [&events](ApiInfo api, std::initializer_list<const char16_t*> names,
                               EventModel model = EventModel::Send) {
        for (const char16_t* name : names)
            events.emplace_back(api, symbol_t(string_t(name)), model);
    };
    add(ApiInfo(1), {u"Advance", u"AfterLeaveCell", u"AfterUserSort", u"BeforeEditMode", u"BeforeSelfDrop",
                     u"BeforeUserSort", u"BlockSelected", u"Change", u"CircularFormula", u"ColumnWidthChange",
                     u"Dropped", u"ListOpen", u"ListClose"});
    // The editor's text changes reach the script after the keystroke that made them.
    add(ApiInfo(1), {u"EditChanged"}, EventModel::Post);
    add(ApiInfo(1), {u"OperationError", u"EnterEditMode", u"LeaveCell", u"LeaveEditMode"});
    for (const char16_t* mouse : {u"Clicked", u"RClicked", u"LButtonUp", u"RButtonUp", u"DoubleClicked",
                                  u"RDoubleClicked"}) {
        add(ApiInfo(1, 6), {mouse});
        add(ApiInfo(6), {mouse});
    }
    add(ApiInfo(1), {u"RowHeightChange", u"SelectChange", u"TopLeftChange", u"UserFormulaEntered"});
    add(ApiInfo(2), {u"Pushed", u"CheckChanged"});
    add(ApiInfo(3), {u"BeforeCalc", u"AfterCalc"});
    add(ApiInfo(4), {u"ColumnHeaderClicked", u"RowHeaderClicked"});
    add(ApiInfo(6), {u"ColumnHeaderDoubleClicked", u"RowHeaderDoubleClicked", u"CornerClicked",
                     u"CornerDoubleClicked"});
    add(ApiInfo(7), {u"BeforeColumnMove", u"AfterColumnMove", u"BeforeRowMove", u"AfterRowMove"});
    return events;
}

} // namespace

const ClassSpec& SpreadObject::spec() {
    static const ClassSpec spec = [] {
        std::vector<MethodSpec> statics;
        for (const SpreadStaticRow& row : spreadStaticRows())
            statics.emplace_back(row.api, symbol_t(string_t(row.name)), MethodModifier::None,
                                 SignatureText{row.signature, spreadTextLength(row.signature)},
                                 MethodSpec::ParamCandidates());
        std::vector<MethodSpec> methods;
        for (const SpreadMethodRow& row : spreadMethodRows())
            methods.push_back(spreadMethodSpec(row));
        for (MethodSpec& function : SpreadWorksheetFunction::methodSpecs())
            methods.push_back(std::move(function));
        return ClassSpec(ApiInfo(1), qname_t::fromString(string_t(kSpreadName)),
                         qname_t::fromString(string_t(u"JEX::Common::UI::FocusObject")), {}, ClassFeature::Cloneable,
                         spreadEnums(), {}, statics, spreadPropertySpecs(), methods, spreadEvents(), symbol_t(),
                         {{qname_t::fromString(string_t(u"ide.placeable")), std::any(true)},
                          {qname_t::fromString(string_t(u"ide.font.allow")), std::any(false)}});
    }();
    return spec;
}

std::unique_ptr<Class> SpreadObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<SpreadObject>::make(c, k, name));
        },
        {});
    for (const SpreadStaticRow& row : spreadStaticRows()) {
        const char16_t* name = row.name;
        Class::StaticInvoker invoke;
        if (row.invoke)
            invoke = row.invoke;
        else
            invoke = [name](ActorContext&, std::vector<Variant>&&) -> Variant { spreadMethodNotImplemented(name); };
        cls->registerStaticMethod(symbol_t(string_t(name)), row.api.avail, std::move(invoke), -1);
    }
    for (const SpreadPropertyRow& row : spreadPropertyRows()) {
        if (!row.get)
            continue;
        const SpreadGet get = row.get;
        const SpreadSet set = row.set;
        cls->registerMemberProperty(
            symbol_t(string_t(row.name)), row.api.avail, [get](IJEXObject* o) { return get(spreadOf(o)); },
            set ? Property::Setter([set](IJEXObject* o, Variant&& v) { set(spreadOf(o), std::move(v)); })
                : Property::Setter(),
            row.setterType, NodeType::Normal, -1);
    }
    for (const SpreadMethodRow& row : spreadMethodRows()) {
        const char16_t* name = row.name;
        Method::Invoker invoke;
        if (row.invoke)
            invoke = row.invoke;
        else
            invoke = [name](IJEXObject*, std::vector<Variant>&&) -> Variant { spreadMethodNotImplemented(name); };
        cls->registerMemberMethod(symbol_t(string_t(name)), row.api.avail, std::move(invoke), NodeType::Normal, -1);
    }
    return SpreadWorksheetFunction::registerWorksheetFunction(std::move(cls));
}

} // namespace jex::objects::spread
