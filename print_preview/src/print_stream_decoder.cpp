#include <printwell/print_stream_decoder.h>

#include "paper_info_text.h"

#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <zlib.h>

namespace {

constexpr qsizetype headerSize = 24;

struct ChunkHeader
{
    quint32 reserved1;
    qint32 originalSize;
    quint32 storedSize;
    quint32 reserved2;
    quint32 chunkType;
    quint32 compression;
};

ChunkHeader readHeader(const char* p)
{
    auto word = [p](int i) { return qFromLittleEndian<quint32>(p + 4 * i); };
    return {word(0), static_cast<qint32>(word(1)), word(2), word(3), word(4), word(5)};
}

struct ImageKind
{
    const char* extension;
    const char* mimeType;
};

ImageKind imageKind(quint32 chunkType)
{
    switch (chunkType) {
    case 5: return {".jpg", "image/jpeg"};
    case 6: return {".bmp", "image/bmp"};
    default: return {".png", "image/png"};
    }
}

// A compressed payload counts only when it inflates completely to its stated size.
bool inflate(const char* stored, quint32 storedSize, qint32 originalSize, QByteArray& out)
{
    out = QByteArray(originalSize, Qt::Uninitialized);
    uLongf length = static_cast<uLongf>(originalSize);
    const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                              reinterpret_cast<const Bytef*>(stored), storedSize);
    return rc == Z_OK && length == static_cast<uLongf>(originalSize);
}

// Whether the first bytes of a stream can begin its first chunk, judged on as many of the
// header's words as have come: sizes a reader takes, a known type and compression. The first
// chunk is where bytes that are no print stream at all (an HTML page a server sent in its place,
// say) show it.
bool beginsAChunk(const char* p, qsizetype available)
{
    const auto word = [p](int i) { return qFromLittleEndian<quint32>(p + 4 * i); };
    const auto fits = [](quint32 size) { return size <= quint32(PrintStreamDecoder::maxChunkSize); };
    if (available >= 8 && !fits(word(1)))
        return false;
    if (available >= 12 && !fits(word(2)))
        return false;
    // An end chunk ends the stream whatever its type and compression say.
    if (available < 8 || word(1) == 0)
        return true;
    if (available >= 20 && word(4) > 7)
        return false;
    return available < 24 || word(2) == 0 || word(5) <= 1;
}

// What bytes that are no print stream are, from how they begin.
QString noPrintStream(const QByteArray& bytes)
{
    const QByteArray start = bytes.left(512).trimmed().toLower();
    if (start.startsWith("<!doctype html") || start.contains("<html"))
        return QStringLiteral("it is an HTML page, not a print stream");
    return QStringLiteral("it is not a print stream: it does not begin with a chunk of one");
}

} // namespace

PrintStreamDecoder::PrintStreamDecoder(QObject* parent)
    : QObject(parent)
    , m_stallTimer(new QTimer(this))
{
    m_stallTimer->setSingleShot(true);
    connect(m_stallTimer, &QTimer::timeout, this, &PrintStreamDecoder::stall);
}

PrintStreamDecoder::~PrintStreamDecoder() = default;

void PrintStreamDecoder::init()
{
    m_pages.clear();
    m_finished = false;
    m_failed = false;
    m_started = false;
    m_imageCount = 0;
    m_decodedSize = 0;
    m_error.clear();
    m_paperInfo = PaperInfo();
    m_buffer.clear();
    m_rawChunks.clear();
    m_pendingImages.clear();
    m_stallTimer->stop();
    ++m_generation;
}

const SvgPage* PrintStreamDecoder::getPage(int index) const
{
    if (index < 0 || index >= m_pages.size())
        return nullptr;
    return &m_pages.at(index);
}

void PrintStreamDecoder::setStallTimeout(int ms)
{
    m_stallTimeout = qMax(0, ms);
    if (m_stallTimeout == 0)
        m_stallTimer->stop();
    else if (m_stallTimer->isActive())
        m_stallTimer->start(m_stallTimeout);
}

void PrintStreamDecoder::stall()
{
    if (m_finished || m_failed)
        return;
    m_failed = true;
    m_error = QStringLiteral("no piece of the print stream arrived for %1 ms").arg(m_stallTimeout);
    m_buffer.clear();
    emit stalled();
}

bool PrintStreamDecoder::load(const QByteArray& bytes)
{
    if (m_finished)
        return true;
    if (m_failed)
        return false;
    // The bytes join the unfinished tail in place: a chunk that arrives in many small pieces
    // is not copied again with each of them. Bytes that a receiver feeds from inside a signal
    // join the same tail and are decoded by the running call, in stream order.
    m_buffer.append(bytes);
    if (m_loading)
        return true;
    m_loading = true;
    QPointer<PrintStreamDecoder> self(this);
    const quint64 generation = m_generation;
    qsizetype pos = 0;
    Step step;
    do {
        step = decodeChunk(pos);
        // A receiver may have destroyed the decoder or restarted it on another stream.
        if (!self)
            return true;
        if (m_generation != generation) {
            m_loading = false;
            return true;
        }
    } while (step == Step::Next);
    m_loading = false;
    if (step == Step::Fail) {
        m_failed = true;
        m_buffer.clear();
        m_stallTimer->stop();
        return false;
    }
    m_buffer.remove(0, pos);
    if (m_finished)
        m_buffer.clear();
    if (m_finished || m_stallTimeout == 0)
        m_stallTimer->stop();
    else
        m_stallTimer->start(m_stallTimeout);
    return true;
}

PrintStreamDecoder::Step PrintStreamDecoder::fail(const QString& error)
{
    m_error = error;
    return Step::Fail;
}

PrintStreamDecoder::Step PrintStreamDecoder::decodeChunk(qsizetype& pos)
{
    const char* at = m_buffer.constData() + pos;
    if (!m_started && !beginsAChunk(at, m_buffer.size() - pos))
        return fail(noPrintStream(m_buffer.mid(pos)));
    if (m_buffer.size() - pos < headerSize)
        return Step::Wait;
    m_started = true;
    const ChunkHeader h = readHeader(at);
    // Sizes come from outside: refuse what no real page needs rather than wait or allocate.
    if (h.storedSize > maxChunkSize || h.originalSize < 0 || h.originalSize > maxChunkSize)
        return fail(QStringLiteral("a chunk of the print stream states a size outside 0 to %1 bytes")
                        .arg(maxChunkSize));
    if (static_cast<quint64>(m_buffer.size() - pos - headerSize) < h.storedSize)
        return Step::Wait;
    const qsizetype rawSize = headerSize + h.storedSize;
    pos += rawSize;

    if (h.originalSize == 0) {
        m_finished = true;
        emit finished();
        return Step::Stop;
    }
    if (h.chunkType > 7)
        return fail(QStringLiteral("the print stream holds a chunk of the unknown type %1").arg(h.chunkType));

    const char* stored = at + headerSize;
    QByteArray payload;
    if (h.storedSize > 0) {
        // A payload in a compression no reader knows is a broken stream, not an empty page.
        if (h.compression != 0 && h.compression != 1)
            return fail(QStringLiteral("a chunk of the print stream has the unknown compression %1").arg(h.compression));
        // Counted before inflating, so that a small stream of highly compressed chunks is
        // refused before it takes the memory it states.
        const qint64 size = h.compression == 0 ? qint64(h.storedSize) : h.originalSize;
        if (m_decodedSize + size > maxStreamSize)
            return fail(QStringLiteral("the print stream decodes to more than %1 MB").arg(maxStreamSize >> 20));
        m_decodedSize += size;
        if (h.compression == 0)
            payload = QByteArray(stored, h.storedSize);
        else if (!inflate(stored, h.storedSize, h.originalSize, payload))
            return fail(QStringLiteral("a chunk of the print stream does not inflate to its stated size"));
    }

    switch (h.chunkType) {
    case 0:
        break;
    case 1:
        m_paperInfo = parsePaperInfo(payload);
        m_rawChunks.clear();
        emit infoStored();
        break;
    case 2:
    case 3:
    case 4: {
        if (!m_paperInfo.valid)
            break;
        m_rawChunks.append(at, rawSize);
        m_pages.append(SvgPage(std::move(payload), std::move(m_pendingImages),
                               static_cast<SvgPage::Type>(h.chunkType), std::move(m_rawChunks)));
        m_pendingImages.clear();
        m_rawChunks.clear();
        emit pageStored(m_pages.size(), &m_pages.last());
        break;
    }
    default: {
        const ImageKind kind = imageKind(h.chunkType);
        ++m_imageCount;
        const QString name = QStringLiteral("%1%2")
                                 .arg(m_imageCount, 8, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(kind.extension));
        m_pendingImages.insert(name, {std::move(payload), QLatin1String(kind.mimeType)});
        m_rawChunks.append(at, rawSize);
        break;
    }
    }
    return Step::Next;
}
