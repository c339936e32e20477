// The declaration of "JEX::Compatible::V51::Extension5::SSpreadBase": 214 properties and 107
// methods, every member from API version 8 on, the class itself hidden.

#include <jex_compat/objects/sspread_base_object.h>

#include "objects/sspread_members.h"
#include "objects/sspread_number_values.h"

#include <jexrt/runtime/class_spec.h>

#include <QSet>

#include <algorithm>
#include <any>

namespace jex::objects::compatible {

namespace {

struct SpreadPropertyGroup {
    const char16_t* type;
    bool readOnly;
    const char16_t* names;
};

// Whether the property writes a cell's text, value, formula or clip text.
bool writesCellText(const QString& name) {
    static const QSet<QString> names{QStringLiteral("Text"), QStringLiteral("Value"), QStringLiteral("Formula"),
                                     QStringLiteral("Clip"), QStringLiteral("ClipValue")};
    return names.contains(name);
}

// By declared type, as the class's documentation groups them.
const SpreadPropertyGroup kSpreadPropertyGroups[] = {
    {u"int", false,
     u"ActiveCellHighlightStyle Appearance AppearanceStyle BackColorStyle ButtonDrawMode CellType ClipboardOptions Col "
     u"Col2 ColHeadersAutoText ColMerge ColsFrozen CursorStyle CursorType EditEnterAction FontFace FontSize LeftCol "
     u"MaxCols MaxRows OperationMode ProcessDelete Row Row2 RowHeadersAutoText RowMerge RowsFrozen ScrollBarHeight "
     u"ScrollBars ScrollBarStyle ScrollBarTrack ScrollBarWidth SelectBlockOptions SelLength SelStart "
     u"StartingColNumber StartingRowNumber TopRow TwoDigitYearMax TypeComboBoxIndex UserColAction UserResize "
     u"UserResizeCol UserResizeRow UseVisualStyles"},
    {u"int", true,
     u"ActiveCol ActiveRow DataColCnt DataRowCnt MaxTextCellHeight MaxTextCellWidth SelBlockCol SelBlockCol2 "
     u"SelBlockRow SelBlockRow2 SelectionCount"},
    {u"int?", false,
     u"SelModeIndex TypeButtonAlign TypeButtonShadowSize TypeButtonType TypeCheckTextAlign TypeCheckType "
     u"TypeComboBoxAutoSearch TypeComboBoxCurSel TypeComboBoxMaxDrop TypeComboBoxWidth TypeCurrencyDecPlaces "
     u"TypeCurrencyLeadingZero TypeCurrencyNegStyle TypeCurrencyPosStyle TypeDateFormat TypeDateSeparator "
     u"TypeEditCharCase TypeEditCharSet TypeHAlign TypeMaxEditLen TypeNumberDecPlaces TypeNumberLeadingZero "
     u"TypeNumberNegStyle TypePercentDecPlaces TypePercentLeadingZero TypePercentNegStyle TypeScientificDecPlaces "
     u"TypeTextOrient TypeTime24Hour TypeTimeSeparator TypeVAlign"},
    {u"int?", true, u"TypeComboBoxCount"},
    {u"bool", false,
     u"AllowCellOverflow AllowColMove AllowDragDrop AllowEditOverflow AllowMultiBlocks AllowRowMove "
     u"AllowUserFormulas ArrowsExitEditMode AutoCalc AutoClipboard BlockMode Border BorderStyle ChangeMade "
     u"ColHeadersShow ColHidden EditMode EditModePermanent EditModeReplace FontBold FontItalic FontStrikethru "
     u"FontUnderline FormulaSync GridShowHoriz GridShowVert GridSolid Lock MoveActiveOnFocus NoBeep NoBorder "
     u"ProcessTab Protect ReDraw RestrictCols RestrictRows RetainSelBlock RowHeadersShow RowHidden ScrollBarExtMode "
     u"ScrollBarMaxAlign ScrollBarShowMax Active"},
    {u"bool", true, u"IsBlockSelected"},
    {u"bool?", false,
     u"SelModeSelected TypeCheckCenter TypeComboBoxEditable TypeCurrencyShowSep TypeCurrencyShowSymbol "
     u"TypeDateCentury TypeEditMultiLine TypeEditPassword TypeEllipses TypeNegRed TypeNumberShowSep TypePictCenter "
     u"TypePictMaintainScale TypePictStretch TypeSpin TypeSpinWrap TypeTextPrefix TypeTextShadow TypeTextShadowIn "
     u"TypeTextWordWrap TypeTimeSeconds"},
    {u"str", false,
     u"CellNote CellTag Clip ClipValue ColID FontKind FontName Formula GrayAreaBackColor GridColor ScrollBarHColor "
     u"ScrollBarVColor SelBackColor SelForeColor SelText ShadowColor ShadowDark ShadowLight ShadowText Text Value"},
    {u"str?", false,
     u"TypeButtonColor TypeButtonDarkColor TypeButtonLightColor TypeButtonText TypeButtonTextColor TypeCheckText "
     u"TypeComboBoxList TypeComboBoxString TypeCurrencyDecimal TypeCurrencySeparator TypeCurrencySymbol TypeDateMax "
     u"TypeDateMin TypeNumberDecimal TypeNumberSeparator TypePercentDecimal TypePicDefaultText TypePicMask "
     u"TypeScientificDecimal TypeTimeMax TypeTimeMin"},
    {u"num?", false,
     u"TypeCurrencyMax TypeCurrencyMin TypeNumberMax TypeNumberMin TypePercentMax TypePercentMin TypeScientificMax "
     u"TypeScientificMin TypeSpinInc"},
    {u"_prim", false, u"BackColor BgColor FgColor ForeColor LockBackColor LockForeColor"},
    {u"?", false, u"CursorIcon TypeButtonPicture TypeButtonPictureDown TypePictPicture"},
};

struct SpreadMethodGroup {
    const char16_t* signature;
    const char16_t* overload;
    const char16_t* names;
};

const SpreadMethodGroup kSpreadMethodGroups[] = {
    {u"_ref (int col)", nullptr, u"ColUserSortIndicator ColWidth MaxTextColWidth"},
    {u"_ref (int index)", nullptr, u"SortKey SortKeyOrder TypeCheckPicture"},
    {u"_ref (int row)", nullptr, u"MaxTextRowHeight RowHeight"},
    {u"bool ()", nullptr, u"IsHorizontalScrollBarVisible IsVerticalScrollBarVisible"},
    {u"bool (int col, int row)", nullptr, u"IsCellSelected"},
    {u"bool (int col, int row, bool partial)", nullptr, u"IsVisible"},
    {u"bool (int col, int row, int col2, int row2, int sortby [, Number[] sortkeys, Number[] sortkeyorders])", nullptr,
     u"Sort"},
    {u"bool (str formula)", nullptr, u"IsFormulaValid"},
    {u"ByteArray ()", nullptr, u"SaveToBuffer"},
    {u"ByteArray (int col, int row, int col2, int row2)", nullptr, u"SaveBlockToBuffer"},
    {u"int ()", nullptr, u"GetRefStyle"},
    {u"int (int col)", nullptr, u"GetColItemData"},
    {u"int (int col, int row)", nullptr, u"GetInteger"},
    {u"int (int prev)", nullptr, u"GetMultiSelItem"},
    {u"int (int row)", nullptr, u"GetRowItemData"},
    {u"int (str URL)", u"int (readable Reader)", u"IsExcel2007File"},
    {u"int (str colid)", nullptr, u"GetColFromID"},
    {u"int (str letter)", nullptr, u"ColLetterToNumber"},
    {u"num (int col, int row)", nullptr, u"GetFloat"},
    {u"Number (int col, int row)", nullptr, u"GetCellPos GetCellSpan"},
    {u"Record ()", nullptr, u"GetBottomRightCell GetClientArea GetFirstValidCell GetLastValidCell GetOddEvenRowColor"},
    {u"Record (int action)", nullptr, u"GetActionKey"},
    {u"Record (int col, int row, int index)", nullptr, u"GetCellBorder"},
    {u"Record (int index)", nullptr, u"GetSelection"},
    {u"Record (int x, int y)", nullptr, u"GetCellFromScreenCoord"},
    // Null when no cell has the tag.
    {u"Record? (str tag)", nullptr, u"FindCellTag"},
    {u"str (int col, int row)", nullptr, u"GetText"},
    {u"str (int num)", nullptr, u"ColNumberToLetter"},
    {u"String[] (str URL)", u"String[] (readable Reader)", u"GetExcelSheetList"},
    {u"void ()", nullptr, u"ClearSelection ClipboardCopy ClipboardCut ClipboardPaste ReCalc Reset ResetCursor"},
    {u"void (ByteArray data)", nullptr, u"LoadFromBuffer"},
    {u"void (int action, bool shift, bool ctrl, int key)", nullptr, u"SetActionKey"},
    {u"void (int backodd, int foreodd, int backeven, int foreeven)", nullptr, u"SetOddEvenRowColor"},
    {u"void (int col, int col2, int coldest)", nullptr, u"CopyColRange MoveColRange SwapColRange"},
    {u"void (int col, int numcols)", nullptr, u"DeleteCols InsertCols"},
    {u"void (int col, int row)", nullptr, u"ReCalcCell RemoveCellSpan SetActiveCell TypeComboBoxClear"},
    {u"void (int col, int row, int col2, int row2)", nullptr, u"AddSelection SetSelection"},
    {u"void (int col, int row, int col2, int row2, ByteArray data)", nullptr, u"LoadBlockFromBuffer"},
    {u"void (int col, int row, int col2, int row2, bool dataonly)", nullptr, u"ClearRange"},
    {u"void (int col, int row, int col2, int row2, int coldest, int rowdest)", nullptr, u"CopyRange MoveRange SwapRange"},
    {u"void (int col, int row, int col2, int row2, int index, int color, int style)",
     u"void (int col, int row, int col2, int row2, int index, str colorStr, int style)", u"SetCellBorder"},
    {u"void (int col, int row, int col2, int row2, writable Writer)", nullptr, u"ExportRangeToHTML"},
    {u"void (int col, int row, int col2, int row2, writable Writer, str celldelim, str coldelim, str rowdelim, int "
     u"flags)",
     nullptr, u"ExportRangeToTextFile ExportRangeToTextFileU"},
    {u"void (int col, int row, int col2, int row2, writable Writer, str root, str collection, int flags)", nullptr,
     u"ExportRangeToXML"},
    {u"void (int col, int row, int col2, int row2, writable Writer, str title, str css, str table, str tr, str td, "
     u"str th)",
     nullptr, u"ExportRangeToHTMLEx"},
    {u"void (int col, int row, int index)", nullptr, u"TypeComboBoxRemoveItem"},
    {u"void (int col, int row, int numcols, int numrows)", nullptr, u"AddCellSpan"},
    {u"void (int col, int row, int position)", nullptr, u"ShowCell"},
    {u"void (int col, int row, int value)", nullptr, u"SetInteger"},
    {u"void (int col, int row, num value)", nullptr, u"SetFloat"},
    {u"void (int col, int row, str text)", nullptr, u"SetText"},
    {u"void (int col, int value)", nullptr, u"SetColItemData"},
    {u"void (int row, int numrows)", nullptr, u"DeleteRows InsertRows"},
    {u"void (int row, int row2, int rowdest)", nullptr, u"CopyRowRange MoveRowRange SwapRowRange"},
    {u"void (int row, int value)", nullptr, u"SetRowItemData"},
    {u"void (int style)", nullptr, u"SetRefStyle"},
    {u"void (str URL)", u"void (readable Reader)", u"LoadFromFile LoadTabFile SetCursor"},
    {u"void (str URL, str celldelim, str coldelim, str rowdelim, int flags)",
     u"void (readable Reader, str celldelim, str coldelim, str rowdelim, int flags)", u"LoadTextFile"},
    {u"void (str URL, str password, int reserved, int excelSheet)",
     u"void (readable Reader, str password, int reserved, int excelSheet)", u"OpenExcel2007File"},
    {u"void (str URL, str sheet)", u"void (readable Reader, str sheet)", u"ImportExcelSheet"},
    {u"void (writable Writer)", nullptr, u"ExportExcelBook ExportToHTML SaveTabFile SaveTabFileU"},
    {u"void (writable Writer, bool dataonly)", nullptr, u"SaveToFile"},
    {u"void (writable Writer, int flags)", nullptr, u"ExportExcelBookEx"},
    {u"void (writable Writer, str celldelim, str coldelim, str rowdelim, int flags)", nullptr,
     u"ExportToTextFile ExportToTextFileU"},
    {u"void (writable Writer, str root, str collection, int flags)", nullptr, u"ExportToXML"},
    {u"void (writable Writer, str sheetname)", nullptr, u"ExportToExcel"},
    {u"void (writable Writer, str sheetname, int flags[, readable reader])",
     u"void (writable Writer, str sheetname, int flags[, str URL])", u"ExportToExcelEx"},
    {u"void (writable Writer, str title, str css, str table, str tr, str td, str th)", nullptr, u"ExportToHTMLEx"},
    {u"void (writable writer, str password, int flags[, str sheetname[, readable reader]])", nullptr,
     u"SaveExcel2007File"},
    {u"? (? ref)", nullptr, u"<< >>"},
};

QStringList spreadNamesOf(const char16_t* names) {
    return QString::fromUtf16(names).split(u' ', Qt::SkipEmptyParts);
}

bool spreadAlphabetically(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// The rank of a method's place: the plain ones, the holder makers, then the four last ones.
int spreadMethodRank(const SpreadMethod& m) {
    static const QStringList last = {QStringLiteral("<<"), QStringLiteral(">>"), QStringLiteral("SetCursor"),
                                     QStringLiteral("ResetCursor")};
    if (last.contains(m.name))
        return 2 + int(last.indexOf(m.name));
    return QString::fromUtf16(m.signature).startsWith(QStringLiteral("_ref ")) ? 1 : 0;
}

SignatureText spreadSignatureText(const char16_t* text) {
    return SignatureText{text, std::char_traits<char16_t>::length(text)};
}

} // namespace

const std::vector<SpreadProperty>& spreadProperties() {
    static const std::vector<SpreadProperty> properties = [] {
        std::vector<SpreadProperty> list;
        for (const SpreadPropertyGroup& group : kSpreadPropertyGroups)
            for (const QString& name : spreadNamesOf(group.names))
                list.push_back({name, group.type, group.readOnly});
        // "Active" comes last, the others spreadAlphabetically.
        std::stable_sort(list.begin(), list.end(), [](const SpreadProperty& a, const SpreadProperty& b) {
            const bool activeA = a.name == QLatin1String("Active"), activeB = b.name == QLatin1String("Active");
            if (activeA != activeB)
                return activeB;
            return spreadAlphabetically(a.name, b.name);
        });
        return list;
    }();
    return properties;
}

const std::vector<SpreadMethod>& spreadMethods() {
    static const std::vector<SpreadMethod> methods = [] {
        std::vector<SpreadMethod> list;
        for (const SpreadMethodGroup& group : kSpreadMethodGroups)
            for (const QString& name : spreadNamesOf(group.names)) {
                MethodModifier modifier = MethodModifier::None;
                if (name == QLatin1String("<<"))
                    modifier = MethodModifier::Operator | MethodModifier::DisablePropagation;
                else if (name == QLatin1String(">>"))
                    modifier = MethodModifier::Operator | MethodModifier::DisablePropagation | MethodModifier::Constant;
                list.push_back({name, group.signature, group.overload, modifier});
            }
        std::stable_sort(list.begin(), list.end(), [](const SpreadMethod& a, const SpreadMethod& b) {
            const int ra = spreadMethodRank(a), rb = spreadMethodRank(b);
            if (ra != rb)
                return ra < rb;
            return ra < 2 && spreadAlphabetically(a.name, b.name);
        });
        return list;
    }();
    return methods;
}

const ClassSpec& SSpreadBaseObject::spec() {
    static const ClassSpec spec = [] {
        const ApiInfo api(8);
        std::vector<MethodSpec> methods;
        for (const SpreadMethod& m : spreadMethods()) {
            std::vector<SignatureText> signatures{spreadSignatureText(m.signature)};
            if (m.overload)
                signatures.push_back(spreadSignatureText(m.overload));
            methods.emplace_back(api, symbol_t(string_t(m.name)), m.modifier, std::move(signatures),
                                 MethodSpec::ParamCandidates());
        }
        std::vector<PropertySpec> properties;
        for (const SpreadProperty& p : spreadProperties()) {
            PropertyModifier access = p.readOnly ? PropertyModifier::Readable
                                                 : PropertyModifier::Readable | PropertyModifier::Writable;
            // Numbers reach their setters as written, so that a text that is no number is refused
            // instead of taken for 0.
            if (!p.readOnly && spreadNumberType(p.type))
                access = access | PropertyModifier::DisableSetterTypeCast;
            // So do a cell's texts, so that null clears the cells as SetText's does, where the
            // cast would make it the word "null" in a compatibility actor.
            if (!p.readOnly && writesCellText(p.name))
                access = access | PropertyModifier::DisableSetterTypeCast;
            properties.emplace_back(api, symbol_t(string_t(p.name)), access,
                                    TypeInfo::fromStringLiteral(p.type, std::char_traits<char16_t>::length(p.type)),
                                    Validator(), std::vector<CandidateInfo>());
        }
        return ClassSpec(ApiInfo::hidden(8), qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension5::SSpreadBase")),
                         qname_t::fromString(string_t(u"JEX::Common::UI::FocusObject")),
                         {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::FocusObject")),
                          qname_t::fromString(string_t(u"JEX::Compatible::V51::System::GenericEventHookDropped"))},
                         ClassFeature::None, {}, {}, {}, std::move(properties), std::move(methods), {}, symbol_t(),
                         {{qname_t::fromString(string_t(u"ide.placeable")), std::any(true)}});
    }();
    return spec;
}

} // namespace jex::objects::compatible
