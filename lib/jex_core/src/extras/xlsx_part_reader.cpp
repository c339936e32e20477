#include "xlsx_part_reader.h"

namespace jex::xlsx {

bool PartReader::next() {
    if (atEnd() || hasError())
        return false;
    const TokenType token = readNext();
    if (token == DTD || token == EntityReference) {
        raiseError(QStringLiteral("document type definitions and entities are not read"));
        return false;
    }
    return !hasError() && token != EndDocument;
}

QString PartReader::text() {
    QString result;
    int depth = 1;
    while (depth > 0 && next()) {
        if (isStartElement())
            ++depth;
        else if (isEndElement())
            --depth;
        else if (isCharacters())
            result += QXmlStreamReader::text();
    }
    return result;
}

bool PartReader::skip() {
    text();
    return !hasError();
}

} // namespace jex::xlsx
