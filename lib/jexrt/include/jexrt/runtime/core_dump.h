#pragma once

// The core-dump writer: a ".core" file is a 16-byte header ("CORB", format version, product
// version) followed by one zlib stream of chunks. A chunk is a begin marker CC CC CC CC, the
// section id, the section kind, tagged fields, a 0 terminator and an end marker AA AA AA AA;
// everything between the markers is escaped so that it never holds four CC or four AA bytes
// in a row. Integers are little-endian.

#include <jexrt/runtime/reference.h>

#include <jex/types/non_copy_move.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QIODevice;
class QUuid;
struct z_stream_s;

namespace jex {

class ActorContext;
class IJEXObject;
class PropertySpec;

namespace vm {
class VariantDigest;
}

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
    // The bytes given to the stream so far (escapes and markers included), before compression.
    std::uint64_t size() const noexcept;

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

// One section: its chunk starts when it is made and ends when it is closed (or destroyed).
// Writes after closing are ignored. A section may open child sections: the child ends the
// parent's current chunk (with a field 0xA0 holding the child's index among the parent's
// children) and writes its own chunk; when the parent writes again, or closes, it first
// opens a continuation chunk (kind 0xA0, field 0xA1 holding its number of children so far).
class DumpSection : public non_copy_move {
public:
    // id 0 takes the writer's next free id.
    DumpSection(Dump& dump, std::int32_t id, std::uint8_t kind);
    // A child of parent; the writer's id counter advances once before an id 0 takes the next.
    DumpSection(DumpSection& parent, std::int32_t id, std::uint8_t kind);
    virtual ~DumpSection();

    Dump& dump() const noexcept { return mDump; }
    std::int32_t id() const noexcept { return mId; }
    bool isOpen() const noexcept { return mOpen; }

    // Opens the continuation chunk when a child has ended the current one.
    void begin();
    // One escaped byte (a tag, or a size code of a field written by hand, after begin).
    void writeByte(std::uint8_t value);
    // A byte field with the value 0: the start and end marks of a record.
    void writeTag(std::uint8_t tag) { writeTaggedByte(tag, 0); }
    void writeTaggedByte(std::uint8_t tag, std::uint8_t value);
    void writeTaggedInt(std::uint8_t tag, std::int32_t value);
    void writeTaggedInt64(std::uint8_t tag, std::int64_t value);
    // Tag, size code 0, the 32-bit length and the UTF-8 bytes.
    void writeTaggedString(std::uint8_t tag, const string_t& text);
    void writeTaggedBinary(std::uint8_t tag, const void* bytes, std::uint32_t length);
    // A UUID as a binary field of its 16 bytes in RFC 4122 order.
    void writeTaggedUuid(std::uint8_t tag, const QUuid& uuid);

    // A property record (0x40, 0x42 name, 0x43 a new random UUID, 0x41) followed by the value's
    // section (VariantDumpFXSection) tied to it by that UUID.
    void writeProperty(const PropertySpec& spec, const vm::VariantDigest& digest);
    // A variable record (0x40, 0x42 index, 0x43 kind, 0x44 name, 0x45 visible flag, 0x46 a new
    // random UUID, 0x41) followed by the value's section tied to it by that UUID.
    void writeVariable(std::int32_t index, std::int32_t kind, const symbol_t& name, bool visible,
                       const vm::VariantDigest& digest);
    // The record of `this`: index -1, kind 128, name "this", visible, the object's digest (the
    // digest of no object for an empty reference).
    void writeThis(const Reference::Local<IJEXObject>& object);

    // Terminator and end marker (of a continuation chunk when a child ended the first); once.
    void close();

private:
    void writeEscaped(const void* bytes, std::size_t length);
    void writeHeader(std::uint8_t kind);
    // Ends the current chunk before a child's chunk starts.
    void yieldToChild();

    Dump& mDump;
    std::int32_t mId;
    bool mOpen = true;
    bool mChunkOpen = true;
    std::int32_t mChildren = 0;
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

// One script object: identity, class, names, tree links and its property records.
class ObjectDumpFXSection : public DumpSection {
public:
    static constexpr std::uint8_t kKind = 0x25;
    explicit ObjectDumpFXSection(Dump& dump, std::int32_t id = 0) : DumpSection(dump, id, kKind) {}
};

// One compiled unit that a frame of a dumped stack trace runs.
class BytecodeDumpFXSection : public DumpSection {
public:
    static constexpr std::uint8_t kKind = 0x29;
    explicit BytecodeDumpFXSection(Dump& dump, std::int32_t id = 0) : DumpSection(dump, id, kKind) {}
};

// One frame of a dumped stack trace: position, `this` and the variables.
class StackFrameDumpFXSection : public DumpSection {
public:
    static constexpr std::uint8_t kKind = 0x27;
    explicit StackFrameDumpFXSection(Dump& dump, std::int32_t id = 0) : DumpSection(dump, id, kKind) {}
};

// One value digest, as the child of the property or variable record whose UUID it carries.
class VariantDumpFXSection : public DumpSection {
public:
    static constexpr std::uint8_t kKind = 0x2B;
    explicit VariantDumpFXSection(DumpSection& parent, std::int32_t id = 0) : DumpSection(parent, id, kKind) {}

    // 1 the owning record's UUID, 2 the value's human-readable text, 3 the serial of the object
    // the value refers to (0 for a value that is no object).
    void writeValue(const QUuid& owner, const vm::VariantDigest& digest);
};

} // namespace jex
