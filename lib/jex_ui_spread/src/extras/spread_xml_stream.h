#pragma once

// A document of the library's read as it streams: the bytes decoded a piece at a time, the
// nesting of elements counted, and refused as the reader's error what such a document never
// holds: entity declarations (whose expansions a few bytes could blow up into) and nesting
// deeper than the trees take. The readers walk it element by element and read the elements
// they take into trees of their own.

#include <jex_ui_spread/extras/spread_xml_element.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace jex::objects::spread {

class SpreadXmlStream {
public:
    // The bytes are shared, not copied.
    explicit SpreadXmlStream(const QByteArray& bytes);
    // A text is read as the characters it holds, whatever encoding its declaration names.
    explicit SpreadXmlStream(const QString& text);
    SpreadXmlStream(const SpreadXmlStream&) = delete;
    SpreadXmlStream& operator=(const SpreadXmlStream&) = delete;

    QXmlStreamReader& reader() { return mReader; }
    // The name of the element whose start the reader stands at.
    QStringRef name() const { return mReader.qualifiedName(); }

    // To the start of the document element; false when the document fails before it.
    bool documentElement();
    // Inside the element whose start was reached last and not yet left: to the start of its
    // next child element; false at the element's end, or on an error.
    bool nextChild();
    // Past the end of the element whose start the reader stands at.
    void skip();
    // That element, read whole into the tree as a child of `parent`; null on an error.
    SpreadXmlElement read(SpreadXmlTree& tree, const SpreadXmlElement& parent = SpreadXmlElement());
    // That element's name and attributes, into the tree as a child of `parent`; what it holds
    // is read on with nextChild.
    SpreadXmlElement start(SpreadXmlTree& tree, const SpreadXmlElement& parent = SpreadXmlElement());
    // Reads on to the document's end: what follows must be well-formed too. False on an error.
    bool finish();

    bool failed() const { return mReader.hasError(); }
    // Where and why the reading failed.
    QString failure() const;

private:
    bool deeper();

    QByteArray mBytes;
    QBuffer mBuffer;
    QXmlStreamReader mReader;
    // The nesting of the element whose start was reached last and not yet left.
    int mDepth = 0;
};

} // namespace jex::objects::spread
