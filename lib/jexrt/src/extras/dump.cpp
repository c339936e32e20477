#include <jexrt/runtime/core_dump.h>

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/vm/variant_digest.h>

#include <jex/logging/log.h>

#include <zlib.h>

#include <QByteArray>
#include <QIODevice>
#include <QUuid>

#include <array>
#include <stdexcept>

namespace jex {

namespace {

constexpr std::size_t kBufferSize = 65536;
constexpr std::array<std::uint8_t, 4> kBeginMarker{0xCC, 0xCC, 0xCC, 0xCC};
constexpr std::array<std::uint8_t, 4> kEndMarker{0xAA, 0xAA, 0xAA, 0xAA};
// Nesting: the field that ends a parent's chunk before a child, the kind of a parent's
// continuation chunk and its field with the number of children so far.
constexpr std::uint8_t kChildIndexTag = 0xA0;
constexpr std::uint8_t kContinuationKind = 0xA0;
constexpr std::uint8_t kChildCountTag = 0xA1;

template <typename T>
std::array<std::uint8_t, sizeof(T)> littleEndian(T value) {
    std::array<std::uint8_t, sizeof(T)> bytes{};
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(bits & 0xFF);
        bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
    }
    return bytes;
}

// A child section first advances the counter once, then an id 0 takes the next value.
std::int32_t childSectionId(Dump& dump, std::int32_t id) {
    dump.takeSectionId();
    return id != 0 ? id : dump.takeSectionId();
}

template <std::size_t N>
void put(QIODevice& device, const std::array<std::uint8_t, N>& bytes) {
    device.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(N));
}

} // namespace

Dump::Dump(const ActorContext& context, QIODevice& device) : mContext(context), mDevice(device) {
    device.write("CORB", 4);
    put(device, littleEndian<std::uint16_t>(1));
    put(device, std::array<std::uint8_t, 1>{3});
    device.waitForBytesWritten(0);
    put(device, std::array<std::uint8_t, 1>{0x21});
    put(device, littleEndian<std::uint32_t>(AppInfo::appVersionU32()));
    put(device, littleEndian<std::uint32_t>(1));
    device.waitForBytesWritten(0);

    mStream = std::make_unique<z_stream>();
    mBuffer.resize(kBufferSize);
    if (deflateInit(mStream.get(), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("Dump : zlib init failure");
    mStream->next_out = mBuffer.data();
    mStream->avail_out = static_cast<uInt>(mBuffer.size());
    mActive = true;
}

Dump::~Dump() {
    try {
        close();
    } catch (const std::exception& e) {
        Log::e(LogType::Runtime, string_t(QString::fromUtf8(e.what())));
    }
    if (mActive) {
        deflateEnd(mStream.get());
        mActive = false;
    }
}

void Dump::close() {
    if (!mActive)
        return;
    writeRaw(nullptr, 0, true);
}

std::uint64_t Dump::size() const noexcept { return mStream->total_in; }

void Dump::write(const void* bytes, std::size_t length, bool escaped, bool finish) {
    if (!mActive)
        return;
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    if (!escaped) {
        mWindow = 0;
        writeRaw(data, length, finish);
        return;
    }
    // Escaped a piece at a time into the stream: a call of deflate per byte would cost more
    // than the compression itself. The stream is the same however its input is cut.
    std::array<std::uint8_t, 3 * 1024> piece;
    std::size_t used = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = data[i];
        mWindow = (mWindow << 8) | b;
        if (mWindow == 0xCCCCCCCCu || mWindow == 0xAAAAAAAAu) {
            const std::uint8_t fence = mWindow == 0xCCCCCCCCu ? 0x33 : 0x55;
            mWindow = 0;
            piece[used++] = fence;
            piece[used++] = b;
            piece[used++] = fence;
        } else {
            piece[used++] = b;
        }
        if (used > piece.size() - 3) {
            writeRaw(piece.data(), used, false);
            used = 0;
        }
    }
    if (used > 0)
        writeRaw(piece.data(), used, false);
    if (finish)
        writeRaw(nullptr, 0, true);
}

void Dump::writeRaw(const std::uint8_t* bytes, std::size_t length, bool finish) {
    mStream->next_in = const_cast<Bytef*>(bytes);
    mStream->avail_in = static_cast<uInt>(length);
    while (mStream->avail_in > 0) {
        if (deflate(mStream.get(), Z_NO_FLUSH) != Z_OK)
            throw std::runtime_error("Dump : comress failure @1");
        if (mStream->avail_out == 0)
            drain();
    }
    if (!finish)
        return;
    for (;;) {
        const int result = deflate(mStream.get(), Z_FINISH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            throw std::runtime_error("Dump : comress failure @2");
        drain();
        if (result == Z_STREAM_END)
            break;
    }
    deflateEnd(mStream.get());
    mActive = false;
}

// Hands the used part of the output buffer to the device.
void Dump::drain() {
    const std::size_t used = mBuffer.size() - mStream->avail_out;
    if (used > 0)
        mDevice.write(reinterpret_cast<const char*>(mBuffer.data()), static_cast<qint64>(used));
    mStream->next_out = mBuffer.data();
    mStream->avail_out = static_cast<uInt>(mBuffer.size());
}

std::int32_t Dump::issueClassNumber(const qname_t& name) {
    const auto [it, added] = mClassNumbers.emplace(name, static_cast<std::int32_t>(mClassNumbers.size() + 1));
    (void)added;
    return it->second;
}

std::int32_t Dump::classNumber(const qname_t& name) const {
    const auto it = mClassNumbers.find(name);
    return it == mClassNumbers.end() ? 0 : it->second;
}

DumpSection::DumpSection(Dump& dump, std::int32_t id, std::uint8_t kind)
    : mDump(dump), mId(id != 0 ? id : dump.takeSectionId()) {
    writeHeader(kind);
}

DumpSection::DumpSection(DumpSection& parent, std::int32_t id, std::uint8_t kind)
    : mDump(parent.mDump), mId(childSectionId(parent.mDump, id)) {
    parent.yieldToChild();
    writeHeader(kind);
}

DumpSection::~DumpSection() {
    try {
        close();
    } catch (const std::exception& e) {
        // The writer's failure reaches the driver through the write that caused it; an
        // unwinding section only loses its terminator.
        Log::e(LogType::Runtime, string_t(QString::fromUtf8(e.what())));
    }
}

void DumpSection::writeHeader(std::uint8_t kind) {
    mDump.write(kBeginMarker.data(), kBeginMarker.size(), false, false);
    const auto idBytes = littleEndian(mId);
    writeEscaped(idBytes.data(), idBytes.size());
    writeEscaped(&kind, 1);
}

void DumpSection::yieldToChild() {
    if (mOpen && mChunkOpen) {
        const std::array<std::uint8_t, 2> head{kChildIndexTag, 4};
        const auto index = littleEndian(mChildren);
        writeEscaped(head.data(), head.size());
        writeEscaped(index.data(), index.size());
        const std::uint8_t terminator = 0;
        writeEscaped(&terminator, 1);
        mDump.write(kEndMarker.data(), kEndMarker.size(), false, false);
        mChunkOpen = false;
    }
    ++mChildren;
}

void DumpSection::begin() {
    if (!mOpen || mChunkOpen)
        return;
    mChunkOpen = true;
    writeHeader(kContinuationKind);
    const std::array<std::uint8_t, 2> head{kChildCountTag, 4};
    const auto count = littleEndian(mChildren);
    writeEscaped(head.data(), head.size());
    writeEscaped(count.data(), count.size());
}

void DumpSection::close() {
    if (!mOpen)
        return;
    begin();
    mOpen = false;
    mChunkOpen = false;
    const std::uint8_t terminator = 0;
    writeEscaped(&terminator, 1);
    mDump.write(kEndMarker.data(), kEndMarker.size(), false, false);
}

void DumpSection::writeEscaped(const void* bytes, std::size_t length) { mDump.write(bytes, length, true, false); }

void DumpSection::writeByte(std::uint8_t value) {
    if (mOpen)
        writeEscaped(&value, 1);
}

void DumpSection::writeTaggedByte(std::uint8_t tag, std::uint8_t value) {
    if (!mOpen)
        return;
    begin();
    const std::array<std::uint8_t, 3> field{tag, 1, value};
    writeEscaped(field.data(), field.size());
}

void DumpSection::writeTaggedInt(std::uint8_t tag, std::int32_t value) {
    if (!mOpen)
        return;
    begin();
    const std::array<std::uint8_t, 2> head{tag, 4};
    const auto bytes = littleEndian(value);
    writeEscaped(head.data(), head.size());
    writeEscaped(bytes.data(), bytes.size());
}

void DumpSection::writeTaggedInt64(std::uint8_t tag, std::int64_t value) {
    if (!mOpen)
        return;
    begin();
    const std::array<std::uint8_t, 2> head{tag, 8};
    const auto bytes = littleEndian(value);
    writeEscaped(head.data(), head.size());
    writeEscaped(bytes.data(), bytes.size());
}

void DumpSection::writeTaggedBinary(std::uint8_t tag, const void* bytes, std::uint32_t length) {
    if (!mOpen)
        return;
    begin();
    const std::array<std::uint8_t, 2> head{tag, 0};
    const auto size = littleEndian(length);
    writeEscaped(head.data(), head.size());
    writeEscaped(size.data(), size.size());
    writeEscaped(bytes, length);
}

void DumpSection::writeTaggedString(std::uint8_t tag, const string_t& text) {
    const QByteArray utf8 = text.q_str().toUtf8();
    writeTaggedBinary(tag, utf8.constData(), static_cast<std::uint32_t>(utf8.size()));
}

void DumpSection::writeTaggedUuid(std::uint8_t tag, const QUuid& uuid) {
    const QByteArray bytes = uuid.toRfc4122();
    writeTaggedBinary(tag, bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
}

void DumpSection::writeProperty(const PropertySpec& spec, const vm::VariantDigest& digest) {
    if (!mOpen)
        return;
    const QUuid record = QUuid::createUuid();
    writeTag(0x40);
    writeTaggedString(0x42, spec.name().str());
    writeTaggedUuid(0x43, record);
    writeTag(0x41);
    VariantDumpFXSection value(*this);
    value.writeValue(record, digest);
    value.close();
}

void DumpSection::writeVariable(std::int32_t index, std::int32_t kind, const symbol_t& name, bool visible,
                                const vm::VariantDigest& digest) {
    if (!mOpen)
        return;
    const QUuid record = QUuid::createUuid();
    writeTag(0x40);
    writeTaggedInt(0x42, index);
    writeTaggedInt(0x43, kind);
    writeTaggedString(0x44, name.str());
    writeTaggedByte(0x45, visible ? 1 : 0);
    writeTaggedUuid(0x46, record);
    writeTag(0x41);
    VariantDumpFXSection value(*this);
    value.writeValue(record, digest);
    value.close();
}

void DumpSection::writeThis(const Reference::Local<IJEXObject>& object) {
    static const symbol_t thisName(string_t(u"this"));
    writeVariable(-1, 128, thisName, true, vm::VariantDigest::fromReference(object));
}

void VariantDumpFXSection::writeValue(const QUuid& owner, const vm::VariantDigest& digest) {
    writeTaggedUuid(1, owner);
    writeTaggedString(2, digest.hr_str());
    writeTaggedInt64(3, digest.isReference() ? static_cast<std::int64_t>(digest.getReference().id()) : 0);
}

} // namespace jex
