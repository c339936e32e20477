// Converts arbitrary UTF-16 text to each UTF-32 form of the process's codec registry and back,
// through each road a conversion takes (one call, pieces through a state, a QTextStream), and
// reads arbitrary bytes in those forms whole and byte by byte. It checks what every caller
// relies on: the bytes are exactly four a code point and a mark, never more (what lay behind
// a text in the heap once went out with it), reading them back gives the text, and a reading
// in pieces agrees with the reading at once.

#include <QByteArray>
#include <QString>
#include <QTextCodec>
#include <QTextStream>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// The text as a codec writes it: each surrogate without its other half one replacement.
QString written(const QString& text, int& codePoints) {
    QString out;
    codePoints = 0;
    for (int i = 0; i < text.size(); ++i, ++codePoints) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += unit;
            out += text[++i];
        } else {
            out += unit.isSurrogate() ? QChar(QChar::ReplacementCharacter) : unit;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // First byte: the form and the size of the pieces; the rest, two bytes a unit, the text,
    // and the same bytes read as that form.
    static const char* const forms[] = {"UTF-32", "UTF-32BE", "UTF-32LE"};
    QTextCodec* codec = QTextCodec::codecForName(forms[data[0] % 3]);
    check(codec != nullptr);
    const int piece = 1 + data[0] / 3 % 7;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const int length = static_cast<int>(size - 1);
    QString text;
    for (int i = 0; i + 1 < length; i += 2)
        text += QChar(static_cast<char16_t>(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8)));

    int codePoints = 0;
    const QString expected = written(text, codePoints);
    const QByteArray whole = codec->fromUnicode(text);
    check(whole.size() == 4 * (codePoints + 1));
    check(codec->toUnicode(whole) == expected);

    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QByteArray pieces;
    for (int at = 0; at < text.size(); at += piece)
        pieces += codec->fromUnicode(text.constData() + at, qMin(piece, text.size() - at), &state);
    // A high surrogate that ends the text waits for a low half that never comes.
    const bool waits = !text.isEmpty() && text.at(text.size() - 1).isHighSurrogate();
    check(pieces.size() == 4 * (codePoints - (waits ? 1 : 0)));
    check(pieces == whole.mid(4, pieces.size()));

    QByteArray streamed;
    {
        QTextStream stream(&streamed, QIODevice::WriteOnly);
        stream.setCodec(codec);
        stream.setGenerateByteOrderMark(true);
        stream << text;
    }
    // A stream given no text writes no mark either.
    check(streamed.size() == (text.isEmpty() ? 0 : waits ? whole.size() - 4 : whole.size()));

    const QString read = codec->toUnicode(bytes, length);
    check(read.size() <= (length + 3) / 4 * 2);
    QTextDecoder decoder(codec);
    QString readInPieces;
    for (int at = 0; at < length; at += piece)
        readInPieces += decoder.toUnicode(bytes + at, qMin(piece, length - at));
    // Whole, an unfinished last unit is one more replacement; in pieces it waits.
    check(readInPieces == (length % 4 ? read.left(read.size() - 1) : read));
    return 0;
}
