// The selected state of whole rows: set in the row modes as the mode allows, read as whether the
// selection holds the rows, and absent in the other modes.

#include "spread_selection_support.h"
#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

class SpreadRowSelection : public UiScript {
protected:
    SpreadRowSelection() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run("Spread s { maxRows = 8; maxColumns = 3; }\n");
        sheet = dynamic_cast<SpreadObject*>(object("s"));
        sync();
    }
    std::string stored() const { return selectionText(*sheet); }

    SpreadObject* sheet = nullptr;
};

struct RowStateCase {
    const char* name;
    std::int64_t mode;
    std::vector<SpreadRange> selected;
    SpreadRange rows;
    bool select;
    std::string after;
};

TEST_F(SpreadRowSelection, RowsAreSelectedAsTheModeAllows) {
    ASSERT_NE(sheet, nullptr);
    const std::vector<RowStateCase> cases = {
        {"row: selecting replaces", 2, {{3, -1, 3, -1}}, {5, -1, 5, -1}, true, "5:5"},
        {"row: taking the row away leaves row 1", 2, {{3, -1, 3, -1}}, {3, -1, 3, -1}, false, "1:1"},
        {"single: another row taken away changes nothing", 3, {{3, -1, 3, -1}}, {4, -1, 4, -1}, false, "3:3"},
        {"multiple: rows are added once", 4, {{3, -1, 3, -1}}, {2, -1, 4, -1}, true, "3:3 2:2 4:4"},
        {"extended: rows are taken out", 5, {{2, -1, 2, -1}, {4, -1, 4, -1}, {6, -1, 6, -1}}, {3, -1, 5, -1}, false,
         "2:2 6:6"},
        {"normal: nothing happens", 0, {{2, 2, 3, 3}}, {5, -1, 5, -1}, true, "B2:C3"},
    };
    for (const RowStateCase& c : cases) {
        sheet->setOperationMode(c.mode);
        SpreadRangeArray selected;
        for (const SpreadRange& r : c.selected)
            selected.push_back(r);
        sheet->sheet().setSelectedRanges(selected);
        sheet->setRangeSelected(c.rows, c.select);
        EXPECT_EQ(stored(), c.after) << c.name;
    }
    sheet->setOperationMode(4);
    sheet->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(3, -1, 3, -1)));
    EXPECT_TRUE(sheet->rangeSelected(SpreadRange(3, -1, 3, -1)));
    EXPECT_FALSE(sheet->rangeSelected(SpreadRange(4, -1, 4, -1)));
    sheet->setOperationMode(0);
    sheet->sheet().setSelectedRanges(SpreadRangeArray(SpreadRange(3, -1, 3, -1)));
    EXPECT_FALSE(sheet->rangeSelected(SpreadRange(3, -1, 3, -1))) << "only the row modes have selected rows";
}

} // namespace
} // namespace jex::test
