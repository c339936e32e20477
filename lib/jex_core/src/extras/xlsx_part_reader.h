#pragma once

// The reader of one XML part of a workbook. Parts are read without document type
// definitions: a DTD or an entity reference ends the part as unreadable, so no entity is ever
// expanded and no outside resource is looked at.

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace jex::xlsx {

class PartReader : public QXmlStreamReader {
public:
    explicit PartReader(const QByteArray& data) : QXmlStreamReader(data) {}

    // The next token; false at the end of the part or on an error (a refused token among them).
    bool next();
    // Whether the current token starts the element of that local name.
    bool starts(QLatin1String name) const { return isStartElement() && QXmlStreamReader::name() == name; }
    // Whether the current token ends the element of that local name.
    bool ends(QLatin1String name) const { return isEndElement() && QXmlStreamReader::name() == name; }
    QString attribute(QLatin1String name) const { return attributes().value(name).toString(); }
    // The text inside the current element, child elements' text included; the reader ends on
    // the element's end.
    QString text();
    // Reads to the end of the current element.
    bool skip();
};

} // namespace jex::xlsx
