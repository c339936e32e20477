#include <jex_ui_spread/extras/spread_theme_color.h>

namespace jex::objects::spread {

namespace {

// What an empty value stands for: no kind, index -1, tint 0, an invalid colour.
const core::ExcelThemeColor sDefaultThemeColor;

std::unique_ptr<core::ExcelThemeColor> copied(const std::unique_ptr<core::ExcelThemeColor>& color) {
    return color ? std::make_unique<core::ExcelThemeColor>(*color) : nullptr;
}

} // namespace

SpreadThemeColor::SpreadThemeColor(const SpreadThemeColor& other) : mColor(copied(other.mColor)) {}

SpreadThemeColor::SpreadThemeColor(const core::ExcelThemeColor& color, const QList<QColor>& palette)
    : mColor(std::make_unique<core::ExcelThemeColor>(color)) {
    mColor->attachRgbColor(palette);
}

SpreadThemeColor::SpreadThemeColor(const QColor& color) {
    setColor(color);
}

SpreadThemeColor& SpreadThemeColor::operator=(const SpreadThemeColor& other) {
    if (this != &other)
        mColor = copied(other.mColor);
    return *this;
}

const core::ExcelThemeColor& SpreadThemeColor::excelThemeColor() const {
    return mColor ? *mColor : sDefaultThemeColor;
}

void SpreadThemeColor::setColor(const QColor& color) {
    if (!mColor)
        mColor = std::make_unique<core::ExcelThemeColor>();
    mColor->setRgbColor(color);
}

} // namespace jex::objects::spread
