// A header band's XML element.

#include <jex_ui_spread/extras/spread_header.h>

#include <jex_ui_spread/extras/spread_sheet.h>

#include "extras/spread_xml_names.h"

namespace jex::objects::spread {
namespace {

const QString kAutoText = QStringLiteral("autoText");
const QString kBgColor = QStringLiteral("bgColor");
const QString kFgColor = QStringLiteral("fgColor");
const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kVerticalAlignment = QStringLiteral("verticalAlignment");

bool autoTextAccepted(std::int64_t v) {
    return v >= constants::AUTOTEXT_BLANK && v <= constants::AUTOTEXT_LETTERS;
}

bool alignmentAccepted(std::int64_t v) {
    return v >= constants::ALIGN_STD && v <= constants::ALIGN_BOTTOM;
}

} // namespace

const QColor SpreadHeader::defaultBgColor = QColor(0, 0, 0, 0);
const QColor SpreadHeader::defaultFgColor = QColor(0, 0, 0, 0);

void SpreadHeader::saveToXmlNode(QXmlStreamWriter& writer, const QString& name) const {
    writer.writeStartElement(name);
    SpreadSheet::writeXmlInteger(writer, kAutoText, mAutoText);
    SpreadSheet::writeXmlColor(writer, kBgColor, mBgColor);
    SpreadSheet::writeXmlColor(writer, kFgColor, mFgColor);
    SpreadSheet::writeXmlBoolean(writer, kVisible, mVisible);
    SpreadSheet::writeXmlInteger(writer, kWidth, mWidth);
    SpreadSheet::writeXmlInteger(writer, kHeight, mHeight);
    SpreadSheet::writeXmlInteger(writer, kVerticalAlignment, mVerticalAlignment);
    writer.writeEndElement();
}

QString SpreadHeader::refusedXmlSetting(const SpreadXmlElement& element) {
    const std::pair<const QString*, bool (*)(std::int64_t)> enumerations[] = {{&kAutoText, autoTextAccepted},
                                                                              {&kVerticalAlignment, alignmentAccepted}};
    for (const auto& [name, accepts] : enumerations) {
        const SpreadXmlElement node = element.firstChildElement(*name);
        std::int64_t integer = 0;
        if (!node.isNull() && !(SpreadSheet::readXmlInteger(node, integer) && accepts(integer)))
            return *name;
    }
    return QString();
}

void SpreadHeader::loadFromXmlNode(const SpreadXmlElement& element) {
    const auto child = [&element](const QString& name) { return element.firstChildElement(name); };
    std::int64_t integer = 0;
    // Loaded documents come from anywhere: values outside the enumerations and negative sizes
    // leave the setting as it was.
    if (SpreadSheet::readXmlInteger(child(kAutoText), integer) && autoTextAccepted(integer))
        mAutoText = integer;
    SpreadSheet::readXmlColor(child(kBgColor), mBgColor);
    SpreadSheet::readXmlColor(child(kFgColor), mFgColor);
    bool flag = false;
    if (SpreadSheet::readXmlBoolean(child(kVisible), flag))
        mVisible = flag;
    if (SpreadSheet::readXmlInteger(child(kWidth), integer) && integer >= 0)
        mWidth = integer;
    if (SpreadSheet::readXmlInteger(child(kHeight), integer) && integer >= 0)
        mHeight = integer;
    if (SpreadSheet::readXmlInteger(child(kVerticalAlignment), integer) && alignmentAccepted(integer))
        mVerticalAlignment = std::uint8_t(integer);
}

} // namespace jex::objects::spread
