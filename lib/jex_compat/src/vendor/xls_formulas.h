#pragma once

// Formulas of the library's grammar (see formula_engine.h) as the older Excel format stores
// them: parsed tokens in reverse Polish order.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace jex::vendor {

// The tokens of a formula; false when the text is no formula of the grammar, or names a cell
// past the format's last row or column, or a text longer than a token holds.
bool xlsTokensOf(const QString& formula, QByteArray& tokens);

// The formula text of tokens, for the cell (col, row) from 1, whose position relative tokens
// of a shared formula count from; false for tokens of anything the library does not calculate,
// and for a formula longer than Excel takes (8,192 characters).
bool formulaOfXlsTokens(const QByteArray& tokens, std::int32_t col, std::int32_t row, QString& formula);

// The cell a formula's first token points to when the formula is one shared by several cells
// (the anchor of its shared formula record); false for any other formula.
bool xlsSharedFormulaAnchor(const QByteArray& tokens, std::int32_t& col, std::int32_t& row);

} // namespace jex::vendor
