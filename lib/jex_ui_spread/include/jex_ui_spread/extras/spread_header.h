#pragma once

// One header band of a sheet (the row header or the column header): the automatic section
// texts, colours, visibility, its width or height, the vertical alignment of section texts and
// its merged runs.

#include <jex_ui_spread/extras/spread_line.h>
#include <jex_ui_spread/extras/spread_merge.h>
#include <jex_ui_spread/extras/spread_xml_element.h>

#include <QColor>
#include <QXmlStreamWriter>

#include <cstdint>

namespace jex::objects::spread {

class SpreadHeader {
public:
    static constexpr std::int64_t defaultAutoText = constants::AUTOTEXT_BLANK;
    static const QColor defaultBgColor;
    static const QColor defaultFgColor;
    static constexpr bool defaultVisible = true;
    static constexpr std::int64_t defaultWidth = 0;
    static constexpr std::int64_t defaultHeight = 0;
    static constexpr std::uint8_t defaultVerticalAlignment = constants::ALIGN_STD;
    // The sheet object's first header width and height.
    static constexpr std::int64_t defaultMinimumWidth = 29;
    static constexpr std::int64_t defaultMinimumHeight = 25;

    SpreadHeader() = default;
    explicit SpreadHeader(std::int64_t autoText) : mAutoText(autoText) {}

    std::int64_t autoText() const { return mAutoText; }
    void setAutoText(std::int64_t value) { mAutoText = value; }
    const QColor& bgColor() const { return mBgColor; }
    void setBgColor(const QColor& value) { mBgColor = value; }
    const QColor& fgColor() const { return mFgColor; }
    void setFgColor(const QColor& value) { mFgColor = value; }
    bool visible() const { return mVisible; }
    void setVisible(bool value) { mVisible = value; }
    std::int64_t width() const { return mWidth; }
    void setWidth(std::int64_t value) { mWidth = value; }
    std::int64_t height() const { return mHeight; }
    void setHeight(std::int64_t value) { mHeight = value; }
    std::uint8_t verticalAlignment() const { return mVerticalAlignment; }
    void setVerticalAlignment(std::uint8_t value) { mVerticalAlignment = value; }
    SpreadHeaderMerge& merges() { return mMerges; }
    const SpreadHeaderMerge& merges() const { return mMerges; }

    // The seven settings, always all of them; the merged runs belong to the sheet's document.
    void saveToXmlNode(QXmlStreamWriter& writer, const QString& name) const;
    void loadFromXmlNode(const SpreadXmlElement& element);
    // The name of the first enumerated setting of a header element outside what the header
    // accepts, or empty: such a document is refused as a whole.
    static QString refusedXmlSetting(const SpreadXmlElement& element);

private:
    std::int64_t mAutoText = defaultAutoText;
    QColor mBgColor = defaultBgColor;
    QColor mFgColor = defaultFgColor;
    bool mVisible = defaultVisible;
    std::int64_t mWidth = defaultWidth;
    std::int64_t mHeight = defaultHeight;
    std::uint8_t mVerticalAlignment = defaultVerticalAlignment;
    SpreadHeaderMerge mMerges;
};

} // namespace jex::objects::spread
