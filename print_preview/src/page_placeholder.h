#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// An A4 page that says, in lines of text, why a page is not shown (a kind of page the preview
// does not draw, an SVG that cannot be read).
QByteArray placeholderPage(const QStringList& lines);

// Why the text is no page the preview can show: it is empty, or no well-formed XML (the line,
// column and reason of the first fault), or nests deeper than its readers walk, or its document
// element is no "svg" of SVG's namespace; empty when it is one. An svg element that names no namespace, which Qt's renderer
// draws but the web engine would show as the text of an XML file, is given SVG's in the text.
QString svgPageFault(QString& svg);
