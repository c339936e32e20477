// The functions whose cell references formulas pass as cells: merging positions into the
// table, and additions that stay with the actor whose script made them.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_reference_functions.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <vector>

namespace jex::test {
namespace {

using objects::spread::SpreadReferenceFunctions;
using Positions = std::vector<std::int64_t>;

Positions positionsOf(const SpreadReferenceFunctions& table, const char* name) {
    const Positions* found = table.positions(QString::fromLatin1(name));
    return found ? *found : Positions{-1};
}

TEST(SpreadReferenceFunctionTable, MergesPositionsAscendingWithoutRepeats) {
    SpreadReferenceFunctions table = SpreadReferenceFunctions::builtIn();
    table.add(QStringLiteral("MyFunc"), {2, 0, 2});
    EXPECT_EQ(positionsOf(table, "myfunc"), (Positions{0, 2}));
    table.add(QStringLiteral("MYFUNC"), {1});
    EXPECT_EQ(positionsOf(table, "myfunc"), (Positions{0, 1, 2}));
    table.add(QStringLiteral("myfunc"), {});
    EXPECT_EQ(positionsOf(table, "myfunc"), (Positions{0, 1, 2})) << "no positions change a known name not";
    table.add(QStringLiteral("Other"), {});
    EXPECT_EQ(positionsOf(table, "other"), Positions{}) << "a new name alone takes every position";
    EXPECT_EQ(positionsOf(table, "sum"), Positions{});
    table.add(QStringLiteral("SUM"), {0});
    EXPECT_EQ(positionsOf(table, "sum"), Positions{0}) << "positions restrict an every-position entry";
    EXPECT_EQ(positionsOf(table, "sumif"), (Positions{0, 2}));
    EXPECT_EQ(positionsOf(table, "abs"), Positions{-1});
}

class SpreadReferenceFunctionScript : public UiScript {
protected:
    SpreadReferenceFunctionScript() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

TEST_F(SpreadReferenceFunctionScript, AnAdditionReachesThisActorsFormulasOnly) {
    run("Spread s { maxRows = 5; maxColumns = 5; }\n"
        "s.addReferenceWorksheetFunction(\"Sum\", 0);\n"
        "s.addReferenceWorksheetFunction(\"Twice\", 1, 0);\n");
    auto* sheet = dynamic_cast<objects::spread::SpreadObject*>(object("s"));
    ASSERT_NE(sheet, nullptr);
    const SpreadReferenceFunctions& mine = SpreadReferenceFunctions::of(context());
    EXPECT_EQ(positionsOf(mine, "sum"), Positions{0});
    EXPECT_EQ(positionsOf(mine, "twice"), (Positions{0, 1}));
    // What every other actor starts from is untouched.
    EXPECT_EQ(positionsOf(SpreadReferenceFunctions::builtIn(), "sum"), Positions{});
    EXPECT_EQ(positionsOf(SpreadReferenceFunctions::builtIn(), "twice"), Positions{-1});
    sheet->setFormula(2, 2, string_t(u"=SUM($A$1,$B$1)"), false);
    EXPECT_EQ(std::as_const(sheet->sheet()).cellRef(2, 2)->script(mine),
              string_t(u"spread_SUM(cell(1, 1), cellValue(1, 2));"));
}

} // namespace
} // namespace jex::test
