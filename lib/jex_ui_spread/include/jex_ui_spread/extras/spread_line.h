#pragma once

// The settings of one row or one column of a sheet: its size (height or width), visibility,
// locks, automatic merging, identification, title and the style layer of all its cells.

#include <jex_ui_spread/extras/spread_xml_element.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <QColor>
#include <QFont>
#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

#include <cstdint>

namespace jex::objects::spread {

namespace constants {
enum AutoMerge : std::int64_t { AUTOMERGE_NONE = 0, AUTOMERGE_ALWAYS = 1, AUTOMERGE_RESTRICTED = 2 };
enum DisplayStyle : std::uint8_t { DISPLAY_NORMAL = 0, DISPLAY_MULTILINE = 3 };
enum AutoText : std::int64_t { AUTOTEXT_BLANK = 0, AUTOTEXT_NUMBER = 1, AUTOTEXT_LETTERS = 2 };
enum VerticalAlignment : std::uint8_t { ALIGN_STD = 0, ALIGN_TOP = 1, ALIGN_MIDDLE = 2, ALIGN_BOTTOM = 3 };
} // namespace constants

class SpreadLine {
public:
    static constexpr std::int64_t defaultAutoMerge = constants::AUTOMERGE_NONE;
    static const Primitive defaultTag;
    static const string_t defaultId;
    static const string_t defaultTitle;
    static constexpr bool defaultLock = false;
    static constexpr bool defaultDefaultLock = false;
    static constexpr bool defaultResizable = true;
    static constexpr bool defaultSortable = true;
    static constexpr bool defaultVisible = true;
    static constexpr std::int64_t defaultSize = -1;
    static const QColor defaultTitleFgColor;
    static constexpr std::uint8_t defaultDisplayStyle = constants::DISPLAY_NORMAL;
    static constexpr std::int64_t defaultMaxTextSize = -1;

    SpreadLine();
    // A fresh line of the sheet: its size and the lock its new cells get.
    SpreadLine(std::int64_t size, bool defaultLockValue);

    std::int64_t autoMerge() const { return mAutoMerge; }
    void setAutoMerge(std::int64_t value) { mAutoMerge = value; }
    const Primitive& tag() const { return mTag; }
    void setTag(Primitive value) { mTag = std::move(value); }
    const string_t& id() const { return mId; }
    void setId(string_t value) { mId = std::move(value); }
    bool lock() const { return mLock; }
    void setLock(bool value) { mLock = value; }
    bool defaultLockValue() const { return mDefaultLock; }
    void setDefaultLockValue(bool value) { mDefaultLock = value; }
    bool resizable() const { return mResizable; }
    void setResizable(bool value) { mResizable = value; }
    Reference::Local<SpreadStyleObject> style() const { return mStyle.get(); }
    const SpreadStyleObject::CStrongRef& styleRef() const { return mStyle; }
    void setStyle(const SpreadStyleObject::CStrongRef& style) { mStyle = style; }
    void setStyle(SpreadStyleObject::CStrongRef&& style) { mStyle = std::move(style); }
    bool sortable() const { return mSortable; }
    void setSortable(bool value) { mSortable = value; }
    bool visible() const { return mVisible; }
    void setVisible(bool value) { mVisible = value; }
    // Visible, and of a size above 0: the view draws it.
    bool shown() const { return mVisible && mSize > 0; }
    std::int64_t size() const { return mSize; }
    void setSize(std::int64_t value) { mSize = value; }
    const string_t& title() const { return mTitle; }
    void setTitle(string_t value) { mTitle = std::move(value); }
    const QColor& titleFgColor() const { return mTitleFgColor; }
    void setTitleFgColor(QColor value) { mTitleFgColor = std::move(value); }
    const QFont& titleFont() const { return mTitleFont; }
    void setTitleFont(QFont value) { mTitleFont = std::move(value); }
    bool titleFontAssigned() const { return mTitleFontAssigned; }
    void setTitleFontAssigned(bool value) { mTitleFontAssigned = value; }
    std::uint8_t displayStyle() const { return mDisplayStyle; }
    void setDisplayStyle(std::uint8_t value) { mDisplayStyle = value; }

    // The line then holds a clone of its style object, held by `holder`.
    void changeStrongHolder(const IJEXObject& holder) { mStyle.changeStrongHolder(holder); }

    // With changedOnly, only what differs from a fresh line (and the style) is written; true
    // when a child was written or the line has a style.
    bool saveToXmlNode(QXmlStreamWriter& writer, const QString& name, const QXmlStreamAttributes& attributes,
                       bool changedOnly) const;
    // Children that are missing or unreadable leave their fields; a "style" child reaches an
    // existing style object only.
    void loadFromXmlNode(const SpreadXmlElement& element);

    // The same in every field, the same style object included.
    friend bool operator==(const SpreadLine& a, const SpreadLine& b);

private:
    std::int64_t mAutoMerge = defaultAutoMerge;
    Primitive mTag;
    string_t mId;
    bool mLock = defaultLock;
    bool mDefaultLock = defaultDefaultLock;
    bool mResizable = defaultResizable;
    SpreadStyleObject::CStrongRef mStyle;
    bool mSortable = defaultSortable;
    bool mVisible = defaultVisible;
    std::int64_t mSize = defaultSize;
    string_t mTitle;
    QColor mTitleFgColor;
    QFont mTitleFont;
    bool mTitleFontAssigned = false;
    std::uint8_t mDisplayStyle = defaultDisplayStyle;
};

} // namespace jex::objects::spread
