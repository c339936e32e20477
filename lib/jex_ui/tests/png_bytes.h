#pragma once

// PNG files written byte by byte, for pictures whose size matters more than their look: two
// colours at one bit a pixel keep a picture of 100 million pixels a few kilobytes, and a file
// without its rows claims any size its header gives.

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

namespace jex::test {

// A PNG chunk: its length, type, data and CRC.
inline void putChunk(QByteArray& png, const char* type, const QByteArray& data) {
    QByteArray length(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian(quint32(::crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc.data());
    png.append(length).append(body).append(crc);
}

// A PNG of two colours, one bit a pixel, of width by height pixels: red on the left half, blue on
// the right. Without rows it only claims the size.
inline QByteArray halvesPng(quint32 width, quint32 height, bool withRows = true) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 1; // bits a pixel
    header[9] = 3; // a palette's indices
    putChunk(png, "IHDR", header);
    putChunk(png, "PLTE", QByteArray("\xff\x00\x00\x00\x00\xff", 6));
    QByteArray rows(1, '\0'); // a readable header needs pixel data after it, however short
    if (withRows) {
        const int rowBytes = int((width + 7) / 8);
        // No filter, then the red half's indices 0 and the blue half's 1.
        const QByteArray row = QByteArray(1 + rowBytes / 2, '\0') + QByteArray(rowBytes - rowBytes / 2, char(0xff));
        rows.clear();
        rows.reserve(int(row.size() * height));
        for (quint32 y = 0; y < height; ++y)
            rows.append(row);
    }
    putChunk(png, "IDAT", qCompress(rows, 9).mid(4)); // zlib's stream without Qt's length
    putChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace jex::test
