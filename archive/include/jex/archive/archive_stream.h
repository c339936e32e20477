#pragma once

#include <jex/types/binary.h>
#include <jex/types/date.h>
#include <jex/types/string.h>

#include <QIODevice>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace jex::archive {

class CArcExtractor;
class CArcPacker;

// Writes an archive to a device entry by entry, in the container format of Archive, so that
// only a bounded batch of bodies is held at a time. Archive::saveToBinary writes through it.
class ArchiveWriter {
public:
    // Body bytes held for compression at once by default: enough to keep every core busy.
    static constexpr std::uint64_t kDefaultBatchBytes = std::uint64_t(16) << 20;
    // The most entries an archive holds (the format counts them in 16 bits).
    static constexpr std::size_t kMaxEntries = 0xFFFF;

    // An empty password writes an archive without password. The device must stay open and
    // take every byte (an open file or buffer); `maxOutput` bounds what it is given.
    ArchiveWriter(QIODevice& out, const string_t& password, std::uint64_t batchBytes = kDefaultBatchBytes,
                  std::uint64_t maxOutput = UINT32_MAX);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Adds the next entry under its name (the virtual path without its leading "/"). Entries
    // must come in the archive's path order (Archive::getEntryList's order), one per path.
    // False fails the whole write: the device then holds no usable archive, and the error
    // log line "Archive : save failed" (Archive category) has been written once, followed by
    // the reason where it is the name (one that cannot be stored, see entry_name.h).
    bool addEntry(const string_t& name, const date_t& lastModified, const binary_t& body);
    // The same with the body read from `source` (an open file) to its end: a body of
    // `batchBytes` or more is compressed and written as it is read, so that memory stays
    // bounded whatever its size (the device must then be able to seek, as a file or a buffer
    // can); a smaller one waits in the batch. A file that cannot be read fails the write with
    // its reason.
    bool addEntry(const string_t& name, const date_t& lastModified, QIODevice& source);
    // Writes the rest, the directory and the end record.
    bool finish();

private:
    bool settle(bool ok);

    std::unique_ptr<CArcPacker> mPacker;
    std::uint64_t mBatchBytes;
    bool mOk;
    std::int64_t mNow;
};

// Reads an archive from a seekable device (or bytes in memory) entry by entry, with the
// checks of Archive::loadFromBinary, holding one entry's data at a time.
class ArchiveReader {
public:
    // `budget`: the most body bytes that all extractions together may produce.
    ArchiveReader(QIODevice& in, std::size_t budget);
    ArchiveReader(const binary_t& bytes, std::size_t budget);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // False when the bytes are not an archive; nothing else may be called then.
    bool open();
    const string_t& password() const;
    std::size_t entryCount() const;
    // The stored name of an entry (as readEntryName of entry_name.h reads it).
    QString entryName(std::size_t index) const;
    // Whether an entry stands for a folder, as other tools store folders ("sub/"); it has no
    // body, and Archive leaves it out.
    bool isFolder(std::size_t index) const;
    // The body and date of an entry; false when it cannot be extracted (no log line), and
    // then failure() says why, in English.
    bool extract(std::size_t index, binary_t& body, date_t& lastModified);
    // The same written to `out` as it is read, with the same checks, holding a piece of the
    // entry at a time whatever its size; on false what `out` got is no entry.
    bool extractTo(std::size_t index, QIODevice& out, date_t& lastModified);
    QString failure() const;

private:
    std::unique_ptr<CArcExtractor> mExtractor;
};

} // namespace jex::archive
