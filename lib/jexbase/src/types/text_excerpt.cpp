#include <jex/types/text_excerpt.h>

namespace jex {

QString textExcerpt(const QString& text, int characters) {
    const int n = text.size();
    int end = 0;
    for (int taken = 0; end < n && taken < characters; ++taken)
        end += text.at(end).isHighSurrogate() && end + 1 < n && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    return end == n ? text : text.left(end) + QLatin1String("...");
}

} // namespace jex
