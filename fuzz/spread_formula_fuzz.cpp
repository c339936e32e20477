// Reads arbitrary text as a sheet formula, in A1 or R1C1 style (bit 0 of the first byte), at a
// cell the next bytes choose: tokenized, parsed and, when it parses, written as script and in
// both reference styles, its references listed, then moved, copied and re-based as edits of
// the sheet do.

#include <jex_ui_spread/extras/spread_formula_node.h>
#include <jex_ui_spread/extras/spread_reference_functions.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace jex::objects::spread;
    if (size < 3)
        return 0;
    const bool a1 = data[0] & 1;
    const std::int64_t row = 1 + data[1] * 4099 % 1048576;
    const std::int64_t column = 1 + data[2] * 67 % 16384;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 3), int(size - 3));
    auto tokens = std::make_shared<SpreadFormulaTokenizer>();
    if (!tokens->tokenize(text, a1))
        return 0;
    SpreadFormula formula;
    if (!formula.parse(tokens, row, column, a1))
        return 0;
    (void)formula.toScript(SpreadReferenceFunctions::builtIn());
    (void)formula.toA1Text();
    (void)formula.toR1C1Text();
    (void)formula.references();
    SpreadFormula copy = formula;
    copy.moveTo(column, row);
    copy.insertDelete(row, 0, 3, 0, 1048576, 16384);
    copy.insertDelete(0, column, 0, -2, 1048576, 16384);
    copy.moveBlock(1, 1, row, column, 7, 7);
    copy.swapBlocks(1, 1, 2, 2, row, column, 0, 0);
    (void)copy.toScript(SpreadReferenceFunctions::builtIn());
    (void)copy.toA1Text();
    return 0;
}
