#pragma once

// The records of the older binary Excel format: a 16-bit type and a 16-bit size before at most
// 8224 bytes of data, which continuation records carry on. Numbers are little-endian.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace jex::vendor {

constexpr std::uint16_t kXlsBof = 0x0809;
constexpr std::uint16_t kXlsEof = 0x000A;
constexpr std::uint16_t kXlsContinue = 0x003C;
constexpr qsizetype kXlsMaxRecordData = 8224;

// A record's data as it is built.
struct XlsData {
    QByteArray bytes;
    XlsData& u8(std::uint8_t v) {
        bytes.append(char(v));
        return *this;
    }
    XlsData& u16(std::uint16_t v) { return put(v); }
    XlsData& u32(std::uint32_t v) { return put(v); }
    XlsData& f64(double v) { return put(v); }

private:
    template <typename T>
    XlsData& put(T v) {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        bytes.append(b, sizeof(T));
        return *this;
    }
};

} // namespace jex::vendor
