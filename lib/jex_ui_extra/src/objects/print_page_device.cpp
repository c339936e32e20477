// The page engine takes the painter's calls Qt's SVG engine takes, with its features, so that
// the painter makes the same calls on both; each call puts down what the generator would have
// written for it as it comes out of the rewrite. The generator writes a group for every state
// change inside its group of defaults; a group here stays open until the next state change,
// when it is taken back if nothing in it stayed, or given the attributes of a group that holds
// a text. A cell of a table changes the state four times, going back and forth between two
// brushes, pens and fonts, so the attributes of the last two of each are kept written out;
// whole numbers are written without the general conversion.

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
#include <utility>

namespace jex::objects::printing {

namespace {

// A short text built in place and appended to the page in one piece when done (or full),
// rather than in a call for every name, quote and digit.
class Piece {
public:
    explicit Piece(QString& out) : mOut(out) {}
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;
    ~Piece() { flush(); }

    Piece& operator<<(char c) {
        if (mSize == kCapacity)
            flush();
        mText[mSize++] = QChar(uchar(c));
        return *this;
    }
    Piece& operator<<(const char* text) {
        for (; *text != 0; ++text)
            *this << *text;
        return *this;
    }
    Piece& operator<<(const QString& text) {
        flush();
        mOut += text;
        return *this;
    }
    // A real number as Qt's text stream writes it, with six significant digits; a whole
    // number of up to six digits (nearly every number of a page) is written digit by digit.
    Piece& operator<<(qreal value) {
        if (!(std::fabs(value) < 1e6 && value == std::trunc(value) && !(value == 0 && std::signbit(value))))
            return *this << QString::number(value);
        char digits[24];
        char* const end = digits + sizeof digits;
        for (const char* at = integerDigits(std::int64_t(value), end); at != end; ++at)
            *this << *at;
        return *this;
    }
    Piece& operator<<(const QColor& color) {
        static const char kDigits[] = "0123456789abcdef";
        *this << '#';
        for (const int part : {color.red(), color.green(), color.blue()})
            *this << kDigits[part >> 4] << kDigits[part & 15];
        return *this;
    }

private:
    void flush() {
        mOut.append(mText, mSize);
        mSize = 0;
    }

    static constexpr int kCapacity = 96;
    QString& mOut;
    QChar mText[kCapacity];
    int mSize = 0;
};

void appendNumber(QString& out, qreal value) { Piece(out) << value; }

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

// ` name="value"`: the values written here need no escapes.
template <typename Value>
void appendAttribute(QString& out, const char* name, const Value& value) {
    Piece(out) << ' ' << name << "=\"" << value << '"';
}

void appendNumberAttribute(QString& out, const char* name, qreal value) { appendAttribute(out, name, value); }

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
// them and as a group holding a text does.
template <typename Value>
struct WrittenPart {
    Value value;
    bool plain = true; // written as the generator writes it
    QString all;
    QString withText;
    // Of a pen: the colour and opacity texts are filled with, and whether it draws at all.
    QString stroke;
    QString strokeOpacity;
    bool none = false;
};

// The parts written for the last two values: a cell goes back and forth between two pens, two
// brushes and two fonts, so each is written once for all the cells of a page.
template <typename Value>
class WrittenParts {
public:
    // The part of the value, and whether it is new and to be written.
    std::pair<WrittenPart<Value>*, bool> take(const Value& value) {
        for (int i = 0; i < mCount; ++i)
            if (mParts[std::size_t(i)].value == value) {
                mLast = i;
                return {&mParts[std::size_t(i)], false};
            }
        mLast = mCount < int(mParts.size()) ? mCount++ : 1 - mLast;
        WrittenPart<Value>& part = mParts[std::size_t(mLast)];
        part.value = value;
        part.plain = true;
        part.none = false;
        for (QString* text : {&part.all, &part.withText, &part.stroke, &part.strokeOpacity})
            text->resize(0);
        return {&part, true};
    }
    // The part taken last (before any, an empty one).
    const WrittenPart<Value>& last() const { return mParts[std::size_t(mLast)]; }

private:
    std::array<WrittenPart<Value>, 2> mParts;
    int mCount = 0;
    int mLast = 0;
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
    const WrittenPart<QPen>& penAttributes(const QPen& pen);
    const WrittenPart<QBrush>& brushAttributes(const QBrush& brush);
    const WrittenPart<QFont>& fontAttributes(const QFont& font);
    void vectorEffect(QString& out) const;
    void writePathData(const QPainterPath& path);
    const QString& markerSize(qreal value);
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
    WrittenParts<QBrush> mBrushes;
    // The last state's pen: texts are filled with its colour, and none are drawn without one.
    WrittenParts<QPen> mPens;
    WrittenParts<QFont> mFonts;
    // The texts of the last sizes markers gave: the cells of a page mostly share a few.
    std::array<std::pair<qreal, QString>, 4> mMarkerSizes;
    std::size_t mNextMarkerSize = 0;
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

const WrittenPart<QBrush>& PrintPageEngine::brushAttributes(const QBrush& brush) {
    const auto [part, fresh] = mBrushes.take(brush);
    if (!fresh)
        return *part;
    switch (brush.style()) {
    case Qt::SolidPattern:
        appendAttribute(part->all, "fill", brush.color());
        appendNumberAttribute(part->withText, "fill-opacity", brush.color().alphaF());
        part->all += part->withText;
        break;
    case Qt::NoBrush:
        appendAttribute(part->all, "fill", "none");
        break;
    default:
        part->plain = false;
        break;
    }
    return *part;
}

const WrittenPart<QPen>& PrintPageEngine::penAttributes(const QPen& pen) {
    const auto [part, fresh] = mPens.take(pen);
    if (!fresh)
        return *part;
    QString& all = part->all;
    QString& kept = part->withText;
    part->none = pen.style() == Qt::NoPen;
    switch (pen.style()) {
    case Qt::NoPen:
        part->stroke = QStringLiteral("none");
        appendAttribute(all, "stroke", "none");
        return *part;
    case Qt::SolidLine:
    case Qt::DashLine:
    case Qt::DotLine:
    case Qt::DashDotLine:
    case Qt::DashDotDotLine:
    case Qt::CustomDashLine:
        Piece(part->stroke) << pen.color();
        appendNumber(part->strokeOpacity, pen.color().alphaF());
        appendAttribute(all, "stroke", part->stroke);
        appendAttribute(all, "stroke-opacity", part->strokeOpacity);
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
        part->plain = false;
        return *part;
    }
    if (pen.widthF() == 0)
        appendAttribute(all, "stroke-width", "1");
    else
        appendNumberAttribute(all, "stroke-width", pen.widthF());
    switch (pen.capStyle()) {
    case Qt::FlatCap: appendAttribute(all, "stroke-linecap", "butt"); break;
    case Qt::SquareCap: appendAttribute(all, "stroke-linecap", "square"); break;
    case Qt::RoundCap: appendAttribute(all, "stroke-linecap", "round"); break;
    default: part->plain = false; break;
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
    default: part->plain = false; break;
    }
    return *part;
}

// The four font attributes; a group holding a text keeps them, any other group loses them.
const WrittenPart<QFont>& PrintPageEngine::fontAttributes(const QFont& font) {
    const auto [part, fresh] = mFonts.take(font);
    if (!fresh)
        return *part;
    const QString family = font.family();
    part->plain = isPlainName(family, true);
    QString& out = part->all;
    static const QString kFamily = QStringLiteral("font-family");
    PrintPageWriter::appendAttribute(out, QStringRef(&kFamily), QStringRef(&family));
    if (font.pixelSize() == -1)
        appendNumberAttribute(out, "font-size", font.pointSizeF() * mResolution / 72);
    else
        appendAttribute(out, "font-size", QString::number(font.pixelSize()));
    int weight = font.weight();
    switch (weight) {
    case QFont::Light: weight = 100; break;
    case QFont::Normal: weight = 400; break;
    case QFont::Bold: weight = 700; break;
    default: weight *= 10; break;
    }
    appendNumberAttribute(out, "font-weight", qreal(weight));
    appendAttribute(out, "font-style", font.italic() ? "italic" : "normal");
    return *part;
}

void PrintPageEngine::updateState(const QPaintEngineState& given) {
    if (mDepth > 1)
        closeGroup();
    const WrittenPart<QBrush>& brush = brushAttributes(given.brush());
    const WrittenPart<QPen>& pen = penAttributes(given.pen());
    const WrittenPart<QFont>& font = fontAttributes(given.font());
    if (!brush.plain || !pen.plain || !font.plain)
        refuse();
    openGroup();
    QString& kept = mGroups[mDepth - 1].withText;
    mOut += brush.all;
    kept += brush.withText;
    mOut += pen.all;
    kept += pen.withText;
    const int transform = mOut.size();
    const QTransform matrix = given.transform();
    Piece(mOut) << " transform=\"matrix(" << matrix.m11() << ',' << matrix.m12() << ',' << matrix.m21() << ','
                << matrix.m22() << ',' << matrix.dx() << ',' << matrix.dy() << ")\"";
    kept += mOut.midRef(transform);
    kept += font.all;
    if (!qFuzzyIsNull(given.opacity() - 1)) {
        const int opacity = mOut.size();
        appendNumberAttribute(mOut, "opacity", given.opacity());
        kept += mOut.midRef(opacity);
    }
}

const QString& PrintPageEngine::markerSize(qreal value) {
    for (const auto& [known, text] : mMarkerSizes)
        if (!text.isNull() && known == value && std::signbit(known) == std::signbit(value))
            return text;
    auto& slot = mMarkerSizes[mNextMarkerSize++ % mMarkerSizes.size()];
    slot = {value, number(value)};
    return slot.second;
}

void PrintPageEngine::drawRects(const QRectF* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const QRectF& rect = rects[i];
        // The markers are known by their corner as the rewrite reads it back from the text.
        if (rect.x() < -999000 && rect.y() < -999000) {
            if (const PageMarker marker = pageMarkerAt(markerCoordinate(rect.x()), markerCoordinate(rect.y()));
                marker != PageMarker::None) {
                // Only the markers that begin a clip or a scale say anything by their size.
                const bool sized = marker == PageMarker::BeginClip || marker == PageMarker::BeginScale;
                mMarkers.note(marker, sized ? markerSize(rect.width()) : QString(), sized ? markerSize(rect.height()) : QString());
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
    writePathData(path);
    mWriter.endElement();
}

void PrintPageEngine::writePathData(const QPainterPath& path) {
    Piece d(mOut);
    d << " d=\"";
    const int count = path.elementCount();
    const auto point = [&](const QPainterPath::Element& e) { d << e.x << ',' << e.y; };
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d << 'M';
            point(e);
            break;
        case QPainterPath::LineToElement:
            d << 'L';
            point(e);
            break;
        case QPainterPath::CurveToElement:
            d << 'C';
            point(e);
            ++i;
            while (i < count) {
                const QPainterPath::Element& data = path.elementAt(i);
                if (data.type != QPainterPath::CurveToDataElement) {
                    --i;
                    break;
                }
                d << ' ';
                point(data);
                ++i;
            }
            break;
        default:
            break;
        }
        if (i != count - 1)
            d << ' ';
    }
    d << '"';
}

void PrintPageEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    if (mode == PolylineMode) {
        noteElement(false);
        startElement("polyline");
        appendAttribute(mOut, "fill", "none");
        vectorEffect(mOut);
        {
            Piece list(mOut);
            list << " points=\"";
            for (int i = 0; i < count; ++i)
                list << points[i].x() << ',' << points[i].y() << ' ';
            list << '"';
        }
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
    mOut += QLatin1String(" xlink:href=\"data:image/png;base64,");
    mOut += QLatin1String(data.toBase64());
    mOut += QLatin1Char('"');
    mWriter.endElement();
}

void PrintPageEngine::drawTextItem(const QPointF& point, const QTextItem& item) {
    const WrittenPart<QPen>& pen = mPens.last();
    if (pen.none)
        return;
    QString text = item.text();
    const WrittenPart<QFont>& font = fontAttributes(item.font());
    // A text item without characters is drawn as a path by Qt's engine.
    if (text.isEmpty() || !isPlainXmlText(text, true) || !font.plain) {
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
    appendAttribute(mOut, "fill", pen.stroke);
    appendAttribute(mOut, "fill-opacity", pen.strokeOpacity);
    appendAttribute(mOut, "stroke", "none");
    appendAttribute(mOut, "xml:space", "preserve");
    appendNumberAttribute(mOut, "x", point.x());
    appendNumberAttribute(mOut, "y", point.y());
    mOut += font.all;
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
