#pragma once

class QDomDocument;

// Print-stream SVG comes from outside. Removes what could run code or reach outside the page:
// script and foreignObject elements, event-handler (on*) attributes, animations that set a
// link or a handler, style sheets and links to anything but the document itself, embedded
// images and the stream's own image names.
void sanitizeSvg(QDomDocument& doc);
