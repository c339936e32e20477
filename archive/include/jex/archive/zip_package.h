#pragma once

// Plain ZIP files as other programs write and read them (office documents such as workbooks),
// through the archive container's own reader and writer: UTF-8 names, no password block, no
// encipherment. Nothing in the bytes is trusted; what the entries inflate to is bounded.

#include <jex/types/binary.h>

#include <QHash>
#include <QIODevice>
#include <QString>

#include <cstddef>
#include <memory>

namespace jex::archive {

class CArcExtractor;
class CArcPacker;

class ZipReader {
public:
    // `entryLimit`: the most bytes one entry may inflate to; `totalLimit`: all reads together.
    ZipReader(const binary_t& bytes, std::size_t entryLimit, std::size_t totalLimit);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // False when the bytes are not a ZIP file; nothing else may be called then.
    bool open();
    bool contains(const QString& name) const { return mIndex.contains(name); }
    // The body of the named entry; false when there is none, it is damaged, or it would pass
    // a limit (a limit is checked before anything is inflated).
    bool read(const QString& name, binary_t& body);

private:
    std::unique_ptr<CArcExtractor> mExtractor;
    QHash<QString, std::size_t> mIndex;
};

class ZipWriter {
public:
    // The device must stay open and take every byte.
    explicit ZipWriter(QIODevice& out);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Entries are written in the order they come; false fails the whole write.
    bool add(const QString& name, const binary_t& body);
    // Writes the rest and the directory.
    bool finish();

private:
    std::unique_ptr<CArcPacker> mPacker;
    std::int64_t mNow;
    bool mOk = true;
};

} // namespace jex::archive
