#include <jex_core/extras/excel_sheet.h>

#include <jex/logging/log.h>

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace jex::objects::core {

ExcelThemeColor::ExcelThemeColor() : mType(ColorTypeNone), mIndex(-1), mTint(0) {}

ExcelThemeColor::ExcelThemeColor(const QColor& color) : mType(ColorTypeRgb), mIndex(-1), mTint(0), mColor(color) {}

ExcelThemeColor::ExcelThemeColor(ThemeColorType type, long long index) : ExcelThemeColor() {
    if (type == ColorTypeIndexed || type == ColorTypeTheme) {
        mType = type;
        mIndex = index;
    }
}

ExcelThemeColor::ExcelThemeColor(const xlsx::Color& color) : ExcelThemeColor() {
    if (color.isRgbColor() && color.rgbColor().isValid()) {
        setRgbColor(color.rgbColor());
    } else if (color.isIndexedColor()) {
        setIndexedColor(color.indexedColor());
    } else if (color.isThemeColor()) {
        const QStringList texts = color.themeColor();
        if (texts.size() == 1)
            setThemeColor(texts[0].toLongLong(), 0);
        else if (texts.size() == 2)
            setThemeColor(texts[0].toLongLong(), texts[1].isEmpty() ? 0 : texts[1].toDouble());
    }
}

void ExcelThemeColor::setRgbColor(const QColor& color) {
    mType = ColorTypeRgb;
    mIndex = -1;
    mTint = 0;
    mColor = color;
}

void ExcelThemeColor::setIndexedColor(long long index) {
    mType = ColorTypeIndexed;
    mIndex = index;
    mTint = 0;
    mColor = QColor();
}

void ExcelThemeColor::setThemeColor(long long index, double tint) {
    mType = ColorTypeTheme;
    mIndex = index;
    mTint = tint;
    mColor = QColor();
}

void ExcelThemeColor::clear() { *this = ExcelThemeColor(); }

bool ExcelThemeColor::isValid() const {
    switch (mType) {
    case ColorTypeRgb:
        return mColor.isValid();
    case ColorTypeIndexed:
    case ColorTypeTheme:
        return mIndex >= 0;
    default:
        return false;
    }
}

QColor ExcelThemeColor::indexedColor(long long index) {
    static std::array<QColor, 66> palette;
    static std::once_flag built;
    std::call_once(built, [] {
        // SpreadsheetML's default indexed colours.
        static const unsigned rgb[64] = {
            0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF,
            0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
            0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080,
            0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
            0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC,
            0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300,
            0x993300, 0x993366, 0x333399, 0x333333};
        for (int i = 0; i < 64; ++i)
            palette[static_cast<std::size_t>(i)] = QColor(QRgb(rgb[i]));
        // The system colours follow the GUI application's palette; a process without one (a
        // console script reading a workbook) cannot ask it and takes black text on white.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            const QPalette application = QGuiApplication::palette();
            palette[64] = application.color(QPalette::WindowText);
            palette[65] = application.color(QPalette::Window);
        } else {
            palette[64] = QColor(Qt::black);
            palette[65] = QColor(Qt::white);
        }
    });
    return index >= 0 && index < 66 ? palette[static_cast<std::size_t>(index)] : QColor();
}

long long ExcelThemeColor::getCorrectedThemeIndex(long long index) {
    switch (index) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    case 3: return 2;
    default: return index;
    }
}

QColor ExcelThemeColor::getTintedColor(const QColor& color, double tint) {
    // No tint leaves the colour exactly as it is (the HSL round trip may move a component).
    if (tint == 0)
        return color;
    qreal h, s, l, a;
    color.getHslF(&h, &s, &l, &a);
    l = tint > 0 ? l * (1 - tint) + tint : l * (1 + tint);
    return QColor::fromHslF(h, s, std::clamp<qreal>(l, 0, 1), a).toRgb();
}

void ExcelThemeColor::attachRgbColor(const QList<QColor>& themeColors) {
    if (mType == ColorTypeIndexed) {
        mColor = indexedColor(static_cast<std::int32_t>(mIndex));
    } else if (mType == ColorTypeTheme) {
        const long long position = getCorrectedThemeIndex(mIndex);
        mColor = mIndex < 0 || mIndex >= themeColors.size() || position < 0 || position >= themeColors.size()
                     ? QColor()
                     : getTintedColor(themeColors[static_cast<int>(position)], mTint);
    } else {
        return;
    }
    Log::w(LogType::Other, [this](QTextStream& s) {
        s << "mType=" << int(mType) << ", mIndex=" << mIndex << ", mColor=" << mColor.name();
    });
}

xlsx::Color ExcelThemeColor::toXlsxColor() const {
    switch (mType) {
    case ColorTypeRgb:
        return xlsx::Color(mColor);
    case ColorTypeIndexed:
        return xlsx::Color(static_cast<int>(mIndex));
    case ColorTypeTheme:
        return xlsx::Color(QString::number(mIndex), QString::number(mTint, 'g', 6));
    default:
        return xlsx::Color();
    }
}

bool ExcelThemeColor::operator<(const ExcelThemeColor& other) const {
    if (mType != other.mType)
        return mType < other.mType;
    if (mIndex != other.mIndex)
        return mIndex < other.mIndex;
    if (!(mTint == other.mTint))
        return mTint < other.mTint;
    const QString a = mColor.name();
    const QString b = other.mColor.name();
    return a != b && a < b;
}

} // namespace jex::objects::core
