#include <jex/archive/archive_stream.h>

#include <jex/archive/archive.h>

#include "arc_extractor.h"
#include "arc_packer.h"
#include "byte_source.h"

#include <jex/logging/log.h>

namespace jex::archive {

ArchiveWriter::ArchiveWriter(QIODevice& out, const string_t& password, std::uint64_t batchBytes,
                             std::uint64_t maxOutput)
    : mPacker(std::make_unique<CArcPacker>(password, out, batchBytes, maxOutput)), mBatchBytes(batchBytes),
      mOk(true), mNow(date_t::now().toTimeT()) {
    settle(mPacker->start(Archive::passwordBlockKey()));
}

ArchiveWriter::~ArchiveWriter() = default;

bool ArchiveWriter::addEntry(const string_t& name, const date_t& lastModified, const binary_t& body) {
    // An entry without a date gets the time of the write.
    const std::int64_t seconds = lastModified.valid() ? lastModified.toTimeT() : mNow;
    return settle(mOk && mPacker->addFile(name, seconds, body));
}

bool ArchiveWriter::addEntry(const string_t& name, const date_t& lastModified, QIODevice& source) {
    if (!mOk)
        return false;
    const std::int64_t seconds = lastModified.valid() ? lastModified.toTimeT() : mNow;
    if (source.isSequential() || std::uint64_t(source.size()) >= mBatchBytes)
        return settle(mPacker->addStream(name, seconds, source));
    const QByteArray bytes = source.readAll();
    if (bytes.size() != source.size()) {
        mPacker->setFailure(QStringLiteral("the file of '%1' could not be read: %2").arg(name.q_str(), source.errorString()));
        return settle(false);
    }
    return settle(mPacker->addFile(name, seconds, binary_t(bytes)));
}

bool ArchiveWriter::finish() { return settle(mOk && mPacker->finish()); }

bool ArchiveWriter::settle(bool ok) {
    if (mOk && !ok) {
        const QString& why = mPacker->failure();
        Log::e(LogType::Archive, [&why](QTextStream& s) {
            s << "Archive : save failed";
            if (!why.isEmpty())
                s << ": " << why;
        });
    }
    mOk = ok;
    return ok;
}

ArchiveReader::ArchiveReader(QIODevice& in, std::size_t budget)
    : mExtractor(std::make_unique<CArcExtractor>(ByteSource(in), budget)) {}

ArchiveReader::ArchiveReader(const binary_t& bytes, std::size_t budget)
    : mExtractor(std::make_unique<CArcExtractor>(ByteSource(bytes), budget)) {}

ArchiveReader::~ArchiveReader() = default;

bool ArchiveReader::open() { return mExtractor->open(Archive::passwordBlockKey()); }

const string_t& ArchiveReader::password() const { return mExtractor->password(); }

std::size_t ArchiveReader::entryCount() const { return mExtractor->entryCount(); }

QString ArchiveReader::entryName(std::size_t index) const { return mExtractor->entryName(index); }

bool ArchiveReader::isFolder(std::size_t index) const { return mExtractor->isFolder(index); }

bool ArchiveReader::extract(std::size_t index, binary_t& body, date_t& lastModified) {
    return mExtractor->extract(index, body, lastModified);
}

bool ArchiveReader::extractTo(std::size_t index, QIODevice& out, date_t& lastModified) {
    return mExtractor->extractTo(index, out, lastModified);
}

QString ArchiveReader::failure() const { return QString::fromLatin1(mExtractor->failure()); }

} // namespace jex::archive
