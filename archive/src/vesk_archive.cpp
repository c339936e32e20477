#include "vesk_archive.h"

#include "zip_format.h"

namespace jex::archive {

using namespace zip;

void CArcEntryFields::readFields(const unsigned char* p) {
    versionNeeded = read16(p);
    flags = read16(p + 2);
    method = read16(p + 4);
    modTime = read16(p + 6);
    modDate = read16(p + 8);
    crc32 = read32(p + 10);
    compressedSize = read32(p + 14);
    uncompressedSize = read32(p + 18);
    nameLength = read16(p + 22);
    extraLength = read16(p + 24);
}

unsigned char* CArcEntryFields::writeFields(unsigned char* p) const {
    p = put16(p, versionNeeded);
    p = put16(p, flags);
    p = put16(p, method);
    p = put16(p, modTime);
    p = put16(p, modDate);
    p = put32(p, crc32);
    p = put32(p, compressedSize);
    p = put32(p, uncompressedSize);
    p = put16(p, nameLength);
    return put16(p, extraLength);
}

} // namespace jex::archive
