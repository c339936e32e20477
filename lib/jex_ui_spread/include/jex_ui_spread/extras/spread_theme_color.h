#pragma once

// The colour of the style properties a workbook can give as theme colours: it keeps the whole
// workbook description (RGB, indexed, or theme index with tint, and the colour that resolves
// to) so that a workbook read and written again keeps its theme references, while drawing asks
// only for the resolved colour. An empty value behaves as the default description.

#include <jex_core/extras/excel_sheet.h>

#include <QColor>
#include <QList>

#include <memory>

namespace jex::objects::spread {

class SpreadThemeColor {
public:
    SpreadThemeColor() = default;
    SpreadThemeColor(const SpreadThemeColor& other);
    SpreadThemeColor(SpreadThemeColor&& other) noexcept = default;
    // A copy of the colour, resolved against the workbook's theme palette.
    SpreadThemeColor(const core::ExcelThemeColor& color, const QList<QColor>& palette);
    explicit SpreadThemeColor(const QColor& color);
    SpreadThemeColor& operator=(const SpreadThemeColor& other);
    SpreadThemeColor& operator=(SpreadThemeColor&& other) noexcept = default;

    QColor color() const { return excelThemeColor().getColor(); }
    const core::ExcelThemeColor& excelThemeColor() const;
    // A plain RGB colour from then on: any theme reference is dropped.
    void setColor(const QColor& color);

    friend bool operator<(const SpreadThemeColor& a, const SpreadThemeColor& b) {
        return a.excelThemeColor() < b.excelThemeColor();
    }
    friend bool operator==(const SpreadThemeColor& a, const SpreadThemeColor& b) { return !(a < b) && !(b < a); }
    friend bool operator!=(const SpreadThemeColor& a, const SpreadThemeColor& b) { return !(a == b); }

private:
    std::unique_ptr<core::ExcelThemeColor> mColor;
};

} // namespace jex::objects::spread
