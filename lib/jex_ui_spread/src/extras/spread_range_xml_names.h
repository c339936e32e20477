#pragma once

// The element and attribute names of a range's XML body and of the copy buffer around it.

#include <QString>

namespace jex::objects::spread {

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
