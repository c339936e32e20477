// Local files and the resources built into the program.

#include <jexrt/runtime/resource_loader.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/context_property.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/shell.h>

#include <jex/files/regular_file.h>
#include <jex/logging/log.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace jex {

namespace {

// Files are read in steps of this size into one reused buffer.
constexpr qint64 kReadStep = 262144;

constexpr std::int64_t kDefaultBodySizeLimit = files::kReadLimit;

} // namespace

std::int64_t ResourceLoader::bodySizeLimit(const loader::Request& request) const {
    if (!request.responseBodySavePath().empty())
        return std::numeric_limits<std::int64_t>::max();
    const std::int64_t limit =
        context().property().get(qname_t::fromString(string_t(u"app.settings.max_load_size")),
                                 Primitive::Integer(kDefaultBodySizeLimit)).toInteger();
    return std::min(limit > 0 ? limit : kDefaultBodySizeLimit, loader::kMostBodyInMemory);
}

const char16_t* ResourceLoader::ext2mimeType(const symbol_t& extension) {
    static const struct {
        const char16_t* extension;
        std::size_t length;
        const char16_t* type;
    } kTypes[] = {
        {u"xml", 3, u"text/xml"}, {u"csv", 3, u"text/csv"}, {u"svg", 3, u"text/svg"},
        {u"jex", 3, u"text/jex"}, {u"jxe", 3, u"text/jxe"}, {u"txt", 3, u"text/plain"},
    };
    for (const auto& type : kTypes) {
        if (extension == symbol_t::fromStringLiteral(type.extension, type.length))
            return type.type;
    }
    return u"application/octet-stream";
}

loader::Future ResourceLoader::loadFromFile(loader::Request&& request, const QString& localPath) {
    const ActorStatusNotifier receiving(context(), ContextStatus::NetworkDown);
    const loader::RequestId id = request.id();
    recordAccess(request.url());
    Log::i(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id.id() << "] Load from file - " << localPath; });
    if (request.verb() != loader::Verb::Get)
        throw exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"invalid HTTP method"));
    throwIfCanceled();

    QFile file(localPath);
    if (!file.exists()) {
        // A 404 is the answer, as a server's is: a caller that needed the resource reports its error.
        Log::w(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id.id() << "] Failed : not found"; });
        return loader::Future(context(), loader::Response(request, 404, binary_t()));
    }
    if (!files::openRegularFile(file)) {
        Log::e(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id.id() << "] Failed : cannot open"; });
        return loader::Future(context(), loader::Response(request, 403, binary_t()));
    }
    const QFileInfo info(localPath);
    const std::int64_t limit = bodySizeLimit(request);
    loader::checkBodySize(file.size(), limit);
    throwIfCanceled();
    std::unique_ptr<loader::ResponseBody> body = request.createResponseBody(binary_t());
    QByteArray buffer(int(kReadStep), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        throwIfCanceled();
        const qint64 count = file.read(buffer.data(), kReadStep);
        if (count < 0) {
            Log::e(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id.id() << "] Failed : read"; });
            return loader::Future(context(), loader::Response(request, 500, binary_t()));
        }
        if (count == 0)
            break;
        // The file may grow while it is read.
        total += count;
        loader::checkBodySize(total, limit);
        body->write(buffer, 0, count);
    }
    body->finalize();
    file.close();
    Log::d(LogType::Runtime, [&](QTextStream& ts) { ts << "Req[" << id.id() << "] End:200 " << total << "[byte]"; });

    loader::Response response(request, 200, std::move(body));
    response.setHeader(symbol_t::fromStringLiteral(u"Last-Modified", 13),
                       string_t(info.lastModified().toString(Qt::RFC2822Date)));
    response.setHeader(symbol_t::fromStringLiteral(u"Content-Type", 12),
                       string_t(ext2mimeType(symbol_t(string_t(info.suffix())))));
    offerToCache(response);
    return loader::Future(context(), std::move(response));
}

} // namespace jex
