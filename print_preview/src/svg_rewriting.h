#pragma once

#include <QString>

class QDomDocument;
class QDomElement;

// Rewrites of a page's SVG text for Qt's SVG renderer (thumbnails): texts without a position
// of their own become one text per chunk (from the text and from each span at an x of its
// own), point font sizes become pixels at 96 dots per inch, and elements clipped by a
// rectangle are replaced by pictures of themselves. Text that is not an SVG document comes back
// rewritten no further than it could be parsed. The rewritten text has no blanks of its own
// between elements: in a text that keeps its blanks they would be characters.
QString normalizeSvgForRenderer(const QString& svg, double scale, double oversampling);

// The same for the web view: texts without a position of their own become one text per chunk,
// then every text is placed as Qt's text layout places it (96 dots per inch, the text read in
// its first strong character's direction unless told, anchored at its start, middle or end):
// left-to-right characters one span each at their place, those the layout shapes together
// (ligatures, joined letters) in one span; a right-to-left run a text of its own at the run's
// right edge that the engine reads right to left without reordering, so that it shapes and
// orders the run as Qt does. A text whose producer placed every character is left as it is.
// Lays out text: the thread that owns the fonts calls it.
QString normalizeSvgForWebView(const QString& svg);

// The steps, for callers that already hold the document.
void flattenTextSpans(QDomElement node);
void scalePointFontSizes(QDomElement root, double dotsPerInch);
void splitText(QDomDocument& doc, QDomElement root, double dotsPerInch);
