#pragma once

// The core-dump writer: a ".core" file is a 16-byte header ("CORB", format version, product
// version) followed by one zlib stream of chunks. A chunk is a begin marker CC CC CC CC, the
// section id, the section kind, tagged fields, a 0 terminator and an end marker AA AA AA AA;
// everything between the markers is escaped so that it never holds four CC or four AA bytes
// in a row. Integers are little-endian.

#include <jex/types/non_copy_move.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QIODevice;
struct z_stream_s;

namespace jex {

class ActorContext;

class Dump : public non_copy_move {
public:
    // Writes the header to the device and starts the compressed stream; throws
    // std::runtime_error "Dump : zlib init failure" when zlib cannot start.
    Dump(const ActorContext& context, QIODevice& device);
    // Closes the stream when that has not happened; a failure then is only logged.
    ~Dump();

    const ActorContext& context() const noexcept { return mContext; }

    // Bytes into the stream, escaped or not (markers, the aborted marker); finish also
    // ends the stream. Nothing once the stream has ended. Compression failures throw
    // std::runtime_error "Dump : comress failure @1" / "@2".
    void write(const void* bytes, std::size_t length, bool escaped, bool finish);
    // Ends the compressed stream and flushes it to the device; later writes do nothing.
    void close();

    // Class names numbered 1, 2, 3 ... in the order they are first given out; 0 for a name
    // without a number.
    std::int32_t issueClassNumber(const qname_t& name);
    std::int32_t classNumber(const qname_t& name) const;

    // The next free section id (the counter starts at 1).
    std::int32_t takeSectionId() noexcept { return mNextId++; }

private:
    void writeRaw(const std::uint8_t* bytes, std::size_t length, bool finish);
    void drain();

    const ActorContext& mContext;
    QIODevice& mDevice;
    bool mActive = false;
    std::uint32_t mWindow = 0;
    std::int32_t mNextId = 1;
    std::unordered_map<qname_t, std::int32_t> mClassNumbers;
    std::vector<std::uint8_t> mBuffer;
    std::unique_ptr<z_stream_s> mStream;
};

// One top-level section: its chunk starts when it is made and ends when it is closed (or
// destroyed). Writes after closing are ignored.
class DumpSection : public non_copy_move {
public:
    // id 0 takes the writer's next free id.
    DumpSection(Dump& dump, std::int32_t id, std::uint8_t kind);
    virtual ~DumpSection();

    Dump& dump() const noexcept { return mDump; }
    std::int32_t id() const noexcept { return mId; }
    bool isOpen() const noexcept { return mOpen; }

    // One escaped byte (a tag, or a size code of a field written by hand).
    void writeByte(std::uint8_t value);
    void writeTaggedByte(std::uint8_t tag, std::uint8_t value);
    void writeTaggedInt(std::uint8_t tag, std::int32_t value);
    void writeTaggedInt64(std::uint8_t tag, std::int64_t value);
    // Tag, size code 0, the 32-bit length and the UTF-8 bytes.
    void writeTaggedString(std::uint8_t tag, const string_t& text);
    void writeTaggedBinary(std::uint8_t tag, const void* bytes, std::uint32_t length);

    // Terminator and end marker; once.
    void close();

private:
    void writeEscaped(const void* bytes, std::size_t length);

    Dump& mDump;
    std::int32_t mId;
    bool mOpen = true;
};

// The situation of the dump: time, file, exception message, command line.
class GeneralDumpSection : public DumpSection {
public:
    static constexpr std::uint8_t kKind = 0x01;
    explicit GeneralDumpSection(Dump& dump, std::int32_t id = 0) : DumpSection(dump, id, kKind) {}
};

// The machine and the product.
class EnvironmentDumpSection : public DumpSection {
public:
    static constexpr std::uint8_t kKind = 0x02;
    explicit EnvironmentDumpSection(Dump& dump, std::int32_t id = 0) : DumpSection(dump, id, kKind) {}
};

// One registered class of the actor.
class ClassDumpFXSection : public DumpSection {
public:
    static constexpr std::uint8_t kKind = 0x23;
    explicit ClassDumpFXSection(Dump& dump, std::int32_t id = 0) : DumpSection(dump, id, kKind) {}
};

} // namespace jex
