#pragma once

// The text of an XML file that the IDE edits and the document parsed from it, every element
// marked with the line and column where the parser met it.

#include <QDomDocument>
#include <QString>

namespace jex {

class XmlManager {
public:
    XmlManager() = default;
    virtual ~XmlManager();

    // Replaces the text; the document stays as it is until the next parse.
    void setXml(const QString& xml) { mXml = xml; }
    QString getXml() const { return mXml; }
    // Rebuilds the document from the text. Always true: a text that is not well-formed
    // leaves the part of the document built before the error.
    bool parse();
    // A handle sharing the held document's nodes.
    QDomDocument getDocument() const { return mDocument; }
    // Drops the held document; handles given out earlier keep their nodes.
    void clearDocument() { mDocument.clear(); }

private:
    void addPositionAttributes();

    QString mXml;
    QDomDocument mDocument;
};

} // namespace jex
