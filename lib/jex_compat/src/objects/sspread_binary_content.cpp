// The bytes of a picture or file the spreadsheet control is handed: from an object that reads
// them, or from the place of a resource.

#include <jex_compat/objects/exception_object.h>
#include <jex_compat/objects/sspread_base_object.h>

#include "objects/sspread_export_helpers.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/loader_request.h>
#include <jexrt/runtime/loader_response.h>
#include <jexrt/runtime/resource_loader.h>

#include <QUrl>

namespace jex::objects::compatible {

namespace {

[[noreturn]] void unreadableObject(const ActorContext& context) {
    ExceptionObject::throwException(context, string_t(u"EXT"), 24, string_t(), string_t(), string_t(), string_t());
}

[[noreturn]] void resourceRefused(const ActorContext& context, std::int64_t status) {
    QString text = QStringLiteral("HTTP %1").arg(status);
    if (status == 404)
        text += QStringLiteral(": 要求したオブジェクトは見つかりませんでした");
    ExceptionObject::throwException(context, string_t(u"JEX"), 331, string_t(text), string_t(), string_t(),
                                    string_t());
}

// The place a text names: absolute, drive and UNC-style paths are local files, so a path never
// turns into a fetch from a network host.
QUrl resourceUrl(const ResourceLoader& loader, const QString& text) {
    if ((text.size() > 1 && text[1] == u':') || text.startsWith(QStringLiteral("\\\\")) || text.startsWith(u'/'))
        return QUrl::fromLocalFile(text);
    return loader.resolveUrl(QUrl(text, QUrl::TolerantMode));
}

} // namespace

std::optional<QByteArray> SSpreadBaseObject::loadFromVariant(const Variant& value) {
    if (IJEXObject* object = value.object()) {
        Method::Accessor read = object->method(symbol_t(string_t(u"readBinary")), -1);
        if (!read)
            read = object->method(symbol_t(string_t(u"read")), -1);
        if (read && read.spec().minArgs() == 0) {
            Variant result;
            try {
                result = read.invoke({}, false);
            } catch (const jex_exception&) {
                unreadableObject(context());
            }
            if (result.isNull() || result.isNullReference())
                unreadableObject(context());
            const binary_t bytes = result.toBinary();
            if (bytes->isEmpty())
                unreadableObject(context());
            return *bytes;
        }
    }
    ResourceLoader& loader = context().resourceLoader();
    const QUrl url = resourceUrl(loader, value.toString().q_str());
    const QString scheme = url.scheme().toLower();
    // Only local files, the application's assets and the web; the loader applies its security level.
    if (scheme != QLatin1String("file") && scheme != QLatin1String("assets") && scheme != QLatin1String("http") &&
        scheme != QLatin1String("https"))
        unreadableObject(context());
    loader::Request request(url);
    request.setCacheMode(loader::CacheControl::Cache);
    const loader::Response response = loader.load(std::move(request));
    if (response.statusCode() != 200)
        resourceRefused(context(), response.statusCode());
    const binary_t body = response.body();
    if (body->isEmpty())
        return std::nullopt;
    return *body;
}

bool SSpreadBaseObject::loadIntoFile(const Variant& value, TempFile& file) {
    const std::optional<QByteArray> bytes = loadFromVariant(value);
    if (!bytes)
        return false;
    file.create();
    return file.write(*bytes);
}

} // namespace jex::objects::compatible
