// The grid's fonts and pens, one for each look a sheet uses.

#include "look_cache.h"

#include <QString>

#include <cstdlib>
#include <cstring>

namespace jex::vendor {

QColor colorOf(SS_COLORREF color, const QColor& fallback) {
    if (color > 0xFFFFFF)
        return fallback;
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

const QFont& LookCache::font(const SS_FONT& font) {
    for (const auto& entry : mFonts)
        if (std::memcmp(&entry.first, &font, sizeof font) == 0)
            return entry.second;
    if (mFonts.size() >= kLimit)
        mFonts.clear();
    QFont made;
    int length = 0;
    while (length < 32 && font.face[length])
        ++length;
    if (length > 0)
        made.setFamily(QString::fromUtf16(font.face, length));
    // The record's height is in pixels; a negative one names the glyphs' height, as a positive one
    // does here.
    if (font.height != 0)
        made.setPixelSize(std::abs(font.height));
    made.setBold(font.weight > 400);
    made.setItalic(font.italic != 0);
    made.setUnderline(font.underline != 0);
    made.setStrikeOut(font.strikeOut != 0);
    mFonts.emplace_back(font, made);
    return mFonts.back().second;
}

const QPen& LookCache::pen(SS_COLORREF color, std::int16_t style) {
    const QRgb rgb = colorOf(color, Qt::black).rgb();
    for (const PenEntry& entry : mPens)
        if (entry.rgb == rgb && entry.style == style)
            return entry.pen;
    if (mPens.size() >= kLimit)
        mPens.clear();
    Qt::PenStyle line = Qt::SolidLine;
    switch (style % 10) {
    case 2: line = Qt::DashLine; break;
    case 3: line = Qt::DotLine; break;
    case 4: line = Qt::DashDotLine; break;
    case 5: line = Qt::DashDotDotLine; break;
    default: break;
    }
    QPen made(QColor::fromRgb(rgb), 1, line, Qt::FlatCap);
    mPens.push_back({rgb, style, made});
    return mPens.back().pen;
}

int LookCache::borderWidth(std::int16_t style) {
    if (style >= 1 && style <= 5)
        return 2;
    if (style >= 11 && style <= 15)
        return 1;
    return 0;
}

} // namespace jex::vendor
