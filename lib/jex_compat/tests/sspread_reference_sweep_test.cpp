// Every member of the spreadsheet control's reference page, exercised as its author would: each
// property and method in a table of what a script does and what it then reads, those the
// reference marks as kept without acting among them; every declared member has its row, and
// the rows of members kept without acting are exactly those the reference marks so. The user's
// keys act as the options say.

#include "sspread_support.h"

#include "objects/sspread_members.h"

#include <QFile>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMouseEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace jex::test {
namespace {

enum Acting { Acts, Kept };

// The control's page of the reference texts: its members' texts and its tables.
QJsonObject referencePage() {
    QFile texts(QStringLiteral(REFERENCE_TEXTS "/compat.json"));
    if (!texts.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(texts.readAll())
        .object()
        .value(QStringLiteral("JEX::Compatible::V51::Extension5::SSpreadBase"))
        .toObject();
}

struct Member {
    const char* name;
    Acting acting;
    const char* script;
    std::vector<std::string> reported;
};

// Each row runs on a sheet set back to its state when made (Reset), 400 by 300 pixels, with a
// writer "sink" that keeps the last bytes given and a reader class holding bytes.
const Member kMembers[] = {
    {"Active", Acts,
     "f.s.Active = false; out.report(f.s.Active); f.s.Active = true; out.report(f.s.Active);",
     {"false", "true"}},
    {"ActiveCellHighlightStyle", Acts,
     "out.report(f.s.ActiveCellHighlightStyle); f.s.ActiveCellHighlightStyle = 0; out.report(f.s.ActiveCellHighlightStyle);",
     {"1", "0"}},
    {"ActiveCol", Acts,
     "f.s.SetActiveCell(3, 4); out.report(f.s.ActiveCol);",
     {"3"}},
    {"ActiveRow", Acts,
     "f.s.SetActiveCell(3, 4); out.report(f.s.ActiveRow);",
     {"4"}},
    {"AllowCellOverflow", Acts,
     "f.s.AllowCellOverflow = true; out.report(f.s.AllowCellOverflow);",
     {"true"}},
    {"AllowColMove", Acts,
     "out.report(f.s.AllowColMove); f.s.AllowColMove = true; out.report(f.s.AllowColMove);",
     {"false", "true"}},
    {"AllowDragDrop", Kept,
     "f.s.AllowDragDrop = true; out.report(f.s.AllowDragDrop);",
     {"true"}},
    {"AllowEditOverflow", Kept,
     "f.s.AllowEditOverflow = true; out.report(f.s.AllowEditOverflow);",
     {"true"}},
    {"AllowMultiBlocks", Acts,
     "f.s.AllowMultiBlocks = true; out.report(f.s.AllowMultiBlocks);",
     {"true"}},
    {"AllowRowMove", Kept,
     "f.s.AllowRowMove = true; out.report(f.s.AllowRowMove);",
     {"true"}},
    {"AllowUserFormulas", Acts,
     "f.s.AllowUserFormulas = true; out.report(f.s.AllowUserFormulas);",
     {"true"}},
    {"Appearance", Kept,
     "f.s.Appearance = 2; out.report(f.s.Appearance); f.s.Border = false; f.s.Appearance = 0; f.s.Border = true; out.report(f.s.Appearance);",
     {"2", "0"}},
    {"AppearanceStyle", Kept,
     "f.s.AppearanceStyle = 2; out.report(f.s.AppearanceStyle);",
     {"2"}},
    {"ArrowsExitEditMode", Acts,
     "out.report(f.s.ArrowsExitEditMode); f.s.ArrowsExitEditMode = false; out.report(f.s.ArrowsExitEditMode);",
     {"true", "false"}},
    {"AutoCalc", Acts,
     "f.s.SetFloat(1, 1, 2); f.s.Col = 2; f.s.Row = 1; f.s.Formula = \"A1*3\"; f.s.AutoCalc = false; f.s.SetFloat(1, 1, 5); out.report(f.s.AutoCalc, f.s.GetText(2, 1)); f.s.ReCalc(); out.report(f.s.GetText(2, 1)); f.s.AutoCalc = true; f.s.SetFloat(1, 1, 7); out.report(f.s.GetText(2, 1));",
     {"false \"6\"", "\"15\"", "\"21\""}},
    {"AutoClipboard", Acts,
     "out.report(f.s.AutoClipboard); f.s.AutoClipboard = false; out.report(f.s.AutoClipboard);",
     {"true", "false"}},
    {"BackColor", Acts,
     "f.s.Col = 2; f.s.Row = 3; f.s.BackColor = \"#123456\"; out.report(f.s.BackColor); f.s.BackColor = 5; out.report(f.s.BackColor);",
     {"\"#123456\"", "5"}},
    {"BackColorStyle", Kept,
     "f.s.BackColorStyle = 2; out.report(f.s.BackColorStyle);",
     {"2"}},
    {"BgColor", Acts,
     "f.s.Col = 2; f.s.Row = 3; f.s.BgColor = \"#654321\"; out.report(f.s.BackColor, f.s.BgColor);",
     {"\"#654321\" \"#654321\""}},
    {"BlockMode", Acts,
     "f.s.BlockMode = true; f.s.Col = 1; f.s.Row = 1; f.s.Col2 = 2; f.s.Row2 = 2; f.s.Text = \"b\"; f.s.BlockMode = false; out.report(f.s.GetText(1, 1), f.s.GetText(2, 2), f.s.GetText(3, 3));",
     {"\"b\" \"b\" \"\""}},
    {"Border", Kept,
     "f.s.Border = false; out.report(f.s.Border); f.s.Border = true; out.report(f.s.Border);",
     {"false", "true"}},
    {"BorderStyle", Kept,
     "f.s.BorderStyle = false; out.report(f.s.Border, f.s.BorderStyle);",
     {"false false"}},
    {"ButtonDrawMode", Kept,
     "f.s.ButtonDrawMode = 3; out.report(f.s.ButtonDrawMode);",
     {"3"}},
    {"CellNote", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellNote = \"see me\"; out.report(f.s.CellNote);",
     {"\"see me\""}},
    {"CellTag", Acts,
     "f.s.Col = 3; f.s.Row = 4; f.s.CellTag = \"t1\"; var r = f.s.FindCellTag(\"t1\"); out.report(f.s.CellTag, r.Col.value, r.Row.value);",
     {"\"t1\" 3 4"}},
    {"CellType", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.Value = \"3\"; out.report(f.s.CellType, f.s.GetText(2, 2));",
     {"13 \"3.00\""}},
    {"ChangeMade", Acts,
     "f.s.ChangeMade = false; f.s.SetText(1, 1, \"x\"); out.report(f.s.ChangeMade); f.s.ChangeMade = false; out.report(f.s.ChangeMade);",
     {"true", "false"}},
    {"Clip", Acts,
     "f.s.Col = 1; f.s.Row = 1; f.s.Col2 = 2; f.s.Row2 = 2; f.s.Clip = \"a\\tb\\r\\nc\\tdd\"; out.report(f.s.GetText(2, 2), f.s.Clip);"
     // A password shows masked there too.
     " f.s.Col = 2; f.s.TypeEditPassword = true; f.s.Col = 1; out.report(f.s.GetText(2, 1), f.s.Clip);",
     {"\"dd\" \"a\tb\r\nc\tdd\r\n\"", "\"b\" \"a\t*\r\nc\tdd\r\n\""}},
    {"ClipboardOptions", Kept,
     "f.s.ClipboardOptions = 5; out.report(f.s.ClipboardOptions);",
     {"5"}},
    {"ClipValue", Acts,
     "f.s.Col = 1; f.s.Row = 1; f.s.CellType = $CellTypeNumber; f.s.TypeNumberShowSep = true; f.s.Value = \"1234.5\"; f.s.Col2 = 1; f.s.Row2 = 1; out.report(f.s.Clip, f.s.ClipValue);",
     {"\"1,234.50\r\n\" \"1234.5\r\n\""}},
    {"Col", Acts,
     "out.report(f.s.Col); f.s.Col = 3; out.report(f.s.Col);",
     {"-1", "3"}},
    {"Col2", Acts,
     "out.report(f.s.Col2); f.s.Col2 = 4; out.report(f.s.Col2);",
     {"0", "4"}},
    {"ColHeadersAutoText", Acts,
     "f.s.ColHeadersAutoText = $DispNumbers; out.report(f.s.ColHeadersAutoText);",
     {"1"}},
    {"ColHeadersShow", Acts,
     "out.report(f.s.ColHeadersShow); var before = f.s.GetCellPos(1, 1).Y.value; f.s.ColHeadersShow = false; out.report(f.s.ColHeadersShow, before, f.s.GetCellPos(1, 1).Y.value);",
     {"true", "false 20 0"}},
    {"ColHidden", Acts,
     "f.s.Col = 2; f.s.ColHidden = true; out.report(f.s.ColHidden, f.s.IsVisible(2, 1, true));",
     {"true false"}},
    {"ColID", Acts,
     "f.s.Col = 4; f.s.ColID = \"price\"; out.report(f.s.ColID, f.s.GetColFromID(\"price\"));",
     {"\"price\" 4"}},
    {"ColMerge", Acts,
     "f.s.Col = 1; f.s.ColMerge = $MergeRestricted; out.report(f.s.ColMerge);",
     {"2"}},
    {"ColsFrozen", Acts,
     "f.s.ColsFrozen = 2; f.s.LeftCol = 10; out.report(f.s.ColsFrozen, f.s.IsVisible(1, 1, false), f.s.IsVisible(3, 1, false));",
     {"2 true false"}},
    {"CursorIcon", Acts,
     "f.s.CursorIcon = null; out.report(f.s.CursorIcon == null);",
     {"true"}},
    {"CursorStyle", Acts,
     "f.s.CursorType = $CursorTypeColResize; f.s.CursorStyle = $CursorStyleArrow; out.report(f.s.CursorStyle);",
     {"2"}},
    {"CursorType", Acts,
     "f.s.CursorType = $CursorTypeButton; out.report(f.s.CursorType);",
     {"3"}},
    {"DataColCnt", Acts,
     "f.s.SetText(5, 2, \"x\"); out.report(f.s.DataColCnt);",
     {"5"}},
    {"DataRowCnt", Acts,
     "f.s.SetText(2, 7, \"x\"); out.report(f.s.DataRowCnt);",
     {"7"}},
    {"EditEnterAction", Acts,
     "f.s.EditEnterAction = $EditEnterActionDown; out.report(f.s.EditEnterAction);",
     {"2"}},
    {"EditMode", Acts,
     "f.s.SetActiveCell(2, 2); f.s.EditMode = true; out.report(f.s.EditMode); f.s.EditMode = false; out.report(f.s.EditMode);",
     {"true", "false"}},
    {"EditModePermanent", Acts,
     "f.s.EditModePermanent = true; out.report(f.s.EditModePermanent);",
     {"true"}},
    {"EditModeReplace", Acts,
     "f.s.EditModeReplace = true; out.report(f.s.EditModeReplace);",
     {"true"}},
    {"FgColor", Acts,
     "f.s.Col = 2; f.s.Row = 3; f.s.FgColor = \"#00FF00\"; out.report(f.s.ForeColor, f.s.FgColor);",
     {"10 10"}},
    {"FontBold", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.FontBold = true; out.report(f.s.FontBold, f.s.FontFace);",
     {"true 1"}},
    {"FontFace", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.FontFace = 6; out.report(f.s.FontFace, f.s.FontItalic, f.s.FontUnderline, f.s.FontBold);",
     {"6 true true false"}},
    {"FontItalic", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.FontItalic = true; out.report(f.s.FontItalic);",
     {"true"}},
    {"FontKind", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.FontKind = \"DejaVu Serif\"; out.report(f.s.FontKind, f.s.FontName);",
     {"\"DejaVu Serif\" \"DejaVu Serif\""}},
    {"FontName", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.FontName = \"DejaVu Sans Mono\"; out.report(f.s.FontName);",
     {"\"DejaVu Sans Mono\""}},
    {"FontSize", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.FontSize = 18; out.report(f.s.FontSize);",
     {"18"}},
    {"FontStrikethru", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.FontStrikethru = true; out.report(f.s.FontStrikethru);",
     {"true"}},
    {"FontUnderline", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.FontUnderline = true; out.report(f.s.FontUnderline);",
     {"true"}},
    {"ForeColor", Acts,
     "f.s.Col = 2; f.s.Row = 3; f.s.ForeColor = \"#0000FF\"; out.report(f.s.ForeColor);",
     {"14"}},
    {"Formula", Acts,
     "f.s.SetFloat(1, 1, 4); f.s.Col = 2; f.s.Row = 1; f.s.Formula = \"A1+1\"; out.report(f.s.Formula, f.s.GetText(2, 1));",
     {"\"A1+1\" \"5\""}},
    {"FormulaSync", Kept,
     "f.s.FormulaSync = true; out.report(f.s.FormulaSync);",
     {"true"}},
    {"GrayAreaBackColor", Acts,
     "f.s.GrayAreaBackColor = \"#FF0000\"; out.report(f.s.GrayAreaBackColor);",
     {"\"6\""}},
    {"GridColor", Acts,
     "f.s.GridColor = \"#FF0000\"; out.report(f.s.GridColor);",
     {"\"6\""}},
    {"GridShowHoriz", Acts,
     "out.report(f.s.GridShowHoriz); f.s.GridShowHoriz = false; out.report(f.s.GridShowHoriz, f.s.GridShowVert);",
     {"true", "false true"}},
    {"GridShowVert", Acts,
     "out.report(f.s.GridShowVert); f.s.GridShowVert = false; out.report(f.s.GridShowVert, f.s.GridShowHoriz);",
     {"true", "false true"}},
    {"GridSolid", Acts,
     "out.report(f.s.GridSolid); f.s.GridSolid = false; out.report(f.s.GridSolid);",
     {"true", "false"}},
    {"IsBlockSelected", Acts,
     "out.report(f.s.IsBlockSelected); f.s.SetSelection(1, 1, 2, 2); out.report(f.s.IsBlockSelected);",
     {"false", "true"}},
    {"LeftCol", Acts,
     "f.s.LeftCol = 4; out.report(f.s.LeftCol, f.s.IsVisible(2, 1, true));",
     {"4 false"}},
    {"Lock", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.Lock = true; out.report(f.s.Lock);",
     {"true"}},
    {"LockBackColor", Acts,
     "f.s.LockBackColor = \"#FFFF00\"; out.report(f.s.LockBackColor);",
     {"8"}},
    {"LockForeColor", Acts,
     "f.s.LockForeColor = \"#0000FF\"; out.report(f.s.LockForeColor);",
     {"14"}},
    {"MaxCols", Acts,
     "f.s.MaxCols = 7; out.report(f.s.MaxCols); f.s.SetText(8, 1, \"x\"); out.report(f.s.GetText(8, 1));",
     {"7", "! EXT-28 call s.SetText( Col=8 Row=1)"}},
    {"MaxRows", Acts,
     "f.s.MaxRows = 9; out.report(f.s.MaxRows);",
     {"9"}},
    {"MaxTextCellHeight", Acts,
     "f.s.SetText(2, 2, \"text\"); f.s.Col = 2; f.s.Row = 2; out.report(f.s.MaxTextCellHeight > 0);",
     {"true"}},
    {"MaxTextCellWidth", Acts,
     "f.s.SetText(2, 2, \"text\"); f.s.Col = 2; f.s.Row = 2; var w = f.s.MaxTextCellWidth; f.s.SetText(2, 2, \"a longer text\"); out.report(w > 0, f.s.MaxTextCellWidth > w);",
     {"true true"}},
    {"MoveActiveOnFocus", Kept,
     "f.s.MoveActiveOnFocus = false; out.report(f.s.MoveActiveOnFocus);",
     {"false"}},
    {"NoBeep", Kept,
     "f.s.NoBeep = true; out.report(f.s.NoBeep);",
     {"true"}},
    {"NoBorder", Kept,
     "f.s.NoBorder = true; out.report(f.s.NoBorder);",
     {"true"}},
    {"OperationMode", Acts,
     "f.s.OperationMode = $OperationModeRead; out.report(f.s.OperationMode);",
     {"1"}},
    {"ProcessDelete", Acts,
     "f.s.ProcessDelete = $DeleteAll; out.report(f.s.ProcessDelete);",
     {"2"}},
    {"ProcessTab", Acts,
     "f.s.ProcessTab = true; out.report(f.s.ProcessTab);",
     {"true"}},
    {"Protect", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.Lock = true; f.s.Protect = true; out.report(f.s.Protect);",
     {"true"}},
    {"ReDraw", Acts,
     "f.s.ReDraw = false; out.report(f.s.ReDraw); f.s.ReDraw = true; out.report(f.s.ReDraw);",
     {"false", "true"}},
    {"RestrictCols", Acts,
     "f.s.RestrictCols = true; out.report(f.s.RestrictCols);",
     {"true"}},
    {"RestrictRows", Acts,
     "f.s.RestrictRows = true; out.report(f.s.RestrictRows);",
     {"true"}},
    {"RetainSelBlock", Kept,
     "f.s.RetainSelBlock = false; out.report(f.s.RetainSelBlock);",
     {"false"}},
    {"Row", Acts,
     "out.report(f.s.Row); f.s.Row = 5; out.report(f.s.Row);",
     {"-1", "5"}},
    {"Row2", Acts,
     "out.report(f.s.Row2); f.s.Row2 = 6; out.report(f.s.Row2);",
     {"0", "6"}},
    {"RowHeadersAutoText", Acts,
     "f.s.RowHeadersAutoText = $DispLetters; out.report(f.s.RowHeadersAutoText);",
     {"2"}},
    {"RowHeadersShow", Acts,
     "out.report(f.s.RowHeadersShow); var before = f.s.GetCellPos(1, 1).X.value; f.s.RowHeadersShow = false; out.report(f.s.RowHeadersShow, before, f.s.GetCellPos(1, 1).X.value);",
     {"true", "false 40 0"}},
    {"RowHidden", Acts,
     "f.s.Row = 2; f.s.RowHidden = true; out.report(f.s.RowHidden, f.s.IsVisible(1, 2, true));",
     {"true false"}},
    {"RowMerge", Acts,
     "f.s.Row = 1; f.s.RowMerge = $MergeAlways; out.report(f.s.RowMerge);",
     {"1"}},
    {"RowsFrozen", Acts,
     "f.s.RowsFrozen = 1; f.s.TopRow = 20; out.report(f.s.RowsFrozen, f.s.IsVisible(1, 1, false), f.s.IsVisible(1, 2, false));",
     {"1 true false"}},
    {"ScrollBarExtMode", Acts,
     "f.s.ScrollBarExtMode = true; f.s.MaxCols = 2; f.s.MaxRows = 2; out.report(f.s.ScrollBarExtMode, f.s.IsVerticalScrollBarVisible(), f.s.IsHorizontalScrollBarVisible());",
     {"true false false"}},
    {"ScrollBarHColor", Acts,
     "f.s.ScrollBarHColor = \"#FF0000\"; out.report(f.s.ScrollBarHColor);",
     {"\"6\""}},
    {"ScrollBarHeight", Acts,
     "f.s.ScrollBarHeight = 20; out.report(f.s.ScrollBarHeight);",
     {"20"}},
    {"ScrollBarMaxAlign", Acts,
     "f.s.ScrollBarMaxAlign = false; out.report(f.s.ScrollBarMaxAlign);",
     {"false"}},
    {"ScrollBars", Acts,
     "f.s.ScrollBars = $ScrollBarsVertical; out.report(f.s.ScrollBars, f.s.IsVerticalScrollBarVisible(), f.s.IsHorizontalScrollBarVisible());",
     {"2 true false"}},
    {"ScrollBarShowMax", Acts,
     "f.s.ScrollBarShowMax = false; out.report(f.s.ScrollBarShowMax);",
     {"false"}},
    {"ScrollBarStyle", Kept,
     "f.s.ScrollBarStyle = 2; out.report(f.s.ScrollBarStyle);",
     {"2"}},
    {"ScrollBarTrack", Kept,
     "f.s.ScrollBarTrack = 3; out.report(f.s.ScrollBarTrack);",
     {"3"}},
    {"ScrollBarVColor", Acts,
     "f.s.ScrollBarVColor = \"#00FF00\"; out.report(f.s.ScrollBarVColor);",
     {"\"10\""}},
    {"ScrollBarWidth", Acts,
     "f.s.ScrollBarWidth = 24; out.report(f.s.ScrollBarWidth);",
     {"24"}},
    {"SelBackColor", Acts,
     "f.s.SelBackColor = \"#FF00FF\"; out.report(f.s.SelBackColor);",
     {"\"16\""}},
    {"SelBlockCol", Acts,
     "f.s.SetSelection(2, 3, 4, 5); out.report(f.s.SelBlockCol, f.s.SelBlockRow, f.s.SelBlockCol2, f.s.SelBlockRow2);",
     {"2 3 4 5"}},
    {"SelBlockCol2", Acts,
     "f.s.SetSelection(2, 3, 4, 5); out.report(f.s.SelBlockCol2);",
     {"4"}},
    {"SelBlockRow", Acts,
     "f.s.SetSelection(2, 3, 4, 5); out.report(f.s.SelBlockRow);",
     {"3"}},
    {"SelBlockRow2", Acts,
     "f.s.SetSelection(2, 3, 4, 5); out.report(f.s.SelBlockRow2);",
     {"5"}},
    {"SelectBlockOptions", Kept,
     "f.s.SelectBlockOptions = 3; out.report(f.s.SelectBlockOptions);",
     {"3"}},
    {"SelectionCount", Acts,
     "f.s.SetSelection(1, 1, 2, 2); f.s.AddSelection(4, 4, 5, 5); out.report(f.s.SelectionCount);",
     {"1"}},
    {"SelForeColor", Acts,
     "f.s.SelForeColor = \"#FFFFFF\"; out.report(f.s.SelForeColor);",
     {"\"2\""}},
    {"SelLength", Acts,
     "f.s.SetText(2, 2, \"abcdef\"); f.s.SetActiveCell(2, 2); f.s.EditMode = true; f.s.SelStart = 1; f.s.SelLength = 3; out.report(f.s.SelStart, f.s.SelLength, f.s.SelText);",
     {"1 3 \"bcd\""}},
    {"SelModeIndex", Acts,
     "f.s.OperationMode = $OperationModeSingle; f.s.SelModeIndex = 3; out.report(f.s.SelModeIndex);",
     {"3"}},
    {"SelModeSelected", Acts,
     "f.s.OperationMode = $OperationModeMulti; f.s.Row = 4; f.s.SelModeSelected = true; out.report(f.s.SelModeSelected, f.s.GetMultiSelItem(-1));",
     {"true 4"}},
    {"SelStart", Acts,
     "f.s.SetText(2, 2, \"abcdef\"); f.s.SetActiveCell(2, 2); f.s.EditMode = true; f.s.SelStart = 2; out.report(f.s.SelStart);",
     {"2"}},
    {"SelText", Acts,
     "f.s.SetText(2, 2, \"abcdef\"); f.s.SetActiveCell(2, 2); f.s.EditMode = true; f.s.SelStart = 1; f.s.SelLength = 2; f.s.SelText = \"XY\"; f.s.EditMode = false; out.report(f.s.GetText(2, 2));",
     {"\"aXYdef\""}},
    {"ShadowColor", Acts,
     "f.s.ShadowColor = \"#FF0000\"; out.report(f.s.ShadowColor);",
     {"\"6\""}},
    {"ShadowDark", Acts,
     "f.s.ShadowDark = \"#00FF00\"; out.report(f.s.ShadowDark);",
     {"\"10\""}},
    {"ShadowLight", Acts,
     "f.s.ShadowLight = \"#0000FF\"; out.report(f.s.ShadowLight);",
     {"\"14\""}},
    {"ShadowText", Acts,
     "f.s.ShadowText = \"#FFFF00\"; out.report(f.s.ShadowText);",
     {"\"8\""}},
    {"StartingColNumber", Acts,
     "f.s.StartingColNumber = 3; out.report(f.s.StartingColNumber);",
     {"3"}},
    {"StartingRowNumber", Acts,
     "f.s.StartingRowNumber = 10; out.report(f.s.StartingRowNumber);",
     {"10"}},
    {"Text", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencySymbol = \"$\"; f.s.TypeCurrencyShowSep = true; f.s.Text = \"1234.5\"; out.report(f.s.Text, f.s.Value);",
     {"\"$1,234.50\" \"1234.5\""}},
    {"TopRow", Acts,
     "f.s.TopRow = 6; out.report(f.s.TopRow, f.s.IsVisible(1, 2, true));",
     {"6 false"}},
    {"TwoDigitYearMax", Acts,
     "f.s.TwoDigitYearMax = 2030; f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeDate; f.s.TypeDateFormat = $TypeDateFormatYYMMDD; f.s.TypeDateCentury = true; f.s.Text = \"31/01/02\"; f.s.Row = 3; f.s.CellType = $CellTypeDate; f.s.Text = \"29/01/02\"; out.report(f.s.TwoDigitYearMax, f.s.GetText(2, 2), f.s.GetText(2, 3));",
     {"2030 \"1931/01/02\" \"2029/01/02\""}},
    {"UserColAction", Acts,
     "f.s.UserColAction = $UserColActionSort; out.report(f.s.UserColAction);",
     {"1"}},
    {"UserResize", Acts,
     "f.s.UserResize = $UserResizeColumns; out.report(f.s.UserResize);",
     {"1"}},
    {"UserResizeCol", Acts,
     "f.s.Col = 2; f.s.UserResizeCol = $UserResizeOff; out.report(f.s.UserResizeCol);",
     {"2"}},
    {"UserResizeRow", Acts,
     "f.s.Row = 2; f.s.UserResizeRow = $UserResizeOn; out.report(f.s.UserResizeRow);",
     {"1"}},
    {"UseVisualStyles", Kept,
     "f.s.UseVisualStyles = 2; out.report(f.s.UseVisualStyles);",
     {"2"}},
    {"Value", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePercent; f.s.Value = \"0.125\"; out.report(f.s.Value, f.s.Text);",
     {"\"0.125\" \"12.50%\""}},
    {"TypeButtonAlign", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonAlign = $TypeButtonAlignLeft; out.report(f.s.TypeButtonAlign);",
     {"2"}},
    {"TypeButtonColor", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonColor = \"#FF0000\"; out.report(f.s.TypeButtonColor);",
     {"\"6\""}},
    {"TypeButtonDarkColor", Kept,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonDarkColor = \"#00FF00\"; out.report(f.s.TypeButtonDarkColor);",
     {"\"10\""}},
    {"TypeButtonLightColor", Kept,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonLightColor = \"#0000FF\"; out.report(f.s.TypeButtonLightColor);",
     {"\"14\""}},
    {"TypeButtonPicture", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonPicture = null; out.report(f.s.TypeButtonPicture);",
     {"null"}},
    {"TypeButtonPictureDown", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonPictureDown = null; out.report(f.s.TypeButtonPictureDown);",
     {"null"}},
    {"TypeButtonShadowSize", Kept,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonShadowSize = 3; out.report(f.s.TypeButtonShadowSize);",
     {"3"}},
    {"TypeButtonText", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonText = \"Go\"; out.report(f.s.TypeButtonText, f.s.GetText(2, 2));",
     {"\"Go\" \"Go\""}},
    {"TypeButtonTextColor", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonTextColor = \"#FF0000\"; out.report(f.s.TypeButtonTextColor);",
     {"\"6\""}},
    {"TypeButtonType", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonType = $TypeButtonTypeTwoState; out.report(f.s.TypeButtonType);",
     {"1"}},
    {"TypeCheckCenter", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCheckBox; f.s.TypeCheckCenter = true; out.report(f.s.TypeCheckCenter);",
     {"true"}},
    {"TypeCheckText", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCheckBox; f.s.TypeCheckText = \"Paid\"; out.report(f.s.TypeCheckText);",
     {"\"Paid\""}},
    {"TypeCheckTextAlign", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCheckBox; f.s.TypeCheckTextAlign = $TypeCheckTextAlignLeft; out.report(f.s.TypeCheckTextAlign);",
     {"0"}},
    {"TypeCheckType", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCheckBox; f.s.TypeCheckType = $TypeCheckTypeThreeState; out.report(f.s.TypeCheckType);",
     {"1"}},
    {"TypeCheckPicture", Kept,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCheckBox; f.s.TypeCheckPicture(0).value = null; out.report(f.s.TypeCheckPicture(0).value);",
     {""}},
    {"TypeComboBoxAutoSearch", Kept,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxAutoSearch = $TypeComboBoxAutoSearchMultipleChar; out.report(f.s.TypeComboBoxAutoSearch);",
     {"2"}},
    {"TypeComboBoxCount", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxList = \"a\\tb\\tc\"; out.report(f.s.TypeComboBoxCount);",
     {"3"}},
    {"TypeComboBoxCurSel", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxList = \"a\\tb\\tc\"; f.s.TypeComboBoxCurSel = 2; out.report(f.s.TypeComboBoxCurSel, f.s.GetText(2, 2));",
     {"2 \"c\""}},
    {"TypeComboBoxEditable", Kept,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxEditable = true; out.report(f.s.TypeComboBoxEditable);",
     {"true"}},
    {"TypeComboBoxIndex", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxList = \"a\\tb\\tc\"; f.s.TypeComboBoxIndex = 1; out.report(f.s.TypeComboBoxIndex, f.s.TypeComboBoxString);",
     {"1 \"b\""}},
    {"TypeComboBoxList", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxList = \"x\\ty\"; out.report(f.s.TypeComboBoxList);",
     {"\"x\ty\""}},
    {"TypeComboBoxMaxDrop", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxMaxDrop = 4; out.report(f.s.TypeComboBoxMaxDrop);",
     {"4"}},
    {"TypeComboBoxString", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxList = \"a\\tc\"; f.s.TypeComboBoxIndex = 1; f.s.TypeComboBoxString = \"b\"; out.report(f.s.TypeComboBoxList);",
     {"\"a\tb\tc\""}},
    {"TypeComboBoxWidth", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxWidth = 150; out.report(f.s.TypeComboBoxWidth);",
     {"150"}},
    {"TypeCurrencyDecimal", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencyDecimal = \",\"; f.s.Value = \"1.5\"; out.report(f.s.TypeCurrencyDecimal, f.s.GetText(2, 2));",
     {"\",\" \"¥1,50\""}},
    {"TypeCurrencyDecPlaces", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencyDecPlaces = 0; f.s.Value = \"1.5\"; out.report(f.s.TypeCurrencyDecPlaces, f.s.GetText(2, 2));",
     {"0 \"¥2\""}},
    {"TypeCurrencyLeadingZero", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencyLeadingZero = $TypeLeadingZeroNo; f.s.TypeCurrencyShowSymbol = false; f.s.Value = \"0.5\"; out.report(f.s.TypeCurrencyLeadingZero, f.s.GetText(2, 2));",
     {"1 \".50\""}},
    {"TypeCurrencyMax", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencyMax = 100; out.report(f.s.TypeCurrencyMax);",
     {"100"}},
    {"TypeCurrencyMin", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencyMin = -5; out.report(f.s.TypeCurrencyMin);",
     {"-5"}},
    {"TypeCurrencyNegStyle", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencySymbol = \"$\"; f.s.TypeCurrencyNegStyle = 1; f.s.Value = \"-2\"; out.report(f.s.TypeCurrencyNegStyle, f.s.GetText(2, 2));",
     {"1 \"($2.00)\""}},
    {"TypeCurrencyPosStyle", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencySymbol = \"$\"; f.s.TypeCurrencyPosStyle = 2; f.s.Value = \"2\"; out.report(f.s.TypeCurrencyPosStyle, f.s.GetText(2, 2));",
     {"2 \"2.00$\""}},
    {"TypeCurrencySeparator", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencyShowSep = true; f.s.TypeCurrencySeparator = \".\"; f.s.TypeCurrencyDecimal = \",\"; f.s.TypeCurrencyShowSymbol = false; f.s.Value = \"1234.5\"; out.report(f.s.TypeCurrencySeparator, f.s.GetText(2, 2));",
     {"\".\" \"1.234,50\""}},
    {"TypeCurrencyShowSep", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencyShowSep = true; f.s.TypeCurrencyShowSymbol = false; f.s.Value = \"1234\"; out.report(f.s.TypeCurrencyShowSep, f.s.GetText(2, 2));",
     {"true \"1,234.00\""}},
    {"TypeCurrencyShowSymbol", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencySymbol = \"$\"; f.s.TypeCurrencyShowSymbol = false; f.s.Value = \"3\"; out.report(f.s.TypeCurrencyShowSymbol, f.s.GetText(2, 2));",
     {"false \"3.00\""}},
    {"TypeCurrencySymbol", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCurrency; f.s.TypeCurrencySymbol = \"EUR\"; f.s.Value = \"3\"; out.report(f.s.TypeCurrencySymbol, f.s.GetText(2, 2));",
     {"\"EUR\" \"EUR3.00\""}},
    {"TypeDateCentury", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeDate; f.s.TypeDateFormat = $TypeDateFormatYYMMDD; f.s.TypeDateCentury = false; f.s.Value = \"20240305\"; out.report(f.s.TypeDateCentury, f.s.GetText(2, 2));",
     {"false \"24/03/05\""}},
    {"TypeDateFormat", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeDate; f.s.TypeDateFormat = $TypeDateFormatDDMMYY; f.s.TypeDateCentury = true; f.s.Value = \"20240305\"; out.report(f.s.TypeDateFormat, f.s.GetText(2, 2));",
     {"1 \"05/03/2024\""}},
    {"TypeDateMax", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeDate; f.s.TypeDateMax = \"20301231\"; out.report(f.s.TypeDateMax);",
     {"\"20301231\""}},
    {"TypeDateMin", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeDate; f.s.TypeDateMin = \"19500101\"; out.report(f.s.TypeDateMin);",
     {"\"19500101\""}},
    {"TypeDateSeparator", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeDate; f.s.TypeDateFormat = $TypeDateFormatYYMMDD; f.s.TypeDateCentury = true; f.s.TypeDateSeparator = 45; f.s.Value = \"20240305\"; out.report(f.s.TypeDateSeparator, f.s.GetText(2, 2));",
     {"45 \"2024-03-05\""}},
    {"TypeEditCharCase", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeEdit; f.s.TypeEditCharCase = $TypeEditCharCaseSetUpper; out.report(f.s.TypeEditCharCase);",
     {"2"}},
    {"TypeEditCharSet", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeEdit; f.s.TypeEditCharSet = $TypeEditCharSetNumeric; out.report(f.s.TypeEditCharSet);",
     {"3"}},
    {"TypeEditMultiLine", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeEdit; f.s.TypeEditMultiLine = true; out.report(f.s.TypeEditMultiLine);",
     {"true"}},
    {"TypeEditPassword", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeEdit; f.s.TypeEditPassword = true; f.s.Value = \"pw\"; out.report(f.s.TypeEditPassword, f.s.GetText(2, 2));",
     {"true \"pw\""}},
    {"TypeEllipses", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeEdit; f.s.TypeEllipses = true; out.report(f.s.TypeEllipses);",
     {"true"}},
    {"TypeHAlign", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeEdit; f.s.TypeHAlign = $TypeHAlignCenter; out.report(f.s.TypeHAlign);",
     {"2"}},
    {"TypeMaxEditLen", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeEdit; f.s.TypeMaxEditLen = 5; out.report(f.s.TypeMaxEditLen);",
     {"5"}},
    {"TypeNegRed", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeNegRed = true; out.report(f.s.TypeNegRed);",
     {"true"}},
    {"TypeNumberDecimal", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeNumberDecimal = \",\"; f.s.Value = \"1.25\"; out.report(f.s.TypeNumberDecimal, f.s.GetText(2, 2));",
     {"\",\" \"1,25\""}},
    {"TypeNumberDecPlaces", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeNumberDecPlaces = 3; f.s.Value = \"1.25\"; out.report(f.s.TypeNumberDecPlaces, f.s.GetText(2, 2));",
     {"3 \"1.250\""}},
    {"TypeNumberLeadingZero", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeNumberLeadingZero = $TypeLeadingZeroNo; f.s.Value = \"0.5\"; out.report(f.s.TypeNumberLeadingZero, f.s.GetText(2, 2));",
     {"1 \".50\""}},
    {"TypeNumberMax", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeNumberMax = 10; out.report(f.s.TypeNumberMax);",
     {"10"}},
    {"TypeNumberMin", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeNumberMin = -10; out.report(f.s.TypeNumberMin);",
     {"-10"}},
    {"TypeNumberNegStyle", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeNumberNegStyle = 1; f.s.Value = \"-3\"; out.report(f.s.TypeNumberNegStyle, f.s.GetText(2, 2));",
     {"1 \"(3.00)\""}},
    {"TypeNumberSeparator", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeNumberShowSep = true; f.s.TypeNumberSeparator = \" \"; f.s.Value = \"12345\"; out.report(f.s.TypeNumberSeparator, f.s.GetText(2, 2));",
     {"\" \" \"12 345.00\""}},
    {"TypeNumberShowSep", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeNumberShowSep = true; f.s.Value = \"12345\"; out.report(f.s.TypeNumberShowSep, f.s.GetText(2, 2));",
     {"true \"12,345.00\""}},
    {"TypePercentDecimal", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePercent; f.s.TypePercentDecimal = \",\"; f.s.Value = \"0.125\"; out.report(f.s.TypePercentDecimal, f.s.GetText(2, 2));",
     {"\",\" \"12,50%\""}},
    {"TypePercentDecPlaces", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePercent; f.s.TypePercentDecPlaces = 0; f.s.Value = \"0.125\"; out.report(f.s.TypePercentDecPlaces, f.s.GetText(2, 2));",
     {"0 \"13%\""}},
    {"TypePercentLeadingZero", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePercent; f.s.TypePercentLeadingZero = $TypeLeadingZeroNo; f.s.Value = \"0.001\"; out.report(f.s.TypePercentLeadingZero, f.s.GetText(2, 2));",
     {"1 \".10%\""}},
    {"TypePercentMax", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePercent; f.s.TypePercentMax = 1; out.report(f.s.TypePercentMax);",
     {"1"}},
    {"TypePercentMin", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePercent; f.s.TypePercentMin = 0; out.report(f.s.TypePercentMin);",
     {"0"}},
    {"TypePercentNegStyle", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePercent; f.s.TypePercentNegStyle = 1; f.s.Value = \"-0.5\"; out.report(f.s.TypePercentNegStyle, f.s.GetText(2, 2));",
     {"1 \"(50.00%)\""}},
    {"TypePicDefaultText", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePic; f.s.TypePicMask = \"999\"; f.s.TypePicDefaultText = \"___\"; out.report(f.s.TypePicDefaultText, f.s.GetText(2, 2));",
     {"\"___\" \"___\""}},
    {"TypePicMask", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePic; f.s.TypePicMask = \"99-99\"; f.s.Text = \"1234\"; out.report(f.s.TypePicMask, f.s.GetText(2, 2));",
     {"\"99-99\" \"1234\""}},
    {"TypePictCenter", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePicture; f.s.TypePictCenter = true; out.report(f.s.TypePictCenter);",
     {"true"}},
    {"TypePictMaintainScale", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePicture; f.s.TypePictMaintainScale = true; out.report(f.s.TypePictMaintainScale);",
     {"true"}},
    {"TypePictPicture", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePicture; f.s.TypePictPicture = null; out.report(f.s.TypePictPicture);",
     {"null"}},
    {"TypePictStretch", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePicture; f.s.TypePictStretch = true; out.report(f.s.TypePictStretch);",
     {"true"}},
    {"TypeScientificDecimal", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeScientific; f.s.TypeScientificDecimal = \",\"; f.s.TypeScientificDecPlaces = 1; f.s.Value = \"1500\"; out.report(f.s.TypeScientificDecimal, f.s.GetText(2, 2));",
     {"\",\" \"1,5E+03\""}},
    {"TypeScientificDecPlaces", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeScientific; f.s.TypeScientificDecPlaces = 3; f.s.Value = \"1500\"; out.report(f.s.TypeScientificDecPlaces, f.s.GetText(2, 2));",
     {"3 \"1.500E+03\""}},
    {"TypeScientificMax", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeScientific; f.s.TypeScientificMax = 1000; out.report(f.s.TypeScientificMax);",
     {"1000"}},
    {"TypeScientificMin", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeScientific; f.s.TypeScientificMin = -1000; out.report(f.s.TypeScientificMin);",
     {"-1000"}},
    {"TypeSpin", Kept,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeSpin = true; out.report(f.s.TypeSpin);",
     {"true"}},
    {"TypeSpinInc", Kept,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeSpinInc = 5; out.report(f.s.TypeSpinInc);",
     {"5"}},
    {"TypeSpinWrap", Kept,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.TypeSpinWrap = true; out.report(f.s.TypeSpinWrap);",
     {"true"}},
    {"TypeTextOrient", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeStaticText; f.s.TypeTextOrient = $TypeTextOrientDown; out.report(f.s.TypeTextOrient);",
     {"2"}},
    {"TypeTextPrefix", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeStaticText; f.s.TypeTextPrefix = true; out.report(f.s.TypeTextPrefix);",
     {"true"}},
    {"TypeTextShadow", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeStaticText; f.s.TypeTextShadow = true; out.report(f.s.TypeTextShadow);",
     {"true"}},
    {"TypeTextShadowIn", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeStaticText; f.s.TypeTextShadowIn = true; out.report(f.s.TypeTextShadowIn);",
     {"true"}},
    {"TypeTextWordWrap", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeStaticText; f.s.TypeTextWordWrap = true; out.report(f.s.TypeTextWordWrap);",
     {"true"}},
    {"TypeTime24Hour", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeTime; f.s.TypeTime24Hour = $TypeTime24Hour12HourClock; f.s.Value = \"134500\"; out.report(f.s.TypeTime24Hour, f.s.GetText(2, 2));",
     {"0 \"01:45:00 PM\""}},
    {"TypeTimeMax", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeTime; f.s.TypeTimeMax = \"180000\"; out.report(f.s.TypeTimeMax);",
     {"\"180000\""}},
    {"TypeTimeMin", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeTime; f.s.TypeTimeMin = \"080000\"; out.report(f.s.TypeTimeMin);",
     {"\"080000\""}},
    {"TypeTimeSeconds", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeTime; f.s.TypeTime24Hour = $TypeTime24Hour24HourClock; f.s.TypeTimeSeconds = false; f.s.Value = \"134512\"; out.report(f.s.TypeTimeSeconds, f.s.GetText(2, 2));",
     {"false \"13:45\""}},
    {"TypeTimeSeparator", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeTime; f.s.TypeTime24Hour = $TypeTime24Hour24HourClock; f.s.TypeTimeSeparator = 46; f.s.Value = \"134512\"; out.report(f.s.TypeTimeSeparator, f.s.GetText(2, 2));",
     {"46 \"13.45.12\""}},
    {"TypeVAlign", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeEdit; f.s.TypeVAlign = $TypeVAlignBottom; out.report(f.s.TypeVAlign);",
     {"1"}},
    {"AddCellSpan", Acts,
     "f.s.AddCellSpan(2, 2, 3, 2); var s = f.s.GetCellSpan(3, 3); out.report(s.value, s.ColAnchor.value, s.RowAnchor.value, s.NumCols.value, s.NumRows.value);",
     {"1 2 2 3 2"}},
    {"AddSelection", Acts,
     "f.s.SetSelection(1, 1, 2, 2); f.s.AddSelection(4, 4, 5, 5); var b = f.s.GetSelection(1); out.report(f.s.SelectionCount, b.Col.value, b.Row2.value);",
     {"1 4 5"}},
    {"ClearRange", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.Col = 1; f.s.Row = 1; f.s.BackColor = \"#FF0000\"; f.s.ClearRange(1, 1, 1, 2, true); out.report(f.s.GetText(1, 1), f.s.GetText(1, 2), f.s.GetText(2, 1)); out.report(f.s.BackColor); f.s.ClearRange(1, 1, 1, 1, false); out.report(f.s.BackColor);",
     {"\"\" \"\" \"b\"", "6", "0"}},
    {"ClearSelection", Acts,
     "f.s.SetSelection(1, 1, 2, 2); f.s.ClearSelection(); out.report(f.s.SelectionCount, f.s.IsBlockSelected);",
     {"0 false"}},
    {"ClipboardCopy", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SetSelection(1, 1, 2, 2); f.s.ClipboardCopy(); f.s.SetActiveCell(4, 4); f.s.ClipboardPaste(); out.report(f.s.GetText(4, 4), f.s.GetText(5, 5));",
     {"\"a\" \"d\""}},
    {"ClipboardCut", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SetSelection(1, 1, 1, 2); f.s.ClipboardCut(); f.s.SetActiveCell(6, 6); f.s.ClipboardPaste(); out.report(f.s.GetText(1, 1), f.s.GetText(6, 6), f.s.GetText(6, 7));",
     {"\"\" \"a\" \"c\""}},
    {"ClipboardPaste", Acts,
     "f.s.SetText(1, 1, \"p\"); f.s.SetSelection(1, 1, 1, 1); f.s.ClipboardCopy(); f.s.SetActiveCell(3, 3); f.s.ClipboardPaste(); out.report(f.s.GetText(3, 3));",
     {"\"p\""}},
    {"ColLetterToNumber", Acts,
     "out.report(f.s.ColLetterToNumber(\"A\"), f.s.ColLetterToNumber(\"AA\"));",
     {"1 27"}},
    {"ColNumberToLetter", Acts,
     "out.report(f.s.ColNumberToLetter(1), f.s.ColNumberToLetter(27));",
     {"\"A\" \"AA\""}},
    {"ColUserSortIndicator", Acts,
     "f.s.ColUserSortIndicator(2).value = $ColUserSortIndicatorDescending; out.report(f.s.ColUserSortIndicator(2).value);",
     {"2"}},
    {"ColWidth", Acts,
     "f.s.ColWidth(3).value = 90; out.report(f.s.ColWidth(3).value, f.s.GetCellPos(3, 1).Width.value);",
     {"90 90"}},
    {"CopyColRange", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.CopyColRange(1, 2, 5); out.report(f.s.GetText(5, 1), f.s.GetText(6, 2), f.s.GetText(1, 1));",
     {"\"a\" \"d\" \"a\""}},
    {"CopyRange", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.CopyRange(1, 1, 2, 2, 4, 4); out.report(f.s.GetText(4, 4), f.s.GetText(5, 5), f.s.GetText(1, 1));",
     {"\"a\" \"d\" \"a\""}},
    {"CopyRowRange", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.CopyRowRange(1, 2, 6); out.report(f.s.GetText(1, 6), f.s.GetText(2, 7), f.s.GetText(1, 1));",
     {"\"a\" \"d\" \"a\""}},
    {"DeleteCols", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.DeleteCols(1, 1); out.report(f.s.GetText(1, 1), f.s.GetText(1, 2));",
     {"\"b\" \"d\""}},
    {"DeleteRows", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.DeleteRows(1, 1); out.report(f.s.GetText(1, 1), f.s.GetText(2, 1));",
     {"\"c\" \"d\""}},
    {"FindCellTag", Acts,
     "f.s.Col = 2; f.s.Row = 5; f.s.CellTag = \"k\"; var r = f.s.FindCellTag(\"k\"); out.report(r.Col.value, r.Row.value, f.s.FindCellTag(\"none\") == null);",
     {"2 5 true"}},
    {"GetActionKey", Acts,
     "var k = f.s.GetActionKey($ActionKeyCurrent); out.report(k.Shift.value, k.Ctrl.value, k.Key.value);",
     {"0 0 113"}},
    {"GetBottomRightCell", Acts,
     "var c = f.s.GetBottomRightCell(); out.report(c.Col.value > 1, c.Row.value > 1);",
     {"true true"}},
    {"GetCellBorder", Acts,
     "f.s.SetCellBorder(2, 2, 2, 2, $CellBorderIndexLeft, \"#FF0000\", $CellBorderStyleSolid); var b = f.s.GetCellBorder(2, 2, $CellBorderIndexLeft); out.report(b.Color.value, b.Style.value);",
     {"6 1"}},
    {"GetCellFromScreenCoord", Acts,
     "var p = f.s.GetCellPos(3, 4); var c = f.s.GetCellFromScreenCoord(p.X.value + 2, p.Y.value + 2); out.report(c.Col.value, c.Row.value);",
     {"3 4"}},
    {"GetCellPos", Acts,
     "var p = f.s.GetCellPos(1, 1); out.report(p.value, p.Width.value > 0, p.Height.value > 0);",
     {"1 true true"}},
    {"GetCellSpan", Acts,
     "f.s.AddCellSpan(1, 1, 2, 2); out.report(f.s.GetCellSpan(1, 1).value, f.s.GetCellSpan(2, 2).value, f.s.GetCellSpan(4, 4).value);",
     {"2 1 0"}},
    {"GetClientArea", Acts,
     "var a = f.s.GetClientArea(); out.report(a.Width.value > 0, a.Height.value > 0);",
     {"true true"}},
    {"GetColFromID", Acts,
     "f.s.Col = 3; f.s.ColID = \"x\"; out.report(f.s.GetColFromID(\"x\"), f.s.GetColFromID(\"y\"));",
     {"3 0"}},
    {"GetColItemData", Acts,
     "f.s.SetColItemData(2, 77); out.report(f.s.GetColItemData(2), f.s.GetColItemData(3));",
     {"77 0"}},
    {"GetFirstValidCell", Acts,
     "var c = f.s.GetFirstValidCell(); out.report(c.Col.value, c.Row.value);",
     {"1 1"}},
    {"GetFloat", Acts,
     "f.s.SetText(1, 1, \"2.5\"); out.report(f.s.GetFloat(1, 1));",
     {"2.5"}},
    {"GetInteger", Acts,
     "f.s.SetText(1, 1, \"42\"); out.report(f.s.GetInteger(1, 1));",
     {"42"}},
    {"GetLastValidCell", Acts,
     "f.s.MaxCols = 5; f.s.MaxRows = 6; var c = f.s.GetLastValidCell(); out.report(c.Col.value, c.Row.value);",
     {"5 6"}},
    {"GetMultiSelItem", Acts,
     "f.s.OperationMode = $OperationModeMulti; f.s.Row = 3; f.s.SelModeSelected = true; f.s.Row = 5; f.s.SelModeSelected = true; out.report(f.s.GetMultiSelItem(-1), f.s.GetMultiSelItem(3), f.s.GetMultiSelItem(5));",
     {"3 5 -1"}},
    {"GetOddEvenRowColor", Acts,
     "f.s.SetOddEvenRowColor(\"#FF0000\", 0, \"#00FF00\", 0); var c = f.s.GetOddEvenRowColor(); out.report(c.BackOdd.value, c.BackEven.value);",
     {"6 10"}},
    {"GetRefStyle", Acts,
     "out.report(f.s.GetRefStyle()); f.s.SetRefStyle($RefStyleR1C1); out.report(f.s.GetRefStyle());",
     {"1", "2"}},
    {"GetRowItemData", Acts,
     "f.s.SetRowItemData(4, 9); out.report(f.s.GetRowItemData(4));",
     {"9"}},
    {"GetSelection", Acts,
     "f.s.SetSelection(2, 3, 4, 5); var b = f.s.GetSelection(0); out.report(b.Col.value, b.Row.value, b.Col2.value, b.Row2.value, f.s.GetSelection(3).Col.value);",
     {"2 3 4 5 -1"}},
    {"GetText", Acts,
     "f.s.Col = 1; f.s.Row = 1; f.s.CellType = $CellTypeNumber; f.s.TypeNumberDecPlaces = 1; f.s.Value = \"2\"; out.report(f.s.GetText(1, 1));",
     {"\"2.0\""}},
    {"InsertCols", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.InsertCols(1, 2); out.report(f.s.GetText(1, 1), f.s.GetText(3, 1), f.s.GetText(4, 2));",
     {"\"\" \"a\" \"d\""}},
    {"InsertRows", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.InsertRows(1, 1); out.report(f.s.GetText(1, 1), f.s.GetText(1, 2), f.s.GetText(2, 3));",
     {"\"\" \"a\" \"d\""}},
    {"IsCellSelected", Acts,
     "f.s.SetSelection(2, 2, 3, 3); out.report(f.s.IsCellSelected(2, 3), f.s.IsCellSelected(4, 4));",
     {"true false"}},
    {"IsFormulaValid", Acts,
     "out.report(f.s.IsFormulaValid(\"SUM(A1:A2)\"), f.s.IsFormulaValid(\"SUM(\"));",
     {"true false"}},
    {"IsHorizontalScrollBarVisible", Acts,
     "out.report(f.s.IsHorizontalScrollBarVisible()); f.s.ScrollBars = $ScrollBarsNone; out.report(f.s.IsHorizontalScrollBarVisible());",
     {"true", "false"}},
    {"IsVerticalScrollBarVisible", Acts,
     "out.report(f.s.IsVerticalScrollBarVisible()); f.s.ScrollBars = $ScrollBarsNone; out.report(f.s.IsVerticalScrollBarVisible());",
     {"true", "false"}},
    {"IsVisible", Acts,
     "out.report(f.s.IsVisible(1, 1, false), f.s.IsVisible(100, 100, true));",
     {"true false"}},
    {"LoadBlockFromBuffer", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); var b = f.s.SaveBlockToBuffer(1, 1, 2, 2); f.s.LoadBlockFromBuffer(5, 5, 6, 6, b); out.report(f.s.GetText(5, 5), f.s.GetText(6, 6));",
     {"\"a\" \"d\""}},
    {"LoadFromBuffer", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); var b = f.s.SaveToBuffer(); f.s.Reset(); f.s.LoadFromBuffer(b); out.report(f.s.GetText(1, 1), f.s.GetText(2, 2));",
     {"\"a\" \"d\""}},
    {"MaxTextColWidth", Acts,
     "f.s.SetText(2, 3, \"wide text\"); out.report(f.s.MaxTextColWidth(2).value > 0, f.s.MaxTextColWidth(3).value);",
     {"true 0"}},
    {"MaxTextRowHeight", Acts,
     "f.s.SetText(2, 3, \"text\"); out.report(f.s.MaxTextRowHeight(3).value > 0, f.s.MaxTextRowHeight(4).value);",
     {"true 0"}},
    {"MoveColRange", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.MoveColRange(1, 1, 5); out.report(f.s.GetText(1, 1), f.s.GetText(5, 1), f.s.GetText(5, 2));",
     {"\"\" \"a\" \"c\""}},
    {"MoveRange", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.MoveRange(1, 1, 1, 2, 4, 4); out.report(f.s.GetText(1, 1), f.s.GetText(4, 4), f.s.GetText(4, 5));",
     {"\"\" \"a\" \"c\""}},
    {"MoveRowRange", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.MoveRowRange(1, 1, 5); out.report(f.s.GetText(1, 1), f.s.GetText(1, 5), f.s.GetText(2, 5));",
     {"\"\" \"a\" \"b\""}},
    {"ReCalc", Acts,
     "f.s.AutoCalc = false; f.s.SetFloat(1, 1, 1); f.s.Col = 2; f.s.Row = 1; f.s.Formula = \"A1+1\"; f.s.SetFloat(1, 1, 5); out.report(f.s.GetText(2, 1)); f.s.ReCalc(); out.report(f.s.GetText(2, 1));",
     {"\"2\"", "\"6\""}},
    {"ReCalcCell", Acts,
     "f.s.AutoCalc = false; f.s.SetFloat(1, 1, 1); f.s.Col = 2; f.s.Row = 1; f.s.Formula = \"A1+1\"; f.s.SetFloat(1, 1, 9); f.s.ReCalcCell(2, 1); out.report(f.s.GetText(2, 1));",
     {"\"10\""}},
    {"RemoveCellSpan", Acts,
     "f.s.AddCellSpan(1, 1, 2, 2); f.s.RemoveCellSpan(1, 1); out.report(f.s.GetCellSpan(2, 2).value);",
     {"0"}},
    {"Reset", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.MaxRows = 3; f.s.Col = 2; f.s.Reset(); out.report(f.s.GetText(1, 1), f.s.MaxRows, f.s.Col);",
     {"\"\" 500 -1"}},
    {"RowHeight", Acts,
     "f.s.RowHeight(3).value = 30; out.report(f.s.RowHeight(3).value, f.s.GetCellPos(1, 3).Height.value);",
     {"30 30"}},
    {"SaveBlockToBuffer", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); var b = f.s.SaveBlockToBuffer(1, 1, 2, 2); out.report(b.length > 0);",
     {"true"}},
    {"SaveToBuffer", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); out.report(f.s.SaveToBuffer().length > 0);",
     {"true"}},
    {"SetActionKey", Acts,
     "f.s.SetActionKey($ActionKeyClear, true, false, 46); var k = f.s.GetActionKey($ActionKeyClear); out.report(k.Shift.value, k.Key.value);",
     {"1 46"}},
    {"SetActiveCell", Acts,
     "f.s.SetActiveCell(4, 7); out.report(f.s.ActiveCol, f.s.ActiveRow);",
     {"4 7"}},
    {"SetCellBorder", Acts,
     "f.s.SetCellBorder(1, 1, 2, 2, $CellBorderIndexOutline, \"#0000FF\", $CellBorderStyleDash); out.report(f.s.GetCellBorder(1, 1, $CellBorderIndexTop).Style.value, f.s.GetCellBorder(2, 2, $CellBorderIndexBottom).Color.value);",
     {"2 14"}},
    {"SetColItemData", Acts,
     "f.s.SetColItemData(5, 3); out.report(f.s.GetColItemData(5));",
     {"3"}},
    {"SetFloat", Acts,
     "f.s.SetFloat(1, 1, 0.1); out.report(f.s.GetText(1, 1));",
     {"\"0.1\""}},
    {"SetInteger", Acts,
     "f.s.SetInteger(1, 1, -12); out.report(f.s.GetText(1, 1));",
     {"\"-12\""}},
    {"SetOddEvenRowColor", Acts,
     "f.s.SetOddEvenRowColor(0, \"#112233\", 0, 0); out.report(f.s.GetOddEvenRowColor().ForeOdd.value);",
     {"\"#112233\""}},
    {"SetRefStyle", Acts,
     "f.s.SetRefStyle($RefStyleA1); out.report(f.s.GetRefStyle());",
     {"1"}},
    {"SetRowItemData", Acts,
     "f.s.SetRowItemData(2, 5); out.report(f.s.GetRowItemData(2));",
     {"5"}},
    {"SetSelection", Acts,
     "f.s.SetSelection(1, 2, 3, 4); out.report(f.s.SelBlockCol, f.s.SelBlockRow2);",
     {"1 4"}},
    {"SetText", Acts,
     "f.s.SetText(-1, 3, \"row\"); out.report(f.s.GetText(1, 3), f.s.GetText(4, 3));",
     {"\"row\" \"row\""}},
    {"ShowCell", Acts,
     "f.s.ShowCell(40, 60, $PositionUpperLeft); out.report(f.s.LeftCol, f.s.TopRow);",
     {"40 60"}},
    {"Sort", Acts,
     "f.s.SetText(1, 1, \"b\"); f.s.SetText(1, 2, \"a\"); f.s.SetText(1, 3, \"c\"); f.s.SortKey(0).value = 1; f.s.SortKeyOrder(0).value = $SortKeyOrderAscending; out.report(f.s.Sort(1, 1, 1, 3, $SortByRow)); out.report(f.s.GetText(1, 1), f.s.GetText(1, 2), f.s.GetText(1, 3));",
     {"true", "\"a\" \"b\" \"c\""}},
    {"SortKey", Acts,
     "f.s.SortKey(4).value = 3; out.report(f.s.SortKey(4).value, f.s.SortKey(5).value);",
     {"3 -1"}},
    {"SortKeyOrder", Acts,
     "f.s.SortKeyOrder(4).value = $SortKeyOrderDescending; out.report(f.s.SortKeyOrder(4).value);",
     {"2"}},
    {"SwapColRange", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SwapColRange(1, 1, 2); out.report(f.s.GetText(1, 1), f.s.GetText(2, 1));",
     {"\"b\" \"a\""}},
    {"SwapRange", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SwapRange(1, 1, 1, 1, 2, 2); out.report(f.s.GetText(1, 1), f.s.GetText(2, 2));",
     {"\"d\" \"a\""}},
    {"SwapRowRange", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SwapRowRange(1, 1, 2); out.report(f.s.GetText(1, 1), f.s.GetText(1, 2));",
     {"\"c\" \"a\""}},
    {"TypeComboBoxClear", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxList = \"a\\tb\"; f.s.TypeComboBoxClear(2, 2); out.report(f.s.TypeComboBoxCount);",
     {"0"}},
    {"TypeComboBoxRemoveItem", Acts,
     "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxList = \"a\\tb\\tc\"; f.s.TypeComboBoxRemoveItem(2, 2, 1); out.report(f.s.TypeComboBoxList);",
     {"\"a\tc\""}},
    {">>", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); var csv = new CsvDocument(); var same = f.s >> csv; out.report(same == f.s, csv.getCell(1, 1));",
     {"true \"d\""}},
    {"<<", Acts,
     "var csv = new CsvDocument(); csv.parse(\"x,y\\nz,w\\n\"); var same = f.s << csv; out.report(same == f.s, f.s.GetText(2, 2));",
     {"true \"w\""}},
    {"ExportExcelBook", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportExcelBook(sink); var r = new W::Bytes(); r.held = sink.received; f.s.Reset(); f.s.ImportExcelSheet(r, 0); out.report(f.s.GetText(1, 1), f.s.GetText(2, 2));",
     {"\"a\" \"d\""}},
    {"ExportExcelBookEx", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.Col = 3; f.s.Row = 1; f.s.Formula = \"1+1\"; f.s.ExportExcelBookEx(sink, 1); var r = new W::Bytes(); r.held = sink.received; f.s.Reset(); f.s.ImportExcelSheet(r, 0); f.s.Col = 3; f.s.Row = 1; out.report(f.s.GetText(3, 1), f.s.Formula);",
     {"\"2\" \"\""}},
    {"ExportRangeToHTML", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportRangeToHTML(1, 1, 1, 2, sink); var t = sink.received.toString(); out.report(t.indexOf(\"<td>c</td>\") > 0, t.indexOf(\">b<\") > 0);",
     {"true false"}},
    {"ExportRangeToHTMLEx", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportRangeToHTMLEx(1, 1, 2, 1, sink, \"T\", \"\", \"border=1\", \"\", \"\", \"\"); var t = sink.received.toString(); out.report(t.indexOf(\"<title>T</title>\") > 0, t.indexOf(\"<table border=1>\") > 0);",
     {"true true"}},
    {"ExportRangeToTextFile", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportRangeToTextFile(1, 1, 2, 2, sink, \"\", \";\", \"|\", 0); out.report(sink.received.toString());",
     {"\"a;b|c;d|\""}},
    {"ExportRangeToTextFileU", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportRangeToTextFileU(1, 2, 2, 2, sink, \"\", \";\", \"|\", 0); out.report(sink.received.length);",
     {"10"}},
    {"ExportRangeToXML", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportRangeToXML(2, 1, 2, 2, sink, \"S\", \"R\", 0); var t = sink.received.toString(); out.report(t.indexOf(\"<B>d</B>\") > 0);",
     {"true"}},
    {"ExportToExcel", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportToExcel(sink, \"Mine\"); var r = new W::Bytes(); r.held = sink.received; var l = f.s.GetExcelSheetList(r); out.report(l.length, l[0].value);",
     {"1 \"Mine\""}},
    {"ExportToExcelEx", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportToExcel(sink, \"One\"); var r = new W::Bytes(); r.held = sink.received; f.s.ExportToExcelEx(sink, \"one\", 0, r); var r2 = new W::Bytes(); r2.held = sink.received; var l = f.s.GetExcelSheetList(r2); out.report(l.length, l[1].value);",
     {"2 \"one (2)\""}},
    {"ExportToHTML", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportToHTML(sink); out.report(sink.received.toString().indexOf(\"<td>d</td>\") > 0);",
     {"true"}},
    {"ExportToHTMLEx", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportToHTMLEx(sink, \"\", \"td { color: red }\", \"\", \"\", \"class=c\", \"\"); var t = sink.received.toString(); out.report(t.indexOf(\"<style>td { color: red }</style>\") > 0, t.indexOf(\"<td class=c>a</td>\") > 0);",
     {"true true"}},
    {"ExportToTextFile", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportToTextFile(sink, \"\", \",\", \"/\", 0); out.report(sink.received.toString());",
     {"\"a,b/c,d/\""}},
    {"ExportToTextFileU", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportToTextFileU(sink, \"\", \",\", \"/\", 0); out.report(sink.received.length);",
     {"18"}},
    {"ExportToXML", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportToXML(sink, \"Book\", \"Line\", 0); var t = sink.received.toString(); out.report(t.indexOf(\"<Book>\") > 0, t.indexOf(\"<A>c</A>\") > 0);",
     {"true true"}},
    {"GetExcelSheetList", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportToExcel(sink, \"Data\"); var r = new W::Bytes(); r.held = sink.received; var l = f.s.GetExcelSheetList(r); out.report(l.length, l[0].value);",
     {"1 \"Data\""}},
    {"ImportExcelSheet", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.ExportToExcel(sink, \"Data\"); var r = new W::Bytes(); r.held = sink.received; f.s.Reset(); f.s.ImportExcelSheet(r, \"Data\"); out.report(f.s.GetText(1, 1), f.s.GetText(2, 2));",
     {"\"a\" \"d\""}},
    {"IsExcel2007File", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SaveExcel2007File(sink, \"\", 0); var r = new W::Bytes(); r.held = sink.received; f.s.ExportToExcel(sink, \"x\"); var r2 = new W::Bytes(); r2.held = sink.received; out.report(f.s.IsExcel2007File(r), f.s.IsExcel2007File(r2));",
     {"1 0"}},
    {"LoadFromFile", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SaveToFile(sink, false); var r = new W::Bytes(); r.held = sink.received; f.s.Reset(); f.s.LoadFromFile(r); out.report(f.s.GetText(1, 1), f.s.GetText(2, 2));",
     {"\"a\" \"d\""}},
    {"LoadTabFile", Acts,
     "var r = new W::Bytes(); r.held = \"p\\tq\\r\\ns\\tt\\r\\n\"; f.s.LoadTabFile(r); out.report(f.s.GetText(2, 1), f.s.GetText(1, 2));",
     {"\"q\" \"s\""}},
    {"LoadTextFile", Acts,
     "var r = new W::Bytes(); r.held = \"p;q|s;t\"; f.s.LoadTextFile(r, \"\", \";\", \"|\", 0); out.report(f.s.GetText(2, 1), f.s.GetText(1, 2));",
     {"\"q\" \"s\""}},
    {"OpenExcel2007File", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SaveExcel2007File(sink, \"\", 0); var r = new W::Bytes(); r.held = sink.received; f.s.Reset(); f.s.OpenExcel2007File(r, \"\", 0, 0); out.report(f.s.GetText(1, 1), f.s.GetText(2, 2));",
     {"\"a\" \"d\""}},
    {"SaveExcel2007File", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SaveExcel2007File(sink, \"\", 0, \"Named\"); out.report(sink.calls > 0);",
     {"true"}},
    {"SaveTabFile", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SaveTabFile(sink); out.report(sink.received.toString());",
     {"\"a\tb\r\nc\td\r\n\""}},
    {"SaveTabFileU", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SaveTabFileU(sink); out.report(sink.received.length);",
     {"22"}},
    {"SaveToFile", Acts,
     "f.s.SetText(1, 1, \"a\"); f.s.SetText(2, 1, \"b\"); f.s.SetText(1, 2, \"c\"); f.s.SetText(2, 2, \"d\"); f.s.SaveToFile(sink, true); out.report(sink.received.length > 0);",
     {"true"}},
    {"SetCursor", Acts,
     "f.s.SetCursor(cursorFile); f.s.ResetCursor(); f.s.SetCursor(cursorFile); out.report(\"set\");",
     {"\"set\""}},
    {"ResetCursor", Acts,
     "f.s.ResetCursor(); out.report(f.s.CursorStyle);",
     {"1"}},
};

// The words with which the reference marks a member kept without acting.
const QString kKeptMark = QStringLiteral("kept by this runtime's control library, which does not act on it");

class SpreadReferenceSweep : public SpreadScript {
protected:
    void SetUp() override {
        SpreadScript::SetUp();
        if (HasFatalFailure())
            return;
        static_cast<QWidget*>(hwnd())->resize(400, 300);
        ASSERT_TRUE(mFiles.isValid());
        ASSERT_EQ(run(std::string(kRecordingSink) +
                      "namespace W { class Bytes extends JEX::Common::UI::Form {\n"
                      "  property held { get { return v; } set(x) { v = x; } var v = null; }\n"
                      "  function read() { return held; } } }\n"
                      "var cursorFile = \"" + cursorFile().toStdString() + "\";\n"),
                  std::vector<std::string>{});
    }
    // A cursor file for SetCursor.
    QString cursorFile() {
        const QString path = mFiles.filePath(QStringLiteral("pointer.cur"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cursorFileOf(Qt::red));
        return path;
    }

    QTemporaryDir mFiles;
};

TEST_F(SpreadReferenceSweep, EveryMemberActsAsItsReferenceSays) {
    const std::string cursor = "\"" + cursorFile().toStdString() + "\"";
    for (const Member& m : kMembers) {
        ASSERT_EQ(run("f.s.Reset(); sink.received = null; sink.calls = 0;\n"), std::vector<std::string>{}) << m.name;
        // The cursor file's name in place of its mark.
        std::string script = m.script;
        for (std::size_t at = script.find("cursorFile"); at != std::string::npos; at = script.find("cursorFile", at))
            script.replace(at, 10, cursor);
        EXPECT_EQ(run(script + "\n"), m.reported) << m.name << ": " << script;
    }
}

// The table holds every declared property and method once, and its members kept without acting
// are the reference's.
TEST(SpreadReferenceTable, HoldsEveryMemberOnceAndTheReferencesKeptOnes) {
    QSet<QString> declared, tabled, kept;
    for (const objects::compatible::SpreadProperty& p : objects::compatible::spreadProperties())
        declared << p.name;
    for (const objects::compatible::SpreadMethod& m : objects::compatible::spreadMethods())
        declared << m.name;
    for (const Member& m : kMembers) {
        EXPECT_FALSE(tabled.contains(QString::fromLatin1(m.name))) << m.name << " twice";
        tabled << QString::fromLatin1(m.name);
        if (m.acting == Kept)
            kept << QString::fromLatin1(m.name);
    }
    EXPECT_EQ(tabled, declared);
    const QJsonObject control = referencePage();
    ASSERT_FALSE(control.isEmpty());
    QSet<QString> marked;
    for (const char* group : {"properties", "methods", "operators"}) {
        const QJsonObject members = control.value(QLatin1String(group)).toObject();
        for (auto it = members.begin(); it != members.end(); ++it)
            if (it.value().toString().contains(kKeptMark))
                marked << it.key();
    }
    EXPECT_EQ(kept, marked);
    EXPECT_EQ(kept.size(), 28);
}

// The user's keys and clicks as the options say: the clipboard's keys, Tab between cells,
// arrows and Enter around an edit, the text selected as an edit starts, the edit kept on while
// moving, moves kept to the data, formulas typed, and blocks added with Ctrl.
class SpreadUserOptions : public SpreadScript {
protected:
    QWidget& frame() { return *sheet().spreadWidget(); }
    QWidget& grid() { return *static_cast<QWidget*>(hwnd()); }
    void type(const char* keys) { QTest::keyClicks(&frame(), keys); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&frame(), k, mods); }
    QPoint middle(std::int32_t col, std::int32_t row) {
        SS_RECT r{};
        EXPECT_TRUE(SSGetCellRect(hwnd(), col, row, &r));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

TEST_F(SpreadUserOptions, TheKeysAndClicksActAsTheOptionsSay) {
    static_cast<QWidget*>(hwnd())->resize(400, 300);
    struct Case {
        const char* name;
        const char* setup;
        std::function<void()> act;
        const char* report;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"AutoClipboard on", "f.s.SetText(1, 1, \"copied\"); f.s.SetSelection(1, 1, 1, 1);",
         [this] {
             key(Qt::Key_C, Qt::ControlModifier);
             SSSetActiveCell(hwnd(), 3, 3);
             key(Qt::Key_V, Qt::ControlModifier);
         },
         "out.report(f.s.GetText(3, 3));", {"\"copied\""}},
        {"AutoClipboard off", "f.s.AutoClipboard = false; f.s.SetText(1, 1, \"kept\"); f.s.SetSelection(1, 1, 1, 1);",
         [this] {
             key(Qt::Key_X, Qt::ControlModifier);
         },
         "out.report(f.s.GetText(1, 1));", {"\"kept\""}},
        {"ProcessTab", "f.s.ProcessTab = true;", [this] { key(Qt::Key_Tab); },
         "out.report(f.s.ActiveCol);", {"2"}},
        {"ArrowsExitEditMode off", "f.s.ArrowsExitEditMode = false;",
         [this] {
             type("ab");
             key(Qt::Key_Down);
         },
         "out.report(f.s.EditMode, f.s.ActiveRow);", {"true 1"}},
        {"ArrowsExitEditMode on", "",
         [this] {
             type("ab");
             key(Qt::Key_Down);
         },
         "out.report(f.s.EditMode, f.s.ActiveRow, f.s.GetText(1, 1));", {"false 2 \"ab\""}},
        {"EditModeReplace", "f.s.SetText(1, 1, \"old\"); f.s.EditModeReplace = true;",
         [this] {
             key(Qt::Key_F2);
             type("n");
             key(Qt::Key_Return);
         },
         "out.report(f.s.GetText(1, 1));", {"\"n\""}},
        {"EditModeReplace off", "f.s.SetText(1, 1, \"old\");",
         [this] {
             key(Qt::Key_F2);
             type("n");
             key(Qt::Key_Return);
         },
         "out.report(f.s.GetText(1, 1));", {"\"oldn\""}},
        {"EditModePermanent", "f.s.EditModePermanent = true;",
         [this] {
             type("a");
             key(Qt::Key_Down);
         },
         "out.report(f.s.EditMode, f.s.ActiveRow, f.s.GetText(1, 1));", {"true 2 \"a\""}},
        {"RestrictRows", "f.s.SetText(1, 1, \"a\"); f.s.SetText(1, 2, \"b\"); f.s.RestrictRows = true; f.s.SetActiveCell(1, 2);",
         [this] { key(Qt::Key_Down); }, "out.report(f.s.ActiveRow);", {"2"}},
        {"RestrictCols", "f.s.SetText(2, 1, \"a\"); f.s.RestrictCols = true; f.s.SetActiveCell(2, 1);",
         [this] { QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier, middle(4, 1)); },
         "out.report(f.s.ActiveCol);", {"2"}},
        {"AllowUserFormulas", "f.s.SetFloat(1, 1, 4); f.s.AllowUserFormulas = true; f.s.SetActiveCell(2, 1);",
         [this] {
             type("=A1*3");
             key(Qt::Key_Return);
         },
         "f.s.Col = 2; f.s.Row = 1; out.report(f.s.GetText(2, 1), f.s.Formula);", {"\"12\" \"A1*3\""}},
        {"AllowUserFormulas off", "f.s.SetActiveCell(2, 1);",
         [this] {
             type("=A1*3");
             key(Qt::Key_Return);
         },
         "f.s.Col = 2; f.s.Row = 1; out.report(f.s.GetText(2, 1), f.s.Formula);", {"\"=A1*3\" \"\""}},
        {"AllowMultiBlocks", "f.s.AllowMultiBlocks = true; f.s.SetSelection(1, 1, 2, 2);",
         [this] { QTest::mouseClick(&grid(), Qt::LeftButton, Qt::ControlModifier, middle(4, 4)); },
         "out.report(f.s.SelectionCount, f.s.GetSelection(1).Col.value);", {"2 4"}},
        {"AllowMultiBlocks off", "f.s.SetSelection(1, 1, 2, 2);",
         [this] { QTest::mouseClick(&grid(), Qt::LeftButton, Qt::ControlModifier, middle(4, 4)); },
         "out.report(f.s.SelectionCount);", {"0"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(std::string("f.s.Reset(); f.s.SetActiveCell(1, 1); ") + c.setup + "\n"), std::vector<std::string>{})
            << c.name;
        c.act();
        events();
        EXPECT_EQ(run(std::string(c.report) + "\n"), c.reported) << c.name;
    }
}

// A sheet whose class handles every event of the reference page, each reporting its name, its
// number and the values the page says it carries.
class SpreadReferenceEvents : public SpreadUserOptions {
protected:
    std::string sheetForm() const override {
        const std::vector<std::string> row = {"Row", "RowWasLast", "RowChanged", "AllCellsHaveData", "NewRow", "NewRowIsLast"};
        const std::vector<std::string> cell = {"Col", "Row"};
        const std::vector<std::string> move = {"Col", "Row", "NewCol", "NewRow"};
        const std::vector<std::string> block = {"BlockCol", "BlockRow", "BlockCol2", "BlockRow2"};
        return spreadFormWith(
            spreadHandler("Advance", {"AdvanceNext"}) + spreadHandler("AfterColMove", {"Col", "ColDest"}) +
            spreadHandler("AfterLeaveCell", move) + spreadHandler("AfterLeaveRow", row) +
            spreadHandler("AfterRowMove", {"Row", "RowDest"}) + spreadHandler("AfterUserSort", {"Col"}) +
            spreadHandler("BeforeColMove", {"Col", "ColDest"}) + spreadHandler("BeforeEditMode", {"Col", "Row", "UserAction"}) +
            spreadHandler("BeforeRowMove", {"Row", "RowDest"}) + spreadHandler("BeforeUserSort", {"Col", "State"}) +
            spreadHandler("BlockSelected", block) + spreadHandler("ButtonClicked", {"Col", "Row", "ButtonDown"}) +
            spreadHandler("Change", cell) + spreadHandler("CircularFormula", cell) + spreadHandler("Clicked", cell) +
            spreadHandler("ColWidthChange", {"Col1", "Col2"}) + spreadHandler("ComboCloseUp", {"Col", "Row", "SelChange"}) +
            spreadHandler("ComboDropDown", cell) + spreadHandler("ComboSelChange", cell) +
            spreadHandler("DoubleClicked", cell) +
            spreadHandler("DragDropBlock", {"Col", "Row", "Col2", "Row2", "NewCol", "NewRow", "NewCol2", "NewRow2"}) +
            spreadHandler("EditChange", cell) + spreadHandler("EditError", {"Col", "Row", "EditError"}) +
            spreadHandler("EditModeOff", {"Col", "Row", "ChangeMade"}) + spreadHandler("EditModeOn", cell) +
            spreadHandler("EnterRow", {"Row", "RowIsLast"}) + spreadHandler("LButtonUp", cell) +
            spreadHandler("LeaveCell", move) + spreadHandler("LeaveRow", row) + spreadHandler("RButtonUp", cell) +
            spreadHandler("RClicked", cell) + spreadHandler("RDoubleClicked", cell) +
            spreadHandler("RowHeightChange", {"Row1", "Row2"}) +
            spreadHandler("SelChange", {"BlockCol", "BlockRow", "BlockCol2", "BlockRow2", "CurCol", "CurRow"}) +
            spreadHandler("TopLeftChange", {"OldLeft", "OldTop", "NewLeft", "NewTop"}) +
            spreadHandler("UserFormulaEntered", cell));
    }
    // The left button held from one point to another.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(&grid(), Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent moved(QEvent::MouseMove, to, grid().mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid(), &moved);
        QTest::mouseRelease(&grid(), Qt::LeftButton, Qt::NoModifier, to);
    }
    SS_RECT rect(std::int32_t col, std::int32_t row) {
        SS_RECT r{};
        EXPECT_TRUE(SSGetCellRect(hwnd(), col, row, &r));
        return r;
    }
};

// Each event of the reference page, brought about as a user or an author would: it comes with
// the values the page gives, and those the page says never come stay away. The table holds
// every event of the page.
TEST_F(SpreadReferenceEvents, EachComesAsTheReferenceSays) {
    static_cast<QWidget*>(hwnd())->resize(400, 300);
    struct Case {
        const char* event;
        const char* setup;
        std::function<void()> act;
        std::vector<std::string> reported; // the lines of that event
    };
    const auto script = [this](const char* source) {
        return [this, source] { EXPECT_EQ(run(std::string(source) + "\n"), std::vector<std::string>{}) << source; };
    };
    const auto click = [this](std::int32_t col, std::int32_t row, Qt::MouseButton button = Qt::LeftButton) {
        return [this, col, row, button] { QTest::mouseClick(&grid(), button, Qt::NoModifier, middle(col, row)); };
    };
    const auto doubleClick = [this](std::int32_t col, std::int32_t row, Qt::MouseButton button = Qt::LeftButton) {
        return [this, col, row, button] {
            QTest::mousePress(&grid(), button, Qt::NoModifier, middle(col, row));
            QTest::mouseRelease(&grid(), button, Qt::NoModifier, middle(col, row));
            QTest::mouseDClick(&grid(), button, Qt::NoModifier, middle(col, row));
            QTest::mouseRelease(&grid(), button, Qt::NoModifier, middle(col, row));
        };
    };
    const auto typed = [this](const char* keys) {
        return [this, keys] {
            type(keys);
            key(Qt::Key_Return);
        };
    };
    const auto headerDrag = [this](std::int32_t from, std::int32_t to, bool rows) {
        return [this, from, to, rows] {
            drag(rows ? middle(0, from) : middle(from, 0), rows ? middle(0, to) : middle(to, 0));
        };
    };
    const auto comboChoice = [this] {
        key(Qt::Key_Space);
        QListWidget* list = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (list = grid().findChild<QListWidget*>()) != nullptr && list->isVisible(); }, 5000));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    };
    const char* const sortable = "f.s.UserColAction = $UserColActionSort; f.s.SetText(1, 1, \"b\"); f.s.SetText(1, 2, \"a\");";
    const char* const combo = "f.s.Col = 1; f.s.Row = 1; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxList = \"a\\tb\";";
    const Case cases[] = {
        {"Advance", "f.s.MaxCols = 3; f.s.MaxRows = 3; f.s.SetActiveCell(3, 3);", [this] { key(Qt::Key_Right); },
         {"\"Advance\" 2021 1"}},
        {"Advance", "", [this] { key(Qt::Key_Up); }, {"\"Advance\" 2021 0"}},
        {"BeforeColMove", "f.s.AllowColMove = true;", headerDrag(1, 3, false), {"\"BeforeColMove\" 2022 1 3"}},
        {"AfterColMove", "f.s.AllowColMove = true;", headerDrag(1, 3, false), {"\"AfterColMove\" 2047 1 3"}},
        {"LeaveCell", "", script("f.s.SetActiveCell(2, 1);"), {"\"LeaveCell\" 2040 1 1 2 1"}},
        {"AfterLeaveCell", "", script("f.s.SetActiveCell(2, 1);"), {"\"AfterLeaveCell\" 2050 1 1 2 1"}},
        {"LeaveRow", "f.s.SetText(1, 1, \"a\");", script("f.s.SetActiveCell(1, 2);"), {"\"LeaveRow\" 2041 1 1 1 1 2 1"}},
        {"AfterLeaveRow", "f.s.SetText(1, 1, \"a\");", script("f.s.SetActiveCell(1, 2);"),
         {"\"AfterLeaveRow\" 2051 1 1 1 1 2 1"}},
        {"EnterRow", "f.s.SetText(1, 3, \"a\");", click(1, 2), {"\"EnterRow\" 2039 2 0"}},
        {"BeforeRowMove", "f.s.AllowRowMove = true;", headerDrag(1, 3, true), {}},
        {"AfterRowMove", "f.s.AllowRowMove = true;", headerDrag(1, 3, true), {}},
        {"DragDropBlock", "f.s.AllowDragDrop = true; f.s.SetSelection(1, 1, 2, 2);",
         [this] { drag(middle(1, 1), middle(4, 4)); }, {}},
        {"BeforeUserSort", sortable, click(1, 0), {"\"BeforeUserSort\" 2025 1 0"}},
        {"AfterUserSort", sortable, click(1, 0), {"\"AfterUserSort\" 2049 1"}},
        {"BeforeEditMode", "", [this] { type("a"); }, {"\"BeforeEditMode\" 2023 1 1 0"}},
        {"BeforeEditMode", "", doubleClick(2, 2), {"\"BeforeEditMode\" 2023 2 2 1"}},
        {"BeforeEditMode", "", script("f.s.EditMode = true;"), {"\"BeforeEditMode\" 2023 1 1 2"}},
        {"BlockSelected", "", [this] { drag(middle(1, 1), middle(2, 3)); }, {"\"BlockSelected\" 2026 1 1 2 3"}},
        {"SelChange", "", [this] { drag(middle(1, 1), middle(2, 3)); }, {"\"SelChange\" 2044 1 1 2 3 2 3"}},
        {"ButtonClicked", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton;", click(2, 2),
         {"\"ButtonClicked\" 2027 2 2 1", "\"ButtonClicked\" 2027 2 2 0"}},
        {"Change", "", typed("a"), {"\"Change\" 11 1 1"}},
        {"EditChange", "", typed("ab"), {"\"EditChange\" 2035 1 1", "\"EditChange\" 2035 1 1"}},
        {"EditModeOn", "", typed("a"), {"\"EditModeOn\" 2038 1 1"}},
        {"EditModeOff", "", typed("a"), {"\"EditModeOff\" 2037 1 1 1"}},
        {"EditError", "f.s.Col = 1; f.s.Row = 1; f.s.Lock = true; f.s.Protect = true;", [this] { type("a"); },
         {"\"EditError\" 2036 1 1 1"}},
        {"EditError", "f.s.Col = 1; f.s.Row = 1; f.s.CellType = $CellTypePic; f.s.TypePicMask = \"999\";", typed("1"),
         {"\"EditError\" 2036 1 1 5"}},
        {"CircularFormula", "", script("f.s.Col = 1; f.s.Row = 1; f.s.Formula = \"A1+1\";"),
         {"\"CircularFormula\" 2029 1 1"}},
        {"UserFormulaEntered", "f.s.AllowUserFormulas = true;", typed("=1+2"), {"\"UserFormulaEntered\" 2046 1 1"}},
        {"Clicked", "", click(2, 3), {"\"Clicked\" 22 2 3"}},
        {"LButtonUp", "", click(2, 3), {"\"LButtonUp\" 49 2 3"}},
        {"DoubleClicked", "", doubleClick(2, 3), {"\"DoubleClicked\" 36 2 3"}},
        {"RClicked", "", click(2, 3, Qt::RightButton), {"\"RClicked\" 35 2 3"}},
        {"RButtonUp", "", click(2, 3, Qt::RightButton), {"\"RButtonUp\" 48 2 3"}},
        {"RDoubleClicked", "", doubleClick(2, 3, Qt::RightButton), {"\"RDoubleClicked\" 2042 2 3"}},
        {"ColWidthChange", "f.s.UserResize = $UserResizeColumns;",
         [this] {
             const SS_RECT h = rect(1, 0);
             const int y = (h.top + h.bottom) / 2;
             drag(QPoint(h.right - 1, y), QPoint(h.right + 30, y));
         },
         {"\"ColWidthChange\" 2030 1 1"}},
        {"RowHeightChange", "f.s.UserResize = $UserResizeRows;",
         [this] {
             const SS_RECT h = rect(0, 1);
             const int x = (h.left + h.right) / 2;
             drag(QPoint(x, h.bottom - 1), QPoint(x, h.bottom + 20));
         },
         {"\"RowHeightChange\" 2043 1 1"}},
        {"ComboDropDown", combo, comboChoice, {"\"ComboDropDown\" 2032 1 1"}},
        {"ComboSelChange", combo, comboChoice, {"\"ComboSelChange\" 2033 1 1"}},
        {"ComboCloseUp", combo, comboChoice, {"\"ComboCloseUp\" 2031 1 1 1"}},
        {"TopLeftChange", "", script("f.s.TopRow = 5;"), {"\"TopLeftChange\" 2045 1 1 1 5"}},
    };
    QSet<QString> tabled;
    for (const Case& c : cases) {
        ASSERT_EQ(run(std::string("f.s.Reset(); f.s.SetActiveCell(1, 1); ") + c.setup + "\n"), std::vector<std::string>{})
            << c.event;
        events();
        const std::string name = std::string("\"") + c.event + "\" ";
        std::vector<std::string> seen;
        for (const std::string& line : reportsOf(c.act))
            if (line.rfind(name, 0) == 0)
                seen.push_back(line);
        EXPECT_EQ(seen, c.reported) << c.event;
        tabled << QString::fromLatin1(c.event);
    }
    // The page's events, those it says never come without a row that brings them.
    const QJsonArray rows =
        referencePage().value(QStringLiteral("tables")).toArray().at(0).toObject().value(QStringLiteral("rows")).toArray();
    QSet<QString> listed, never;
    for (const QJsonValue& r : rows) {
        const QString event = r.toArray().at(0).toString().remove(QLatin1Char('`'));
        listed << event;
        if (r.toArray().at(2).toString().startsWith(QStringLiteral("Never")))
            never << event;
    }
    EXPECT_EQ(tabled, listed);
    EXPECT_EQ(listed.size(), 36);
    QSet<QString> silent;
    for (const Case& c : cases)
        if (c.reported.empty())
            silent << QString::fromLatin1(c.event);
    EXPECT_EQ(silent, never);
}

} // namespace
} // namespace jex::test
