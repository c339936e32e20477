// The picture value: loading from URLs and readable objects, still pictures and animations,
// saving, masking, and the SVG documents whose raster pictures become data URIs.

#include <jex_ui/objects/image_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/color_object.h>

#include "base/ui_declaration.h"

#include <jex_core/xml_declared_encoding.h>

#include <jexrt/interfaces/xml_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/type_estimator.h>

#include <jex/types/assert.h>
#include <jex/types/out_of_memory.h>

#include <QBitmap>
#include <QDataStream>
#include <QDir>
#include <QImageReader>
#include <QtEndian>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <utility>

namespace jex::objects::ui {

QJEXMovie::QJEXMovie(const QJEXMovie& other) : QMovie() {
    setData(other.mBuffer.data());
}

QJEXMovie& QJEXMovie::operator=(const QJEXMovie& other) {
    if (this != &other)
        setData(other.mBuffer.data());
    return *this;
}

QJEXMovie::~QJEXMovie() {
    setDevice(nullptr);
}

void QJEXMovie::setData(const QByteArray& data) {
    setDevice(nullptr);
    mBuffer.close();
    if (data.isNull())
        return;
    mBuffer.setData(data);
    mBuffer.open(QIODevice::ReadOnly);
    setDevice(&mBuffer);
}

namespace {

// A reader of the data, the format told by the content.
struct DataReader {
    explicit DataReader(const QByteArray& data) {
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setDecideFormatFromContent(true);
    }
    bool isIcon() {
        const QByteArray format = reader.format();
        return format == "ico" || format == "cur";
    }

    QBuffer buffer;
    QImageReader reader;
};

// Why the picture that the header of a PNG or BMP file claims is too large for its reader,
// which then gives no size: libpng takes at most 1,000,000 pixels a side, Qt's BMP reader at
// most 16384 x 16384 pixels. Empty when the data claims no such size.
QString claimedSizeRefusal(const QByteArray& data) {
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    // The signature, then the IHDR chunk's length and type, then its width and height.
    if (data.size() >= 24 && data.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n")) && data.mid(12, 4) == "IHDR") {
        constexpr std::uint32_t kSide = 1000000;
        const std::uint32_t width = qFromBigEndian<quint32>(bytes + 16);
        const std::uint32_t height = qFromBigEndian<quint32>(bytes + 20);
        const QString size = ImageObject::sizeRefusal(QSize(int(std::min<std::uint32_t>(width, INT_MAX)),
                                                            int(std::min<std::uint32_t>(height, INT_MAX))));
        if (!size.isEmpty())
            return size;
        if (width > kSide || height > kSide)
            return QStringLiteral("a PNG picture of %1 x %2 pixels is too large: the PNG reader takes at most %3 pixels a "
                                  "side")
                .arg(width)
                .arg(height)
                .arg(kSide);
        return QString();
    }
    // "BM", then the info header's size at 14 and its width and height at 18 and 22.
    if (data.size() >= 26 && data.startsWith("BM") && qFromLittleEndian<quint32>(bytes + 14) >= 40) {
        constexpr std::int64_t kPixels = std::int64_t(16384) * 16384;
        const std::int64_t width = std::abs(std::int64_t(qFromLittleEndian<qint32>(bytes + 18)));
        const std::int64_t height = std::abs(std::int64_t(qFromLittleEndian<qint32>(bytes + 22)));
        const QString size = ImageObject::sizeRefusal(QSize(int(std::min<std::int64_t>(width, INT_MAX)),
                                                            int(std::min<std::int64_t>(height, INT_MAX))));
        if (!size.isEmpty())
            return size;
        if (width * height > kPixels)
            return QStringLiteral("a BMP picture of %1 x %2 pixels is too large: the BMP reader takes at most %3 pixels")
                .arg(width)
                .arg(height)
                .arg(kPixels);
    }
    return QString();
}

// A still picture of the data, refused when it cannot be read or is larger than the limit. Of
// an icon's pictures the largest is taken, and of those the deepest.
QImage decodeStill(const QByteArray& data) {
    DataReader read(data);
    QImageReader& reader = read.reader;
    if (read.isIcon() && reader.imageCount() > 1) {
        int best = 0;
        std::pair<std::int64_t, int> largest(-1, -1);
        for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
            const QSize size = reader.size();
            const std::pair<std::int64_t, int> found(std::int64_t(size.width()) * size.height(),
                                                     QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel());
            if (size.isValid() && found > largest) {
                largest = found;
                best = i;
            }
        }
        reader.jumpToImage(best);
    }
    const QSize declared = reader.size();
    if (declared.isValid())
        ImageObject::refuseTooLarge(declared);
    else if (const QString refusal = claimedSizeRefusal(data); !refusal.isEmpty())
        throw exceptions::UI::Image::Format_ImageTooLarge(string_t(refusal));
    const QImage image = reader.read();
    // Pixels of an allowed size that find no room are out of memory, not a bad file.
    if (image.isNull() && declared.isValid() && QImage(declared, QImage::Format_ARGB32).isNull())
        throw outOfMemory(std::uint64_t(declared.width()) * std::uint64_t(declared.height()) * 4, MemoryUnit::Bytes);
    if (image.isNull())
        throw exceptions::UI::Image::Format_InvalidImageFile();
    ImageObject::refuseTooLarge(image.size());
    return image;
}

// Whether the data plays as an animation: a format that animates, with more than one frame (or
// an unknown count). An icon's several pictures are its sizes, not frames.
bool isAnimation(const QByteArray& data) {
    DataReader read(data);
    return read.reader.supportsAnimation() && !read.isIcon();
}

loader::Response fetch(ActorContext& context, const QUrl& url) {
    loader::Request request(url);
    request.setCacheMode(loader::CacheControl::Cache);
    return context.resourceLoader().load(std::move(request));
}

const char* mediaTypeOf(const QString& reference) {
    const QString lower = reference.toLower();
    if (lower.endsWith(QLatin1String("gif")))
        return "image/gif";
    if (lower.endsWith(QLatin1String("png")))
        return "image/png";
    if (lower.endsWith(QLatin1String("jpg")) || lower.endsWith(QLatin1String("jpeg")))
        return "image/jpeg";
    return nullptr;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

} // namespace

ImageObject::ImageObject(ActorContext& context, const Class& cls, const symbol_t& subType, const QPixmap& pixmap)
    : core::Object(context, cls, subType), mPixmap(pixmap) {}

ImageObject::~ImageObject() = default;

bool ImageObject::fitsSizeLimit(const QSize& size) {
    return sizeRefusal(size).isEmpty();
}

QString ImageObject::sizeRefusal(const QSize& size) {
    // Qt's pictures count a row's bits in an int.
    constexpr std::int64_t kWidestRow = (std::numeric_limits<int>::max() - 31) / 32;
    const std::int64_t width = std::max(size.width(), 0);
    const std::int64_t height = std::max(size.height(), 0);
    if (width > kWidestRow)
        return QStringLiteral("a picture %1 pixels wide is too large: a picture is at most %2 pixels wide")
            .arg(width)
            .arg(kWidestRow);
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const std::uint64_t memory = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 4;
    if (memory > 0 && bytes > memory)
        return QStringLiteral("a picture of %1 x %2 pixels is too large: it needs %3 bytes, more than the %4 bytes of this "
                              "machine's memory")
            .arg(width)
            .arg(height)
            .arg(bytes)
            .arg(memory);
    // Qt's pictures count their bytes in an int in places (its transformations among them).
    constexpr std::uint64_t kLargestPicture = std::uint64_t(std::numeric_limits<int>::max());
    if (bytes > kLargestPicture)
        return QStringLiteral("a picture of %1 x %2 pixels is too large: it needs %3 bytes, more than the %4 bytes one "
                              "picture holds")
            .arg(width)
            .arg(height)
            .arg(bytes)
            .arg(kLargestPicture);
    return QString();
}

void ImageObject::refuseTooLarge(const QSize& size) {
    const QString refusal = sizeRefusal(size);
    if (!refusal.isEmpty())
        throw exceptions::UI::Image::Format_ImageTooLarge(string_t(refusal));
}

const ClassSpec& ImageObject::spec() {
    constexpr MethodModifier N = MethodModifier::None;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::Image"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(1), sym(u"ImageType"), EnumType::Enum,
                  {constant(u"BMP", 0), constant(u"JPEG", 1), constant(u"PNG", 2)})},
        {},
        {declareMethod(ApiInfo::hidden(4), u"<fromQPixmap>", MethodModifier::Constant,
                       {signature(u"Image (bin qpixmap)")})},
        {
            declareProperty(ApiInfo(1), u"width", PropertyModifier::Readable, u"int"),
            declareProperty(ApiInfo(1), u"height", PropertyModifier::Readable, u"int"),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", N,
                          {signature(u"void ()"), signature(u"void (str url)"),
                           signature(u"void (readable readable_obj)")}),
            declareMethod(ApiInfo(1), u"loadImage", N,
                          {signature(u"void (str url)"), signature(u"void (readable readable_obj)")}),
            declareMethod(ApiInfo(1), u"removeImage", N, {signature(u"void ()")}),
            declareMethod(ApiInfo(1), u"save", MethodModifier::Constant,
                          {signature(u"void (writable writable_obj, int format[, int quarity])")}),
            declareMethod(ApiInfo::hidden(5), u"setMaskColor", N,
                          {signature(u"void (Color mask)"), signature(u"void  (str colorName)"),
                           signature(u"void  (int argb)")}),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ImageObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ImageObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> ImageObject& { return *static_cast<ImageObject*>(object); };
    cls->registerMemberProperty(
        sym(u"width"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mPixmap.width())); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"height"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mPixmap.height())); }, {},
        TypeInfo::Integer(false), N);
    cls->registerStaticMethod(sym(u"<fromQPixmap>"), 4, &ImageObject::fncFromQPixmap);
    const auto bind = [&](const char16_t* name, Variant (ImageObject::*member)(std::vector<Variant>&&)) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [of, member](IJEXObject* o, std::vector<Variant>&& args) { return (of(o).*member)(std::move(args)); }, N);
    };
    bind(u"<init>", &ImageObject::fncLoadImage);
    bind(u"loadImage", &ImageObject::fncLoadImage);
    bind(u"removeImage", &ImageObject::fncRemoveImage);
    cls->registerMemberMethod(
        sym(u"save"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncSave(std::move(args)); }, N);
    cls->registerMemberMethod(
        sym(u"setMaskColor"), 5,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncSetMaskColor(std::move(args)); }, N);
    return cls;
}

binary_t ImageObject::readData(ActorContext& context, Variant&& value) {
    Variant readable;
    if (TypeEstimator::Estimate(context, Variant(value), TypeInfo::Readable(false),
                                [&readable](Variant&& fitted) { readable = std::move(fitted); },
                                TypeEstimator::Config::None) == 0) {
        const Engine::Invocable read =
            context.engine().findInvocable(readable.toReference(context, TypeInfo()), sym(u"read"), -1);
        return read.first ? read.first.invoke({}, false).toBinary() : binary_t();
    }
    static const qname_t xmlDocument = className(u"JEX::Common::Core::XmlDocument");
    // In the encoding the document declares, which the picture's reader follows; markup it
    // cannot hold gives no bytes, told in the log, and so no picture.
    if (IJEXObject* object = value.object(); object && object->cls().inheritsFrom(xmlDocument))
        return binary_t(objects::core::xml::declaredBytes(expandSvgImage(value.toReference(context, TypeInfo())), "Image")
                            .value_or(QByteArray()));
    const loader::Response response = fetch(context, QUrl(value.toQString(), QUrl::TolerantMode));
    checkHttpStatus(response);
    return response.body();
}

Variant ImageObject::fncLoadImage(std::vector<Variant>&& args) {
    if (args.empty())
        return Variant();
    loadData(readData(context(), std::move(args[0])));
    return Variant();
}

void ImageObject::loadData(const binary_t& bytes) {
    const QByteArray data = bytes->isNull() ? QByteArray("") : QByteArray(bytes);
    mMovie.setData(data);
    if (mMovie.isValid() && mMovie.frameCount() != 1 && isAnimation(data)) {
        // An animation's frames are decoded as it plays: its first frame tells its size.
        if (!fitsSizeLimit(mMovie.frameRect().size())) {
            const QSize size = mMovie.frameRect().size();
            mMovie.setData(QByteArray());
            refuseTooLarge(size);
        }
        // A signature over data whose first frame no reader decodes is no picture.
        try {
            decodeStill(data);
        } catch (...) {
            mMovie.setData(QByteArray());
            throw;
        }
        return;
    }
    mMovie.setData(QByteArray());
    mPixmap = QPixmap::fromImage(decodeStill(data));
}

Variant ImageObject::fncRemoveImage(std::vector<Variant>&&) {
    mPixmap = QPixmap();
    mMovie.setData(QByteArray());
    return Variant();
}

Variant ImageObject::fncSetMaskColor(std::vector<Variant>&& args) {
    if (args[0].isNull()) {
        mPixmap.setMask(QBitmap());
        return Variant();
    }
    const QColor color = ColorObject::convertToQColor(args[0]);
    mPixmap.setMask(mPixmap.createMaskFromColor(color, Qt::MaskInColor));
    return Variant();
}

Variant ImageObject::fncSave(std::vector<Variant>&& args) const {
    const Reference::Local<IJEXObject> target = args[0].toReference(context(), TypeInfo());
    // A format is one of the constants, a whole number, or the name of one. Anything else is
    // none though most read as the number 0 (BMP): null, nothing (a member not found), a
    // boolean, a date, an object, a text that names no format.
    std::int64_t format = -1;
    if (!args[1].isReference()) {
        const Primitive given = args[1].toPrimitive();
        if (given.isString() || given.isNativeString()) {
            const QString text = given.toString().q_str();
            const char* const names[] = {"BMP", "JPEG", "PNG"};
            for (std::int64_t i = 0; i < 3; ++i)
                if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
                    format = i;
        } else if (given.isInteger()) {
            format = given.getInteger();
        } else if ((given.isNumber() || given.isFixed()) && given.toNumber() == std::trunc(given.toNumber())) {
            format = std::int64_t(std::clamp(given.toNumber(), -1.0, 3.0));
        }
    }
    const int quality = args.size() > 2 ? int(args[2].toInteger()) : 100;
    const char* name = format == 0 ? "BMP" : format == 1 ? "JPEG" : format == 2 ? "PNG" : nullptr;
    if (!name)
        throw exceptions::UI::Image::Format_InvalidImageFormat();
    const Engine::Invocable write =
        target ? context().engine().findInvocable(target, sym(u"write"), -1) : Engine::Invocable();
    if (!write.first)
        return Variant();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    mPixmap.save(&buffer, name, format == 1 ? quality : -1);
    buffer.close();
    write.first.invoke({Variant(Primitive::Binary(binary_t(bytes)))}, false);
    return Variant();
}

Variant ImageObject::fncFromQPixmap(ActorContext& context, std::vector<Variant>&& args) {
    const QByteArray bytes = args[0].toBinary();
    QDataStream stream(bytes);
    QPixmap pixmap;
    stream >> pixmap;
    return Variant(fromQPixmap(context, fitsSizeLimit(pixmap.size()) ? pixmap : QPixmap()));
}

Reference::Local<IJEXObject> ImageObject::fromQPixmap(ActorContext& context, const QPixmap& pixmap) {
    return Reference::Local<IJEXObject>(
        Reference::Local<ImageObject>::make(context, Class::getClassFromSpec(context, spec()), symbol_t(), pixmap));
}

Reference::Local<IJEXObject> ImageObject::fromQImage(ActorContext& context, const QImage& image) {
    return fromQPixmap(context, image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

Reference::Local<IJEXObject> ImageObject::fromStream(ActorContext& context, Variant&& value) {
    std::vector<Variant> args;
    args.push_back(std::move(value));
    const Reference::Local<IJEXObject> object =
        Class::getClassFromSpec(context, spec()).instantiation(std::move(args), symbol_t(), symbol_t(), false);
    return dynamic_cast<ImageObject*>(object.get()) ? object : Reference::Local<IJEXObject>();
}

Reference::Local<ImageObject> ImageObject::fromData(ActorContext& context, const binary_t& data) {
    const auto image = Reference::Local<ImageObject>::make(context, Class::getClassFromSpec(context, spec()), symbol_t());
    image->loadData(data);
    return image;
}

QDomDocument ImageObject::expandSvgImage(const Reference::Local<IJEXObject>& object) {
    const auto* xml = dynamic_cast<const IJEXXmlDocumentObject*>(object.get());
    if (!xml)
        return QDomDocument();
    QDomDocument document;
    xml->getDocument(document);
    const string_t url = object->property(sym(u"documentURI"), -1).get().toString();
    return expandSvgImage(object->context(), document, url);
}

QDomDocument ImageObject::expandSvgImage(ActorContext& context, const QDomDocument& document, const string_t& url) {
    QStringList references;
    const QDomNodeList images = document.elementsByTagName(QStringLiteral("image"));
    for (int i = 0; i < images.count(); ++i) {
        const QString href = images.at(i).toElement().attribute(QStringLiteral("href"));
        if (!href.startsWith(QLatin1String("data:")) && mediaTypeOf(href) && !references.contains(href))
            references.append(href);
    }
    if (references.isEmpty())
        return document;

    QString baseText = url.q_str();
    if (baseText.startsWith(QLatin1String("file:///")))
        baseText = QDir::fromNativeSeparators(baseText);
    const QUrl base(baseText);
    QHash<QString, QString> dataUris;
    for (const QString& reference : references) {
        QUrl target(reference);
        if (!baseText.isEmpty() && !reference.startsWith(QLatin1String("http:")) &&
            !reference.startsWith(QLatin1String("https:")) && !reference.startsWith(QLatin1String("file:")))
            target = ResourceLoader::resolveUrl(target, base);
        // Only the document's own origin is asked: a document from the network must not embed
        // local files or make the application fetch from other hosts.
        if (baseText.isEmpty() || !sameOrigin(target, base))
            continue;
        const loader::Response response = fetch(context, target);
        if (response.statusCode() != 200)
            continue;
        const QByteArray body = response.body();
        dataUris.insert(reference, QStringLiteral("data:") + QLatin1String(mediaTypeOf(reference)) +
                                       QStringLiteral(";base64,") + QString::fromLatin1(body.toBase64()));
    }

    static const QString xlink = QStringLiteral("http://www.w3.org/1999/xlink");
    QDomDocument copy = document.cloneNode(true).toDocument();
    const QDomNodeList rewritten = copy.documentElement().elementsByTagName(QStringLiteral("image"));
    for (int i = 0; i < rewritten.count(); ++i) {
        QDomElement image = rewritten.at(i).toElement();
        QString reference = image.hasAttribute(QStringLiteral("href"))
                                ? image.attribute(QStringLiteral("href"))
                                : image.attribute(QStringLiteral("xlink:href"));
        if (!reference.isEmpty() && !dataUris.value(reference).isEmpty())
            reference = dataUris.value(reference);
        image.removeAttribute(QStringLiteral("href"));
        // A plain "xlink:href" beside the namespaced one would repeat the attribute.
        image.removeAttribute(QStringLiteral("xlink:href"));
        image.setAttributeNS(xlink, QStringLiteral("xlink:href"), reference);
    }
    return copy;
}

void ImageObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    auto* clone = dynamic_cast<ImageObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of an Image is an Image");
    clone->mPixmap = mPixmap.copy();
}

Variant ImageObject::fncInputOperator(std::vector<Variant>&& args) {
    if (const auto* image = dynamic_cast<const ImageObject*>(args[0].object())) {
        mPixmap = image->mPixmap.copy();
        return Variant(self());
    }
    return core::Object::fncInputOperator(std::move(args));
}

Variant ImageObject::fncOutputOperator(std::vector<Variant>&& args) const {
    if (auto* image = dynamic_cast<ImageObject*>(args[0].object())) {
        image->mPixmap = mPixmap.copy();
        return Variant(self());
    }
    return core::Object::fncOutputOperator(std::move(args));
}

} // namespace jex::objects::ui
