// The look of a splitter frame's handle: the style-sheet rule of the QSplitter's handle in
// the thumb colour, as a grip texture, as an etched groove or in the script's own style, with
// the handle's thickness.

#include <jex_ui/objects/splitter_frame_object.h>

#include <QImage>
#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace jex::objects::ui {

using namespace constants;

namespace {

QString splitterStopText(double value) {
    return QString::number(value, 'g', 6);
}

} // namespace

QString SplitterFrameObject::optionalStyle() const {
    QString style = ContainerObject::optionalStyle() + QLatin1Char('#') + computedStyleSheetIdentifier() +
                    QStringLiteral("::handle {");
    switch (mThumbStyle) {
    case SPLIT_STD:
        style += QStringLiteral("background-color: ") + mThumbColor.name() + QLatin1Char(';');
        break;
    case SPLIT_GRIP:
        style += mGripStyle;
        break;
    case SPLIT_ETCHED:
        style += styleEtched();
        break;
    case SPLIT_STYLE:
        style += mThumbStyleText + QLatin1Char(';');
        break;
    default:
        break;
    }
    const QString thickness = QString::number(scaledPosition(mThumbSize));
    style += (mSplitDirection == SPLIT_HORIZONTAL ? QStringLiteral("width: ") : QStringLiteral("height: ")) +
             thickness + QStringLiteral("px;}");
    return style;
}

QString SplitterFrameObject::styleEtched() const {
    const int h = mSplitter ? mSplitter->handleWidth() : 0;
    if (h == 0)
        return QString();
    const double v = double(std::llround(h * 0.5)) / h;
    const double w = 1.0 / h;
    const double e = w / 100;
    const bool horizontal = mSplitDirection == SPLIT_HORIZONTAL;
    const QString x2 = horizontal ? QStringLiteral("1") : QStringLiteral("0");
    const QString y2 = horizontal ? QStringLiteral("0") : QStringLiteral("1");
    if (h <= 2)
        return QStringLiteral("background-color: qlineargradient( x1: 0, y1: 0, x2: %1, y2: %2, stop: 0 #AAA, "
                              "stop: %3 #AAA, stop: %4 #FFF, stop: 1 #FFF );")
            .arg(x2, y2, splitterStopText(v - e), splitterStopText(v + e));
    return QStringLiteral("background-color: qlineargradient( x1: 0, y1: 0, x2: %1, y2: %2, stop: 0 %3, stop: %4 "
                          "%3,stop: %5 #AAA, stop: %6 #AAA, stop: %7 #FFF, stop: %8 #FFF stop: %9 %3, stop: 1 %3 );")
        .arg(x2, y2, mThumbColor.name(), splitterStopText(v - e - w), splitterStopText(v - w),
             splitterStopText(v - e), splitterStopText(v + e), splitterStopText(v + w),
             splitterStopText(v + e + w));
}

QBrush SplitterFrameObject::createGripBrush() const {
    QColor base(Qt::gray), light(Qt::lightGray), dark(Qt::darkGray);
    if (mThumbColor != QColor(Qt::black)) {
        base = mThumbColor;
        const auto lighter = [](int channel) { return std::min(std::max(channel * 2, 192), 255); };
        light = QColor(lighter(mThumbColor.red()), lighter(mThumbColor.green()), lighter(mThumbColor.blue()));
        dark = QColor(mThumbColor.red() / 2, mThumbColor.green() / 2, mThumbColor.blue() / 2);
    }
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(base);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x - y) % 4 == 0)
                image.setPixelColor(x, y, y % 2 == 0 ? light : dark);
    return QBrush(image);
}

void SplitterFrameObject::updateTexture() {
    auto [style, file] = brushToStyleSheet(createGripBrush());
    mGripStyle = std::move(style);
    mGripTextureFile = std::move(file);
}

} // namespace jex::objects::ui
