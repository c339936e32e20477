#pragma once

// Guesses the encoding of the bytes of a text file (the encodings of Japanese text and
// UTF-16 with a byte-order mark) and names the Qt text codec that decodes them.

#include <QByteArray>
#include <QString>

namespace jex {

class DetectCharEncode {
public:
    DetectCharEncode() = default;
    DetectCharEncode(const DetectCharEncode&) = default;
    DetectCharEncode(DetectCharEncode&&) = default;
    // Stateless: assignment has nothing to copy.
    DetectCharEncode& operator=(const DetectCharEncode&) { return *this; }
    DetectCharEncode& operator=(DetectCharEncode&&) noexcept { return *this; }

    // One of "UTF-8", "UTF-16LE", "UTF-16BE", "ISO 2022-JP", "EUC-JP", "Shift-JIS"; always a
    // name that QTextCodec::codecForName resolves, "UTF-8" when nothing else fits.
    static QString detect(const QByteArray& bytes);
};

} // namespace jex
