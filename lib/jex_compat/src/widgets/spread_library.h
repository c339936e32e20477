#pragma once

// The spreadsheet control library's functions as the control resolves them by name at run time.

#include <jex_compat/vendor/spread_api.h>

#include <QString>

namespace jex::objects::compatible {

#define JEX_SPREAD_FUNCTIONS(X)                                                                                       \
    X(SSCreateWindow) X(SSDestroyWindow) X(SSSetHook) X(SSSendMessage) X(SSPostNotify) X(SSGetMaxCols)               \
    X(SSGetMaxRows) X(SSSetMaxCols) X(SSSetMaxRows) X(SSGetRowHeaderCols) X(SSGetColHeaderRows) X(SSSetData) X(SSSetDataRange) X(SSGetData) X(SSGetExportData)           \
    X(SSSetValue) X(SSSetValueRange) X(SSGetValue) X(SSSetFormula) X(SSSetFormulaRange) X(SSGetFormula)               \
    X(SSClipOut) X(SSClipIn) X(SSClipValueOut) X(SSClipValueIn) X(SSFree) X(SSGetActiveCell) X(SSSetActiveCell) X(SSGetBool) X(SSSetBool) X(SSGetColor)  \
    X(SSSetUnitType) X(SSSetFont) X(SSGetFont) X(SSSetShadowColor) X(SSGetRowHeight) X(SSSetRowHeight)                \
    X(SSGetTextTip) X(SSSetTextTip) X(SSSetCellNoteIndicatorShape) X(SSGetEditMode) X(SSSetEditMode)                  \
    X(SSGetCellRect) X(SSGetCellFromPixel) X(SSReset) X(SSGetActiveCellHighlightStyle) X(SSGetAppearanceStyle)  \
    X(SSGetBackColorStyle) X(AddNengo) X(SSDelRowRange) X(SSInsRowRange) X(SSDelColRange) X(SSInsColRange) X(SSGetDataCnt) X(SSGetInteger) X(SSSetInteger)        \
    X(SSSetIntegerRange) X(SSGetFloat) X(SSSetFloat) X(SSSetFloatRange) X(SSClearDataRange) X(SSClearRange)       \
    X(SSSetTypeEdit) X(SSSetTypeCurrencyEx) X(SSSetTypeNumberEx) X(SSSetTypePercentEx) X(SSSetTypeScientific)          \
    X(SSSetTypeDate) X(SSSetTypeTime) X(SSSetTypePic) X(SSSetTypeStaticText) X(SSSetTypePicture) X(SSSetTypeButton)   \
    X(SSSetTypeComboBoxEx) X(SSSetTypeCheckBox) X(SSGetCellType) X(SSSetCellType) X(SSSetCellTypeRange) \
    X(SSDefWindowProc) X(SSInvalidateRect) X(SSGetClientRect) X(SSGetOperationMode) X(SSGetCellTag) X(SSIsRowHidden) \
    X(SSIsColHidden) X(SSGetSelectBlock) X(SSGetTopLeftCell) X(SSGetTopLeftPrev) X(SSGetLock) X(SSClearData) \
    X(SSGetColWidthInPixels) X(SSGetRowHeightInPixels) X(SSCopyRange) X(SSMoveRange) X(SSSwapRange) X(SSAddCellSpan)  \
    X(SSRemoveCellSpan) X(SSGetCellSpan) X(SSSetColUserData) X(SSGetColUserData) X(SSSetRowUserData)                 \
    X(SSGetRowUserData) X(SSGetRefStyle) X(SSSetRefStyle) X(SSColLetterToNumber) X(SSGetActionKey) X(SSSetActionKey) \
    X(SSComboBoxSendMessage) X(SSSetSelectBlock) X(SSAddMultiSelBlocks) X(SSDeSelectBlock) X(SSGetMultiSelBlocks)    \
    X(SSIsCellInSelection) X(SSSelModeSendMessage) X(SSClipboardCopy) X(SSClipboardCut) X(SSClipboardPaste)        \
    X(SSGetVisible) X(SSShowCell) X(SSIsHorizontalScrollBarVisible) X(SSIsVerticalScrollBarVisible)                 \
    X(SSGetFirstValidCell) X(SSGetLastValidCell) X(SSGetBottomRightCell) X(SSGetColFromID)                        \
    X(SSSortEx) X(SSLoadTextFile) X(SSExportToTextFile)                                                           \
    X(SSExportToTextFileU) X(SSExportRangeToTextFile) X(SSExportRangeToTextFileU) X(SSSaveTabFile) X(SSSaveTabFileU) \
    X(SSGetOddEvenRowColor) X(SSSetOddEvenRowColor) X(SSGetBorderEx) X(SSSetBorderRange)                          \
    X(SSSaveToBuffer) X(SSLoadFromBuffer) X(SSSaveBlockToBuffer) X(SSLoadBlockFromBuffer) X(SSSaveToFile)          \
    X(SSGetColWidth) X(SSSetColWidth) X(SSGetMaxTextColWidth) X(SSGetMaxTextRowHeight) X(SSGetColUserSortIndicator) \
    X(SSSetColUserSortIndicator) X(SSSetColorRange) X(SSSetFontRange) X(SSSetBackColorStyle)      \
    X(SSGetFreeze) X(SSSetFreeze) X(SSGetAppearance) X(SSSetAppearance) X(SSGetGridType) X(SSSetGridType)          \
    X(SSSetActiveCellHighlightStyle) X(SSSetAppearanceStyle) X(SSSetColor) X(SSSetLock)               \
    X(SSSetLockRange) X(SSShowRow) X(SSShowCol) X(SSSetCellTag) X(SSSetColID) X(SSGetColID)          \
    X(SSGetMaxTextCellSize) X(SSGetColMerge) X(SSSetColMerge) X(SSGetRowMerge) X(SSSetRowMerge) X(SSGetLockColor)      \
    X(SSSetLockColor) X(SSSetCellNote) X(SSSetCellNoteRange) X(SSGetCellNote) \
    X(SSGetUseVisualStyles) X(SSSetUseVisualStyles) X(SSGetScrollBarStyle) X(SSSetScrollBarStyle)                  \
    X(SSGetColHeaderDisplay) X(SSSetColHeaderDisplay) X(SSGetRowHeaderDisplay) X(SSSetRowHeaderDisplay)          \
    X(SSGetButtonDrawMode) X(SSSetButtonDrawMode) X(SSGetStartingNumbers) X(SSSetStartingNumbers)                \
    X(SSGetGrayAreaColor) X(SSSetGrayAreaColor) X(SSGetGridColor) X(SSSetGridColor) X(SSGetScrollBarColor)       \
    X(SSSetScrollBarColor) X(SSGetSelColor) X(SSSetSelColor) X(SSGetShadowColor) X(SSGetScrollBarSize)            \
    X(SSSetScrollBarSize) X(SSLoadCursorFromFile) X(SSDestroyCursor) X(SSGetCursor) X(SSSetCursor) X(SSShowCursor) \
    X(SSPostMessage) X(SSGetSelBlockOptions) X(SSSetSelBlockOptions) X(SSGetClipboardOptions)                     \
    X(SSSetClipboardOptions) X(SSGetEditEnterAction) X(SSSetEditEnterAction) X(SSGetTwoDigitYearMax)              \
    X(SSSetTwoDigitYearMax) X(SSGetUserColAction) X(SSSetUserColAction) X(SSGetUserResize) X(SSSetUserResize)     \
    X(SSGetUserResizeCol) X(SSSetUserResizeCol) X(SSGetUserResizeRow) X(SSSetUserResizeRow) X(SSGetSel) X(SSSetSel) \
    X(SSGetSelText) X(SSReplaceSel) X(SSSetOperationMode) \
    X(SSLoadFromFile) X(SSLoadTabFile) X(SSGetFormulaLen) X(SSSetRowHeightInPixels) X(SSSetColWidthInPixels) \
    X(SSExportToHTML) X(SSExportToHTMLEx) X(SSExportRangeToHTML) X(SSExportRangeToHTMLEx) X(SSExportToXML)          \
    X(SSExportRangeToXML) X(SSExportExcelBook) X(SSExportExcelBookEx) X(SSExportToExcel) X(SSExportToExcelEx) X(SSImportExcelBook)             \
    X(SSGetExcelSheetList) X(SSImportExcelSheet) X(SSGetLastRefusal) X(SSGetTabStripPolicy) X(SSSetTabStripPolicy) X(SSGetSheetCount)   \
    X(SSSetSheetCount) X(SSSetSheet) X(SSGetSheetName) X(SSSetSheetName) \
    X(SSValidateFormula) X(SSReCalc) X(SSReCalcCell)

struct SpreadLibrary {
#define JEX_SPREAD_POINTER(name) decltype(&::name) name = nullptr;
    JEX_SPREAD_FUNCTIONS(JEX_SPREAD_POINTER)
#undef JEX_SPREAD_POINTER

    // The library of the file, loaded once and kept for the process (its grid windows' classes
    // stay registered with Qt); null when the file is missing or lacks a function.
    static const SpreadLibrary* load(const QString& file);
    // "libspr64du80.so" in this library's own folder, or the file set last.
    static QString file();
    static void setFile(const QString& file);
};

} // namespace jex::objects::compatible
