#pragma once

// Cell-type records as the library keeps them and carries them in its own format: the texts a
// record names are the library's copies, kept once per distinct text for the process, and a
// record written to bytes carries its settings and those texts (pictures are the process's own
// and stay behind).

#include <jex_compat/vendor/spread_api.h>

#include <QDataStream>
#include <QStringList>

namespace jex::vendor {

// The library's copy of a text; null stays null.
const char16_t* keptText(const char16_t* text);
// A combo box's items one after the other, each with its NUL, kept whole for the process.
const char16_t* keptItems(const QStringList& items);

void writeCellType(QDataStream& out, const SS_CELLTYPE& type);
// False for bytes that hold no record.
bool readCellType(QDataStream& in, SS_CELLTYPE& type);

} // namespace jex::vendor
