#pragma once

// Reading XML text into a DOM document with Qt's SAX reader, within bounds that outside text
// cannot break: the characters that entity references expand into (a "billion laughs"
// document) and the nesting of elements (the reader descends natively per element). Entities
// and DTDs outside the text are never read: no entity resolver is installed.

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <memory>

namespace jex::objects::core::xml {

class XmlStore;

// Deeper nesting of elements is refused: the reader recurses per element, and Qt's text form of
// a document needs about 1.6 KB of stack per level, so this keeps both far inside a thread's
// stack.
constexpr int kMaxXmlDepth = 1024;

// Qt's DOM frees a tree by a native descent per level too, of some 64 bytes: a tree that a
// script's Maps make (XmlDocument.setObject) stays within this depth, which the 8 MiB stacks of
// the runtime's threads free. Its text is refused past kMaxXmlDepth as a reader refuses it.
constexpr int kMaxBuiltXmlDepth = 100000;

struct ParseFailure {
    int line = 0;
    int column = 0;
    // The text nests elements deeper than kMaxXmlDepth.
    bool tooDeep = false;
    // Bytes that are no text of the document's encoding: that encoding's name and where the
    // first such byte stands (the line and column are its); empty for every other failure.
    QString encoding;
    QString undecodable;
};

// Bytes are read only when they are text of the document's encoding: XML has any other byte a
// fatal error, where Qt's decoder would read U+FFFD for it and a save would then lose it.
// Replaces the document's content by the text's. `keepBlankText` keeps text nodes made only
// of white space; without it namespace processing is on and blank text dropped, as
// QDomDocument::setContent does. Bytes are decoded as the reader finds them: a byte-order
// mark or the pattern of "<" first, then the declared encoding; text is taken as it is.
bool parseBounded(QDomDocument& document, const QString& text, bool keepBlankText, ParseFailure& failure);
bool parseBounded(QDomDocument& document, const QByteArray& bytes, bool keepBlankText, ParseFailure& failure);
// The same into a compact store of the document's content (`store`, the document then left
// without children) where the store keeps all of it: no document type, no entity left
// unexpanded, attributes that Qt keeps apart. Any other document is read into the document
// itself, `store` null. After a failure the store holds the text before it.
bool parseBounded(QDomDocument& document, const QString& text, bool keepBlankText, ParseFailure& failure,
                  std::shared_ptr<XmlStore>& store);
bool parseBounded(QDomDocument& document, const QByteArray& bytes, bool keepBlankText, ParseFailure& failure,
                  std::shared_ptr<XmlStore>& store);

} // namespace jex::objects::core::xml
