#pragma once

// The names the library's XML shares: those of the elements of cells, rows and columns, and
// header bands, and those of a range's body and of the copy buffer around it.

#include <QString>

namespace jex::objects::spread {

const QString kTag = QStringLiteral("tag");
const QString kLock = QStringLiteral("lock");
const QString kStyle = QStringLiteral("style");
const QString kVisible = QStringLiteral("visible");

const QString kRangeRows = QStringLiteral("rows");
const QString kRangeRow = QStringLiteral("row");
const QString kRangeColumns = QStringLiteral("columns");
const QString kRangeColumn = QStringLiteral("column");
const QString kRangeCells = QStringLiteral("cells");
const QString kRangeCellLine = QStringLiteral("cellLine");
const QString kRangeCell = QStringLiteral("cell");
const QString kRangeDefault = QStringLiteral("default");
const QString kRangePos = QStringLiteral("pos");
const QString kRangeSpan = QStringLiteral("span");
const QString kRangeColspan = QStringLiteral("colspan");
const QString kRangeRowspan = QStringLiteral("rowspan");
const QString kCopyBuffer = QStringLiteral("copybuffer");
const QString kCopyRange = QStringLiteral("copyrange");
const QString kCopyRangeAddress = QStringLiteral("range");

} // namespace jex::objects::spread
