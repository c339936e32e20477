#pragma once

class QByteArray;
class QDomDocument;
class QString;

// The deepest nesting of elements a page may have: every reader of a page walks it, and some of
// them (Qt's DOM among them) recurse.
constexpr int kMaxSvgDepth = 256;

// Whether the elements of an SVG text nest deeper than kMaxSvgDepth, read without recursion. A
// text that is not well-formed is judged up to its fault.
bool nestsTooDeep(const QString& svg);
bool nestsTooDeep(const QByteArray& svg);

// Reads a page's SVG as Qt's DOM does (no namespace processing), keeping what Qt's DOM drops
// but a reader of the page sees: a blank between the words of a text, such as the one between
// two spans of it. A blank that holds a line break, or stands outside any text, is the file's
// layout and goes, as before. False when the text is not well-formed, the document then holding
// what was read up to the fault, or nests too deep, the document then empty.
bool readSvg(QDomDocument& doc, const QString& svg);
bool readSvg(QDomDocument& doc, const QByteArray& svg);
