#pragma once

// The lines of the tab-separated texts the library reads (Clip, the clipboard, text files): a
// line ends at "\r\n", "\n" or "\r", whichever program wrote it.

#include <QString>
#include <QStringList>

namespace jex::vendor {

// The length of the line end at `at`: 2 for "\r\n", 1 for "\n" or "\r", 0 for none.
inline int lineEndAt(const QString& text, int at) {
    if (at >= text.size())
        return 0;
    if (text.at(at) == u'\r')
        return at + 1 < text.size() && text.at(at + 1) == u'\n' ? 2 : 1;
    return text.at(at) == u'\n' ? 1 : 0;
}

// Where the next line end from `from` on starts, -1 for none; its length in `length`.
inline int nextLineEnd(const QString& text, int from, int& length) {
    for (int i = from; i < text.size(); ++i)
        if ((length = lineEndAt(text, i)) > 0)
            return i;
    length = 0;
    return -1;
}

// Whether a row delimiter given to a text reader is a line end, which then stands for all three.
inline bool isLineEnd(const QString& delimiter) {
    return delimiter == QLatin1String("\r\n") || delimiter == QLatin1String("\n") || delimiter == QLatin1String("\r");
}

// Takes away the line end that ends the text's last line, if any.
inline void chopLastLineEnd(QString& text) {
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
}

// The text's lines; a text ending in a line end has an empty last line.
inline QStringList splitLines(const QString& text) {
    QStringList lines;
    int start = 0, length = 0;
    for (int end = nextLineEnd(text, 0, length); end >= 0; end = nextLineEnd(text, start, length)) {
        lines << text.mid(start, end - start);
        start = end + length;
    }
    lines << text.mid(start);
    return lines;
}

} // namespace jex::vendor
