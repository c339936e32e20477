#pragma once

class QByteArray;
class QDomDocument;
class QString;

// Reads a page's SVG as Qt's DOM does (no namespace processing), keeping what Qt's DOM drops
// but a reader of the page sees: a blank between the words of a text, such as the one between
// two spans of it. A blank that holds a line break, or stands outside any text, is the file's
// layout and goes, as before. False when the text is not well-formed; the document then holds
// what was read up to the fault.
bool readSvg(QDomDocument& doc, const QString& svg);
bool readSvg(QDomDocument& doc, const QByteArray& svg);
