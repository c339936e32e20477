#pragma once

// The attribute names that the XML elements of cells, rows and columns, and header bands share.

#include <QString>

namespace jex::objects::spread {

const QString kTag = QStringLiteral("tag");
const QString kLock = QStringLiteral("lock");
const QString kStyle = QStringLiteral("style");
const QString kVisible = QStringLiteral("visible");

} // namespace jex::objects::spread
