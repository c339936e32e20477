// Encoding detection: a byte-order mark, else the first Japanese codec that decodes every
// byte cleanly, else the ISO-2022-JP escapes of 7-bit text.

#include <jexrt/runtime/detect_char_encode.h>

#include <QTextCodec>

#include <algorithm>

namespace jex {

namespace {

const QString kUtf8 = QStringLiteral("UTF-8");

// The name when this Qt has a codec of it; UTF-8 otherwise, so that callers never get a
// name that resolves to no codec.
QString resolvable(const char* name) {
    return QTextCodec::codecForName(name) ? QString::fromLatin1(name) : kUtf8;
}

bool decodesCleanly(const QByteArray& bytes, const char* name) {
    QTextCodec* codec = QTextCodec::codecForName(name);
    if (!codec)
        return false;
    QTextCodec::ConverterState state;
    const QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    // Debian's Qt decodes the Japanese codecs through ICU, which substitutes bytes it cannot
    // decode without counting them as invalid: a substitute in the text counts as well.
    return state.invalidChars == 0 && state.remainingChars == 0 && !text.contains(QChar::ReplacementCharacter);
}

} // namespace

QString DetectCharEncode::detect(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return kUtf8;
    if (bytes.startsWith("\xFF\xFE"))
        return resolvable("UTF-16LE");
    if (bytes.startsWith("\xFE\xFF"))
        return resolvable("UTF-16BE");
    const bool eightBit = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c >= 0x80; });
    if (eightBit) {
        for (const char* name : {"UTF-8", "EUC-JP", "Shift-JIS", "UTF-16LE", "UTF-16BE"})
            if (decodesCleanly(bytes, name))
                return resolvable(name);
        return kUtf8;
    }
    if (bytes.contains("\x1B$") || bytes.contains("\x1B&") || bytes.contains("\x1B("))
        return resolvable("ISO 2022-JP");
    return kUtf8;
}

} // namespace jex
