#pragma once

// What several of the library's tests share: one fixed time zone (serials and stored dates
// count local days), and XML written to a text and read back as the library's readers meet it.

#include <jex_ui_spread/extras/spread_xml_element.h>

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
inline objects::spread::SpreadXmlElement parsedXml(const QString& xml) {
    static objects::spread::SpreadXmlTree tree;
    return tree.parse(xml);
}

} // namespace jex::test
