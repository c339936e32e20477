// The spreadsheet control's content as byte arrays in the library's own format: the whole sheet
// or a block saved, and loaded back.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

#include <QByteArray>

#include <memory>

namespace jex::objects::compatible {

namespace {

// A block the library handed out, freed with it.
struct LibraryBlock {
    const SpreadLibrary* library;
    void* data;
    ~LibraryBlock() {
        if (data)
            library->SSFree(data);
    }
};

Variant bytesOf(const void* data, std::int64_t size) {
    return Variant(Primitive::Binary(binary_t(QByteArray(static_cast<const char*>(data), int(size)))));
}

} // namespace

Variant SSpreadBaseObject::fncSaveToBuffer(std::vector<Variant>&&) {
    std::int64_t size = 0;
    const LibraryBlock block{lib(), lib()->SSSaveToBuffer(window(), &size, 0)};
    if (!block.data)
        exception_methoderror(u"SaveToBuffer", string_t());
    return bytesOf(block.data, size);
}

Variant SSpreadBaseObject::fncLoadFromBuffer(std::vector<Variant>&& args) {
    const QByteArray bytes = *args[0].toBinary();
    if (bytes.isEmpty())
        return Variant();
    if (!lib()->SSLoadFromBuffer(window(), bytes.constData(), bytes.size()))
        exception_methoderror(u"LoadFromBuffer", string_t());
    return Variant();
}

Variant SSpreadBaseObject::fncSaveBlockToBuffer(std::vector<Variant>&& args) {
    const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger()),
               col2 = std::int32_t(args[2].toInteger()), row2 = std::int32_t(args[3].toInteger());
    if (col <= 0 || row <= 0 || col2 <= 0 || row2 <= 0)
        exception_methodarg(u"SaveBlockToBuffer");
    std::int64_t size = 0;
    const LibraryBlock block{lib(), lib()->SSSaveBlockToBuffer(window(), col, row, col2, row2, &size, 0)};
    if (!block.data)
        exception_methoderror(u"SaveBlockToBuffer", string_t());
    return bytesOf(block.data, size);
}

Variant SSpreadBaseObject::fncLoadBlockFromBuffer(std::vector<Variant>&& args) {
    const auto col = std::int32_t(args[0].toInteger()), row = std::int32_t(args[1].toInteger()),
               col2 = std::int32_t(args[2].toInteger()), row2 = std::int32_t(args[3].toInteger());
    if (col <= 0 || row <= 0 || col2 <= 0 || row2 <= 0)
        exception_methodarg(u"LoadBlockFromBuffer");
    const QByteArray bytes = *args[4].toBinary();
    if (bytes.isEmpty())
        return Variant();
    if (!lib()->SSLoadBlockFromBuffer(window(), col, row, col2, row2, bytes.constData(), bytes.size()))
        exception_methoderror(u"LoadBlockFromBuffer", string_t());
    return Variant();
}

} // namespace jex::objects::compatible
