// The sheet's item model as a Qt view reads it: display texts, colours, alignment, fonts and
// header titles from the sheet, the editable flags and the drop kinds, and the selection model
// the panes install.

#include "spread_style_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view_base.h>

#include <QBrush>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadModelTest : public UiScript {
protected:
    SpreadModelTest() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        sheet.setMaxRows(10);
        sheet.setMaxColumns(5);
    }

    SpreadStyleObject::CStrongRef held(const std::function<void(SpreadStyle&)>& set) {
        return heldStyle(context(), set);
    }
    void put(std::int64_t r, std::int64_t c, const Primitive& value,
             const std::function<void(SpreadStyle&)>& set = nullptr) {
        sheet.cell(r, c)->setValue(value);
        if (set)
            sheet.cell(r, c)->setStyle(held(set));
        sheet.invalidateCellStyleCache(r, c);
    }
    QVariant at(int r, int c, int role) { return model.data(model.index(r, c), role); }
    QColor brush(int r, int c, int role) { return at(r, c, role).value<QBrush>().color(); }

    SpreadSheet sheet;
    JEXSpreadModel model{sheet, context()};
};

TEST_F(SpreadModelTest, CountsAreTheSheetsLines) {
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_FALSE(at(-1, 0, Qt::BackgroundRole).isValid());
}

TEST_F(SpreadModelTest, ACellWithoutARecordShowsNothingInItsStylesColours) {
    EXPECT_FALSE(at(2, 2, Qt::DisplayRole).isValid());
    EXPECT_EQ(brush(2, 2, Qt::BackgroundRole), QColor(255, 255, 255));
    EXPECT_EQ(brush(2, 2, Qt::ForegroundRole), QColor(0, 0, 0));
    sheet.row(2)->setStyle(held([](SpreadStyle& s) {
        s.setPatternType(1);
        s.setPatternBgColor(SpreadThemeColor(QColor(10, 20, 30)));
        s.setFontColor(SpreadThemeColor(QColor(200, 0, 0)));
    }));
    sheet.invalidateCellStyleCache(SpreadRange(3, 1, 3, 5));
    EXPECT_EQ(brush(2, 2, Qt::BackgroundRole), QColor(10, 20, 30));
    EXPECT_EQ(brush(2, 2, Qt::ForegroundRole), QColor(200, 0, 0));
}

TEST_F(SpreadModelTest, DisplayTextsFollowPasswordAndNumberFormat) {
    put(0, 0, Primitive::Integer(12345), [](SpreadStyle& s) { s.setPassword(true); });
    put(1, 0, Primitive::Number(1234.5), [](SpreadStyle& s) { s.setNumberFormat(u"#,##0.00"); });
    put(2, 0, Primitive::String(u"text"));
    EXPECT_EQ(at(0, 0, Qt::DisplayRole).toString(), QStringLiteral("*****"));
    EXPECT_EQ(at(1, 0, Qt::DisplayRole).toString(), QStringLiteral("1,234.50"));
    EXPECT_EQ(at(2, 0, Qt::DisplayRole).toString(), QStringLiteral("text"));
}

TEST_F(SpreadModelTest, GeneralAlignmentGoesByTheValue) {
    put(0, 0, Primitive::Number(1.5));
    put(0, 1, Primitive::String(u"a"));
    put(0, 2, Primitive::Boolean(true));
    put(0, 3, Primitive::String(u"x"), [](SpreadStyle& s) { s.setCellType(3); });
    put(0, 4, Primitive::Number(2), [](SpreadStyle& s) {
        s.setHorizontalAlignment(2);
        s.setVerticalAlignment(1);
    });
    put(1, 0, Primitive::String(u"abc"), [](SpreadStyle& s) { s.setNumberFormat(u"0.00"); });
    put(1, 2, Primitive::Number(45000), [](SpreadStyle& s) { s.setNumberFormat(u"yyyy/mm/dd"); });
    sheet.cell(1, 1)->setErrorType(constants::ERROR_DIV0);
    const struct { int row, column, flags; } cases[] = {
        {0, 0, Qt::AlignRight | Qt::AlignVCenter},  {0, 1, Qt::AlignLeft | Qt::AlignVCenter},
        {0, 2, Qt::AlignHCenter | Qt::AlignVCenter}, {0, 3, Qt::AlignLeft | Qt::AlignVCenter},
        {0, 4, Qt::AlignHCenter | Qt::AlignTop},     {1, 0, Qt::AlignLeft | Qt::AlignVCenter},
        {1, 1, Qt::AlignHCenter | Qt::AlignVCenter}, {5, 0, Qt::AlignLeft | Qt::AlignVCenter},
        {1, 2, Qt::AlignRight | Qt::AlignVCenter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.row, c.column, Qt::TextAlignmentRole).toInt(), c.flags) << c.row << "," << c.column;
}

TEST_F(SpreadModelTest, ASelectedCellIsDarkenedByTheCursorColourWithinTheColourRange) {
    JEXSpreadViewBase view;
    view.setModel(&model);
    ASSERT_NE(view.spreadSelectionModel(), nullptr);
    put(0, 0, Primitive::Integer(1), [](SpreadStyle& s) {
        s.setPatternType(1);
        s.setPatternBgColor(SpreadThemeColor(QColor(200, 100, 50)));
    });
    view.spreadSelectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
    EXPECT_EQ(brush(0, 0, Qt::BackgroundRole), QColor(200, 100, 50)) << "no cursor colour, no selected colour";
    sheet.setSelectedBgColor(QColor(1, 2, 3, 100));
    EXPECT_EQ(brush(0, 0, Qt::BackgroundRole), QColor(1, 2, 3));
    model.look().cursorColor = 40;
    EXPECT_EQ(brush(0, 0, Qt::BackgroundRole), QColor(160, 80, 40)) << "unfocused: half the percentage";
    model.look().viewFocused = true;
    EXPECT_EQ(brush(0, 0, Qt::BackgroundRole), QColor(120, 60, 30));
    // A negative percentage brightens: kept at 255 where a wrap would give a dark colour.
    model.look().cursorColor = -100;
    EXPECT_EQ(brush(0, 0, Qt::BackgroundRole), QColor(255, 200, 100));
    view.spreadSelectionModel()->selectedOverride = true;
    EXPECT_EQ(brush(0, 0, Qt::BackgroundRole), QColor(200, 100, 50)) << "the override's unselected state";
}

TEST_F(SpreadModelTest, LockedColoursApplyOnAProtectedSheet) {
    put(0, 0, Primitive::Integer(1), [](SpreadStyle& s) {
        s.setLockedBgColor(QColor(0, 0, 255));
        s.setLockedFgColor(QColor(0, 255, 0));
    });
    sheet.cell(0, 0)->setLock(true);
    EXPECT_EQ(brush(0, 0, Qt::BackgroundRole), QColor(255, 255, 255));
    sheet.setProtect(true);
    EXPECT_EQ(brush(0, 0, Qt::BackgroundRole), QColor(0, 0, 255));
    EXPECT_EQ(brush(0, 0, Qt::ForegroundRole), QColor(0, 255, 0));
}

TEST_F(SpreadModelTest, HeaderTitlesComeFromTheLinesAndTheAutomaticText) {
    sheet.columnHeader().setAutoText(2);
    sheet.rowHeader().setAutoText(1);
    sheet.row(3)->setTitle(u"Total");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    EXPECT_EQ(model.headerData(3, Qt::Vertical).toString(), QStringLiteral("Total"));
    sheet.rowHeader().setAutoText(2);
    EXPECT_EQ(model.headerData(27, Qt::Vertical).isValid(), false) << "no such row";
    sheet.setMaxRows(30);
    EXPECT_EQ(model.headerData(27, Qt::Vertical).toString(), QStringLiteral("AB"));
    sheet.rowHeader().setAutoText(0);
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), QString());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 132);
    EXPECT_EQ(model.headerData(1, Qt::Vertical, Qt::TextAlignmentRole).toInt(), 68);
    EXPECT_EQ(model.headerData(1, Qt::Vertical, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
}

TEST_F(SpreadModelTest, LabelsCheckBoxesButtonsAndReadOnlySheetsAreNotEditable) {
    put(0, 0, Primitive::String(u"a"));
    put(0, 1, Primitive::String(u"a"), [](SpreadStyle& s) { s.setCellType(1); });
    put(0, 2, Primitive::String(u"a"), [](SpreadStyle& s) { s.setCellType(4); });
    put(0, 3, Primitive::String(u"a"), [](SpreadStyle& s) { s.setCellType(2); });
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
    sheet.setOperationMode(1);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(SpreadModelTest, DropKindsGiveTheFormatsAndActions) {
    const QStringList base = model.mimeTypes();
    EXPECT_EQ(base, QStringList{QStringLiteral("application/x-qabstractitemmodeldatalist")});
    EXPECT_EQ(model.supportedDropActions(), Qt::CopyAction);
    model.look().acceptDrop = 0x1 | 0x2 | 0x4 | 0x200;
    const QStringList all = base + QStringList{QStringLiteral("text/plain"), QStringLiteral("text/uri-list"),
                                               QStringLiteral("application/x-jex-object")};
    EXPECT_EQ(model.mimeTypes(), all);
    EXPECT_EQ(model.supportedDropActions(), Qt::MoveAction);
    model.look().acceptDrop = 0x300;
    EXPECT_EQ(model.supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
}

} // namespace
} // namespace jex::test
