#pragma once

#include <QString>

class QDomDocument;
class QDomElement;

// Rewrites of a page's SVG text for Qt's SVG renderer (thumbnails): texts without a position
// of their own become one text per span, point font sizes become pixels at 96 dots per inch,
// and elements clipped by a rectangle are replaced by pictures of themselves. Text that is not
// an SVG document comes back rewritten no further than it could be parsed.
QString normalizeSvgForRenderer(const QString& svg, double scale, double oversampling);

// The same for the web view: texts without a position of their own become one text per span,
// then every text becomes one span per character at the place Qt's text layout gives it (96
// dots per inch, right-to-left characters in visual order), so that the web engine places each
// character where the page's producer did; characters the layout shapes with their neighbours
// (joined Arabic letters, ligatures) stay together in one span. Lays out text: the thread that
// owns the fonts calls it.
QString normalizeSvgForWebView(const QString& svg);

// The steps, for callers that already hold the document.
void flattenTextSpans(QDomElement node);
void scalePointFontSizes(QDomElement root, double dotsPerInch);
void splitText(QDomDocument& doc, QDomElement root, double dotsPerInch);
