#pragma once

// How one cell looks: its display text, text and background colours, font and alignment, from
// the sheet's cell record and combined style. The item model turns these into Qt roles and
// the cell painter reads them directly, so painting a cell builds no QVariant, brush or style
// copy. Number formats are parsed once per code and kept.

#include <jex_ui_spread/extras/spread_formatter.h>

#include <jex/types/string.h>

#include <QColor>
#include <QFont>

#include <cstdint>
#include <map>

namespace jex {
class ActorContext;
}

namespace jex::objects::spread {

class SpreadCell;
class SpreadSheet;
class SpreadStyle;

class SpreadCellLook {
public:
    SpreadCellLook(SpreadSheet& sheet, const ActorContext& context) : mSheet(sheet), mContext(context) {}

    // What the sheet object hands down: its own font (cells and headers without one), the
    // scale applied to fonts and to pictures, the percentage a selected cell is darkened by,
    // its drop kinds, and whether its view has the focus of the active application.
    QFont sheetFont;
    double fontScale = 1.0;
    double horizontalScale = 1.0;
    double verticalScale = 1.0;
    std::int64_t cursorColor = 0;
    std::int64_t acceptDrop = 0;
    bool viewFocused = false;

    // The record of the cell, null when it has none.
    const SpreadCell* record(std::int64_t row, std::int64_t column) const;
    // The text shown; `colour` (when given) receives the number format's section colour,
    // invalid for none. Empty without a record.
    string_t displayText(std::int64_t row, std::int64_t column, QColor* colour = nullptr) const;
    QColor background(std::int64_t row, std::int64_t column, bool selected) const;
    QColor foreground(std::int64_t row, std::int64_t column, bool selected) const;
    // Qt alignment flags.
    int alignment(std::int64_t row, std::int64_t column) const;
    // The style's font or the sheet's, scaled; `explicitFont` tells whether any attribute of
    // the result is set explicitly.
    QFont font(const SpreadStyle& style, bool* explicitFont = nullptr) const;
    QFont scaled(QFont font) const;
    // A selected cell's fill darkened by the cursor colour percentage (halved while the view
    // lacks focus), each channel kept within 0..255.
    static QColor darkened(const QColor& fill, std::int64_t percent);

    const SpreadFormatter& formatter(const string_t& code) const;

private:
    static QColor fillOf(const SpreadStyle& style);

    SpreadSheet& mSheet;
    const ActorContext& mContext;
    mutable std::map<string_t, SpreadFormatter> mFormatters;
};

} // namespace jex::objects::spread
