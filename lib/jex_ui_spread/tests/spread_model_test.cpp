// The sheet's item model as a Qt view reads it: display texts, colours, alignment, fonts and
// header titles from the sheet, the editable flags and the drop kinds, and the selection model
// the panes install.

#include "spread_style_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view_base.h>

#include <QBrush>

#include <tuple>
#include <vector>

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
    sheet.editRow(2)->setStyle(held([](SpreadStyle& s) {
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
    sheet.editRow(3)->setTitle(u"Total");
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

TEST_F(SpreadModelTest, AnEditTakesTheTypeTheSubTypeAsksForAndGoesToTheSheetObject) {
    std::vector<std::tuple<std::int64_t, std::int64_t, Primitive, bool>> stored;
    const QModelIndex b1 = model.index(0, 1);
    EXPECT_FALSE(model.setData(b1, QStringLiteral("7"))) << "nothing stores an edit yet";
    model.storeEdit = [&](std::int64_t r, std::int64_t c, const Primitive& v, bool parse) {
        stored.emplace_back(r, c, v, parse);
    };
    EXPECT_FALSE(model.setData(model.index(10, 0), QStringLiteral("x"))) << "outside the sheet";
    EXPECT_FALSE(model.setData(model.index(0, 5), QStringLiteral("x")));
    EXPECT_TRUE(model.setData(b1, QStringLiteral("x"), Qt::DisplayRole));
    EXPECT_TRUE(stored.empty()) << "only edits are stored";
    const struct {
        const char16_t* subType;
        QVariant input;
        Primitive expected;
        bool parse;
    } cases[] = {
        {nullptr, QStringLiteral("12"), Primitive::String(u"12"), true},
        {u"String", QStringLiteral("12"), Primitive::String(u"12"), false},
        {u"Integer", QStringLiteral("12.7"), Primitive::Integer(12), true},
        {u"Integer", 3.9, Primitive::Integer(3), true},
        {u"Number", QStringLiteral("12"), Primitive::Number(12.0), true},
        {u"Fixed", 2, Primitive::Fixed(fixed_t::fromInteger(2)), true},
    };
    for (const auto& c : cases) {
        stored.clear();
        put(2, 2, Primitive::Null(), [&](SpreadStyle& s) {
            if (c.subType)
                s.setSubType(symbol_t(string_t(c.subType)));
        });
        EXPECT_TRUE(model.setData(model.index(2, 2), c.input));
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(std::get<0>(stored[0]), 2);
        EXPECT_EQ(std::get<2>(stored[0]).type(), c.expected.type()) << c.input.toString().toStdString();
        EXPECT_EQ(std::get<2>(stored[0]).toString(), c.expected.toString());
        EXPECT_EQ(std::get<3>(stored[0]), c.parse);
    }
    // A combo box that may not be emptied keeps its value unless its list holds an empty entry.
    stored.clear();
    put(3, 0, Primitive::String(u"a"), [](SpreadStyle& s) {
        s.setCellType(2);
        s.setList({string_t(u"a"), string_t(u"b")});
    });
    EXPECT_TRUE(model.setData(model.index(3, 0), QString()));
    EXPECT_TRUE(stored.empty());
    put(3, 1, Primitive::String(u"a"), [](SpreadStyle& s) {
        s.setCellType(2);
        s.setList({string_t(u"a"), string_t()});
    });
    EXPECT_TRUE(model.setData(model.index(3, 1), QString()));
    EXPECT_EQ(stored.size(), 1u);
}

TEST_F(SpreadModelTest, TheEditTextIsTheFormulaTheRichTextOrTheValue) {
    put(0, 0, Primitive::Integer(5));
    EXPECT_EQ(at(0, 0, Qt::EditRole).toString(), QStringLiteral("5"));
    sheet.cell(0, 1);
    ASSERT_TRUE(sheet.setFormula(0, 1, string_t(u"A1+1")));
    EXPECT_EQ(at(0, 1, Qt::EditRole).toString(), QStringLiteral("=A1+1"));
    sheet.setAllowUserFormulas(false);
    EXPECT_NE(at(0, 1, Qt::EditRole).toString(), QStringLiteral("=A1+1")) << "the value's text instead";
    EXPECT_FALSE(at(4, 4, Qt::EditRole).isValid()) << "no record, no edit text";
    // A fixed list keeps only texts it holds, ignoring case with MODE_NOCASE.
    const auto combo = [](std::int64_t mode) {
        return [mode](SpreadStyle& s) {
            s.setCellType(2);
            s.setList({string_t(u"Red"), string_t(u"Blue")});
            s.setSelectionMode(mode);
        };
    };
    put(1, 0, Primitive::String(u"red"), combo(0));
    EXPECT_EQ(at(1, 0, Qt::EditRole).toString(), QString());
    put(1, 1, Primitive::String(u"red"), combo(1));
    EXPECT_EQ(at(1, 1, Qt::EditRole).toString(), QStringLiteral("red"));
    // Number and date editors get numbers and date-times.
    put(2, 0, Primitive::Integer(42), [](SpreadStyle& s) { s.setSubType(symbol_t(string_t(u"Integer"))); });
    EXPECT_EQ(at(2, 0, Qt::EditRole).type(), QVariant::Double);
    EXPECT_EQ(at(2, 0, Qt::EditRole).toDouble(), 42.0);
    put(2, 1, Primitive::String(u"no date"), [](SpreadStyle& s) { s.setSubType(symbol_t(string_t(u"Date"))); });
    EXPECT_EQ(at(2, 1, Qt::EditRole).toString(), QStringLiteral("no date")) << "a text is edited as text";
}

} // namespace
} // namespace jex::test
