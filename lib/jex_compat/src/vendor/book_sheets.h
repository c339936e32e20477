#pragma once

// A grid window's sheet as a sheet of the older Excel format carries it (xls_book.h), and such
// a sheet shown in a grid window: values by their kinds, formulas, number formats and the kinds
// they stand for, locks, sizes, hidden lines, spans and the sheet's protection.

#include "grid_window.h"
#include "xls_book.h"

namespace jex::vendor {

// `valuesOnly` keeps the formulas' results without the formulas; `exported` writes a password
// cell's mask, as every export does, where the sheet a book keeps aside holds the password.
XlsSheet xlsSheetOfGrid(const GridWindow& g, const QString& name, bool valuesOnly, bool exported);

// Replaces the grid's cells, sizes, hidden lines and spans with the sheet's; its formulas are
// calculated once all cells are in.
void showXlsSheet(GridWindow& g, const XlsSheet& sheet);

// The dates of a book that counts its days from 1904 counted from 1900, as the grid counts them.
void useDates1900(XlsBook& book);

} // namespace jex::vendor
