#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// An A4 page that says, in lines of text, why a page is not shown (a kind of page the preview
// does not draw, an SVG that cannot be read).
QByteArray placeholderPage(const QStringList& lines);

// Why the text is no page the preview can show: it is empty, or no well-formed XML (the line,
// column and reason of the first fault), or its document element is no "svg"; empty when it is
// one.
QString svgPageFault(const QString& svg);
