// The spreadsheet control's runtime class: every declared property bound to its accessors and
// every declared method to its handler.

#include <jex_compat/objects/sspread_base_object.h>
#include <jex_compat/objects/sspread_prop_object.h>
#include <jex_compat/widgets/qspread_com.h>

#include "objects/sspread_cell_type_props.h"
#include "objects/sspread_binding_values.h"
#include "objects/sspread_members.h"
#include "objects/sspread_number_values.h"
#include "objects/sspread_sheet_binding.h"
#include "widgets/spread_library.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/type_estimator.h>

#include <QHash>

#include <functional>

namespace jex::objects::compatible {

namespace {

using SSpread = SSpreadBaseObject;

Variant spreadText(const string_t& v) {
    return Variant(Primitive::String(v));
}

const char16_t* utf16(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// Every declared member has its binding; a declaration without one is a fault of these tables.
[[noreturn]] void spreadUnbound(const QString& member) {
    qFatal("SSpreadBase declares %s without a binding", qPrintable(member));
}

struct SpreadAccessors {
    Property::Getter get;
    Property::Setter set; // null for a read-only property
    TypeInfo type;
};

} // namespace

// The accessors of the properties built so far, by name; members of the class may be reached.
struct SpreadBinding {
    static QHash<QString, SpreadAccessors> properties() {
        QHash<QString, SpreadAccessors> map;
        using Int = std::int64_t (SSpread::*)() const;
        using SetInt = void (SSpread::*)(std::int64_t);
        const auto position = [&](const char* name, Int get, SetInt set) {
            map.insert(QLatin1String(name),
                       {[get](IJEXObject* o) { return spreadInteger((spreadOf(o).*get)()); },
                        [set](IJEXObject* o, Variant&& v) { (spreadOf(o).*set)(v.toInteger()); }, TypeInfo::Integer()});
        };
        position("Col", &SSpread::getCol, &SSpread::setCol);
        position("Row", &SSpread::getRow, &SSpread::setRow);
        position("Col2", &SSpread::getCol2, &SSpread::setCol2);
        position("Row2", &SSpread::getRow2, &SSpread::setRow2);
        map.insert(QStringLiteral("BlockMode"),
                   {[](IJEXObject* o) { return spreadBoolean(spreadOf(o).getBlockMode()); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setBlockMode(v.toBoolean()); }, TypeInfo::Boolean()});
        using Str = string_t (SSpread::*)();
        using SetStr = void (SSpread::*)(const string_t&);
        // The value comes as written (see the declaration): null clears the cells, as SetText's
        // does, and anything else is its text.
        const auto content = [&](const char* name, Str get, SetStr set) {
            map.insert(QLatin1String(name),
                       {[get](IJEXObject* o) { return spreadText((spreadOf(o).*get)()); },
                        [set](IJEXObject* o, Variant&& v) {
                            (spreadOf(o).*set)(v.isNull() || v.isNullReference() ? string_t() : v.toPrimitive().toString());
                        },
                        TypeInfo::String()});
        };
        content("Text", &SSpread::getText, &SSpread::setText);
        content("Value", &SSpread::getValue, &SSpread::setValue);
        content("Formula", &SSpread::getFormula, &SSpread::setFormula);
        content("Clip", &SSpread::getClip, &SSpread::setClip);
        content("ClipValue", &SSpread::getClipValue, &SSpread::setClipValue);
        map.insert(QStringLiteral("ActiveCol"),
                   {[](IJEXObject* o) { return spreadInteger(spreadOf(o).getActiveCol()); }, nullptr, TypeInfo::Integer()});
        map.insert(QStringLiteral("ActiveRow"),
                   {[](IJEXObject* o) { return spreadInteger(spreadOf(o).getActiveRow()); }, nullptr, TypeInfo::Integer()});
        map.insert(QStringLiteral("DataColCnt"),
                   {[](IJEXObject* o) { return spreadInteger(spreadOf(o).getDataColCnt()); }, nullptr, TypeInfo::Integer()});
        map.insert(QStringLiteral("DataRowCnt"),
                   {[](IJEXObject* o) { return spreadInteger(spreadOf(o).getDataRowCnt()); }, nullptr, TypeInfo::Integer()});
        map.insert(QStringLiteral("Active"),
                   {[](IJEXObject* o) {
                        auto* grid = static_cast<QWidget*>(spreadOf(o).window());
                        return spreadBoolean(grid && grid->isEnabled());
                    },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setActive(v.toBoolean()); }, TypeInfo::Boolean()});
        map.insert(QStringLiteral("Appearance"),
                   {[](IJEXObject* o) { return spreadInteger(spreadOf(o).mAppearance); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setAppearance(v.toInteger()); }, TypeInfo::Integer()});
        map.insert(QStringLiteral("ProcessDelete"),
                   {[](IJEXObject* o) { return spreadInteger(spreadOf(o).mProcessDelete); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setProcessDelete(v.toInteger()); }, TypeInfo::Integer()});
        const auto sheetSize = [&](const char* name, bool cols) {
            map.insert(QLatin1String(name),
                       {[cols](IJEXObject* o) {
                            const SpreadLibrary* l = spreadOf(o).lib();
                            if (!l)
                                return spreadInteger(0);
                            return spreadInteger(cols ? l->SSGetMaxCols(spreadOf(o).window()) : l->SSGetMaxRows(spreadOf(o).window()));
                        },
                        [cols](IJEXObject* o, Variant&& v) {
                            const SpreadLibrary* l = spreadOf(o).lib();
                            // A negative size is refused with the warning a text that is no
                            // number gets.
                            const auto n = std::int32_t(std::clamp<std::int64_t>(v.toInteger(), -1, std::numeric_limits<std::int32_t>::max()));
                            if (l && !(cols ? l->SSSetMaxCols(spreadOf(o).window(), n) : l->SSSetMaxRows(spreadOf(o).window(), n)))
                                spreadOf(o).warning_setprop(cols ? u"MaxCols" : u"MaxRows", v.toString(), string_t());
                        },
                        TypeInfo::Integer()});
        };
        sheetSize("MaxCols", true);
        sheetSize("MaxRows", false);
        // The numbered options of the library.
        const struct {
            const char* name;
            std::int16_t option;
        } options[] = {{"AllowCellOverflow", 27}, {"AllowColMove", 35},      {"AllowDragDrop", 29},
                       {"AllowEditOverflow", 34}, {"AllowMultiBlocks", 26},  {"AllowRowMove", 36},
                       {"AllowUserFormulas", 12}, {"ArrowsExitEditMode", 19}, {"AutoCalc", 7},
                       {"AutoClipboard", 25},     {"ProcessTab", 18},       {"ReDraw", 8},
                       {"Protect", 0},            {"RestrictRows", 1},      {"RestrictCols", 2},
                       {"ColHeadersShow", 3},     {"RowHeadersShow", 4},    {"EditModePermanent", 13},
                       {"ScrollBarExtMode", 15},  {"ScrollBarShowMax", 16}, {"ScrollBarMaxAlign", 17},
                       {"MoveActiveOnFocus", 20}, {"RetainSelBlock", 21},   {"EditModeReplace", 22},
                       {"NoBorder", 23},          {"NoBeep", 24},           {"ChangeMade", 30},
                       {"FormulaSync", 31}};
        for (const auto& option : options) {
            const std::int16_t n = option.option;
            const QString name = QLatin1String(option.name);
            map.insert(name, {[n, name](IJEXObject* o) { return spreadBoolean(spreadOf(o).getOption(utf16(name), n)); },
                              [n, name](IJEXObject* o, Variant&& v) { spreadOf(o).setOption(utf16(name), n, v.toBoolean()); },
                              TypeInfo::Boolean()});
        }
        // Two options as the bits of a value 0..3: horizontal and vertical.
        const auto optionPair = [&](const char16_t* name, std::int16_t first, std::int16_t second) {
            map.insert(QString::fromUtf16(name),
                       {[=](IJEXObject* o) { return spreadInteger(spreadOf(o).getOptionPair(name, first, second)); },
                        [=](IJEXObject* o, Variant&& v) { spreadOf(o).setOptionPair(name, first, second, v.toInteger()); },
                        TypeInfo::Integer()});
        };
        optionPair(u"ScrollBars", 10, 11);
        optionPair(u"ScrollBarTrack", 33, 32);
        const auto gridFlag = [&](const char16_t* name, std::uint16_t bit) {
            map.insert(QString::fromUtf16(name),
                       {[=](IJEXObject* o) { return spreadBoolean(spreadOf(o).getGridFlag(name, bit)); },
                        [=](IJEXObject* o, Variant&& v) { spreadOf(o).setGridFlag(name, bit, v.toBoolean()); },
                        TypeInfo::Boolean()});
        };
        gridFlag(u"GridShowHoriz", 1);
        gridFlag(u"GridShowVert", 2);
        gridFlag(u"GridSolid", 4);
        for (const bool rows : {false, true})
            map.insert(rows ? QStringLiteral("RowsFrozen") : QStringLiteral("ColsFrozen"),
                       {[rows](IJEXObject* o) { return spreadInteger(spreadOf(o).getFrozen(rows)); },
                        [rows](IJEXObject* o, Variant&& v) { spreadOf(o).setFrozen(rows, v.toInteger()); },
                        TypeInfo::Integer()});
        // The items of combo-box cells.
        using Combo = SSpread::ComboItems;
        for (const auto& [name, which] : {std::pair{"TypeComboBoxList", Combo::List}, std::pair{"TypeComboBoxString", Combo::String},
                                          std::pair{"TypeComboBoxCurSel", Combo::CurSel}}) {
            const Combo items = which;
            map.insert(QLatin1String(name), {[items](IJEXObject* o) { return spreadOf(o).getComboItems(items); },
                                             [items](IJEXObject* o, Variant&& v) { spreadOf(o).setComboItems(items, v); },
                                             TypeInfo::Unspecified()});
        }
        map.insert(QStringLiteral("TypeComboBoxIndex"),
                   {[](IJEXObject* o) { return spreadInteger(spreadOf(o).getTypeComboBoxIndex()); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setTypeComboBoxIndex(v.toInteger()); }, TypeInfo::Integer()});
        map.insert(QStringLiteral("Border"), {[](IJEXObject* o) { return spreadBoolean(spreadOf(o).getBorder()); },
                                              [](IJEXObject* o, Variant&& v) { spreadOf(o).setBorder(v.toBoolean()); },
                                              TypeInfo::Boolean()});
        // The older name of the same setting.
        map.insert(QStringLiteral("BorderStyle"), map.value(QStringLiteral("Border")));
        // The library's style codes, read as unsigned 16-bit numbers.
        using Style = std::int16_t (*SpreadLibrary::*)(SS_HWND);
        const auto style = [&](const char* name, Style get) {
            map.insert(QLatin1String(name), {[get](IJEXObject* o) {
                                                 const SpreadLibrary* l = spreadOf(o).lib();
                                                 return spreadInteger(l ? std::uint16_t((l->*get)(spreadOf(o).window())) : 0);
                                             },
                                             nullptr, TypeInfo::Integer()});
        };
        style("ActiveCellHighlightStyle", &SpreadLibrary::SSGetActiveCellHighlightStyle);
        style("AppearanceStyle", &SpreadLibrary::SSGetAppearanceStyle);
        style("BackColorStyle", &SpreadLibrary::SSGetBackColorStyle);
        map[QStringLiteral("BackColorStyle")].set = [](IJEXObject* o, Variant&& v) {
            spreadOf(o).setBackColorStyle(v.toInteger());
        };
        map[QStringLiteral("ActiveCellHighlightStyle")].set = [](IJEXObject* o, Variant&& v) {
            spreadOf(o).setActiveCellHighlightStyle(v.toInteger());
        };
        map[QStringLiteral("AppearanceStyle")].set = [](IJEXObject* o, Variant&& v) {
            spreadOf(o).setAppearanceStyle(v.toInteger());
        };

        // Cell colours and fonts; "BgColor" and "FgColor" are second names.
        const Property::Getter backColor = [](IJEXObject* o) { return spreadOf(o).getBackColor(); };
        const Property::Setter setBackColor = [](IJEXObject* o, Variant&& v) { spreadOf(o).setBackColor(v); };
        map.insert(QStringLiteral("BackColor"), {backColor, setBackColor, TypeInfo::Unspecified()});
        map.insert(QStringLiteral("BgColor"), {backColor, setBackColor, TypeInfo::Unspecified()});
        const Property::Getter foreColor = [](IJEXObject* o) { return spreadOf(o).getForeColor(); };
        const Property::Setter setForeColor = [](IJEXObject* o, Variant&& v) { spreadOf(o).setForeColor(v); };
        map.insert(QStringLiteral("ForeColor"), {foreColor, setForeColor, TypeInfo::Unspecified()});
        map.insert(QStringLiteral("FgColor"), {foreColor, setForeColor, TypeInfo::Unspecified()});
        content("CellNote", &SSpread::getCellNote, &SSpread::setCellNote);
        content("CellTag", &SSpread::getCellTag, &SSpread::setCellTag);
        content("ColID", &SSpread::getColID, &SSpread::setColID);
        map.insert(QStringLiteral("Lock"), {[](IJEXObject* o) { return spreadBoolean(spreadOf(o).getLock()); },
                                            [](IJEXObject* o, Variant&& v) { spreadOf(o).setLock(v.toBoolean()); },
                                            TypeInfo::Boolean()});
        for (const bool rows : {false, true})
            map.insert(rows ? QStringLiteral("RowHidden") : QStringLiteral("ColHidden"),
                       {[rows](IJEXObject* o) { return spreadBoolean(spreadOf(o).getLineHidden(rows)); },
                        [rows](IJEXObject* o, Variant&& v) { spreadOf(o).setLineHidden(rows, v.toBoolean()); },
                        TypeInfo::Boolean()});
        for (const bool rows : {false, true}) {
            map.insert(rows ? QStringLiteral("RowMerge") : QStringLiteral("ColMerge"),
                       {[rows](IJEXObject* o) { return spreadInteger(spreadOf(o).getLineMerge(rows)); },
                        [rows](IJEXObject* o, Variant&& v) { spreadOf(o).setLineMerge(rows, v.toInteger()); },
                        TypeInfo::Integer()});
            map.insert(rows ? QStringLiteral("MaxTextCellHeight") : QStringLiteral("MaxTextCellWidth"),
                       {[rows](IJEXObject* o) { return spreadInteger(spreadOf(o).getMaxTextCellSize(rows)); }, nullptr,
                        TypeInfo::Integer()});
            map.insert(rows ? QStringLiteral("LockForeColor") : QStringLiteral("LockBackColor"),
                       {[rows](IJEXObject* o) { return spreadOf(o).getLockColor(rows); },
                        [rows](IJEXObject* o, Variant&& v) { spreadOf(o).setLockColor(rows, v); },
                        TypeInfo::Unspecified()});
        }
        // A font that cannot be read gives null, which reads as false, 0 or the empty text.
        enum class As { Boolean, Integer, Text };
        const struct {
            const char* name;
            std::int64_t id;
            As as;
        } fonts[] = {{"FontBold", 128, As::Boolean},      {"FontFace", 129, As::Integer},
                     {"FontItalic", 130, As::Boolean},    {"FontKind", 131, As::Text},
                     {"FontName", 132, As::Text},         {"FontSize", 133, As::Integer},
                     {"FontStrikethru", 134, As::Boolean}, {"FontUnderline", 135, As::Boolean}};
        for (const auto& font : fonts) {
            const std::int64_t id = font.id;
            const As as = font.as;
            map.insert(QLatin1String(font.name),
                       {[id, as](IJEXObject* o) {
                            const Variant v = spreadOf(o).getFontProp(id);
                            return as == As::Boolean ? spreadBoolean(v.toBoolean())
                                   : as == As::Integer ? spreadInteger(v.isNull() ? 0 : v.toInteger())
                                                       : spreadText(v.isNull() ? string_t() : v.toString());
                        },
                        [id](IJEXObject* o, Variant&& v) { spreadOf(o).setFontProp(id, v); },
                        as == As::Boolean ? TypeInfo::Boolean() : as == As::Integer ? TypeInfo::Integer() : TypeInfo::String()});
        }
        map.insert(QStringLiteral("CellType"),
                   {[](IJEXObject* o) { return spreadInteger(spreadOf(o).getCellType()); },
                    [](IJEXObject* o, Variant&& v) { spreadOf(o).setCellType(v.toInteger()); }, TypeInfo::Integer()});
        // The cell-type properties by their numbers; the pictures read as the empty value.
        const auto cellTypeProperty = [&](const char16_t* name, std::int64_t id, bool writable) {
            map.insert(QString::fromUtf16(name),
                       {[id](IJEXObject* o) {
                            Variant value;
                            spreadOf(o).getCellTypeProp(id, value, 0);
                            return value;
                        },
                        writable ? Property::Setter([id](IJEXObject* o, Variant&& v) { spreadOf(o).setCellTypeProp(id, v, 0); })
                                 : Property::Setter(),
                        TypeInfo::Unspecified()});
        };
        for (const SpreadTypeProperty& p : spreadTypeProperties())
            cellTypeProperty(p.name, p.id, p.write != nullptr);
        cellTypeProperty(u"TypeButtonPicture", 6, true);
        cellTypeProperty(u"TypeButtonPictureDown", 7, true);
        cellTypeProperty(u"TypePictPicture", 64, true);
        // The sheet's look, selection, scrolling, editing and cursors.
        for (SpreadPropertyBinding& p : sheetSettingProperties())
            map.insert(p.name, {std::move(p.get), std::move(p.set), p.type});
        return map;
    }

    static QHash<QString, std::function<Variant(SSpread&, std::vector<Variant>&&)>> methods() {
        QHash<QString, std::function<Variant(SSpread&, std::vector<Variant>&&)>> map = {
            {QStringLiteral("ColNumberToLetter"), &SSpread::fncColNumberToLetter},
            {QStringLiteral("GetText"), &SSpread::fncGetText},
            {QStringLiteral("SetText"), &SSpread::fncSetText},
            {QStringLiteral("ClearRange"), &SSpread::fncClearRange},
            {QStringLiteral("GetInteger"), &SSpread::fncGetInteger},
            {QStringLiteral("SetInteger"), &SSpread::fncSetInteger},
            {QStringLiteral("GetFloat"), &SSpread::fncGetFloat},
            {QStringLiteral("SetFloat"), &SSpread::fncSetFloat},
            {QStringLiteral("ReCalc"), &SSpread::fncReCalc},
            {QStringLiteral("ReCalcCell"), &SSpread::fncReCalcCell},
            {QStringLiteral("IsFormulaValid"), &SSpread::fncIsFormulaValid},
            {QStringLiteral("SetActiveCell"), &SSpread::fncSetActiveCell},
            {QStringLiteral("Reset"), &SSpread::fncReset},
            {QStringLiteral("DeleteRows"), &SSpread::fncDeleteRows},
            {QStringLiteral("InsertRows"), &SSpread::fncInsertRows},
            {QStringLiteral("DeleteCols"), &SSpread::fncDeleteCols},
            {QStringLiteral("InsertCols"), &SSpread::fncInsertCols},
            {QStringLiteral("FindCellTag"), &SSpread::fncFindCellTag},
            {QStringLiteral("Sort"), &SSpread::fncSort},
            {QStringLiteral("GetCellPos"), &SSpread::fncGetCellPos},
            {QStringLiteral("GetClientArea"), &SSpread::fncGetClientArea},
            {QStringLiteral("GetCellFromScreenCoord"), &SSpread::fncGetCellFromScreenCoord},
            {QStringLiteral("GetOddEvenRowColor"), &SSpread::fncGetOddEvenRowColor},
            {QStringLiteral("SetOddEvenRowColor"), &SSpread::fncSetOddEvenRowColor},
            {QStringLiteral("GetCellBorder"), &SSpread::fncGetCellBorder},
            {QStringLiteral("SetCellBorder"), &SSpread::fncSetCellBorder},
            {QStringLiteral("SaveToBuffer"), &SSpread::fncSaveToBuffer},
            {QStringLiteral("SaveToFile"), &SSpread::fncSaveToFile},
            {QStringLiteral("LoadFromBuffer"), &SSpread::fncLoadFromBuffer},
            {QStringLiteral("SaveBlockToBuffer"), &SSpread::fncSaveBlockToBuffer},
            {QStringLiteral("LoadBlockFromBuffer"), &SSpread::fncLoadBlockFromBuffer},
            {QStringLiteral("<<"), [](SSpread& s, std::vector<Variant>&& a) { return s.fncInputOperator(std::move(a)); }},
            {QStringLiteral("SetCursor"), &SSpread::fncSetCursorSS},
            {QStringLiteral("ResetCursor"), &SSpread::fncResetCursorSS},
            {QStringLiteral(">>"), [](SSpread& s, std::vector<Variant>&& a) { return s.fncOutputOperator(std::move(a)); }},
            {QStringLiteral("ExportToTextFile"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportText(a, u"ExportToTextFile", false, false); }},
            {QStringLiteral("ExportToTextFileU"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportText(a, u"ExportToTextFileU", false, true); }},
            {QStringLiteral("ExportRangeToTextFile"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportText(a, u"ExportRangeToTextFile", true, false); }},
            {QStringLiteral("ExportRangeToTextFileU"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportText(a, u"ExportRangeToTextFileU", true, true); }},
            {QStringLiteral("SaveTabFile"), [](SSpread& s, std::vector<Variant>&& a) { return s.saveTabFile(a, false); }},
            {QStringLiteral("SaveTabFileU"), [](SSpread& s, std::vector<Variant>&& a) { return s.saveTabFile(a, true); }},
            {QStringLiteral("LoadFromFile"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.loadFile(a, SSpread::FileInput::Own); }},
            {QStringLiteral("LoadTabFile"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.loadFile(a, SSpread::FileInput::Tab); }},
            {QStringLiteral("LoadTextFile"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.loadFile(a, SSpread::FileInput::Text); }},
            {QStringLiteral("ExportToHTML"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportMarkup(a, u"ExportToHTML", SSpread::Markup::Html, false); }},
            {QStringLiteral("ExportToHTMLEx"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportMarkup(a, u"ExportToHTMLEx", SSpread::Markup::HtmlEx, false); }},
            {QStringLiteral("ExportRangeToHTML"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportMarkup(a, u"ExportRangeToHTML", SSpread::Markup::Html, true); }},
            {QStringLiteral("ExportRangeToHTMLEx"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportMarkup(a, u"ExportRangeToHTMLEx", SSpread::Markup::HtmlEx, true); }},
            {QStringLiteral("ExportToXML"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportMarkup(a, u"ExportToXML", SSpread::Markup::Xml, false); }},
            {QStringLiteral("ExportRangeToXML"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportMarkup(a, u"ExportRangeToXML", SSpread::Markup::Xml, true); }},
            {QStringLiteral("ExportExcelBook"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportBook(a, SSpread::BookExport::Book); }},
            {QStringLiteral("ExportExcelBookEx"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportBook(a, SSpread::BookExport::BookEx); }},
            {QStringLiteral("ExportToExcel"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.exportBook(a, SSpread::BookExport::Sheet); }},
            {QStringLiteral("ExportToExcelEx"), &SSpread::fncExportToExcelEx},
            {QStringLiteral("GetExcelSheetList"), &SSpread::fncGetExcelSheetList},
            {QStringLiteral("ImportExcelSheet"), &SSpread::fncImportExcelSheet},
            {QStringLiteral("IsExcel2007File"), &SSpread::fncIsExcel2007File},
            {QStringLiteral("OpenExcel2007File"), &SSpread::fncOpenExcel2007File},
            {QStringLiteral("SaveExcel2007File"), &SSpread::fncSaveExcel2007File},
            {QStringLiteral("AddCellSpan"), &SSpread::fncAddCellSpan},
            {QStringLiteral("RemoveCellSpan"), &SSpread::fncRemoveCellSpan},
            {QStringLiteral("GetCellSpan"), &SSpread::fncGetCellSpan},
            {QStringLiteral("ColLetterToNumber"), &SSpread::fncColLetterToNumber},
            {QStringLiteral("GetColFromID"), &SSpread::fncGetColFromID},
            {QStringLiteral("GetRefStyle"), &SSpread::fncGetRefStyle},
            {QStringLiteral("SetRefStyle"), &SSpread::fncSetRefStyle},
            {QStringLiteral("GetActionKey"), &SSpread::fncGetActionKey},
            {QStringLiteral("SetActionKey"), &SSpread::fncSetActionKey},
            {QStringLiteral("GetColItemData"), [](SSpread& s, std::vector<Variant>&& a) { return s.lineData(a, false); }},
            {QStringLiteral("GetRowItemData"), [](SSpread& s, std::vector<Variant>&& a) { return s.lineData(a, true); }},
            {QStringLiteral("SetColItemData"), [](SSpread& s, std::vector<Variant>&& a) { return s.setLineData(a, false); }},
            {QStringLiteral("SetRowItemData"), [](SSpread& s, std::vector<Variant>&& a) { return s.setLineData(a, true); }},
            {QStringLiteral("ShowCell"), &SSpread::fncShowCell},
            {QStringLiteral("SetSelection"), [](SSpread& s, std::vector<Variant>&& a) { return s.select(a, false); }},
            {QStringLiteral("AddSelection"), [](SSpread& s, std::vector<Variant>&& a) { return s.select(a, true); }},
            {QStringLiteral("ClearSelection"), &SSpread::fncClearSelection},
            {QStringLiteral("GetSelection"), &SSpread::fncGetSelection},
            {QStringLiteral("IsCellSelected"), &SSpread::fncIsCellSelected},
            {QStringLiteral("GetMultiSelItem"), &SSpread::fncGetMultiSelItem},
            {QStringLiteral("IsVisible"), &SSpread::fncIsVisible},
            {QStringLiteral("IsHorizontalScrollBarVisible"),
             [](SSpread& s, std::vector<Variant>&&) {
                 return Variant(Primitive::Boolean(s.lib()->SSIsHorizontalScrollBarVisible(s.window()) != 0));
             }},
            {QStringLiteral("IsVerticalScrollBarVisible"),
             [](SSpread& s, std::vector<Variant>&&) {
                 return Variant(Primitive::Boolean(s.lib()->SSIsVerticalScrollBarVisible(s.window()) != 0));
             }},
            {QStringLiteral("GetFirstValidCell"),
             [](SSpread& s, std::vector<Variant>&&) { return s.cellOf(&SpreadLibrary::SSGetFirstValidCell); }},
            {QStringLiteral("GetLastValidCell"),
             [](SSpread& s, std::vector<Variant>&&) { return s.cellOf(&SpreadLibrary::SSGetLastValidCell); }},
            {QStringLiteral("GetBottomRightCell"),
             [](SSpread& s, std::vector<Variant>&&) { return s.cellOf(&SpreadLibrary::SSGetBottomRightCell); }},
            {QStringLiteral("ClipboardCopy"),
             [](SSpread& s, std::vector<Variant>&&) { return s.clipboard(u"ClipboardCopy", &SpreadLibrary::SSClipboardCopy); }},
            {QStringLiteral("ClipboardCut"),
             [](SSpread& s, std::vector<Variant>&&) { return s.clipboard(u"ClipboardCut", &SpreadLibrary::SSClipboardCut); }},
            {QStringLiteral("ClipboardPaste"),
             [](SSpread& s, std::vector<Variant>&&) { return s.clipboard(u"ClipboardPaste", &SpreadLibrary::SSClipboardPaste); }},
            // CB_RESETCONTENT and CB_DELETESTRING of the cell's list.
            {QStringLiteral("TypeComboBoxClear"),
             [](SSpread& s, std::vector<Variant>&& a) { return s.comboBoxMessage(a, u"TypeComboBoxClear", 331, 0); }},
            {QStringLiteral("TypeComboBoxRemoveItem"),
             [](SSpread& s, std::vector<Variant>&& a) {
                 return s.comboBoxMessage(a, u"TypeComboBoxRemoveItem", 324, std::uint64_t(a[2].toInteger()));
             }},
        };
        // Copy, move and swap of blocks, whole columns and whole rows.
        using T = SSpread::Transfer;
        using L = SSpread::Lines;
        const struct {
            const char16_t* name;
            T how;
            L lines;
        } transfers[] = {{u"CopyRange", T::Copy, L::Block},      {u"MoveRange", T::Move, L::Block},
                         {u"SwapRange", T::Swap, L::Block},      {u"CopyColRange", T::Copy, L::Columns},
                         {u"MoveColRange", T::Move, L::Columns}, {u"SwapColRange", T::Swap, L::Columns},
                         {u"CopyRowRange", T::Copy, L::Rows},    {u"MoveRowRange", T::Move, L::Rows},
                         {u"SwapRowRange", T::Swap, L::Rows}};
        for (const auto& t : transfers) {
            const auto name = t.name;
            const T how = t.how;
            const L lines = t.lines;
            map.insert(QString::fromUtf16(name), [name, how, lines](SSpread& s, std::vector<Variant>&& a) {
                return s.transferBlock(a, name, how, lines);
            });
        }
        // The indexed properties: each method returns a holder of its property at the index.
        for (const char16_t* name : {u"ColUserSortIndicator", u"ColWidth", u"MaxTextColWidth", u"MaxTextRowHeight",
                                     u"RowHeight", u"SortKey", u"SortKeyOrder", u"TypeCheckPicture"}) {
            const symbol_t property{string_t(name)};
            map.insert(QString::fromUtf16(name), [property](SSpread& s, std::vector<Variant>&& args) {
                return Variant(SSpreadPropObject::make(s.context(), Reference::Local<IJEXObject>(s.handleId()), property,
                                                       args[0].toInteger()));
            });
        }
        return map;
    }
};

std::unique_ptr<Class> SSpreadBaseObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<SSpreadBaseObject>::make(c, k, name));
        },
        {});
    static const QHash<QString, SpreadAccessors> built = SpreadBinding::properties();
    for (const SpreadProperty& p : spreadProperties()) {
        const auto found = built.constFind(p.name);
        if (found == built.constEnd() || (!p.readOnly && !found->set))
            spreadUnbound(p.name);
        Property::Setter set = p.readOnly ? Property::Setter() : found->set;
        // A number property takes its value as written (its declaration casts nothing), so that
        // a text that is no number is refused instead of taken for 0, and an integer the
        // control's 32 bits cannot hold instead of wrapped round (the position excepted, which
        // keeps the low 32 bits); the rest is cast here. A colour refuses a text that names no
        // colour and is no number.
        const bool position = p.name == QLatin1String("Col") || p.name == QLatin1String("Row") ||
                              p.name == QLatin1String("Col2") || p.name == QLatin1String("Row2");
        if (set && spreadNumberType(p.type))
            set = [set, name = p.name, nullable = spreadNullableType(p.type),
                   wraps = !spreadIntegerType(p.type) || position,
                   type = TypeInfo::fromStringLiteral(p.type, std::char_traits<char16_t>::length(p.type))](
                      IJEXObject* o, Variant&& v) {
                if (spreadNoNumber(v, nullable) || (!wraps && spreadBeyond32Bits(v))) {
                    spreadOf(o).warning_setprop(utf16(name), spreadRefusedText(v), string_t());
                    return;
                }
                set(o, TypeEstimator::Estimate(spreadOf(o).context(), std::move(v), type, TypeEstimator::Config::None));
            };
        else if (set && spreadColourProperty(p))
            set = [set, name = p.name](IJEXObject* o, Variant&& v) {
                if (spreadNoColour(v)) {
                    spreadOf(o).warning_setprop(utf16(name), spreadRefusedText(v), string_t());
                    return;
                }
                set(o, std::move(v));
            };
        cls->registerMemberProperty(symbol_t(string_t(p.name)), 8, found->get, std::move(set), found->type,
                                    NodeType::Normal);
    }
    static const auto handlers = SpreadBinding::methods();
    for (const SpreadMethod& m : spreadMethods()) {
        const auto found = handlers.constFind(m.name);
        if (found == handlers.constEnd())
            spreadUnbound(m.name);
        // Without its grid (a window closed under it) the control does nothing; nor with an
        // argument it does not take where a number, an integer or a colour is declared.
        Method::Invoker invoke = [handler = *found, kinds = spreadParameters(m),
                                  name = m.name](IJEXObject* o, std::vector<Variant>&& args) {
            for (std::size_t i = 0; i < args.size() && i < kinds.size(); ++i) {
                const Variant& a = args[i];
                const bool refused = kinds[i] == SpreadParameter::Colour ? spreadNoColour(a)
                                     : kinds[i] == SpreadParameter::Other
                                         ? false
                                         : spreadNoNumber(a, false) ||
                                               (kinds[i] == SpreadParameter::Integer && spreadBeyond32Bits(a));
                if (refused) {
                    spreadOf(o).warning_methodarg(utf16(name), spreadRefusedText(a));
                    return Variant();
                }
            }
            return spreadOf(o).lib() ? handler(spreadOf(o), std::move(args)) : Variant();
        };
        cls->registerMemberMethod(symbol_t(string_t(m.name)), 8, std::move(invoke), NodeType::Normal);
    }
    return cls;
}

} // namespace jex::objects::compatible
