#pragma once

// The text rules the single-line and multi-line cell editors share: the style's case and the
// byte limit of native strings.

#include <jex/types/codepage.h>

#include <QLocale>
#include <QString>

namespace jex::objects::spread {

// 0 lower, 2 upper, anything else as typed.
inline QString spreadEditorCased(const QString& text, int autoCase, const QLocale& locale) {
    if (autoCase == 0)
        return locale.toLower(text);
    if (autoCase == 2)
        return locale.toUpper(text);
    return text;
}

// Removes the characters just before the caret (the first one at the start) while the text
// has more than `limit` bytes in the local code page; stops when a removal gains nothing.
// Returns the caret's new place.
inline int spreadCutToNativeBytes(QString& text, int caret, int limit) {
    std::size_t bytes = toLocal8(text).size();
    while (bytes > std::size_t(limit) && !text.isEmpty()) {
        const int at = caret > 0 ? caret - 1 : 0;
        text.remove(at, 1);
        if (caret > 0)
            --caret;
        const std::size_t now = toLocal8(text).size();
        if (now >= bytes)
            break;
        bytes = now;
    }
    return caret;
}

} // namespace jex::objects::spread
