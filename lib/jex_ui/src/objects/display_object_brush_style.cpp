// The style-sheet fragment of a fill: transparent, a solid colour, a gradient written in the
// sheet's own gradient syntax, or a pattern or texture picture in a temporary PNG file that
// the sheet names.

#include <jex_ui/objects/display_object.h>

#include "base/ui_values.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTextStream>

#include <new>

// Qt's own bitmap of a pattern style, exported by Qt Gui.
Q_GUI_EXPORT QImage qt_imageForBrush(int brushStyle, bool invert);

namespace jex::objects::ui {

namespace {

QString argbName(const QColor& color) {
    return color.name(QColor::HexArgb);
}

const char* spreadWord(QGradient::Spread spread) {
    static const char* const words[] = {"pad", "reflect", "repeat"};
    return words[int(spread) >= 0 && int(spread) < 3 ? int(spread) : 0];
}

QString gradientStyle(const QGradient& gradient) {
    QString text;
    QTextStream s(&text);
    s << "background-color: ";
    switch (gradient.type()) {
    case QGradient::LinearGradient: {
        const auto& g = static_cast<const QLinearGradient&>(gradient);
        s << "qlineargradient(spread:" << spreadWord(g.spread()) << ", x1:" << number(g.start().x())
          << ", y1:" << number(g.start().y()) << ", x2:" << number(g.finalStop().x())
          << ", y2:" << number(g.finalStop().y());
        break;
    }
    case QGradient::RadialGradient: {
        const auto& g = static_cast<const QRadialGradient&>(gradient);
        s << "qradialgradient(spread:" << spreadWord(g.spread()) << ", cx:" << number(g.center().x())
          << ", cy:" << number(g.center().y()) << ", radius:" << number(g.radius())
          << ", fx:" << number(g.focalPoint().x()) << ", fy:" << number(g.focalPoint().y());
        break;
    }
    default: {
        const auto& g = static_cast<const QConicalGradient&>(gradient);
        s << "qconicalgradient(spread:" << spreadWord(g.spread()) << ", cx:" << number(g.center().x())
          << ", cy:" << number(g.center().y()) << ", angle:" << number(g.angle());
        break;
    }
    }
    for (const QGradientStop& stop : gradient.stops())
        s << ", stop:" << number(stop.first) << ' ' << argbName(stop.second);
    s << "); ";
    s.flush();
    return text;
}

// The picture goes into a temporary file that lives as long as the sheet naming it.
std::pair<QString, std::unique_ptr<QTemporaryFile>> pictureStyle(const QImage& image) {
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open())
        return {QString(), std::move(file)};
    image.save(file.get(), "PNG", 100);
    file->close();
    return {QStringLiteral("background-image: url(") + QDir::fromNativeSeparators(file->fileName()) +
                QStringLiteral("); "),
            std::move(file)};
}

} // namespace

std::pair<QString, std::unique_ptr<QTemporaryFile>> DisplayObject::brushToStyleSheet(const QBrush& brush) {
    const Qt::BrushStyle style = brush.style();
    if (style == Qt::NoBrush)
        return {QStringLiteral("background-color: transparent; "), nullptr};
    if (style >= Qt::Dense1Pattern && style <= Qt::DiagCrossPattern)
        return pictureStyle(colorizeBitmap(qt_imageForBrush(style, true), brush.color()));
    if ((style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern ||
         style == Qt::ConicalGradientPattern) &&
        brush.gradient())
        return {gradientStyle(*brush.gradient()), nullptr};
    if (style == Qt::TexturePattern)
        return pictureStyle(brush.texture().toImage());
    return {QStringLiteral("background-color: ") + argbName(brush.color()) + QStringLiteral("; "), nullptr};
}

QImage DisplayObject::colorizeBitmap(const QImage& mask, const QColor& color) {
    const QImage bits = mask.convertToFormat(QImage::Format_MonoLSB);
    QImage result(bits.size(), QImage::Format_ARGB32_Premultiplied);
    if ((bits.height() > 0 && !bits.constBits()) || (result.height() > 0 && !result.bits()))
        throw std::bad_alloc();
    const QRgb value = color.rgba();
    for (int y = 0; y < bits.height(); ++y) {
        const uchar* in = bits.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < bits.width(); ++x)
            out[x] = (in[x / 8] >> (x % 8)) & 1 ? value : 0;
    }
    return result;
}

} // namespace jex::objects::ui
