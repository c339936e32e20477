// The members of the spreadsheet control's reference page that a person sees, on an X server of
// the test's own: each changes what the screen shows of the sheet as the reference says, and
// each kept without acting changes nothing there. ReDraw off keeps the screen as it was until it
// is on again.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "sspread_screen_support.h"

#include <QTemporaryDir>

namespace jex::test {
namespace {

struct Shown {
    const char* name;
    const char* setup;
    const char* change;
    bool shows; // whether the change shows on the screen
    // The grid draws nothing while the change is made (ReDraw off): its screen is read as it
    // stands, as a painting of the widget would show what it holds, not what it shows.
    bool held = false;
};

// On a sheet holding "one" in A1, "Sample" in B2 and "-7" in C2, its active cell out of the way;
// PICTURE names a small picture file.
const Shown kShown[] = {
    {"ActiveCellHighlightStyle", "f.s.SetActiveCell(2, 2);", "f.s.ActiveCellHighlightStyle = 0;", true},
    {"AllowCellOverflow", "f.s.SetText(4, 4, \"a text that runs over\");", "f.s.AllowCellOverflow = true;", true},
    {"Appearance", "", "f.s.Appearance = 0;", false},
    {"BackColor", "f.s.Col = 2; f.s.Row = 2;", "f.s.BackColor = \"#FF0000\";", true},
    {"BackColorStyle", "f.s.Col = 2; f.s.Row = 2; f.s.BackColor = \"#FF0000\";", "f.s.BackColorStyle = 0;", false},
    {"BgColor", "f.s.Col = 2; f.s.Row = 2;", "f.s.BgColor = \"#00FF00\";", true},
    {"Border", "", "f.s.Border = false;", false},
    {"BorderStyle", "", "f.s.BorderStyle = false;", false},
    {"ButtonDrawMode", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxList = \"a\\tb\";", "f.s.ButtonDrawMode = 1;", false},
    {"CellNote", "f.s.Col = 2; f.s.Row = 2;", "f.s.CellNote = \"see me\";", true},
    {"ColHeadersAutoText", "", "f.s.ColHeadersAutoText = $DispNumbers;", true},
    {"ColHeadersShow", "", "f.s.ColHeadersShow = false;", true},
    {"ColHidden", "f.s.Col = 2;", "f.s.ColHidden = true;", true},
    {"ColMerge", "f.s.SetText(1, 3, \"Sample\"); f.s.SetText(1, 4, \"Sample\"); f.s.Col = 1;", "f.s.ColMerge = $MergeAlways;", true},
    {"ColsFrozen", "", "f.s.ColsFrozen = 1; f.s.LeftCol = 5;", true},
    {"FgColor", "f.s.Col = 2; f.s.Row = 2;", "f.s.FgColor = \"#0000FF\";", true},
    {"FontBold", "f.s.Col = 2; f.s.Row = 2;", "f.s.FontBold = true;", true},
    {"FontFace", "f.s.Col = 2; f.s.Row = 2;", "f.s.FontFace = $ITALIC;", true},
    {"FontItalic", "f.s.Col = 2; f.s.Row = 2;", "f.s.FontItalic = true;", true},
    {"FontKind", "f.s.Col = 2; f.s.Row = 2;", "f.s.FontKind = \"DejaVu Serif\";", true},
    {"FontName", "f.s.Col = 2; f.s.Row = 2;", "f.s.FontName = \"DejaVu Serif\";", true},
    {"FontSize", "f.s.Col = 2; f.s.Row = 2;", "f.s.FontSize = 16;", true},
    {"FontStrikethru", "f.s.Col = 2; f.s.Row = 2;", "f.s.FontStrikethru = true;", true},
    {"FontUnderline", "f.s.Col = 2; f.s.Row = 2;", "f.s.FontUnderline = true;", true},
    {"ForeColor", "f.s.Col = 2; f.s.Row = 2;", "f.s.ForeColor = \"#0000FF\";", true},
    {"GrayAreaBackColor", "f.s.MaxCols = 3; f.s.MaxRows = 3;", "f.s.GrayAreaBackColor = \"#FF0000\";", true},
    {"GridColor", "", "f.s.GridColor = \"#FF0000\";", true},
    {"GridShowHoriz", "", "f.s.GridShowHoriz = false;", true},
    {"GridShowVert", "", "f.s.GridShowVert = false;", true},
    {"GridSolid", "", "f.s.GridSolid = false;", true},
    {"LeftCol", "", "f.s.LeftCol = 3;", true},
    {"LockBackColor", "f.s.Col = 2; f.s.Row = 2; f.s.Lock = true; f.s.Protect = true;", "f.s.LockBackColor = \"#FFFF00\";", true},
    {"LockForeColor", "f.s.Col = 2; f.s.Row = 2; f.s.Lock = true; f.s.Protect = true;", "f.s.LockForeColor = \"#FF0000\";", true},
    {"MaxCols", "", "f.s.MaxCols = 2;", true},
    {"MaxRows", "", "f.s.MaxRows = 2;", true},
    {"RowHeadersAutoText", "", "f.s.RowHeadersAutoText = $DispLetters;", true},
    {"RowHeadersShow", "", "f.s.RowHeadersShow = false;", true},
    {"RowHidden", "f.s.Row = 2;", "f.s.RowHidden = true;", true},
    {"RowMerge", "f.s.SetText(3, 2, \"Sample\"); f.s.Row = 2;", "f.s.RowMerge = $MergeAlways;", true},
    {"RowsFrozen", "", "f.s.RowsFrozen = 1; f.s.TopRow = 5;", true},
    {"ScrollBarHColor", "", "f.s.ScrollBarHColor = \"#FF0000\";", true},
    {"ScrollBarHeight", "", "f.s.ScrollBarHeight = 30;", true},
    {"ScrollBars", "", "f.s.ScrollBars = $ScrollBarsNone;", true},
    {"ScrollBarVColor", "", "f.s.ScrollBarVColor = \"#FF0000\";", true},
    {"ScrollBarWidth", "", "f.s.ScrollBarWidth = 30;", true},
    {"SelBackColor", "f.s.SetSelection(1, 1, 3, 3);", "f.s.SelBackColor = \"#FF0000\";", true},
    {"SelForeColor", "f.s.SetSelection(1, 1, 3, 3);", "f.s.SelForeColor = \"#FF0000\";", true},
    {"ShadowColor", "", "f.s.ShadowColor = \"#FF0000\";", true},
    {"ShadowDark", "", "f.s.ShadowDark = \"#FF0000\";", true},
    {"ShadowLight", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeStaticText; f.s.TypeTextShadow = true;", "f.s.ShadowLight = \"#FF0000\";", true},
    {"ShadowText", "", "f.s.ShadowText = \"#FF0000\";", true},
    {"StartingColNumber", "", "f.s.StartingColNumber = 5;", true},
    {"StartingRowNumber", "", "f.s.StartingRowNumber = 5;", true},
    {"TopRow", "", "f.s.TopRow = 3;", true},
    {"TypeButtonAlign", "f.s.Col = 2; f.s.Row = 2; f.s.RowHeight(2).value = 40; f.s.CellType = $CellTypeButton; f.s.TypeButtonText = \"Go\"; f.s.TypeButtonPicture = PICTURE;", "f.s.TypeButtonAlign = $TypeButtonAlignLeft;", true},
    {"TypeButtonColor", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonText = \"Go\";", "f.s.TypeButtonColor = \"#FF0000\";", true},
    {"TypeButtonDarkColor", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton;", "f.s.TypeButtonDarkColor = \"#FF0000\";", false},
    {"TypeButtonLightColor", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton;", "f.s.TypeButtonLightColor = \"#FF0000\";", false},
    {"TypeButtonPicture", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton;", "f.s.TypeButtonPicture = PICTURE;", true},
    {"TypeButtonPictureDown", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonType = $TypeButtonTypeTwoState; f.s.Value = \"1\";", "f.s.TypeButtonPictureDown = PICTURE;", true},
    {"TypeButtonShadowSize", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton;", "f.s.TypeButtonShadowSize = 4;", false},
    {"TypeButtonText", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton;", "f.s.TypeButtonText = \"Go\";", true},
    {"TypeButtonTextColor", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeButton; f.s.TypeButtonText = \"Go\";", "f.s.TypeButtonTextColor = \"#FF0000\";", true},
    {"TypeCheckCenter", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCheckBox; f.s.TypeCheckText = \"On\";", "f.s.TypeCheckCenter = true;", true},
    {"TypeCheckText", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCheckBox;", "f.s.TypeCheckText = \"On\";", true},
    {"TypeCheckTextAlign", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeCheckBox; f.s.TypeCheckText = \"On\";", "f.s.TypeCheckTextAlign = $TypeCheckTextAlignLeft;", true},
    {"TypeComboBoxCurSel", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeComboBox; f.s.TypeComboBoxList = \"a\\tb\";", "f.s.TypeComboBoxCurSel = 1;", true},
    {"TypeEditMultiLine", "f.s.Col = 2; f.s.Row = 2; f.s.RowHeight(2).value = 40; f.s.Text = \"words that wrap\";", "f.s.TypeEditMultiLine = true;", true},
    {"TypeEditPassword", "f.s.Col = 2; f.s.Row = 2;", "f.s.TypeEditPassword = true;", true},
    {"TypeEllipses", "f.s.Col = 2; f.s.Row = 2; f.s.Text = \"a text longer than its cell\";", "f.s.TypeEllipses = true;", true},
    {"TypeHAlign", "f.s.Col = 2; f.s.Row = 2;", "f.s.TypeHAlign = $TypeHAlignRight;", true},
    {"TypeNegRed", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber; f.s.Value = \"-5\";", "f.s.TypeNegRed = true;", true},
    {"TypePictCenter", "f.s.Col = 2; f.s.Row = 2; f.s.RowHeight(2).value = 40; f.s.CellType = $CellTypePicture; f.s.TypePictPicture = PICTURE;", "f.s.TypePictCenter = true;", true},
    {"TypePictMaintainScale", "f.s.Col = 2; f.s.Row = 2; f.s.RowHeight(2).value = 40; f.s.CellType = $CellTypePicture; f.s.TypePictPicture = PICTURE; f.s.TypePictStretch = true;", "f.s.TypePictMaintainScale = true;", true},
    {"TypePictPicture", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypePicture;", "f.s.TypePictPicture = PICTURE;", true},
    {"TypePictStretch", "f.s.Col = 2; f.s.Row = 2; f.s.RowHeight(2).value = 40; f.s.CellType = $CellTypePicture; f.s.TypePictPicture = PICTURE;", "f.s.TypePictStretch = true;", true},
    {"TypeSpin", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeNumber;", "f.s.TypeSpin = true;", false},
    {"TypeTextOrient", "f.s.Col = 2; f.s.Row = 2; f.s.RowHeight(2).value = 60; f.s.CellType = $CellTypeStaticText; f.s.Text = \"ab\";", "f.s.TypeTextOrient = $TypeTextOrientDown;", true},
    {"TypeTextPrefix", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeStaticText; f.s.Text = \"&ab\";", "f.s.TypeTextPrefix = true;", true},
    {"TypeTextShadow", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeStaticText;", "f.s.TypeTextShadow = true;", true},
    {"TypeTextShadowIn", "f.s.Col = 2; f.s.Row = 2; f.s.CellType = $CellTypeStaticText;", "f.s.TypeTextShadowIn = true;", true},
    {"TypeTextWordWrap", "f.s.Col = 2; f.s.Row = 2; f.s.RowHeight(2).value = 40; f.s.CellType = $CellTypeStaticText; f.s.Text = \"words that wrap\";", "f.s.TypeTextWordWrap = true;", true},
    {"TypeVAlign", "f.s.Col = 2; f.s.Row = 2; f.s.RowHeight(2).value = 40;", "f.s.TypeVAlign = $TypeVAlignBottom;", true},
    {"ColWidth", "", "f.s.ColWidth(2).value = 120;", true},
    {"RowHeight", "", "f.s.RowHeight(2).value = 40;", true},
    {"ColUserSortIndicator", "f.s.UserColAction = $UserColActionSort;", "f.s.ColUserSortIndicator(2).value = $ColUserSortIndicatorAscending;", true},
    {"SetOddEvenRowColor", "", "f.s.SetOddEvenRowColor(\"#FF0000\", 0, 0, 0);", true},
    {"SetCellBorder", "", "f.s.SetCellBorder(2, 2, 2, 2, $CellBorderIndexOutline, \"#FF0000\", $CellBorderStyleSolid);", true},
    {"AddCellSpan", "", "f.s.AddCellSpan(2, 2, 2, 1);", true},
    {"Active", "", "f.s.Active = false;", true},
    {"ReDraw", "f.s.ReDraw = false;", "f.s.SetText(3, 3, \"hidden\");", false, true},
};

class SpreadShownMembers : public SpreadOnScreenScript {
protected:
    void SetUp() override {
        SpreadOnScreenScript::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(mFiles.isValid());
        QImage picture(12, 12, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 200));
        mPicture = mFiles.filePath(QStringLiteral("picture.png"));
        ASSERT_TRUE(picture.save(mPicture));
    }
    std::string withPicture(std::string script) const {
        for (std::size_t at = script.find("PICTURE"); at != std::string::npos; at = script.find("PICTURE", at))
            script.replace(at, 7, "\"" + mPicture.toStdString() + "\"");
        return script;
    }

    QTemporaryDir mFiles;
    QString mPicture;
};

TEST_F(SpreadShownMembers, EachShowsAsTheReferenceSaysAndThoseKeptShowNothing) {
    for (const Shown& m : kShown) {
        ASSERT_EQ(run("f.s.Reset(); f.s.SetText(1, 1, \"one\"); f.s.SetText(2, 2, \"Sample\"); f.s.SetText(3, 2, \"-7\");"
                      " f.s.SetActiveCell(5, 12);\n" +
                      withPicture(m.setup) + "\n"),
                  std::vector<std::string>{})
            << m.name;
        const QImage before = m.held ? onScreen() : shownAsPainted(grid());
        ASSERT_FALSE(before.isNull()) << m.name;
        ASSERT_EQ(run(withPicture(m.change) + "\n"), std::vector<std::string>{}) << m.name;
        const QImage after = m.held ? onScreen() : shownAsPainted(grid());
        ASSERT_FALSE(after.isNull()) << m.name;
        EXPECT_EQ(after != before, m.shows) << m.name;
    }
    // ReDraw on again shows what was written while it was off.
    const QImage held = onScreen();
    ASSERT_EQ(run("f.s.ReDraw = true;\n"), std::vector<std::string>{});
    const QImage redrawn = shownAsPainted(grid());
    ASSERT_FALSE(redrawn.isNull());
    EXPECT_GT(ink(redrawn, rectOf(3, 3)), ink(held, rectOf(3, 3)));
}

// What some of them show, by their pixels: the colours where the reference puts them, the
// header row gone, the grid's lines gone or dotted, the note's mark, the picture.
TEST_F(SpreadShownMembers, TheirPixelsAreWhereTheReferencePutsThem) {
    ASSERT_EQ(run("f.s.SetText(2, 2, \"Sample\"); f.s.SetActiveCell(6, 12);\n"
                  "f.s.Col = 2; f.s.Row = 2; f.s.Lock = true; f.s.Protect = true; f.s.LockBackColor = \"#FFFF00\";\n"
                  "f.s.Col = 3; f.s.Row = 2; f.s.CellNote = \"see\"; f.s.ShadowColor = \"#00FF00\";\n"
                  "f.s.Col = 4; f.s.Row = 4; f.s.CellType = $CellTypePicture; f.s.TypePictPicture = " +
                  withPicture("PICTURE") + ";\n"),
              std::vector<std::string>{});
    const QImage shown = shownAsPainted(grid());
    ASSERT_FALSE(shown.isNull());
    const SS_RECT locked = rectOf(2, 2), noted = rectOf(3, 2), header = rectOf(2, 0), picture = rectOf(4, 4);
    EXPECT_EQ(QColor(shown.pixel(locked.left + 2, locked.bottom - 3)), QColor(0xFF, 0xFF, 0));
    EXPECT_EQ(QColor(shown.pixel(noted.right - 3, noted.top + 2)), QColor(0xFF, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(header.left + 3, header.top + 3)), QColor(0, 0xFF, 0));
    EXPECT_EQ(QColor(shown.pixel(picture.left + 4, picture.top + 4)), QColor(0, 0, 200));
    // The header row gone: the first row begins at the top.
    ASSERT_EQ(run("f.s.ColHeadersShow = false; f.s.GridShowHoriz = false;\n"), std::vector<std::string>{});
    EXPECT_EQ(rectOf(1, 1).top, 0);
    const QImage bare = shownAsPainted(grid());
    ASSERT_FALSE(bare.isNull());
    const SS_RECT below = rectOf(5, 5);
    EXPECT_EQ(QColor(bare.pixel(below.left + 5, below.bottom - 1)), QColor(Qt::white)) << "no horizontal line";
    EXPECT_EQ(QColor(bare.pixel(below.right - 1, below.top + 5)), QColor(0xC0, 0xC0, 0xC0)) << "the vertical ones stay";
    ASSERT_EQ(run("f.s.GridSolid = false;\n"), std::vector<std::string>{});
    const QImage dotted = shownAsPainted(grid());
    ASSERT_FALSE(dotted.isNull());
    int gray = 0;
    for (int y = below.top; y < below.bottom; ++y)
        gray += QColor(dotted.pixel(below.right - 1, y)) == QColor(0xC0, 0xC0, 0xC0) ? 1 : 0;
    EXPECT_GT(gray, 0);
    EXPECT_LT(gray, below.bottom - below.top) << "a dotted line";
}

} // namespace
} // namespace jex::test
