// A row's or column's settings and their XML element.

#include <jex_ui_spread/extras/spread_line.h>

#include <jex_ui_spread/extras/spread_sheet.h>

#include "extras/spread_xml_names.h"

namespace jex::objects::spread {
namespace {

const QString kAutoMerge = QStringLiteral("autoMerge");
const QString kId = QStringLiteral("id");
const QString kSize = QStringLiteral("size");
const QString kDefaultLock = QStringLiteral("defaultLock");
const QString kResizable = QStringLiteral("resizable");
const QString kSortable = QStringLiteral("sortable");
const QString kTitle = QStringLiteral("title");
const QString kTitleFont = QStringLiteral("titleFont");
const QString kTitleFontAssigned = QStringLiteral("titleFontAssigned");
const QString kTitleFgColor = QStringLiteral("titleFgColor");
const QString kDisplayStyle = QStringLiteral("displayStyle");

} // namespace

const Primitive SpreadLine::defaultTag = Primitive::Null();
const string_t SpreadLine::defaultId;
const string_t SpreadLine::defaultTitle;
const QColor SpreadLine::defaultTitleFgColor = QColor(0, 0, 0, 0);

SpreadLine::SpreadLine() : mTag(defaultTag), mTitleFgColor(defaultTitleFgColor) {}

SpreadLine::SpreadLine(std::int64_t size, bool defaultLockValue) : SpreadLine() {
    mSize = size;
    mDefaultLock = defaultLockValue;
}

bool operator==(const SpreadLine& a, const SpreadLine& b) {
    return a.mAutoMerge == b.mAutoMerge && a.mTag == b.mTag && a.mId == b.mId && a.mLock == b.mLock &&
           a.mDefaultLock == b.mDefaultLock && a.mResizable == b.mResizable && a.mStyle.peek() == b.mStyle.peek() &&
           a.mSortable == b.mSortable && a.mVisible == b.mVisible && a.mSize == b.mSize && a.mTitle == b.mTitle &&
           a.mTitleFgColor == b.mTitleFgColor && a.mTitleFont == b.mTitleFont &&
           a.mTitleFontAssigned == b.mTitleFontAssigned && a.mDisplayStyle == b.mDisplayStyle;
}

bool SpreadLine::saveToXmlNode(QXmlStreamWriter& writer, const QString& name, const QXmlStreamAttributes& attributes,
                               bool changedOnly) const {
    bool wrote = false;
    // Each child is written when not skipping, or when it differs from a fresh line.
    const auto when = [&](bool changed) {
        const bool write = !changedOnly || changed;
        wrote = wrote || write;
        return write;
    };
    writer.writeStartElement(name);
    if (!attributes.isEmpty())
        writer.writeAttributes(attributes);
    if (when(mAutoMerge != defaultAutoMerge))
        SpreadSheet::writeXmlInteger(writer, kAutoMerge, mAutoMerge);
    if (when(mTag != defaultTag))
        SpreadSheet::writeXmlPrimitive(writer, kTag, mTag);
    if (when(mId != defaultId))
        SpreadSheet::writeXmlString(writer, kId, mId);
    if (when(mSize != defaultSize))
        SpreadSheet::writeXmlInteger(writer, kSize, mSize);
    if (when(mLock))
        SpreadSheet::writeXmlBoolean(writer, kLock, mLock);
    if (when(mDefaultLock))
        SpreadSheet::writeXmlBoolean(writer, kDefaultLock, mDefaultLock);
    if (when(!mResizable))
        SpreadSheet::writeXmlBoolean(writer, kResizable, mResizable);
    if (const Reference::Local<SpreadStyleObject> style = mStyle.get()) {
        style->saveToXmlNode(writer, kStyle);
        wrote = true;
    }
    if (when(!mSortable))
        SpreadSheet::writeXmlBoolean(writer, kSortable, mSortable);
    if (when(!mVisible))
        SpreadSheet::writeXmlBoolean(writer, kVisible, mVisible);
    if (when(mTitle != defaultTitle))
        SpreadSheet::writeXmlString(writer, kTitle, mTitle);
    if (when(mTitleFontAssigned)) {
        SpreadSheet::writeXmlFont(writer, kTitleFont, mTitleFont);
        SpreadSheet::writeXmlBoolean(writer, kTitleFontAssigned, mTitleFontAssigned);
    }
    if (when(mTitleFgColor != defaultTitleFgColor))
        SpreadSheet::writeXmlColor(writer, kTitleFgColor, mTitleFgColor);
    if (when(mDisplayStyle != defaultDisplayStyle))
        SpreadSheet::writeXmlInteger(writer, kDisplayStyle, mDisplayStyle);
    writer.writeEndElement();
    return wrote;
}

void SpreadLine::loadFromXmlNode(const SpreadXmlElement& element) {
    const auto child = [&element](const QString& name) { return element.firstChildElement(name); };
    std::int64_t integer = 0;
    if (SpreadSheet::readXmlInteger(child(kAutoMerge), integer))
        mAutoMerge = integer;
    SpreadSheet::readXmlPrimitive(child(kTag), mTag);
    SpreadSheet::readXmlString(child(kId), mId);
    if (SpreadSheet::readXmlInteger(child(kSize), integer))
        mSize = integer;
    bool flag = false;
    if (SpreadSheet::readXmlBoolean(child(kLock), flag))
        mLock = flag;
    if (SpreadSheet::readXmlBoolean(child(kDefaultLock), flag))
        mDefaultLock = flag;
    if (SpreadSheet::readXmlBoolean(child(kResizable), flag))
        mResizable = flag;
    const SpreadXmlElement styleElement = child(kStyle);
    if (const Reference::Local<SpreadStyleObject> style = mStyle.get(); style && !styleElement.isNull())
        style->style().loadFromXmlNode(styleElement);
    if (SpreadSheet::readXmlBoolean(child(kSortable), flag))
        mSortable = flag;
    if (SpreadSheet::readXmlBoolean(child(kVisible), flag))
        mVisible = flag;
    SpreadSheet::readXmlString(child(kTitle), mTitle);
    SpreadSheet::readXmlFont(child(kTitleFont), mTitleFont);
    if (SpreadSheet::readXmlBoolean(child(kTitleFontAssigned), flag))
        mTitleFontAssigned = flag;
    SpreadSheet::readXmlColor(child(kTitleFgColor), mTitleFgColor);
    if (SpreadSheet::readXmlInteger(child(kDisplayStyle), integer))
        mDisplayStyle = std::uint8_t(integer);
}

} // namespace jex::objects::spread
