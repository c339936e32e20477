#pragma once

// What a sheet shows of a number too wide for its cell: as many "#" as fit. Header-only, so that
// the spreadsheet control's own grid library, which links no class library, draws the same.

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace jex::objects::spread {

inline QString spreadNumberPlaceholder(const QFontMetrics& metrics, int width) {
    const int advance = metrics.horizontalAdvance(QLatin1Char('#'));
    return QString(advance > 0 ? std::max(width, 0) / advance : 0, QLatin1Char('#'));
}

} // namespace jex::objects::spread
