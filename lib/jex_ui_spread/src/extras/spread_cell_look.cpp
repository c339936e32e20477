#include <jex_ui_spread/extras/spread_cell_look.h>

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>

namespace jex::objects::spread {

const SpreadCell* SpreadCellLook::record(std::int64_t row, std::int64_t column) const {
    return mSheet.storedCell(row, column);
}

const SpreadFormatter& SpreadCellLook::formatter(const string_t& code) const {
    auto found = mFormatters.find(code);
    if (found == mFormatters.end())
        found = mFormatters.emplace(code, SpreadFormatter(code)).first;
    return found->second;
}

string_t SpreadCellLook::displayText(std::int64_t row, std::int64_t column, QColor* colour) const {
    if (colour)
        *colour = QColor();
    const SpreadCell* cell = record(row, column);
    if (!cell)
        return string_t();
    const SpreadStyle& style = mSheet.cellStyle(row, column);
    if (style.isSpecified(styleMask(STYLE_PASSWORD)) && style.password)
        return string_t(QString(cell->value().toQString().size(), QLatin1Char('*')));
    // The covered cells of an automatic merge area show nothing; its top-left one the text.
    std::int64_t top = row, left = column;
    mSheet.getAutoMergeSize(row, column, &top, &left, nullptr, nullptr);
    if (top < row || left < column)
        return string_t();
    if (style.numberFormat.empty())
        return cell->value().toString();
    return formatter(style.numberFormat).format(cell->value(), mContext, colour);
}

QColor SpreadCellLook::fillOf(const SpreadStyle& style) {
    if (style.isSpecified(styleMask(STYLE_PATTERNTYPE)) && style.isSpecified(styleMask(STYLE_PATTERNBGCOLOR)) &&
        style.patternType != 0)
        return style.patternBgColor.color();
    return QColor(255, 255, 255);
}

QColor SpreadCellLook::darkened(const QColor& fill, std::int64_t percent) {
    const auto channel = [percent](int value) {
        return int(std::clamp<std::int64_t>(value * (100 - percent) / 100, 0, 255));
    };
    return QColor(channel(fill.red()), channel(fill.green()), channel(fill.blue()));
}

QColor SpreadCellLook::background(std::int64_t row, std::int64_t column, bool selected) const {
    const SpreadStyle& style = mSheet.cellStyle(row, column);
    QColor result;
    if (selected && cursorColor != 0) {
        result = darkened(fillOf(style), viewFocused ? cursorColor : cursorColor / 2);
    } else if (selected && mSheet.selectedBgColor().alpha() > 0) {
        result = mSheet.selectedBgColor();
    } else if (style.isSpecified(styleMask(STYLE_LOCKEDBGCOLOR)) && style.lockedBgColor.alpha() > 0 &&
               mSheet.isLocked(row, column, false)) {
        result = style.lockedBgColor;
    } else {
        result = fillOf(style);
    }
    result.setAlpha(255);
    return result;
}

QColor SpreadCellLook::foreground(std::int64_t row, std::int64_t column, bool selected) const {
    const SpreadStyle& style = mSheet.cellStyle(row, column);
    QColor result;
    if (selected && mSheet.selectedFgColor().alpha() > 0) {
        result = mSheet.selectedFgColor();
    } else if (style.isSpecified(styleMask(STYLE_LOCKEDFGCOLOR)) && style.lockedFgColor.alpha() > 0 &&
               mSheet.isLocked(row, column, false)) {
        result = style.lockedFgColor;
    } else {
        QColor section;
        const SpreadCell* cell = record(row, column);
        if (cell && !style.numberFormat.empty())
            formatter(style.numberFormat).format(cell->value(), mContext, &section);
        if (section.isValid())
            result = section;
        else if (style.isSpecified(styleMask(STYLE_FONTCOLOR)))
            result = style.fontColor.color();
        else
            result = QColor(0, 0, 0);
    }
    result.setAlpha(255);
    return result;
}

int SpreadCellLook::alignment(std::int64_t row, std::int64_t column) const {
    const SpreadStyle& style = mSheet.cellStyle(row, column);
    const SpreadCell* cell = record(row, column);
    int flags = 0;
    const std::int64_t horizontal = style.isSpecified(styleMask(STYLE_HALIGN)) ? style.horizontalAlignment : 0;
    switch (horizontal) {
    case 0: {
        const std::int64_t type = cell ? cell->dataType() : 0;
        const bool rotated = style.isSpecified(styleMask(STYLE_ROTATION)) && style.rotation != 0;
        if (style.cellType == 3)
            flags = Qt::AlignLeft;
        else if (type == 4)
            flags = Qt::AlignHCenter;
        else if (rotated)
            flags = Qt::AlignLeft;
        else if (type == 3)
            flags = Qt::AlignHCenter;
        else if (cell && !style.numberFormat.empty()) {
            SpreadFormatter::FormatType formatted = SpreadFormatter::FormatType::None;
            formatter(style.numberFormat).format(cell->value(), mContext, nullptr, &formatted);
            flags = formatted == SpreadFormatter::FormatType::Number || formatted == SpreadFormatter::FormatType::DateTime
                        ? Qt::AlignRight
                        : Qt::AlignLeft;
        } else
            flags = type == 1 ? Qt::AlignRight : Qt::AlignLeft;
        break;
    }
    case 1: case 4: case 6: flags = Qt::AlignLeft; break;
    case 2: case 7: flags = Qt::AlignHCenter; break;
    case 3: flags = Qt::AlignRight; break;
    case 5: flags = Qt::AlignJustify; break;
    default: break;
    }
    switch (style.isSpecified(styleMask(STYLE_VALIGN)) ? style.verticalAlignment : 0) {
    case 1: flags |= Qt::AlignTop; break;
    case 3: flags |= Qt::AlignBottom; break;
    case 0: case 2: case 4: case 5: flags |= Qt::AlignVCenter; break;
    default: break;
    }
    return flags;
}

QFont SpreadCellLook::scaled(QFont font) const {
    if (fontScale == 1.0)
        return font;
    if (font.pointSizeF() == -1.0) {
        font.setPixelSize(int(font.pixelSize() * fontScale));
    } else {
        const double size = font.pointSizeF();
        double result = size * fontScale;
        if (size >= 1.0 && result < 1.0)
            result = 1.0;
        font.setPointSizeF(result);
    }
    return font;
}

QFont SpreadCellLook::font(const SpreadStyle& style, bool* explicitFont) const {
    const QFont result = scaled(style.isSpecified(styleMask(STYLE_FONT)) ? style.font : sheetFont);
    if (explicitFont)
        *explicitFont = result.resolve() != 0;
    return result;
}

} // namespace jex::objects::spread
