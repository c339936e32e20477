// A sheet's styles in a window actor: the layers of a cell combined into its effective style,
// the borders two neighbours share, the style cache with its limit and its neighbourhood
// invalidation, the fast cell-type look-up and the locks that refuse edits.

#include "spread_test_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/objects/spread_style_label_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/class.h>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadSheetStyles : public UiScript {
protected:
    SpreadSheetStyles() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        sheet.setMaxRows(10);
        sheet.setMaxColumns(10);
    }

    Reference::Local<SpreadStyleObject> make(const ClassSpec& spec = SpreadStyleObject::spec()) {
        return Class::getClassFromSpec(context(), spec)
            .instantiation({}, symbol_t(), symbol_t(), false)
            .cast<SpreadStyleObject>();
    }
    // A style held by the root, as a sheet object holds its styles.
    SpreadStyleObject::CStrongRef held(const std::function<void(SpreadStyle&)>& set) {
        const Reference::Local<SpreadStyleObject> style = make();
        set(style->style());
        return SpreadStyleObject::CStrongRef(*context().rootObject(), style);
    }
    void styleCell(std::int64_t r, std::int64_t c, const std::function<void(SpreadStyle&)>& set) {
        sheet.cell(r, c)->setStyle(held(set));
    }

    SpreadSheet sheet;
};

TEST_F(SpreadSheetStyles, NoLayerGivesTheFallbacks) {
    const SpreadStyle& style = sheet.cellStyle(3, 3);
    EXPECT_EQ(style.specified, 0u);
    EXPECT_EQ(style.fontColor.color(), QColor(Qt::black));
    EXPECT_TRUE(style.picture.empty());
    EXPECT_EQ(style.topBorderIndex, 0);
    EXPECT_EQ(style.bottomBorderColor.color(), QColor(Qt::black));
    EXPECT_EQ(style.displayStyle, 1);
}

TEST_F(SpreadSheetStyles, TheCellsOwnLayerBeatsItsRowAndTheDefault) {
    sheet.editRow(2)->setStyle(held([](SpreadStyle& s) { s.setHorizontalAlignment(2); }));
    sheet.setDefaultStyle(held([](SpreadStyle& s) {
        s.setNumberFormat(u"0.00");
        s.setHorizontalAlignment(1);
    }));
    EXPECT_EQ(sheet.cellStyle(2, 2).horizontalAlignment, 2);
    EXPECT_EQ(sheet.cellStyle(2, 2).numberFormat, u"0.00");
    EXPECT_EQ(sheet.cellStyle(3, 2).horizontalAlignment, 1);
    styleCell(2, 2, [](SpreadStyle& s) { s.setHorizontalAlignment(3); });
    EXPECT_EQ(sheet.cellStyle(2, 2).horizontalAlignment, 2) << "served from the cache until invalidated";
    sheet.invalidateCellStyleCache(2, 2);
    EXPECT_EQ(sheet.cellStyle(2, 2).horizontalAlignment, 3);
    EXPECT_TRUE(sheet.cellStyle(2, 2).isSpecified(styleMask(STYLE_HALIGN)));
}

// The sheet's own setter drops what was cached for the cell, so a style set after the cell was
// first drawn is seen at once; a position outside the sheet takes nothing.
TEST_F(SpreadSheetStyles, AStyleSetThroughTheSheetIsSeenAtOnce) {
    sheet.setCellStyle(2, 2, held([](SpreadStyle& s) { s.setHorizontalAlignment(2); }));
    EXPECT_EQ(sheet.cellStyle(2, 2).horizontalAlignment, 2);
    sheet.setCellStyle(2, 2, held([](SpreadStyle& s) { s.setHorizontalAlignment(3); }));
    EXPECT_EQ(sheet.cellStyle(2, 2).horizontalAlignment, 3);
    sheet.setCellStyle(10, 0, held([](SpreadStyle& s) { s.setHorizontalAlignment(3); }));
    EXPECT_FALSE(sheet.isMaterialised(10, 0));
}

TEST_F(SpreadSheetStyles, InputModeTravelsWithItsExpression) {
    sheet.editRow(1)->setStyle(held([](SpreadStyle& s) { s.setInputMode(QRegularExpression(QStringLiteral("[0-9]+"))); }));
    sheet.editColumn(1)->setStyle(held([](SpreadStyle& s) { s.setInputMode(3); }));
    const SpreadStyle& style = sheet.cellStyle(1, 1);
    EXPECT_EQ(style.inputMode, INPUTMODE_REGEX);
    EXPECT_EQ(style.inputModeRegex.pattern(), QStringLiteral("[0-9]+"));
}

TEST_F(SpreadSheetStyles, TheFirstRowTakesTheOddRowStyle) {
    sheet.setOddRowStyle(held([](SpreadStyle& s) { s.setVerticalAlignment(1); }));
    sheet.setEvenRowStyle(held([](SpreadStyle& s) { s.setVerticalAlignment(3); }));
    EXPECT_EQ(sheet.cellStyle(0, 0).verticalAlignment, 1);
    EXPECT_EQ(sheet.cellStyle(1, 0).verticalAlignment, 3);
    EXPECT_EQ(sheet.cellStyle(2, 4).verticalAlignment, 1);
}

struct BorderCase {
    int upperBottom;
    QColor upperColor;
    int lowerTop;
    QColor lowerColor;
    int index;
    QColor color;
};

class SpreadSheetBorders : public SpreadSheetStyles, public ::testing::WithParamInterface<BorderCase> {};

// Both cells of an edge resolve the same line: the stronger kind, then the darker colour.
TEST_P(SpreadSheetBorders, BothSidesOfAnEdgeDrawTheStrongerLine) {
    const BorderCase& c = GetParam();
    styleCell(4, 4, [&](SpreadStyle& s) {
        s.setBottomBorderIndex(c.upperBottom);
        s.setBottomBorderColor(SpreadThemeColor(c.upperColor));
    });
    styleCell(5, 4, [&](SpreadStyle& s) {
        s.setTopBorderIndex(c.lowerTop);
        s.setTopBorderColor(SpreadThemeColor(c.lowerColor));
    });
    const SpreadStyle& upper = sheet.cellStyle(4, 4);
    EXPECT_EQ(upper.bottomBorderIndex, c.index);
    EXPECT_EQ(upper.bottomBorderColor.color(), c.color);
    const SpreadStyle& lower = sheet.cellStyle(5, 4);
    EXPECT_EQ(lower.topBorderIndex, c.index);
    EXPECT_EQ(lower.topBorderColor.color(), c.color);
    EXPECT_TRUE(lower.isSpecified(styleMask(STYLE_TOPBORDERINDEX)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadSheetBorders,
    ::testing::Values(BorderCase{1, Qt::black, 2, Qt::red, 2, Qt::red},
                      BorderCase{20, Qt::black, 0, Qt::black, 0, Qt::black},
                      BorderCase{1, QColor(128, 128, 128), 1, Qt::black, 1, Qt::black},
                      BorderCase{1, Qt::black, 1, QColor(128, 128, 128), 1, Qt::black}));

TEST_F(SpreadSheetStyles, TheDefaultStylesBottomBorderIsEveryCellsTopBorder) {
    sheet.setDefaultStyle(held([](SpreadStyle& s) { s.setBottomBorderIndex(5); }));
    const SpreadStyle& style = sheet.cellStyle(3, 3);
    EXPECT_EQ(style.topBorderIndex, 5);
    EXPECT_EQ(style.bottomBorderIndex, 5);
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_TOPBORDERINDEX)));
}

// Past a hidden row the next visible one is the neighbour.
TEST_F(SpreadSheetStyles, NeighboursAreTheNearestVisibleLines) {
    styleCell(2, 2, [](SpreadStyle& s) { s.setBottomBorderIndex(6); });
    sheet.editRow(3)->setVisible(false);
    EXPECT_EQ(sheet.cellStyle(4, 2).topBorderIndex, 6);
}

TEST_F(SpreadSheetStyles, AMergedCellShowsItsAnchorsOwnStyle) {
    styleCell(1, 1, [](SpreadStyle& s) { s.setCellType(constants::ComboBox); });
    sheet.editRow(2)->setStyle(held([](SpreadStyle& s) { s.setIndent(4); }));
    ASSERT_TRUE(sheet.merge(SpreadRange(2, 2, 3, 3)));
    EXPECT_EQ(sheet.cellStyle(2, 2).cellType, constants::ComboBox);
    EXPECT_EQ(sheet.cellStyle(2, 2).indent, 4);
    EXPECT_EQ(sheet.cellStyleCellType(2, 2), constants::Text);
    EXPECT_EQ(sheet.cellStyleCellType(1, 1), constants::ComboBox);
}

TEST_F(SpreadSheetStyles, TheCellTypeLookUpReadsFiveLayers) {
    EXPECT_EQ(sheet.cellStyleCellType(0, 0), constants::Text);
    sheet.editColumn(0)->setStyle(held([](SpreadStyle& s) {
        s.setCellType(constants::CheckBox);
        s.setSubType(symbol_t(string_t(u"Big")));
    }));
    sheet.editRow(0)->setStyle(held([](SpreadStyle& s) { s.setCellType(constants::Button); }));
    constants::CellType type = constants::None;
    symbol_t subType;
    sheet.cellStyleCellTypeSubType(0, 0, type, subType);
    EXPECT_EQ(type, constants::Button);
    EXPECT_EQ(subType, symbol_t(string_t(u"Big")));
    EXPECT_EQ(sheet.cellStyleSubType(SpreadIndex(2, 1)), symbol_t(string_t(u"Big")));
}

// A cell's borders come from its neighbours, so a change clears the ring around it.
TEST_F(SpreadSheetStyles, InvalidationClearsTheNeighbourhood) {
    for (std::int64_t r = 0; r < 10; ++r) {
        for (std::int64_t c = 0; c < 10; ++c)
            sheet.cellStyle(r, c);
    }
    EXPECT_EQ(sheet.cellStyleCacheCount(), 100);
    sheet.invalidateCellStyleCache(5, 5);
    EXPECT_EQ(sheet.cellStyleCacheCount(), 91);
    sheet.invalidateCellStyleCache(0, -1);
    EXPECT_EQ(sheet.cellStyleCacheCount(), 71);
    // (7, 7) and its ring, of which (6, 6) went with (5, 5) already.
    sheet.invalidateCellStyleCache(SpreadRange(8, 8, 8, 8));
    EXPECT_EQ(sheet.cellStyleCacheCount(), 63);
    sheet.invalidateCellStyleCache(SpreadRange::fromColumns(1, 1));
    EXPECT_EQ(sheet.cellStyleCacheCount(), 0);
}

TEST_F(SpreadSheetStyles, TheCacheKeepsTheMostRecentHundredThousand) {
    sheet.setMaxRows(1001);
    sheet.setMaxColumns(100);
    sheet.cellStyle(0, 0);
    for (std::int64_t r = 0; r < 1000; ++r) {
        for (std::int64_t c = 0; c < 100; ++c) {
            if (r == 500 && c == 0)
                sheet.cellStyle(0, 0); // used again: the most recent
            sheet.cellStyle(r + 1, c);
        }
    }
    EXPECT_EQ(sheet.cellStyleCacheCount(), 100000);
    // (1, 0) was the least recently used once (0, 0) was asked for again; cached styles keep
    // their old value until invalidated.
    for (const auto& [r, c] : {std::pair(0, 0), std::pair(1, 0), std::pair(1, 1)})
        styleCell(r, c, [](SpreadStyle& s) { s.setIndent(1); });
    EXPECT_EQ(sheet.cellStyle(0, 0).indent, 0);
    EXPECT_EQ(sheet.cellStyle(1, 1).indent, 0);
    EXPECT_EQ(sheet.cellStyle(1, 0).indent, 1);
}

TEST_F(SpreadSheetStyles, LockedAndLabelCellsRefuseEditsOnAProtectedSheet) {
    styleCell(0, 0, [](SpreadStyle& s) { s.setCellType(constants::Label); });
    sheet.cell(1, 1)->setLock(true);
    sheet.editColumn(3)->setLock(true);
    sheet.editRow(5)->setLock(true);
    EXPECT_TRUE(sheet.isLocked(0, 0, true));
    EXPECT_FALSE(sheet.isLocked(0, 0, false));
    EXPECT_FALSE(sheet.isLocked(1, 1, false)) << "locks count on a protected sheet only";
    EXPECT_FALSE(sheet.isLocked(5, 0, false));
    sheet.setProtect(true);
    EXPECT_TRUE(sheet.isLocked(1, 1, false));
    EXPECT_TRUE(sheet.isLocked(SpreadIndex(3, 4), false));
    EXPECT_TRUE(sheet.isLocked(5, 0, false));
    EXPECT_FALSE(sheet.isLocked(2, 2, true));
    SpreadRangeArray ranges;
    ranges.append(SpreadRange(3, 1, 3, 2));
    EXPECT_FALSE(sheet.isLocked(ranges, true));
    ranges.append(SpreadRange(2, 2, 2, 2));
    EXPECT_TRUE(sheet.isLocked(ranges, false));
    const SpreadSheet::RowColumnCellIndices locked = sheet.getLockedIndices();
    EXPECT_EQ(locked.rows, std::unordered_set<std::int64_t>{6});
    EXPECT_EQ(locked.columns, std::unordered_set<std::int64_t>{4});
    EXPECT_EQ(locked.cells, (std::set<SpreadIndex>{{1, 1}, {2, 2}}));
    // A label cell made by its class.
    const Reference::Local<SpreadStyleObject> label = make(SpreadStyleLabelObject::spec());
    sheet.cell(7, 7)->setStyle(SpreadStyleObject::CStrongRef(*context().rootObject(), label));
    sheet.setProtect(false);
    EXPECT_TRUE(sheet.isLocked(SpreadRange(8, 8, 9, 9), true));
}

TEST_F(SpreadSheetStyles, ALockedDefaultLocksEveryCellOnceProtected) {
    sheet.cell(2, 2);
    sheet.setDefaultLock(true);
    sheet.setProtect(true);
    EXPECT_TRUE(sheet.isLocked(2, 2, false));
    EXPECT_TRUE(sheet.isLocked(9, 9, false));
    sheet.setMaxRows(12);
    EXPECT_TRUE(sheet.isLocked(11, 0, false));
}

TEST_F(SpreadSheetStyles, ACopyOfASheetSharesItsStylesUntilTheHolderChanges) {
    sheet.setDefaultStyle(held([](SpreadStyle& s) { s.setIndent(2); }));
    styleCell(0, 0, [](SpreadStyle& s) { s.setIndent(3); });
    SpreadSheet copy(sheet);
    EXPECT_EQ(copy.defaultStyle().get(), sheet.defaultStyle().get());
    EXPECT_EQ(copy.cellRef(0, 0)->style().get(), sheet.cellRef(0, 0)->style().get());
    copy.changeStrongHolder(*context().rootObject());
    EXPECT_NE(copy.defaultStyle().get(), sheet.defaultStyle().get());
    EXPECT_EQ(std::as_const(*copy.defaultStyle()).style().indent, 2);
    // clear keeps the sheet's style objects with their properties reset.
    const SpreadStyleObject* kept = sheet.defaultStyle().get();
    sheet.clear();
    EXPECT_EQ(sheet.defaultStyle().get(), kept);
    EXPECT_EQ(std::as_const(*sheet.defaultStyle()).style().specified, 0u);
}

TEST_F(SpreadSheetStyles, ALineSharesItsStyleWithACopyUntilChangeStrongHolder) {
    SpreadLine line;
    line.setStyle(held([](SpreadStyle& s) { s.setHorizontalAlignment(2); }));
    SpreadLine copy = line;
    EXPECT_EQ(copy.style().get(), line.style().get());
    copy.changeStrongHolder(*context().rootObject());
    EXPECT_NE(copy.style().get(), line.style().get());
    EXPECT_TRUE(copy.style());
    const QString xml = writtenXml([&](QXmlStreamWriter& w) { copy.saveToXmlNode(w, QStringLiteral("c"), {}, true); });
    EXPECT_TRUE(xml.contains(QStringLiteral("<style><horizontalAlignment>2<"))) << xml.toStdString();
}

// In an automatically merged area the borders come from the area's anchor cell, not the cell's own.
TEST_F(SpreadSheetStyles, AnAutomaticMergeAnchorGivesTheBorders) {
    sheet.editColumn(0)->setAutoMerge(constants::AUTOMERGE_ALWAYS);
    for (std::int64_t r = 0; r < 3; ++r)
        sheet.cell(r, 0)->setValue(Primitive::Integer(1));
    styleCell(0, 0, [](SpreadStyle& s) { s.setLeftBorderIndex(5); });
    styleCell(1, 0, [](SpreadStyle& s) {
        s.setLeftBorderIndex(2);
        s.setRightBorderIndex(2);
        s.setIndent(3);
    });
    const SpreadStyle& style = sheet.cellStyle(1, 0);
    EXPECT_EQ(style.leftBorderIndex, 5);
    EXPECT_EQ(style.rightBorderIndex, 0);
    EXPECT_FALSE(style.isSpecified(styleMask(STYLE_RIGHTBORDERINDEX)));
    EXPECT_EQ(style.indent, 3) << "other properties stay the cell's own";
}

TEST_F(SpreadSheetStyles, ACellWritesAndReadsItsStyle) {
    styleCell(0, 0, [](SpreadStyle& s) { s.setHorizontalAlignment(2); });
    SpreadCell* cell = sheet.cell(0, 0);
    const QString xml =
        writtenXml([&](QXmlStreamWriter& w) { cell->saveToXmlNode(w, QStringLiteral("cell"), {}, true); });
    EXPECT_EQ(xml, QStringLiteral("<cell><style><horizontalAlignment>2</horizontalAlignment></style></cell>"));
    cell->loadFromXmlNode(
        parsedXml(QStringLiteral("<cell><style><verticalAlignment>3</verticalAlignment></style></cell>")),
        constants::MODIFY_ALL);
    EXPECT_EQ(std::as_const(*cell->style()).style().verticalAlignment, 3);
    SpreadCell* plain = sheet.cell(1, 1);
    plain->loadFromXmlNode(parsedXml(xml), constants::MODIFY_ALL);
    EXPECT_FALSE(plain->style()) << "no style object is made";
}

// A block larger than the cache is cleared by walking the cache, with the same result.
TEST_F(SpreadSheetStyles, AHugeBlockIsClearedThroughTheCache) {
    sheet.setMaxRows(1048576);
    sheet.setMaxColumns(16384);
    for (const auto& [r, c] : {std::pair(0, 0), std::pair(5, 5), std::pair(600000, 9000), std::pair(700000, 2)})
        sheet.cellStyle(r, c);
    sheet.invalidateCellStyleCache(SpreadRange(1, 1, 700000, 16384));
    EXPECT_EQ(sheet.cellStyleCacheCount(), 0) << "the ring takes the row below the block";
    sheet.cellStyle(700001, 2);
    sheet.cellStyle(3, 3);
    sheet.invalidateCellStyleCache(SpreadRange(1, 1, 700000, 16384));
    EXPECT_EQ(sheet.cellStyleCacheCount(), 1);
}

} // namespace
} // namespace jex::test
