// The page engine takes the painter's calls Qt's SVG engine takes, with its features, so that
// the painter makes the same calls on both; each call puts down what the generator would have
// written for it as it comes out of the rewrite. The generator writes a group for every state
// change inside its group of defaults; a group here stays open until the next state change,
// when it is taken back if nothing in it stayed, or given the attributes of a group that holds
// a text.

#include "objects/print_page_device.h"

#include "objects/print_page_rewrite.h"
#include "objects/print_page_writer.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QTextItem>

#include <cmath>
#include <vector>

namespace jex::objects::printing {

namespace {

// A real number as Qt's text stream writes it: six significant digits.
QString number(qreal value) { return QString::number(value); }

struct Names {
    QString g = QStringLiteral("g");
    QString svg = QStringLiteral("svg");
    QString title = QStringLiteral("title");
    QString desc = QStringLiteral("desc");
    QString defs = QStringLiteral("defs");
    QString rect = QStringLiteral("rect");
    QString path = QStringLiteral("path");
    QString polyline = QStringLiteral("polyline");
    QString text = QStringLiteral("text");
    QString image = QStringLiteral("image");
    QString circle = QStringLiteral("circle");
    QString ellipse = QStringLiteral("ellipse");
    QString x = QStringLiteral("x");
    QString y = QStringLiteral("y");
    QString width = QStringLiteral("width");
    QString height = QStringLiteral("height");
    QString fill = QStringLiteral("fill");
    QString fillOpacity = QStringLiteral("fill-opacity");
    QString fillRule = QStringLiteral("fill-rule");
    QString stroke = QStringLiteral("stroke");
    QString strokeOpacity = QStringLiteral("stroke-opacity");
    QString strokeWidth = QStringLiteral("stroke-width");
    QString strokeDashArray = QStringLiteral("stroke-dasharray");
    QString strokeDashOffset = QStringLiteral("stroke-dashoffset");
    QString strokeLineCap = QStringLiteral("stroke-linecap");
    QString strokeLineJoin = QStringLiteral("stroke-linejoin");
    QString strokeMiterLimit = QStringLiteral("stroke-miterlimit");
    QString transform = QStringLiteral("transform");
    QString fontFamily = QStringLiteral("font-family");
    QString fontSize = QStringLiteral("font-size");
    QString fontWeight = QStringLiteral("font-weight");
    QString fontStyle = QStringLiteral("font-style");
    QString opacity = QStringLiteral("opacity");
    QString vectorEffect = QStringLiteral("vector-effect");
    QString xmlSpace = QStringLiteral("xml:space");
    QString points = QStringLiteral("points");
    QString d = QStringLiteral("d");
    QString cx = QStringLiteral("cx");
    QString cy = QStringLiteral("cy");
    QString r = QStringLiteral("r");
    QString rx = QStringLiteral("rx");
    QString ry = QStringLiteral("ry");
    QString preserveAspectRatio = QStringLiteral("preserveAspectRatio");
    QString href = QStringLiteral("xlink:href");
    QString none = QStringLiteral("none");
    QString preserve = QStringLiteral("preserve");
    QString nonScaling = QStringLiteral("non-scaling-stroke");
    QString evenOdd = QStringLiteral("evenodd");
    QString nonZero = QStringLiteral("nonzero");
    QString one = QStringLiteral("1");
    QString black = QStringLiteral("black");
    QString square = QStringLiteral("square");
    QString bevel = QStringLiteral("bevel");
};

const Names& names() {
    static const Names made;
    return made;
}

struct Attribute {
    const QString* name;
    QString value;
};
using Attributes = std::vector<Attribute>;

QString colour(const QColor& color) {
    static const char kDigits[] = "0123456789abcdef";
    QString out(7, QLatin1Char('#'));
    const int parts[] = {color.red(), color.green(), color.blue()};
    for (int i = 0; i < 3; ++i) {
        out[1 + 2 * i] = QLatin1Char(kDigits[parts[i] >> 4]);
        out[2 + 2 * i] = QLatin1Char(kDigits[parts[i] & 15]);
    }
    return out;
}

// Whether the text reads back as the same characters: XML takes no other control
// characters, no non-characters and no lone surrogates, and a carriage return is read as a
// line feed.
bool isPlainXmlText(const QString& text) {
    const QChar* data = text.unicode();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c < 0x20 ? c != u'\t' && c != u'\n' : c == 0xfffe || c == 0xffff)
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
    struct Group {
        Attributes attributes;
        bool stays = false;
        bool holdsText = false;
    };

    void openGroup(Attributes&& attributes);
    void closeGroup();
    // The group the next element goes in learns that something stayed in it.
    void noteElement(bool text);
    void writeAttributes(const Attributes& attributes);
    void element(const QString& name, const Attributes& attributes);
    void penAttributes(Attributes& out, const QPen& pen);
    void fontAttributes(Attributes& out, const QFont& font) const;
    const QString& vectorEffect() const;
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
    std::vector<Group> mGroups;
    PageMarkerState mMarkers;
    // The last state's pen: texts are filled with its colour, and none are drawn without one.
    QString mStroke;
    QString mStrokeOpacity;
    bool mNoPen = false;
    bool mRefused = false;
    bool mWritten = false;
    QByteArray mBytes;
};

bool PrintPageEngine::begin(QPaintDevice*) {
    const Names& n = names();
    if (!isPlainName(mTitle, false) && !mTitle.isEmpty())
        refuse();
    if (!isPlainName(mDescription, false) && !mDescription.isEmpty())
        refuse();
    mOut.reserve(1 << 16);
    mOut += QStringLiteral("<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n");
    mWriter.startElement(n.svg);
    if (mSize.isValid()) {
        mWriter.attribute(n.width, number(mSize.width() * 25.4 / mResolution) + QStringLiteral("mm"));
        mWriter.attribute(n.height, number(mSize.height() * 25.4 / mResolution) + QStringLiteral("mm"));
    }
    if (mViewBox.isValid())
        mWriter.attribute(QStringLiteral("viewBox"), number(mViewBox.left()) + QLatin1Char(' ') + number(mViewBox.top()) +
                                                         QLatin1Char(' ') + number(mViewBox.width()) + QLatin1Char(' ') +
                                                         number(mViewBox.height()));
    mWriter.attribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
    mWriter.attribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    mWriter.attribute(QStringLiteral("version"), QStringLiteral("1.2"));
    mWriter.attribute(QStringLiteral("baseProfile"), QStringLiteral("tiny"));
    for (const auto& [tag, value] : {std::pair{&n.title, &mTitle}, std::pair{&n.desc, &mDescription}})
        if (!value->isEmpty()) {
            mWriter.startElement(*tag);
            mWriter.characters(QStringRef(value));
            mWriter.endElement();
        }
    mWriter.startElement(n.defs);
    mWriter.endElement();
    openGroup({{&n.fill, n.none},
               {&n.stroke, n.black},
               {&n.strokeWidth, n.one},
               {&n.fillRule, n.evenOdd},
               {&n.strokeLineCap, n.square},
               {&n.strokeLineJoin, n.bevel}});
    return true;
}

bool PrintPageEngine::end() {
    while (!mGroups.empty())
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

void PrintPageEngine::writeAttributes(const Attributes& attributes) {
    for (const Attribute& attribute : attributes)
        mWriter.attribute(*attribute.name, attribute.value);
}

void PrintPageEngine::openGroup(Attributes&& attributes) {
    mWriter.startElement(names().g);
    for (const Attribute& attribute : attributes)
        if (!isDroppedGroupAttribute(QStringRef(attribute.name), false))
            mWriter.attribute(*attribute.name, attribute.value);
    mGroups.push_back(Group{std::move(attributes)});
}

void PrintPageEngine::closeGroup() {
    const Group group = std::move(mGroups.back());
    mGroups.pop_back();
    if (!group.stays) {
        mWriter.dropElement();
        return;
    }
    if (group.holdsText) {
        QString kept;
        for (const Attribute& attribute : group.attributes)
            if (!isDroppedGroupAttribute(QStringRef(attribute.name), true))
                PrintPageWriter::appendAttribute(kept, QStringRef(attribute.name), QStringRef(&attribute.value));
        mWriter.replaceAttributes(kept);
    }
    mWriter.endElement();
    if (!mGroups.empty())
        mGroups.back().stays = true;
}

void PrintPageEngine::noteElement(bool text) {
    mGroups.back().stays = true;
    mGroups.back().holdsText = mGroups.back().holdsText || text;
}

void PrintPageEngine::element(const QString& name, const Attributes& attributes) {
    noteElement(false);
    mWriter.startElement(name);
    writeAttributes(attributes);
    mWriter.endElement();
}

const QString& PrintPageEngine::vectorEffect() const {
    return state->pen().isCosmetic() ? names().nonScaling : names().none;
}

void PrintPageEngine::penAttributes(Attributes& out, const QPen& pen) {
    const Names& n = names();
    mNoPen = pen.style() == Qt::NoPen;
    switch (pen.style()) {
    case Qt::NoPen:
        out.push_back({&n.stroke, n.none});
        mStroke = n.none;
        mStrokeOpacity.clear();
        return;
    case Qt::SolidLine:
        mStroke = colour(pen.color());
        mStrokeOpacity = number(pen.color().alphaF());
        out.push_back({&n.stroke, mStroke});
        out.push_back({&n.strokeOpacity, mStrokeOpacity});
        break;
    case Qt::DashLine:
    case Qt::DotLine:
    case Qt::DashDotLine:
    case Qt::DashDotDotLine:
    case Qt::CustomDashLine: {
        const qreal width = pen.width() == 0 ? qreal(1) : pen.widthF();
        QString pattern;
        for (const qreal entry : pen.dashPattern())
            pattern += QString::fromLatin1("%1,").arg(entry * width);
        pattern.chop(1);
        mStroke = colour(pen.color());
        mStrokeOpacity = number(pen.color().alphaF());
        out.push_back({&n.stroke, mStroke});
        out.push_back({&n.strokeOpacity, mStrokeOpacity});
        out.push_back({&n.strokeDashArray, pattern});
        out.push_back({&n.strokeDashOffset, number(pen.dashOffset() * width)});
        break;
    }
    default:
        refuse();
        return;
    }
    out.push_back({&n.strokeWidth, pen.widthF() == 0 ? n.one : number(pen.widthF())});
    switch (pen.capStyle()) {
    case Qt::FlatCap: out.push_back({&n.strokeLineCap, QStringLiteral("butt")}); break;
    case Qt::SquareCap: out.push_back({&n.strokeLineCap, n.square}); break;
    case Qt::RoundCap: out.push_back({&n.strokeLineCap, QStringLiteral("round")}); break;
    default: refuse(); break;
    }
    switch (pen.joinStyle()) {
    case Qt::SvgMiterJoin:
    case Qt::MiterJoin:
        out.push_back({&n.strokeLineJoin, QStringLiteral("miter")});
        out.push_back({&n.strokeMiterLimit, number(pen.miterLimit())});
        break;
    case Qt::BevelJoin: out.push_back({&n.strokeLineJoin, n.bevel}); break;
    case Qt::RoundJoin: out.push_back({&n.strokeLineJoin, QStringLiteral("round")}); break;
    default: refuse(); break;
    }
}

void PrintPageEngine::fontAttributes(Attributes& out, const QFont& font) const {
    const Names& n = names();
    const QString size =
        font.pixelSize() == -1 ? number(font.pointSizeF() * mResolution / 72) : QString::number(font.pixelSize());
    int weight = font.weight();
    switch (weight) {
    case QFont::Light: weight = 100; break;
    case QFont::Normal: weight = 400; break;
    case QFont::Bold: weight = 700; break;
    default: weight *= 10; break;
    }
    out.push_back({&n.fontFamily, font.family()});
    out.push_back({&n.fontSize, size});
    out.push_back({&n.fontWeight, QString::number(weight)});
    out.push_back({&n.fontStyle, font.italic() ? QStringLiteral("italic") : QStringLiteral("normal")});
}

void PrintPageEngine::updateState(const QPaintEngineState& given) {
    const Names& n = names();
    if (mGroups.size() > 1)
        closeGroup();
    Attributes attributes;
    attributes.reserve(16);
    const QBrush brush = given.brush();
    switch (brush.style()) {
    case Qt::SolidPattern:
        attributes.push_back({&n.fill, colour(brush.color())});
        attributes.push_back({&n.fillOpacity, number(brush.color().alphaF())});
        break;
    case Qt::NoBrush: attributes.push_back({&n.fill, n.none}); break;
    default: refuse(); break;
    }
    penAttributes(attributes, given.pen());
    const QTransform matrix = given.transform();
    attributes.push_back({&n.transform, QStringLiteral("matrix(") + number(matrix.m11()) + QLatin1Char(',') +
                                            number(matrix.m12()) + QLatin1Char(',') + number(matrix.m21()) +
                                            QLatin1Char(',') + number(matrix.m22()) + QLatin1Char(',') +
                                            number(matrix.dx()) + QLatin1Char(',') + number(matrix.dy()) +
                                            QLatin1Char(')')});
    const QFont font = given.font();
    if (!isPlainName(font.family(), true))
        refuse();
    fontAttributes(attributes, font);
    if (!qFuzzyIsNull(given.opacity() - 1))
        attributes.push_back({&n.opacity, number(given.opacity())});
    openGroup(std::move(attributes));
}

void PrintPageEngine::drawRects(const QRectF* rects, int count) {
    const Names& n = names();
    for (int i = 0; i < count; ++i) {
        const QRectF& rect = rects[i];
        // The markers are known by their corner as the rewrite reads it back from the text.
        if (rect.x() < -999000 && rect.y() < -999000) {
            if (const PageMarker marker = pageMarkerAt(number(rect.x()).toInt(), number(rect.y()).toInt());
                marker != PageMarker::None) {
                mMarkers.note(marker, number(rect.width()), number(rect.height()));
                continue;
            }
        }
        Attributes attributes;
        if (state->pen().isCosmetic())
            attributes.push_back({&n.vectorEffect, n.nonScaling});
        attributes.push_back({&n.x, number(rect.x())});
        attributes.push_back({&n.y, number(rect.y())});
        attributes.push_back({&n.width, number(rect.width())});
        attributes.push_back({&n.height, number(rect.height())});
        element(n.rect, attributes);
    }
}

void PrintPageEngine::drawEllipse(const QRectF& rect) {
    const Names& n = names();
    const bool circle = rect.width() == rect.height();
    Attributes attributes;
    if (state->pen().isCosmetic())
        attributes.push_back({&n.vectorEffect, n.nonScaling});
    const QPointF centre = rect.center();
    attributes.push_back({&n.cx, number(centre.x())});
    attributes.push_back({&n.cy, number(centre.y())});
    if (circle) {
        attributes.push_back({&n.r, number(rect.width() / qreal(2.0))});
    } else {
        attributes.push_back({&n.rx, number(rect.width() / qreal(2.0))});
        attributes.push_back({&n.ry, number(rect.height() / qreal(2.0))});
    }
    element(circle ? n.circle : n.ellipse, attributes);
}

void PrintPageEngine::drawPath(const QPainterPath& path) {
    const Names& n = names();
    QString d;
    const int count = path.elementCount();
    const auto point = [&](const QPainterPath::Element& e) {
        d += number(e.x);
        d += QLatin1Char(',');
        d += number(e.y);
    };
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += QLatin1Char('M');
            point(e);
            break;
        case QPainterPath::LineToElement:
            d += QLatin1Char('L');
            point(e);
            break;
        case QPainterPath::CurveToElement:
            d += QLatin1Char('C');
            point(e);
            ++i;
            while (i < count) {
                const QPainterPath::Element& data = path.elementAt(i);
                if (data.type != QPainterPath::CurveToDataElement) {
                    --i;
                    break;
                }
                d += QLatin1Char(' ');
                point(data);
                ++i;
            }
            break;
        default:
            break;
        }
        if (i != count - 1)
            d += QLatin1Char(' ');
    }
    element(n.path, {{&n.vectorEffect, vectorEffect()},
                     {&n.fillRule, path.fillRule() == Qt::OddEvenFill ? n.evenOdd : n.nonZero},
                     {&n.d, d}});
}

void PrintPageEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    const Names& n = names();
    if (mode == PolylineMode) {
        QString list;
        for (int i = 0; i < count; ++i) {
            list += number(points[i].x());
            list += QLatin1Char(',');
            list += number(points[i].y());
            list += QLatin1Char(' ');
        }
        element(n.polyline, {{&n.fill, n.none}, {&n.vectorEffect, vectorEffect()}, {&n.points, list}});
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
    const Names& n = names();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QBuffer::ReadWrite);
    image.save(&buffer, "PNG");
    buffer.close();
    element(n.image, {{&n.x, number(rect.x())},
                      {&n.y, number(rect.y())},
                      {&n.width, number(rect.width())},
                      {&n.height, number(rect.height())},
                      {&n.preserveAspectRatio, n.none},
                      {&n.href, QStringLiteral("data:image/png;base64,") + QString::fromLatin1(data.toBase64())}});
}

void PrintPageEngine::drawTextItem(const QPointF& point, const QTextItem& item) {
    const Names& n = names();
    if (mNoPen)
        return;
    QString text = item.text();
    // A text item without characters is drawn as a path by Qt's engine.
    if (text.isEmpty() || !isPlainXmlText(QString(text).remove(QLatin1Char('\r'))) ||
        !isPlainName(item.font().family(), true)) {
        refuse();
        return;
    }
    if (text.contains(QLatin1Char('\r')))
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    noteElement(true);
    const bool wrapped = mMarkers.inClip;
    if (wrapped)
        writeClipGroup(mWriter, mMarkers, mInfo);
    Attributes attributes{{&n.fill, mStroke},
                          {&n.fillOpacity, mStrokeOpacity},
                          {&n.stroke, n.none},
                          {&n.xmlSpace, n.preserve},
                          {&n.x, number(point.x())},
                          {&n.y, number(point.y())}};
    fontAttributes(attributes, item.font());
    mWriter.startElement(n.text);
    writeAttributes(attributes);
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
