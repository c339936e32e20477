#pragma once

// The fonts and pens the grid draws cells with, made once for each font or colour and border
// style and kept while the window lives, so that drawing a cell makes none.

#include <jex_compat/vendor/spread_api.h>

#include <QColor>
#include <QFont>
#include <QPen>

#include <cstdint>
#include <utility>
#include <vector>

namespace jex::vendor {

// The RGB colour of a library colour; a value above 0xFFFFFF names none and gives the fallback.
QColor colorOf(SS_COLORREF color, const QColor& fallback);

class LookCache {
public:
    // The font a library font record describes.
    const QFont& font(const SS_FONT& font);
    // The pen for text (style 0) or a border of the style, in the colour (black for one naming
    // no RGB colour).
    const QPen& pen(SS_COLORREF color, std::int16_t style);
    // How many pixels wide a border of the style is drawn: 2 for the plain styles (1 solid,
    // 2 dashes, 3 dots, 4 dash-dot, 5 dash-dot-dot), 1 for their fine forms (11 to 15), 0 for
    // none and the blank style 6.
    static int borderWidth(std::int16_t style);

private:
    // A handful of distinct looks in a sheet: a list searched in order is enough; it starts
    // over when a sheet uses more than kLimit of one kind.
    static constexpr std::size_t kLimit = 64;
    std::vector<std::pair<SS_FONT, QFont>> mFonts;
    struct PenEntry {
        QRgb rgb;
        std::int16_t style;
        QPen pen;
    };
    std::vector<PenEntry> mPens;
};

} // namespace jex::vendor
