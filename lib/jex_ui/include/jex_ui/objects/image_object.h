#pragma once

// The script class "JEX::Common::UI::Image": the picture value of the system, a still picture
// and, for animated data, a movie. Pictures are read through Qt's image plug-ins (SVG through
// Qt's SVG plug-in) and saved as BMP, JPEG or PNG.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QBuffer>
#include <QDomDocument>
#include <QImage>
#include <QMovie>
#include <QPixmap>
#include <QSize>

#include <memory>
#include <vector>

namespace jex::objects::ui {

// A movie over its own copy of the bytes.
class QJEXMovie : public QMovie {
    Q_OBJECT

public:
    QJEXMovie() = default;
    QJEXMovie(const QJEXMovie& other);
    QJEXMovie& operator=(const QJEXMovie& other);
    ~QJEXMovie() override;

    // A null array leaves the movie without a device.
    void setData(const QByteArray& data);

private:
    QBuffer mBuffer;
};

namespace constants {
enum class ImageType : std::int64_t { BMP = 0, JPEG = 1, PNG = 2 };
} // namespace constants

class ImageObject : public core::Object {
public:
    ImageObject(ActorContext& context, const Class& cls, const symbol_t& subType, const QPixmap& pixmap = QPixmap());
    ~ImageObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    static Reference::Local<IJEXObject> fromQPixmap(ActorContext& context, const QPixmap& pixmap);
    static Reference::Local<IJEXObject> fromQImage(ActorContext& context, const QImage& image);
    // A new Image loaded from the value as "loadImage" loads it.
    static Reference::Local<IJEXObject> fromStream(ActorContext& context, Variant&& value);
    // A new Image of the bytes that readData gives; throws as "loadImage" does.
    static Reference::Local<ImageObject> fromData(ActorContext& context, const binary_t& data);
    // The bytes of a picture source: a readable's contents, an XML document's SVG, a URL's body.
    static binary_t readData(ActorContext& context, Variant&& value);
    const QPixmap& getQPixmap() const { return mPixmap; }
    const QJEXMovie& getQMovie() const { return mMovie; }

    // A picture's pixels are allocated whole, 4 bytes each, whatever its file claims: one that
    // needs more than the machine's memory or more than one Qt picture holds (2^31 - 1 bytes),
    // or a row wider than Qt's pictures take, is refused on load and never made by the image
    // filters.
    static bool fitsSizeLimit(const QSize& size);
    // Why a picture of the size is refused ("a picture of W x H pixels is too large: ..."), or
    // an empty text when it fits.
    static QString sizeRefusal(const QSize& size);
    // Throws Format_ImageTooLarge with the refusal when a picture of the size is refused.
    static void refuseTooLarge(const QSize& size);

    // The SVG document with its raster picture references turned into data URIs. References
    // are fetched only from the document's own origin (scheme, host and port), so a document
    // from the network never reads local files.
    static QDomDocument expandSvgImage(ActorContext& context, const QDomDocument& document, const string_t& url);
    // The same for an XML document object (its document and its "documentURI"); an empty
    // document for any other object.
    static QDomDocument expandSvgImage(const Reference::Local<IJEXObject>& object);

protected:
    // For classes that change the picture itself; the movie stays as it is.
    void setQPixmap(const QPixmap& pixmap) { mPixmap = pixmap; }
    void onCloning(IJEXObject& target) const override;
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

private:
    void loadData(const binary_t& bytes);
    Variant fncLoadImage(std::vector<Variant>&& args);
    Variant fncRemoveImage(std::vector<Variant>&& args);
    Variant fncSetMaskColor(std::vector<Variant>&& args);
    Variant fncSave(std::vector<Variant>&& args) const;
    static Variant fncFromQPixmap(ActorContext& context, std::vector<Variant>&& args);

    QPixmap mPixmap;
    QJEXMovie mMovie;

    JEX_CORE_CLASS_GLUE(ImageObject)
};

} // namespace jex::objects::ui
