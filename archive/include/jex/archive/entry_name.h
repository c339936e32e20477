#pragma once

// How an archive stores the names of its entries: in the locale's own encoding, the one this
// system names its files in (QFile::encodeName), and flagged as UTF-8 (the ZIP format's
// general-purpose bit 11) when that encoding is UTF-8 and the name is not plain ASCII, as zip,
// unzip and python's zipfile write and read them.

#include <QString>

#include <cstddef>
#include <string>

namespace jex::archive {

struct StoredEntryName {
    std::string bytes;
    bool utf8 = false; // the bytes are UTF-8 and say so (bit 11)
};

// False when the name cannot be stored so that it reads back as itself: a character that the
// locale's encoding lacks, a NUL, or more bytes than the format's 16-bit length holds.
bool storeEntryName(const QString& name, StoredEntryName& stored);

// The name of stored bytes, which ends at a NUL as a writer ends it: UTF-8 when flagged (and
// they are UTF-8; a tool may flag any bytes), else the locale's encoding. Bytes that form no
// text there are read in the Windows code page of the locale (the one JEX_ANSI_CODEPAGE asks
// for, else the one Windows takes for the locale's language: 932 for Japanese, 1252 for C), as
// archives made on Windows name their entries.
QString readEntryName(const char* bytes, std::size_t length, bool utf8);

// The name of the locale's encoding ("UTF-8", "EUC-JP", ...), for messages.
QString entryNameEncoding();

} // namespace jex::archive
