#include <jex_core/extras/excel_document.h>

#include <QHash>

namespace jex::objects::core {

using P = xlsx::Format::Property;

// Not QSharedPointer::create: gcc 12 takes the pointer it builds in place for one read before
// it is set (-Wmaybe-uninitialized) wherever a format is made inline.
ExcelFormat::ExcelFormat() : mFormat(new xlsx::Format()) {}

ExcelFormat::ExcelFormat(const xlsx::Format& format) : mFormat(new xlsx::Format(format)) {}

ExcelFormat::~ExcelFormat() = default;

int ExcelFormat::intOf(P property, int unset) const { return mFormat->property(property, unset).toInt(); }

ExcelThemeColor ExcelFormat::colorOf(P property) const {
    return mFormat->hasProperty(property) ? ExcelThemeColor(mFormat->property(property).value<xlsx::Color>())
                                          : ExcelThemeColor();
}

void ExcelFormat::setColor(P property, const ExcelThemeColor& color) {
    const xlsx::Color value = color.toXlsxColor();
    mFormat->setProperty(property, value.isInvalid() ? QVariant() : QVariant::fromValue(value));
}

QString ExcelFormat::numberFormat() const { return mFormat->property(P::NumFmtCode).toString(); }
void ExcelFormat::setNumberFormat(const QString& code) { mFormat->setProperty(P::NumFmtCode, code); }
int ExcelFormat::numberFormatIndex() const { return intOf(P::NumFmtIndex, 0); }
void ExcelFormat::setNumberFormatIndex(int index) { mFormat->setProperty(P::NumFmtIndex, index); }

QString ExcelFormat::fontName(const QString& defaultName) const {
    return mFormat->property(P::FontName, defaultName.isEmpty() ? QStringLiteral("游ゴシック") : defaultName).toString();
}
void ExcelFormat::setFontName(const QString& name) { mFormat->setProperty(P::FontName, name); }
int ExcelFormat::fontSize() const { return intOf(P::FontSize, 0); }
void ExcelFormat::setFontSize(int size) { mFormat->setProperty(P::FontSize, size); }
bool ExcelFormat::fontBold() const { return mFormat->property(P::FontBold, false).toBool(); }
void ExcelFormat::setFontBold(bool bold) { mFormat->setProperty(P::FontBold, bold); }
bool ExcelFormat::fontItalic() const { return mFormat->property(P::FontItalic, false).toBool(); }
void ExcelFormat::setFontItalic(bool italic) { mFormat->setProperty(P::FontItalic, italic); }
bool ExcelFormat::fontStrikeOut() const { return mFormat->property(P::FontStrikeOut, false).toBool(); }
void ExcelFormat::setFontStrikeOut(bool strikeOut) { mFormat->setProperty(P::FontStrikeOut, strikeOut); }
bool ExcelFormat::fontOutline() const { return mFormat->property(P::FontOutline, false).toBool(); }
void ExcelFormat::setFontOutline(bool outline) { mFormat->setProperty(P::FontOutline, outline); }
FontUnderline ExcelFormat::fontUnderline() const { return FontUnderline(intOf(P::FontUnderline, 0)); }
void ExcelFormat::setFontUnderline(FontUnderline underline) { mFormat->setProperty(P::FontUnderline, int(underline)); }
FontScript ExcelFormat::fontScript() const { return FontScript(intOf(P::FontScript, 0)); }
void ExcelFormat::setFontScript(FontScript script) { mFormat->setProperty(P::FontScript, int(script)); }
ExcelThemeColor ExcelFormat::fontColor() const { return colorOf(P::FontColor); }
void ExcelFormat::setFontColor(const ExcelThemeColor& color) { setColor(P::FontColor, color); }
HorizontalAlign ExcelFormat::horizontalAlignment() const { return HorizontalAlign(intOf(P::AlignHorizontal, 0)); }
void ExcelFormat::setHorizontalAlignment(HorizontalAlign align) { mFormat->setProperty(P::AlignHorizontal, int(align)); }
VerticalAlign ExcelFormat::verticalAlignment() const { return VerticalAlign(intOf(P::AlignVertical, VAlignBottom)); }
void ExcelFormat::setVerticalAlignment(VerticalAlign align) { mFormat->setProperty(P::AlignVertical, int(align)); }
bool ExcelFormat::textWrap() const { return mFormat->property(P::TextWrap, false).toBool(); }
void ExcelFormat::setTextWrap(bool wrap) { mFormat->setProperty(P::TextWrap, wrap); }
int ExcelFormat::rotation() const { return intOf(P::Rotation, 0); }
void ExcelFormat::setRotation(int rotation) { mFormat->setProperty(P::Rotation, rotation); }
int ExcelFormat::indent() const { return intOf(P::Indent, 0); }
void ExcelFormat::setIndent(int indent) { mFormat->setProperty(P::Indent, indent); }
bool ExcelFormat::shrinkToFit() const { return mFormat->property(P::ShrinkToFit, false).toBool(); }
void ExcelFormat::setShrinkToFit(bool shrink) { mFormat->setProperty(P::ShrinkToFit, shrink); }
BorderStyle ExcelFormat::leftBorderStyle() const { return BorderStyle(intOf(P::BorderLeftStyle, 0)); }
void ExcelFormat::setLeftBorderStyle(BorderStyle style) { mFormat->setProperty(P::BorderLeftStyle, int(style)); }
BorderStyle ExcelFormat::rightBorderStyle() const { return BorderStyle(intOf(P::BorderRightStyle, 0)); }
void ExcelFormat::setRightBorderStyle(BorderStyle style) { mFormat->setProperty(P::BorderRightStyle, int(style)); }
BorderStyle ExcelFormat::topBorderStyle() const { return BorderStyle(intOf(P::BorderTopStyle, 0)); }
void ExcelFormat::setTopBorderStyle(BorderStyle style) { mFormat->setProperty(P::BorderTopStyle, int(style)); }
BorderStyle ExcelFormat::bottomBorderStyle() const { return BorderStyle(intOf(P::BorderBottomStyle, 0)); }
void ExcelFormat::setBottomBorderStyle(BorderStyle style) { mFormat->setProperty(P::BorderBottomStyle, int(style)); }
BorderStyle ExcelFormat::diagonalBorderStyle() const { return BorderStyle(intOf(P::BorderDiagonalStyle, 0)); }
void ExcelFormat::setDiagonalBorderStyle(BorderStyle style) { mFormat->setProperty(P::BorderDiagonalStyle, int(style)); }
ExcelThemeColor ExcelFormat::leftBorderColor() const { return colorOf(P::BorderLeftColor); }
void ExcelFormat::setLeftBorderColor(const ExcelThemeColor& color) { setColor(P::BorderLeftColor, color); }
ExcelThemeColor ExcelFormat::rightBorderColor() const { return colorOf(P::BorderRightColor); }
void ExcelFormat::setRightBorderColor(const ExcelThemeColor& color) { setColor(P::BorderRightColor, color); }
ExcelThemeColor ExcelFormat::topBorderColor() const { return colorOf(P::BorderTopColor); }
void ExcelFormat::setTopBorderColor(const ExcelThemeColor& color) { setColor(P::BorderTopColor, color); }
ExcelThemeColor ExcelFormat::bottomBorderColor() const { return colorOf(P::BorderBottomColor); }
void ExcelFormat::setBottomBorderColor(const ExcelThemeColor& color) { setColor(P::BorderBottomColor, color); }
ExcelThemeColor ExcelFormat::diagonalBorderColor() const { return colorOf(P::BorderDiagonalColor); }
void ExcelFormat::setDiagonalBorderColor(const ExcelThemeColor& color) { setColor(P::BorderDiagonalColor, color); }
DiagonalBorderType ExcelFormat::diagonalBorderType() const { return DiagonalBorderType(intOf(P::BorderDiagonalType, 0)); }
void ExcelFormat::setDiagonalBorderType(DiagonalBorderType type) { mFormat->setProperty(P::BorderDiagonalType, int(type)); }
FillPattern ExcelFormat::fillPattern() const { return FillPattern(intOf(P::FillPattern, 0)); }
void ExcelFormat::setFillPattern(FillPattern pattern) { mFormat->setProperty(P::FillPattern, int(pattern)); }
ExcelThemeColor ExcelFormat::patternForegroundColor() const { return colorOf(P::FillForeground); }
void ExcelFormat::setPatternForegroundColor(const ExcelThemeColor& color) { setColor(P::FillForeground, color); }
ExcelThemeColor ExcelFormat::patternBackgroundColor() const { return colorOf(P::FillBackground); }
void ExcelFormat::setPatternBackgroundColor(const ExcelThemeColor& color) { setColor(P::FillBackground, color); }
bool ExcelFormat::locked() const { return mFormat->property(P::Locked, true).toBool(); }
void ExcelFormat::setLocked(bool locked) { mFormat->setProperty(P::Locked, locked); }

bool ExcelFormat::isDateTimeFormat() const { return mFormat->isDateTimeFormat(); }
bool ExcelFormat::isEmpty() const { return mFormat->isEmpty(); }
bool ExcelFormat::isValid() const { return mFormat->isValid(); }

std::uint32_t ExcelFormat::hash(bool seeded) const {
    return qHash(mFormat->formatKey(), seeded ? 0xEDCBA987u : 0u);
}

bool ExcelFormat::operator==(const ExcelFormat& other) const {
    if (mFormat == other.mFormat)
        return true;
    // Every attribute, colours as their values; the font name without a default.
    for (int p = 0; p < P::PropertyCount; ++p) {
        const P property = P(p);
        if (property >= P::FontColor && (property == P::FontColor || (property >= P::BorderLeftColor && property <= P::BorderDiagonalColor) ||
                                         property == P::FillForeground || property == P::FillBackground)) {
            if (colorOf(property) != other.colorOf(property))
                return false;
        } else if (mFormat->property(property) != other.mFormat->property(property)) {
            return false;
        }
    }
    return isDateTimeFormat() == other.isDateTimeFormat() && isEmpty() == other.isEmpty() && isValid() == other.isValid();
}

} // namespace jex::objects::core
