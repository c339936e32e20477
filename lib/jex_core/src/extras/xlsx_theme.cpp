#include <jex_core/xlsx/xlsx_workbook.h>

#include "xlsx_part_reader.h"

#include <QFile>

namespace jex::xlsx {

void Theme::reset() {
    QFile resource(QStringLiteral(":/internal/core/xlsx/theme1.xml"));
    xml = resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
    colors.clear();
    majorFont.clear();
    minorFont.clear();
    parse();
}

bool Theme::parse() {
    QList<QColor> scheme;
    QString major, minor;
    PartReader reader(xml);
    bool inScheme = false;
    bool inMajor = false, inMinor = false;
    bool colorOpen = false;
    while (reader.next()) {
        if (reader.starts(QLatin1String("clrScheme"))) {
            inScheme = true;
        } else if (reader.ends(QLatin1String("clrScheme"))) {
            inScheme = false;
        } else if (inScheme && reader.isStartElement() && !colorOpen) {
            // One child of the scheme per colour; its own child holds the value.
            colorOpen = true;
            scheme.push_back(QColor());
        } else if (inScheme && colorOpen && reader.isStartElement()) {
            const QString value = reader.starts(QLatin1String("srgbClr"))  ? reader.attribute(QLatin1String("val"))
                                  : reader.starts(QLatin1String("sysClr")) ? reader.attribute(QLatin1String("lastClr"))
                                                                           : QString();
            if (value.size() == 6)
                scheme.back() = QColor(QLatin1Char('#') + value);
            reader.skip();
        } else if (inScheme && colorOpen && reader.isEndElement()) {
            colorOpen = false;
        } else if (reader.starts(QLatin1String("majorFont"))) {
            inMajor = true;
        } else if (reader.ends(QLatin1String("majorFont"))) {
            inMajor = false;
        } else if (reader.starts(QLatin1String("minorFont"))) {
            inMinor = true;
        } else if (reader.ends(QLatin1String("minorFont"))) {
            inMinor = false;
        } else if (reader.starts(QLatin1String("font")) && reader.attribute(QLatin1String("script")) == QLatin1String("Jpan")) {
            if (inMajor)
                major = reader.attribute(QLatin1String("typeface"));
            else if (inMinor)
                minor = reader.attribute(QLatin1String("typeface"));
        }
    }
    if (reader.hasError())
        return false;
    colors = scheme;
    majorFont = major;
    minorFont = minor;
    return true;
}

} // namespace jex::xlsx
