#pragma once

// Bytes that are no text of their encoding (a Latin-1 "é" in UTF-8, a sequence cut short):
// where the first such byte stands. The XML reader refuses such bytes, as XML has them a fatal
// error; the CSV and JSON readers read each as U+FFFD, as their decoding is defined, and say so
// in one W line.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class QTextCodec;

namespace jex::objects::core {

struct UndecodableByte {
    std::int64_t offset = 0; // from the first byte, 0
    unsigned char value = 0;
    // In the text decoded before it, from 1: lines end at LF, CR or CR LF; columns count characters (a surrogate pair is one).
    int line = 1;
    int column = 1;
};

// The first byte that no character of the codec (UTF-8 when null) holds, if any.
std::optional<UndecodableByte> firstUndecodableByte(const QByteArray& bytes, const QTextCodec* codec = nullptr);

// The first unit of UTF-16 or UTF-32 bytes (`unitBytes` 2 or 4) that is no text: half of a
// surrogate pair alone, a number past U+10FFFF, or bytes at the end too few for a unit, which
// Qt's decoders read as U+FFFD or drop. The units are in `littleEndian` order; a byte-order
// mark that leads them is no part of the text.
std::optional<UndecodableByte> firstUndecodableUnit(const QByteArray& bytes, int unitBytes, bool littleEndian);

// "the byte 0xE9 at offset 8 (line 1, column 9)".
QString describedPlace(const UndecodableByte& fault);

// The W line of a reader that reads undecodable bytes as U+FFFD: `member` ("CsvDocument.load")
// and where the first one stands.
void tellReplacedBytes(const char* member, const UndecodableByte& fault);

} // namespace jex::objects::core
