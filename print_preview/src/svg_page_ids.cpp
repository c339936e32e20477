#include "svg_page_ids.h"

#include "dom_walk.h"

void findSvgId(const QDomElement& element, QSet<QString>& ids)
{
    walkElements(element, [&ids](const QDomElement& e) {
        if (e.hasAttribute(QStringLiteral("id")))
            ids.insert(e.attribute(QStringLiteral("id")));
        return true;
    });
}

void renameSvgId(QDomElement& element, int pageIndex, const QSet<QString>& ids)
{
    const QString suffix = QStringLiteral("_page%1").arg(pageIndex, 3, 10, QLatin1Char('0'));
    const QString id = QStringLiteral("id"), style = QStringLiteral("style"), clip = QStringLiteral("clip-path");
    const QString stylePrefix = QStringLiteral("clip-path:url(#");
    walkElements(element, [&](QDomElement& e) {
        if (e.hasAttribute(id))
            e.setAttribute(id, e.attribute(id) + suffix);
        if (e.hasAttribute(style)) {
            // What stands between the prefix and the closing bracket; the prefix is not compared.
            const QString s = e.attribute(style);
            const QString target = s.mid(stylePrefix.size(), s.size() - stylePrefix.size() - 1);
            if (ids.contains(target))
                e.setAttribute(style, stylePrefix + target + suffix + QLatin1Char(')'));
        } else if (e.hasAttribute(clip)) {
            const QString c = e.attribute(clip);
            const QString target = c.mid(5, c.size() - 6);
            if (ids.contains(target))
                e.setAttribute(clip, QStringLiteral("url(#") + target + suffix + QLatin1Char(')'));
        }
        return true;
    });
}
