#pragma once

#include <QSet>
#include <QString>

class QDomElement;

// Several pages share one HTML document when they are printed, so each page's element ids get
// a suffix of its page index ("_page005") and the clip paths that name them follow.
void findSvgId(const QDomElement& element, QSet<QString>& ids);
void renameSvgId(QDomElement& element, int pageIndex, const QSet<QString>& ids);
