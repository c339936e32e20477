#include <jex/types/text_converter.h>

#include <cstring>

namespace jex {

binary_t TextConverter::changeCR(std::int64_t kind, const binary_t& data) {
    static constexpr char kLineEnds[][3] = {"\r\n", "\n", "\r"};
    const char* lineEnd = kind >= 0 && kind <= 2 ? kLineEnds[kind] : "";
    const std::size_t lineEndLength = std::strlen(lineEnd);

    const char* in = reinterpret_cast<const char*>(data.data());
    const std::size_t size = data.size();
    // Text that already has the wanted line ends only comes back shared, without a copy.
    if (kind == 1 && !std::memchr(in, '\r', size))
        return data;

    QByteArray out;
    out.reserve(static_cast<int>(size + size / 8));
    for (std::size_t i = 0; i < size; ++i) {
        const char c = in[i];
        if (c == '\n' || c == '\r') {
            out.append(lineEnd, static_cast<int>(lineEndLength));
            // A CR LF pair is one line end. The byte after a lone CR is read as input of its own,
            // so "\r\r\n" gives two line ends rather than leaving a stray CR behind.
            if (c == '\r' && i + 1 < size && in[i + 1] == '\n')
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

binary_t TextConverter::encodeBase64(const binary_t& data) { return data->toBase64(); }

binary_t TextConverter::encodeBase64(const binary_t& data, std::int64_t groupsPerLine) {
    const QByteArray text = data->toBase64();
    const std::int64_t size = text.size();
    // A line as long as the text or longer is one line; comparing before multiplying keeps
    // huge settings from overflowing.
    const std::int64_t groups = groupsPerLine <= 0 ? 18 : groupsPerLine;
    if (groups >= (size + 3) / 4)
        return text;
    const int lineLength = static_cast<int>(4 * groups);
    const int lines = static_cast<int>((size + lineLength - 1) / lineLength);
    QByteArray out;
    out.reserve(static_cast<int>(size) + 2 * (lines - 1));
    for (int pos = 0; pos < text.size(); pos += lineLength) {
        if (pos > 0)
            out.append("\r\n", 2);
        out.append(text.constData() + pos, qMin(lineLength, text.size() - pos));
    }
    return out;
}

binary_t TextConverter::decodeBase64(const binary_t& text) { return QByteArray::fromBase64(text); }

} // namespace jex
