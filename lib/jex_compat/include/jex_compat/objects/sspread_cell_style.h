#pragma once

// The look of one cell of the spreadsheet control as the workbook side reads and writes it: the
// library's cell-type record, the four borders, the two colours and the font, with the number
// settings of the user's locale that complete a number format.

#include <jex_compat/objects/sspread_base_object.h>

#include <jex_core/extras/excel_document.h>

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

namespace jex::objects::compatible {

struct SSpreadBaseObject::SSCellType {
    SS_CELLTYPE type{};
    // Left, right, top, bottom; the library's border styles 0..15, 6 meaning "left as it is".
    std::int16_t borderStyles[4] = {};
    SS_COLORREF borderColors[4] = {};
    SS_COLORREF foreColor = 0;
    SS_COLORREF backColor = 0;
    SS_FONT font{}; // height in logical pixels; an empty face for none

    // Field by field: kind, style, the kind's settings (texts by their characters, pictures and
    // lists by address), the font, the borders, the colours.
    bool operator<(const SSCellType& other) const;
    bool operator==(const SSCellType& other) const { return !(*this < other) && !(other < *this); }
};

// A number format's settings, 0 meaning the locale's in each style field.
struct SSpreadBaseObject::SSNUM_FORMAT {
    QString decimal, separator, symbol;
    std::uint8_t leadingZero = 0; // 1 none, 2 a leading zero
    std::int16_t decPlaces = 0;   // -1 the locale's
    std::uint8_t currencyNegStyle = 0, currencyPosStyle = 0, negStyle = 0;
    bool currency = false, showSeparator = false, showSymbol = false;
    std::uint8_t flag1 = 0, flag2 = 0;
    double increment = 0;
};

// The user's locale's number settings, read once for the process.
struct SSpreadBaseObject::SSNUM_INTLSETTINGS {
    QString decimal, thousands, grouping, currencySymbol, monDecimal, monThousands, monGrouping, positiveSign,
        negativeSign;
    std::uint8_t leadingZero = 1;       // 0 or 1
    std::uint8_t currencyDigits = 2;
    std::uint8_t negNumber = 1;         // 0..4: (1.1) -1.1 - 1.1 1.1- 1.1 -
    std::uint8_t negCurrency = 1;       // 0..15, as the workbook's currency orders
    std::uint16_t currencyPosition = 0; // 0 $1, 1 1$, 2 $ 1, 3 1 $
};

// The workbook side's caches: one per workbook opened or saved.
using SpreadStyleOpenCache = std::unordered_map<std::uint32_t, SSpreadBaseObject::SSCellType>;
using SpreadStyleSaveCache = std::map<std::pair<SSpreadBaseObject::SSCellType, bool>, core::ExcelFormat>;

} // namespace jex::objects::compatible
