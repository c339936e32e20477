#pragma once

// Reading XML text into a DOM document with Qt's SAX reader, within bounds that outside text
// cannot break: the characters that entity references expand into (a "billion laughs"
// document) and the nesting of elements (the reader descends natively per element). Entities
// and DTDs outside the text are never read: no entity resolver is installed.

#include <QByteArray>
#include <QDomDocument>
#include <QString>

namespace jex::objects::core::xml {

struct ParseFailure {
    int line = 0;
    int column = 0;
};

// Replaces the document's content by the text's. `keepBlankText` keeps text nodes made only
// of white space; without it namespace processing is on and blank text dropped, as
// QDomDocument::setContent does. Bytes are decoded as the reader finds them: a byte-order
// mark or the pattern of "<" first, then the declared encoding; text is taken as it is.
bool parseBounded(QDomDocument& document, const QString& text, bool keepBlankText, ParseFailure& failure);
bool parseBounded(QDomDocument& document, const QByteArray& bytes, bool keepBlankText, ParseFailure& failure);

} // namespace jex::objects::core::xml
