// Saving a compatible print-stream document: a fresh paper-information chunk, every page's raw
// chunk bytes as they were read, and the end marker, each handed to the file object's "write".

#include <jex_compat/objects/print_stream_document_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>

#include <jex/types/strings.h>

#include <QTextCodec>
#include <QtEndian>

namespace jex::objects::compatible {

using core::sym;

namespace {

// The version with exactly one decimal, rounded half up: 2.96 is "3.0", 3.14 "3.1".
QString versionText(double version) {
    const auto e = static_cast<std::int64_t>(version * 10 + 0.5);
    return QString::number(e / 10) + QLatin1Char('.') + QString::number(e % 10);
}

bool breaksLines(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace

QByteArray PrintStreamDocumentObject::paperInfoChunk() const {
    const QString& title = this->title().q_str();
    const QString& type = dataType().q_str();
    const QString& key = this->key().q_str();
    // A line break would start a line of its own ("key=", "[paper]") in the reader's eyes.
    if (breaksLines(title) || breaksLines(type) || breaksLines(key))
        return {};
    const QString version = versionText(this->version());
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("[printstream]") + crlf + QStringLiteral("version=") + version + crlf +
                         QStringLiteral("title=") + title + crlf + QStringLiteral("datatype=") + type + crlf +
                         QStringLiteral("key=") + key + crlf + crlf + QStringLiteral("[paper]") + crlf +
                         QStringLiteral("size=") + strings::from(std::int64_t(paperSize())).q_str() + crlf +
                         QStringLiteral("width=") + strings::from(width()).q_str() + crlf +
                         QStringLiteral("height=") + strings::from(height()).q_str() + crlf +
                         QStringLiteral("orientation=") + strings::from(std::int64_t(orientation())).q_str() + crlf +
                         crlf + QStringLiteral("[origin]") + crlf + QStringLiteral("x=") +
                         strings::from(marginLeft()).q_str() + crlf + QStringLiteral("y=") +
                         strings::from(marginTop()).q_str() + crlf;
    // The reader takes the text of a stream below version 3 as Shift-JIS, later ones as UTF-8:
    // the text is written as it will be read, and text that encoding cannot hold is refused.
    QByteArray bytes;
    if (version.toDouble() < 3) {
        QTextCodec* sjis = QTextCodec::codecForName("Shift-JIS");
        if (sjis == nullptr || !sjis->canEncode(text))
            return {};
        bytes = sjis->fromUnicode(text);
    } else {
        bytes = text.toUtf8();
    }
    QByteArray header(24, '\0');
    const quint32 fields[] = {1, quint32(bytes.size()), quint32(bytes.size()), 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        qToLittleEndian(fields[i], header.data() + 4 * i);
    return header + bytes;
}

Variant PrintStreamDocumentObject::fncSaveDocument(Args&& args) {
    if (args.empty())
        fail(23);
    const LocalReference file = args[0].toReference(context(), TypeInfo::Any());
    if (!file)
        fail(23);
    const Method::Accessor write = file->method(sym(u"write"), -1);
    if (!write)
        fail(23);
    const QByteArray info = paperInfoChunk();
    if (info.isEmpty())
        fail(23);
    const auto put = [&](const QByteArray& bytes) {
        std::vector<Variant> chunk;
        chunk.emplace_back(Primitive::Binary(binary_t(bytes)));
        write.invoke(std::move(chunk), false);
    };
    put(info);
    for (std::int64_t n = 1; n <= pageCount(); ++n)
        put(svgPage(n) ? svgPage(n)->stream() : QByteArray());
    put(QByteArray(24, '\0'));
    return Variant();
}

} // namespace jex::objects::compatible
