#pragma once

// What several of the library's tests share: one fixed time zone (serials and stored dates
// count local days), and XML written to a text and read back as the library's readers meet it.

#include <QDomDocument>
#include <QString>
#include <QXmlStreamWriter>

#include <cstdlib>
#include <ctime>
#include <functional>

namespace jex::test {

inline const bool kPinnedZone = [] {
    setenv("TZ", "UTC", 1);
    tzset();
    return true;
}();

inline QString writtenXml(const std::function<void(QXmlStreamWriter&)>& write) {
    QString xml;
    QXmlStreamWriter writer(&xml);
    write(writer);
    return xml;
}

// The document element of the text; it stays valid until the next call.
inline QDomElement parsedXml(const QString& xml) {
    static QDomDocument document;
    document.setContent(xml);
    return document.documentElement();
}

} // namespace jex::test
