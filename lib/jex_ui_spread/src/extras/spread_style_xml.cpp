// The style element: the specified properties as children in a fixed order, read back by name.
// Indentation, text wrap, shrinking, font script and the diagonal border are not part of it.

#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_style.h>

namespace jex::objects::spread {
namespace {

using S = SpreadSheet;

SpreadXmlElement childElement(const SpreadXmlElement& element, const char* name) {
    return element.firstChildElement(QLatin1String(name));
}

} // namespace

void SpreadStyle::saveToXmlNode(QXmlStreamWriter& writer, const QString& name) const {
    writer.writeStartElement(name);
    if (isSpecified(styleMask(STYLE_CELLTYPE)))
        writer.writeAttribute(QStringLiteral("cellType"), QString::number(cellType));
    if (!subType.empty())
        writer.writeAttribute(QStringLiteral("subType"), subType.str());

    const auto has = [this](SpreadStyleBit bit) { return isSpecified(styleMask(bit)); };
    const auto integer = [&](SpreadStyleBit bit, const char* tag, std::int64_t value) {
        if (has(bit))
            S::writeXmlInteger(writer, QLatin1String(tag), value);
    };
    const auto boolean = [&](SpreadStyleBit bit, const char* tag, bool value) {
        if (has(bit))
            S::writeXmlBoolean(writer, QLatin1String(tag), value);
    };
    const auto string = [&](SpreadStyleBit bit, const char* tag, const string_t& value) {
        if (has(bit))
            S::writeXmlString(writer, QLatin1String(tag), value);
    };
    const auto color = [&](SpreadStyleBit bit, const char* tag, const QColor& value) {
        if (has(bit))
            S::writeXmlColor(writer, QLatin1String(tag), value);
    };
    const auto numbers = [&](SpreadStyleBit bit, const char* tag, const std::vector<std::int64_t>& values) {
        if (!has(bit))
            return;
        if (values.empty())
            writer.writeEmptyElement(QLatin1String(tag));
        for (std::int64_t value : values)
            S::writeXmlInteger(writer, QLatin1String(tag), value);
    };

    string(STYLE_NUMBERFORMAT, "numberFormat", numberFormat);
    integer(STYLE_HALIGN, "horizontalAlignment", horizontalAlignment);
    integer(STYLE_VALIGN, "verticalAlignment", verticalAlignment);
    integer(STYLE_ROTATION, "rotation", rotation);
    if (has(STYLE_FONT))
        S::writeXmlFont(writer, QStringLiteral("font"), font);
    color(STYLE_FONTCOLOR, "fontColor", fontColor.color());
    color(STYLE_TOPBORDERCOLOR, "topBorderColor", topBorderColor.color());
    color(STYLE_BOTTOMBORDERCOLOR, "bottomBorderColor", bottomBorderColor.color());
    color(STYLE_LEFTBORDERCOLOR, "leftBorderColor", leftBorderColor.color());
    color(STYLE_RIGHTBORDERCOLOR, "rightBorderColor", rightBorderColor.color());
    integer(STYLE_TOPBORDERINDEX, "topBorderIndex", topBorderIndex);
    integer(STYLE_BOTTOMBORDERINDEX, "bottomBorderIndex", bottomBorderIndex);
    integer(STYLE_LEFTBORDERINDEX, "leftBorderIndex", leftBorderIndex);
    integer(STYLE_RIGHTBORDERINDEX, "rightBorderIndex", rightBorderIndex);
    color(STYLE_PATTERNBGCOLOR, "patternBgColor", patternBgColor.color());
    color(STYLE_PATTERNFGCOLOR, "patternFgColor", patternFgColor.color());
    integer(STYLE_PATTERNTYPE, "patternType", patternType);
    color(STYLE_LOCKEDBGCOLOR, "lockedBgColor", lockedBgColor);
    color(STYLE_LOCKEDFGCOLOR, "lockedFgColor", lockedFgColor);
    integer(STYLE_AUTOCASE, "autoCase", autoCase);
    if (has(STYLE_INPUTMODE)) {
        if (inputMode == INPUTMODE_REGEX)
            S::writeXmlRegex(writer, QStringLiteral("inputModeRegex"), inputModeRegex);
        else
            S::writeXmlInteger(writer, QStringLiteral("inputMode"), inputMode);
    }
    string(STYLE_PLACEHOLDER, "placeHolder", placeHolder);
    integer(STYLE_DISPLAYSTYLE, "displayStyle", displayStyle);
    string(STYLE_MASK, "mask", mask);
    integer(STYLE_MAXLENGTH, "maxLength", maxLength);
    boolean(STYLE_PASSWORD, "password", password);
    boolean(STYLE_OVERWRITE, "overwrite", overwrite);
    color(STYLE_DARKCOLOR, "darkColor", darkColor);
    integer(STYLE_EMBOSS, "emboss", emboss);
    color(STYLE_LIGHTCOLOR, "lightColor", lightColor);
    boolean(STYLE_PICMAINTAINSCALE, "picMaintainScale", picMaintainScale);
    boolean(STYLE_PICSTRETCH, "picStretch", picStretch);
    numbers(STYLE_PICTURE, "picture", picture);
    numbers(STYLE_PICTUREDOWN, "pictureDown", pictureDown);
    integer(STYLE_TEXTPOSITION, "textPosition", textPosition);
    boolean(STYLE_TEXTPREFIX, "textPrefix", textPrefix);
    boolean(STYLE_WORDWRAP, "wordWrap", wordWrap);
    integer(STYLE_SELECTIONMODE, "selectionMode", selectionMode);
    integer(STYLE_DISPLINES, "dispLines", dispLines);
    boolean(STYLE_EDITABLE, "editable", editable);
    if (has(STYLE_LIST)) {
        writer.writeStartElement(QStringLiteral("list"));
        for (const string_t& item : list)
            S::writeXmlString(writer, QStringLiteral("text"), item);
        writer.writeEndElement();
    }
    integer(STYLE_LISTWIDTH, "listWidth", listWidth);
    string(STYLE_DEFAULTTEXT, "defaultText", defaultText);
    string(STYLE_TEXT, "text", text);
    boolean(STYLE_THREESTATE, "threeState", threeState);
    integer(STYLE_SHADOWSIZE, "shadowSize", shadowSize);
    boolean(STYLE_TOGGLE, "toggle", toggle);
    if (has(STYLE_MAXIMUM))
        S::writeXmlPrimitive(writer, QStringLiteral("maximum"), maximum);
    if (has(STYLE_MINIMUM))
        S::writeXmlPrimitive(writer, QStringLiteral("minimum"), minimum);
    boolean(STYLE_SHOWSPIN, "showSpin", showSpin);
    writer.writeEndElement();
}

std::uint8_t SpreadStyle::cellTypeOfXml(const SpreadXmlElement& element) {
    bool ok = false;
    const std::int64_t type = element.attributeRef(QStringLiteral("cellType")).toLongLong(&ok);
    // 4 is the button, the last cell type.
    return ok && type >= 0 && type <= 4 ? std::uint8_t(type) : std::uint8_t(255);
}

void SpreadStyle::loadFromXmlNode(const SpreadXmlElement& element) {
    setSubType(symbol_t::fromString(string_t(element.attribute(QStringLiteral("subType")))));
    // The cell type goes with the data, also into a style object of another class (the sheet's
    // own styles): the object is re-typed where it is used.
    if (const std::uint8_t type = cellTypeOfXml(element); type != 255)
        setCellType(type);

    // Each reader leaves the property and its mark alone when the child is missing or unreadable.
    using IntSetter = void (SpreadStyle::*)(std::int64_t);
    using BoolSetter = void (SpreadStyle::*)(bool);
    using StringSetter = void (SpreadStyle::*)(const string_t&);
    const auto integer = [&](const char* tag, IntSetter set) {
        std::int64_t value = 0;
        if (S::readXmlInteger(childElement(element, tag), value))
            (this->*set)(value);
    };
    const auto boolean = [&](const char* tag, BoolSetter set) {
        bool value = false;
        if (S::readXmlBoolean(childElement(element, tag), value))
            (this->*set)(value);
    };
    const auto string = [&](const char* tag, StringSetter set) {
        string_t value;
        if (S::readXmlString(childElement(element, tag), value))
            (this->*set)(value);
    };
    const auto themeColor = [&](const char* tag, void (SpreadStyle::*set)(const SpreadThemeColor&)) {
        QColor value;
        if (S::readXmlColor(childElement(element, tag), value))
            (this->*set)(SpreadThemeColor(value));
    };
    const auto color = [&](const char* tag, void (SpreadStyle::*set)(const QColor&)) {
        QColor value;
        if (S::readXmlColor(childElement(element, tag), value))
            (this->*set)(value);
    };
    const auto numbers = [&](const char* tag, void (SpreadStyle::*set)(std::vector<std::int64_t>&&)) {
        const QString name = QLatin1String(tag);
        SpreadXmlElement item = element.firstChildElement(name);
        if (item.isNull())
            return;
        std::vector<std::int64_t> values;
        if (!item.text().isEmpty()) {
            for (; !item.isNull(); item = item.nextSiblingElement(name)) {
                std::int64_t value = 0;
                if (S::readXmlInteger(item, value))
                    values.push_back(value);
            }
        }
        (this->*set)(std::move(values));
    };

    string("numberFormat", &SpreadStyle::setNumberFormat);
    integer("horizontalAlignment", &SpreadStyle::setHorizontalAlignment);
    integer("verticalAlignment", &SpreadStyle::setVerticalAlignment);
    integer("rotation", &SpreadStyle::setRotation);
    QFont readFont;
    if (S::readXmlFont(childElement(element, "font"), readFont))
        setFont(readFont);
    themeColor("fontColor", &SpreadStyle::setFontColor);
    themeColor("topBorderColor", &SpreadStyle::setTopBorderColor);
    themeColor("bottomBorderColor", &SpreadStyle::setBottomBorderColor);
    themeColor("leftBorderColor", &SpreadStyle::setLeftBorderColor);
    themeColor("rightBorderColor", &SpreadStyle::setRightBorderColor);
    integer("topBorderIndex", &SpreadStyle::setTopBorderIndex);
    integer("bottomBorderIndex", &SpreadStyle::setBottomBorderIndex);
    integer("leftBorderIndex", &SpreadStyle::setLeftBorderIndex);
    integer("rightBorderIndex", &SpreadStyle::setRightBorderIndex);
    themeColor("patternBgColor", &SpreadStyle::setPatternBgColor);
    themeColor("patternFgColor", &SpreadStyle::setPatternFgColor);
    integer("patternType", &SpreadStyle::setPatternType);
    color("lockedBgColor", &SpreadStyle::setLockedBgColor);
    color("lockedFgColor", &SpreadStyle::setLockedFgColor);
    integer("autoCase", &SpreadStyle::setAutoCase);
    std::int64_t mode = 0;
    if (S::readXmlInteger(childElement(element, "inputMode"), mode))
        setInputMode(InputMode(mode));
    QRegularExpression regex;
    if (S::readXmlRegex(childElement(element, "inputModeRegex"), regex))
        setInputMode(regex);
    string("placeHolder", &SpreadStyle::setPlaceHolder);
    integer("displayStyle", &SpreadStyle::setDisplayStyle);
    string("mask", &SpreadStyle::setMask);
    integer("maxLength", &SpreadStyle::setMaxLength);
    boolean("password", &SpreadStyle::setPassword);
    boolean("overwrite", &SpreadStyle::setOverwrite);
    color("darkColor", &SpreadStyle::setDarkColor);
    integer("emboss", &SpreadStyle::setEmboss);
    color("lightColor", &SpreadStyle::setLightColor);
    boolean("picMaintainScale", &SpreadStyle::setPicMaintainScale);
    boolean("picStretch", &SpreadStyle::setPicStretch);
    numbers("picture", &SpreadStyle::setPicture);
    numbers("pictureDown", &SpreadStyle::setPictureDown);
    integer("textPosition", &SpreadStyle::setTextPosition);
    boolean("textPrefix", &SpreadStyle::setTextPrefix);
    boolean("wordWrap", &SpreadStyle::setWordWrap);
    integer("selectionMode", &SpreadStyle::setSelectionMode);
    integer("dispLines", &SpreadStyle::setDispLines);
    boolean("editable", &SpreadStyle::setEditable);
    const SpreadXmlElement listElement = childElement(element, "list");
    if (!listElement.firstChildElement(QStringLiteral("text")).isNull()) {
        std::vector<string_t> items;
        for (SpreadXmlElement item = listElement.firstChildElement(QStringLiteral("text")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("text"))) {
            string_t value;
            S::readXmlString(item, value);
            items.push_back(std::move(value));
        }
        setList(std::move(items));
    }
    integer("listWidth", &SpreadStyle::setListWidth);
    string("defaultText", &SpreadStyle::setDefaultText);
    string("text", &SpreadStyle::setText);
    boolean("threeState", &SpreadStyle::setThreeState);
    integer("shadowSize", &SpreadStyle::setShadowSize);
    boolean("toggle", &SpreadStyle::setToggle);
    Primitive limit;
    if (S::readXmlPrimitive(childElement(element, "maximum"), limit))
        setMaximum(std::move(limit));
    Primitive lower;
    if (S::readXmlPrimitive(childElement(element, "minimum"), lower))
        setMinimum(std::move(lower));
    boolean("showSpin", &SpreadStyle::setShowSpin);
}

} // namespace jex::objects::spread
