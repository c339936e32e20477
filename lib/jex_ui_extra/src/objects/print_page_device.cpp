// The page engine takes the painter's calls Qt's SVG engine takes, with its features, so that
// the painter makes the same calls on both; each call puts down what the generator would have
// written for it as it comes out of the rewrite. The generator writes a group for every state
// change inside its group of defaults; a group here stays open until the next state change,
// when it is taken back if nothing in it stayed, or given the attributes of a group that holds
// a text. A cell of a table changes the state several times, so the attributes of the last
// brush, pen and font are kept written out, and whole numbers are written without the
// general conversion.

#include "objects/print_page_device.h"

#include "objects/print_page_rewrite.h"
#include "objects/print_page_writer.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QTextItem>

#include <array>
#include <cmath>

namespace jex::objects::printing {

namespace {

// Appends a real number as Qt's text stream writes it, with six significant digits; a whole
// number of up to six digits (nearly every number of a page) is written digit by digit.
void appendNumber(QString& out, qreal value) {
    if (std::fabs(value) < 1e6 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
        char digits[8];
        int at = int(sizeof digits);
        auto rest = static_cast<unsigned long>(std::fabs(value));
        do {
            digits[--at] = char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (value < 0)
            digits[--at] = '-';
        out.append(QLatin1String(digits + at, int(sizeof digits) - at));
        return;
    }
    out += QString::number(value);
}

QString number(qreal value) {
    QString out;
    appendNumber(out, value);
    return out;
}

// A marker's corner as the rewrite reads it: the number's text taken as an integer.
int markerCoordinate(qreal value) {
    if (std::fabs(value) < 1e6 && value == std::trunc(value))
        return int(value);
    return number(value).toInt();
}

// ` name="` ... `"`: the values written here need no escapes.
void openAttribute(QString& out, const char* name) {
    out += QLatin1Char(' ');
    out += QLatin1String(name);
    out += QLatin1String("=\"");
}

void appendAttribute(QString& out, const char* name, const QString& value) {
    openAttribute(out, name);
    out += value;
    out += QLatin1Char('"');
}

void appendAttribute(QString& out, const char* name, const char* value) {
    openAttribute(out, name);
    out += QLatin1String(value);
    out += QLatin1Char('"');
}

void appendNumberAttribute(QString& out, const char* name, qreal value) {
    openAttribute(out, name);
    appendNumber(out, value);
    out += QLatin1Char('"');
}

void appendColour(QString& out, const QColor& color) {
    static const char kDigits[] = "0123456789abcdef";
    char text[7] = {'#'};
    const int parts[] = {color.red(), color.green(), color.blue()};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = kDigits[parts[i] >> 4];
        text[2 + 2 * i] = kDigits[parts[i] & 15];
    }
    out.append(QLatin1String(text, 7));
}

const QString& elementName(const char* name) {
    static const QString kNames[] = {QStringLiteral("g"),     QStringLiteral("svg"),      QStringLiteral("title"),
                                     QStringLiteral("desc"),  QStringLiteral("defs"),     QStringLiteral("rect"),
                                     QStringLiteral("path"),  QStringLiteral("polyline"), QStringLiteral("text"),
                                     QStringLiteral("image"), QStringLiteral("circle"),   QStringLiteral("ellipse")};
    for (const QString& known : kNames)
        if (known == QLatin1String(name))
            return known;
    Q_UNREACHABLE();
}

// Whether the text reads back as the same characters: XML takes no other control
// characters, no non-characters and no lone surrogates; a carriage return is read as a line
// feed, which the caller allows for when it passes returns.
bool isPlainXmlText(const QString& text, bool returns = false) {
    const QChar* data = text.unicode();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c < 0x20 ? c != u'\t' && c != u'\n' && !(returns && c == u'\r') : c == 0xfffe || c == 0xffff)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= size || !QChar::isLowSurrogate(data[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

bool isXmlWhitespace(const QString& text) {
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            return false;
    return true;
}

// The generator writes names as they are: one that XML would read otherwise is left to it.
bool isPlainName(const QString& text, bool attribute) {
    if (!isPlainXmlText(text) || text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('&')))
        return false;
    if (attribute)
        return !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n'));
    return !text.contains(QLatin1String("]]>")) && !isXmlWhitespace(text);
}

QPaintEngine::PaintEngineFeatures svgFeatures() {
    static const QPaintEngine::PaintEngineFeatures features = [] {
        QSvgGenerator generator;
        // The generator's engine, reached through the paint device's public interface.
        const QPaintEngine* engine = static_cast<const QPaintDevice&>(generator).paintEngine();
        QPaintEngine::PaintEngineFeatures found;
        for (unsigned bit = 1; bit != 0; bit <<= 1)
            if (engine->hasFeature(QPaintEngine::PaintEngineFeatures(bit)))
                found |= QPaintEngine::PaintEngineFeature(bit);
        return found;
    }();
    return features;
}

// The attributes of one part of a state (brush, pen or font) as a group without texts keeps
// them and as a group holding a text does, kept while the painter gives the same value again.
template <typename Value>
struct WrittenPart {
    Value value;
    bool made = false;
    bool plain = true; // written as the generator writes it
    QString all;
    QString withText;
};

} // namespace

class PrintPageEngine final : public QPaintEngine {
public:
    PrintPageEngine(const QSvgGenerator& settings, PrintFormObject::PrintInfo& info)
        : QPaintEngine(svgFeatures()), mSize(settings.size()), mViewBox(settings.viewBoxF()),
          mResolution(settings.resolution()), mTitle(settings.title()), mDescription(settings.description()),
          mTarget(info), mInfo(info), mWriter(mOut) {}

    int resolution() const { return mResolution; }
    QSize size() const { return mSize; }
    bool isWritten() const { return mWritten; }
    const QByteArray& bytes() const { return mBytes; }

    bool begin(QPaintDevice*) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawEllipse(const QRectF& rect) override;
    void drawPath(const QPainterPath& path) override;
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawTextItem(const QPointF& point, const QTextItem& item) override;
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source, Qt::ImageConversionFlags flags) override;
    Type type() const override { return QPaintEngine::SVG; }

private:
    // The group of the defaults and the group of the current state inside it.
    struct Group {
        QString withText; // its attributes, should it hold a text
        bool stays = false;
        bool holdsText = false;
    };

    void openGroup();
    void closeGroup();
    // The group the next element goes in learns that something stayed in it.
    void noteElement(bool text);
    // An element without content: its start, then its attributes appended, then endElement.
    void startElement(const char* name);
    void penAttributes(const QPen& pen);
    void brushAttributes(const QBrush& brush);
    const QString& fontAttributes(const QFont& font);
    void vectorEffect(QString& out) const;
    void refuse() { mRefused = true; }

    const QSize mSize;
    const QRectF mViewBox;
    const int mResolution;
    const QString mTitle;
    const QString mDescription;
    PrintFormObject::PrintInfo& mTarget;
    PrintFormObject::PrintInfo mInfo;
    QString mOut;
    PrintPageWriter mWriter;
    std::array<Group, 2> mGroups;
    std::size_t mDepth = 0;
    PageMarkerState mMarkers;
    WrittenPart<QBrush> mBrush;
    WrittenPart<QPen> mPen;
    WrittenPart<QFont> mFont;
    // The last state's pen: texts are filled with its colour, and none are drawn without one.
    QString mStroke;
    QString mStrokeOpacity;
    bool mNoPen = false;
    bool mRefused = false;
    bool mWritten = false;
    QByteArray mBytes;
};

bool PrintPageEngine::begin(QPaintDevice*) {
    if (!isPlainName(mTitle, false) && !mTitle.isEmpty())
        refuse();
    if (!isPlainName(mDescription, false) && !mDescription.isEmpty())
        refuse();
    mOut.reserve(1 << 18);
    mOut += QStringLiteral("<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n");
    mWriter.startElement(elementName("svg"));
    if (mSize.isValid()) {
        mWriter.attribute(QStringLiteral("width"), number(mSize.width() * 25.4 / mResolution) + QStringLiteral("mm"));
        mWriter.attribute(QStringLiteral("height"), number(mSize.height() * 25.4 / mResolution) + QStringLiteral("mm"));
    }
    if (mViewBox.isValid())
        mWriter.attribute(QStringLiteral("viewBox"), number(mViewBox.left()) + QLatin1Char(' ') + number(mViewBox.top()) +
                                                         QLatin1Char(' ') + number(mViewBox.width()) + QLatin1Char(' ') +
                                                         number(mViewBox.height()));
    appendAttribute(mOut, "xmlns", "http://www.w3.org/2000/svg");
    appendAttribute(mOut, "xmlns:xlink", "http://www.w3.org/1999/xlink");
    appendAttribute(mOut, "version", "1.2");
    appendAttribute(mOut, "baseProfile", "tiny");
    for (const auto& [tag, value] : {std::pair{"title", &mTitle}, std::pair{"desc", &mDescription}})
        if (!value->isEmpty()) {
            mWriter.startElement(elementName(tag));
            mWriter.characters(QStringRef(value));
            mWriter.endElement();
        }
    startElement("defs");
    mWriter.endElement();
    // The generator's defaults; the stroke ones would go from a group holding a text.
    openGroup();
    appendAttribute(mOut, "fill", "none");
    appendAttribute(mOut, "stroke", "black");
    appendAttribute(mOut, "stroke-width", "1");
    appendAttribute(mOut, "fill-rule", "evenodd");
    appendAttribute(mOut, "stroke-linecap", "square");
    appendAttribute(mOut, "stroke-linejoin", "bevel");
    appendAttribute(mGroups[0].withText, "fill-rule", "evenodd");
    return true;
}

bool PrintPageEngine::end() {
    while (mDepth > 0)
        closeGroup();
    mWriter.endElement();
    mWriter.finish();
    if (!mRefused) {
        mBytes = mOut.toUtf8();
        mTarget = mInfo;
        mWritten = true;
    }
    mOut.clear();
    return true;
}

void PrintPageEngine::openGroup() {
    Group& group = mGroups[mDepth++];
    group.withText.resize(0);
    group.stays = false;
    group.holdsText = false;
    mWriter.startElement(elementName("g"));
}

void PrintPageEngine::closeGroup() {
    Group& group = mGroups[--mDepth];
    if (!group.stays) {
        mWriter.dropElement();
        return;
    }
    if (group.holdsText)
        mWriter.replaceAttributes(group.withText);
    mWriter.endElement();
    if (mDepth > 0)
        mGroups[mDepth - 1].stays = true;
}

void PrintPageEngine::noteElement(bool text) {
    Group& group = mGroups[mDepth - 1];
    group.stays = true;
    group.holdsText = group.holdsText || text;
}

void PrintPageEngine::startElement(const char* name) { mWriter.startElement(elementName(name)); }

void PrintPageEngine::vectorEffect(QString& out) const {
    appendAttribute(out, "vector-effect", state->pen().isCosmetic() ? "non-scaling-stroke" : "none");
}

void PrintPageEngine::brushAttributes(const QBrush& brush) {
    if (mBrush.made && brush == mBrush.value)
        return;
    mBrush.value = brush;
    mBrush.made = true;
    mBrush.plain = true;
    mBrush.all.resize(0);
    mBrush.withText.resize(0);
    switch (brush.style()) {
    case Qt::SolidPattern:
        openAttribute(mBrush.all, "fill");
        appendColour(mBrush.all, brush.color());
        mBrush.all += QLatin1Char('"');
        appendNumberAttribute(mBrush.withText, "fill-opacity", brush.color().alphaF());
        mBrush.all += mBrush.withText;
        break;
    case Qt::NoBrush:
        appendAttribute(mBrush.all, "fill", "none");
        break;
    default:
        mBrush.plain = false;
        break;
    }
}

void PrintPageEngine::penAttributes(const QPen& pen) {
    if (mPen.made && pen == mPen.value)
        return;
    mPen.value = pen;
    mPen.made = true;
    mPen.plain = true;
    QString& all = mPen.all;
    QString& kept = mPen.withText;
    all.resize(0);
    kept.resize(0);
    mNoPen = pen.style() == Qt::NoPen;
    mStroke.resize(0);
    mStrokeOpacity.resize(0);
    switch (pen.style()) {
    case Qt::NoPen:
        mStroke = QStringLiteral("none");
        appendAttribute(all, "stroke", "none");
        return;
    case Qt::SolidLine:
    case Qt::DashLine:
    case Qt::DotLine:
    case Qt::DashDotLine:
    case Qt::DashDotDotLine:
    case Qt::CustomDashLine:
        appendColour(mStroke, pen.color());
        appendNumber(mStrokeOpacity, pen.color().alphaF());
        appendAttribute(all, "stroke", mStroke);
        appendAttribute(all, "stroke-opacity", mStrokeOpacity);
        if (pen.style() != Qt::SolidLine) {
            const qreal width = pen.width() == 0 ? qreal(1) : pen.widthF();
            QString pattern;
            for (const qreal entry : pen.dashPattern())
                pattern += QString::fromLatin1("%1,").arg(entry * width);
            pattern.chop(1);
            appendAttribute(kept, "stroke-dasharray", pattern);
            appendNumberAttribute(kept, "stroke-dashoffset", pen.dashOffset() * width);
            all += kept;
        }
        break;
    default:
        mPen.plain = false;
        return;
    }
    if (pen.widthF() == 0)
        appendAttribute(all, "stroke-width", "1");
    else
        appendNumberAttribute(all, "stroke-width", pen.widthF());
    switch (pen.capStyle()) {
    case Qt::FlatCap: appendAttribute(all, "stroke-linecap", "butt"); break;
    case Qt::SquareCap: appendAttribute(all, "stroke-linecap", "square"); break;
    case Qt::RoundCap: appendAttribute(all, "stroke-linecap", "round"); break;
    default: mPen.plain = false; break;
    }
    switch (pen.joinStyle()) {
    case Qt::SvgMiterJoin:
    case Qt::MiterJoin: {
        appendAttribute(all, "stroke-linejoin", "miter");
        const int at = all.size();
        appendNumberAttribute(all, "stroke-miterlimit", pen.miterLimit());
        kept += all.midRef(at);
        break;
    }
    case Qt::BevelJoin: appendAttribute(all, "stroke-linejoin", "bevel"); break;
    case Qt::RoundJoin: appendAttribute(all, "stroke-linejoin", "round"); break;
    default: mPen.plain = false; break;
    }
}

// The four font attributes; a group holding a text keeps them, any other group loses them.
const QString& PrintPageEngine::fontAttributes(const QFont& font) {
    if (mFont.made && font == mFont.value)
        return mFont.all;
    mFont.value = font;
    mFont.made = true;
    const QString family = font.family();
    mFont.plain = isPlainName(family, true);
    QString& out = mFont.all;
    out.resize(0);
    static const QString kFamily = QStringLiteral("font-family");
    PrintPageWriter::appendAttribute(out, QStringRef(&kFamily), QStringRef(&family));
    openAttribute(out, "font-size");
    if (font.pixelSize() == -1)
        appendNumber(out, font.pointSizeF() * mResolution / 72);
    else
        out += QString::number(font.pixelSize());
    out += QLatin1Char('"');
    int weight = font.weight();
    switch (weight) {
    case QFont::Light: weight = 100; break;
    case QFont::Normal: weight = 400; break;
    case QFont::Bold: weight = 700; break;
    default: weight *= 10; break;
    }
    appendNumberAttribute(out, "font-weight", weight);
    appendAttribute(out, "font-style", font.italic() ? "italic" : "normal");
    return out;
}

void PrintPageEngine::updateState(const QPaintEngineState& given) {
    if (mDepth > 1)
        closeGroup();
    brushAttributes(given.brush());
    penAttributes(given.pen());
    const QString& font = fontAttributes(given.font());
    if (!mBrush.plain || !mPen.plain || !mFont.plain)
        refuse();
    openGroup();
    QString& kept = mGroups[mDepth - 1].withText;
    mOut += mBrush.all;
    kept += mBrush.withText;
    mOut += mPen.all;
    kept += mPen.withText;
    const int transform = mOut.size();
    const QTransform matrix = given.transform();
    openAttribute(mOut, "transform");
    mOut += QLatin1String("matrix(");
    for (const qreal value : {matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), matrix.dx()}) {
        appendNumber(mOut, value);
        mOut += QLatin1Char(',');
    }
    appendNumber(mOut, matrix.dy());
    mOut += QLatin1String(")\"");
    kept += mOut.midRef(transform);
    kept += font;
    if (!qFuzzyIsNull(given.opacity() - 1)) {
        const int opacity = mOut.size();
        appendNumberAttribute(mOut, "opacity", given.opacity());
        kept += mOut.midRef(opacity);
    }
}

void PrintPageEngine::drawRects(const QRectF* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const QRectF& rect = rects[i];
        // The markers are known by their corner as the rewrite reads it back from the text.
        if (rect.x() < -999000 && rect.y() < -999000) {
            if (const PageMarker marker = pageMarkerAt(markerCoordinate(rect.x()), markerCoordinate(rect.y()));
                marker != PageMarker::None) {
                mMarkers.note(marker, number(rect.width()), number(rect.height()));
                continue;
            }
        }
        noteElement(false);
        startElement("rect");
        if (state->pen().isCosmetic())
            appendAttribute(mOut, "vector-effect", "non-scaling-stroke");
        appendNumberAttribute(mOut, "x", rect.x());
        appendNumberAttribute(mOut, "y", rect.y());
        appendNumberAttribute(mOut, "width", rect.width());
        appendNumberAttribute(mOut, "height", rect.height());
        mWriter.endElement();
    }
}

void PrintPageEngine::drawEllipse(const QRectF& rect) {
    const bool circle = rect.width() == rect.height();
    noteElement(false);
    startElement(circle ? "circle" : "ellipse");
    if (state->pen().isCosmetic())
        appendAttribute(mOut, "vector-effect", "non-scaling-stroke");
    const QPointF centre = rect.center();
    appendNumberAttribute(mOut, "cx", centre.x());
    appendNumberAttribute(mOut, "cy", centre.y());
    if (circle) {
        appendNumberAttribute(mOut, "r", rect.width() / qreal(2.0));
    } else {
        appendNumberAttribute(mOut, "rx", rect.width() / qreal(2.0));
        appendNumberAttribute(mOut, "ry", rect.height() / qreal(2.0));
    }
    mWriter.endElement();
}

void PrintPageEngine::drawPath(const QPainterPath& path) {
    noteElement(false);
    startElement("path");
    vectorEffect(mOut);
    appendAttribute(mOut, "fill-rule", path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero");
    openAttribute(mOut, "d");
    const int count = path.elementCount();
    const auto point = [&](const QPainterPath::Element& e) {
        appendNumber(mOut, e.x);
        mOut += QLatin1Char(',');
        appendNumber(mOut, e.y);
    };
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            mOut += QLatin1Char('M');
            point(e);
            break;
        case QPainterPath::LineToElement:
            mOut += QLatin1Char('L');
            point(e);
            break;
        case QPainterPath::CurveToElement:
            mOut += QLatin1Char('C');
            point(e);
            ++i;
            while (i < count) {
                const QPainterPath::Element& data = path.elementAt(i);
                if (data.type != QPainterPath::CurveToDataElement) {
                    --i;
                    break;
                }
                mOut += QLatin1Char(' ');
                point(data);
                ++i;
            }
            break;
        default:
            break;
        }
        if (i != count - 1)
            mOut += QLatin1Char(' ');
    }
    mOut += QLatin1Char('"');
    mWriter.endElement();
}

void PrintPageEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    if (mode == PolylineMode) {
        noteElement(false);
        startElement("polyline");
        appendAttribute(mOut, "fill", "none");
        vectorEffect(mOut);
        openAttribute(mOut, "points");
        for (int i = 0; i < count; ++i) {
            appendNumber(mOut, points[i].x());
            mOut += QLatin1Char(',');
            appendNumber(mOut, points[i].y());
            mOut += QLatin1Char(' ');
        }
        mOut += QLatin1Char('"');
        mWriter.endElement();
        return;
    }
    QPainterPath path(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    drawPath(path);
}

void PrintPageEngine::drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) {
    drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
}

void PrintPageEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF&, Qt::ImageConversionFlags) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QBuffer::ReadWrite);
    image.save(&buffer, "PNG");
    buffer.close();
    noteElement(false);
    startElement("image");
    appendNumberAttribute(mOut, "x", rect.x());
    appendNumberAttribute(mOut, "y", rect.y());
    appendNumberAttribute(mOut, "width", rect.width());
    appendNumberAttribute(mOut, "height", rect.height());
    appendAttribute(mOut, "preserveAspectRatio", "none");
    openAttribute(mOut, "xlink:href");
    mOut += QLatin1String("data:image/png;base64,");
    mOut += QLatin1String(data.toBase64());
    mOut += QLatin1Char('"');
    mWriter.endElement();
}

void PrintPageEngine::drawTextItem(const QPointF& point, const QTextItem& item) {
    if (mNoPen)
        return;
    QString text = item.text();
    const QFont itemFont = item.font();
    const QString& font = fontAttributes(itemFont);
    // A text item without characters is drawn as a path by Qt's engine.
    if (text.isEmpty() || !isPlainXmlText(text, true) || !mFont.plain) {
        refuse();
        return;
    }
    if (text.contains(QLatin1Char('\r')))
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    noteElement(true);
    const bool wrapped = mMarkers.inClip;
    if (wrapped)
        writeClipGroup(mWriter, mMarkers, mInfo);
    startElement("text");
    appendAttribute(mOut, "fill", mStroke);
    appendAttribute(mOut, "fill-opacity", mStrokeOpacity);
    appendAttribute(mOut, "stroke", "none");
    appendAttribute(mOut, "xml:space", "preserve");
    appendNumberAttribute(mOut, "x", point.x());
    appendNumberAttribute(mOut, "y", point.y());
    mOut += font;
    if (!isXmlWhitespace(text))
        mWriter.characters(QStringRef(&text));
    mWriter.endElement();
    if (wrapped)
        mWriter.endElement();
}

PrintPageDevice::PrintPageDevice(const QSvgGenerator& settings, PrintFormObject::PrintInfo& info)
    : mEngine(std::make_unique<PrintPageEngine>(settings, info)) {}

PrintPageDevice::~PrintPageDevice() = default;

QPaintEngine* PrintPageDevice::paintEngine() const { return mEngine.get(); }

int PrintPageDevice::resolution() const { return mEngine->resolution(); }

bool PrintPageDevice::isWritten() const { return mEngine->isWritten(); }

QByteArray PrintPageDevice::bytes() const { return mEngine->bytes(); }

int pageResolution(const QPaintDevice* device) {
    if (const auto* generator = dynamic_cast<const QSvgGenerator*>(device))
        return generator->resolution();
    if (const auto* page = dynamic_cast<const PrintPageDevice*>(device))
        return page->resolution();
    return 96;
}

// The metrics of Qt's generator with the same settings.
int PrintPageDevice::metric(PaintDeviceMetric metric) const {
    const QSize size = mEngine->size();
    const int dpi = mEngine->resolution();
    switch (metric) {
    case PdmDepth: return 32;
    case PdmWidth: return size.width();
    case PdmHeight: return size.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi;
    case PdmHeightMM: return qRound(size.height() * 25.4 / dpi);
    case PdmWidthMM: return qRound(size.width() * 25.4 / dpi);
    case PdmNumColors: return int(0xffffffff);
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

} // namespace jex::objects::printing
