#pragma once

// A whole sheet in the library's own byte format, for the library's books of several sheets.

#include "grid_window.h"

#include <QByteArray>

namespace jex::vendor {

QByteArray sheetBytes(const GridWindow& g);
// False for bytes not of the format; the sheet is then as it was.
bool loadSheetBytes(GridWindow& g, const QByteArray& bytes);

} // namespace jex::vendor
