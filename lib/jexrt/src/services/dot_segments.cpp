#include <jexrt/runtime/dot_segments.h>

#include <QStringList>

namespace jex {

QString removeDotSegments(const QString& path) {
    const bool rooted = path.startsWith(QLatin1Char('/'));
    const QStringList segments = (rooted ? path.mid(1) : path).split(QLatin1Char('/'));
    QStringList kept;
    for (int i = 0; i < segments.size(); ++i) {
        const QString& segment = segments.at(i);
        const bool last = i + 1 == segments.size();
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            if (segment == QLatin1String("..") && !kept.isEmpty())
                kept.removeLast();
            if (last)
                kept.append(QString()); // "a/.." names the folder: "a/"'s parent, with its slash
            continue;
        }
        kept.append(segment);
    }
    return (rooted ? QStringLiteral("/") : QString()) + kept.join(QLatin1Char('/'));
}

} // namespace jex
