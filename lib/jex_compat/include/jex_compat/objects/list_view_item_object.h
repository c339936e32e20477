#pragma once

// The script class "JEX::Compatible::V51::Extension4::ListViewItem": one row of the
// previous generation's list view, an element of an item array under it. It holds the first
// cell's value with its display text, the row's colours, bold flag, check state, icon index and
// selection, and tells its list view of every change the view must show.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>

namespace jex::objects::compatible {

class ListViewObject;

class Q_DECL_EXPORT ListViewItemObject : public core::Object {
public:
    ListViewItemObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ListViewItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    std::int64_t bgColor() const { return mBgColor; }
    bool bold() const { return mBold; }
    bool checked() const { return mChecked; }
    std::int64_t fgColor() const { return mFgColor; }
    std::string format() const { return mFormat; }
    std::int64_t icon() const { return mIcon; }
    // The icon the item shows: -1 (none) until the script names one, as the built-in strip's
    // icon 0, the property's start value, is a black square.
    std::int64_t shownIcon() const { return mIconNamed ? mIcon : -1; }
    bool selected() const { return mSelected; }
    const Primitive& value() const { return mValue; }
    const QString& text() const { return mText; }
    QColor bgQColor() const { return mBgQColor; }
    QColor fgQColor() const { return mFgQColor; }

    // notify: the property-change notification when the value changed; sync: the list view
    // applies the change at its next sync pass, changed or not.
    void setBgColor(std::int64_t color, bool notify, bool sync);
    void setFgColor(std::int64_t color, bool notify, bool sync);
    void setBold(bool bold, bool notify, bool sync);
    void setChecked(bool checked, bool notify, bool sync);
    void setIcon(std::int64_t icon, bool notify, bool sync);
    void setFormat(const std::string& format, bool notify, bool sync);
    void setValue(Primitive value, bool notify, bool sync);
    // sync here tells the list view of a changed flag and raises "Touch".
    void setSelected(bool selected, bool notify, bool sync);

protected:
    void updateText();
    void notifyDataChanged();
    void notifySelectedChanged();

    void onLinked() override;
    void onUnlinking() override;
    void onCloning(IJEXObject& clone) const override;

private:
    // The parent when it is a list view; null otherwise.
    ListViewObject* listView() const;
    void storeBgColor(std::int64_t color);
    void storeFgColor(std::int64_t color);
    // The setters' common end: the notification when asked for and changed, then the sync.
    void report(bool changed, const char16_t* property, bool notify, bool sync);

    std::int64_t mBgColor = 0;
    bool mBold = false;
    bool mChecked = false;
    std::int64_t mFgColor = 0;
    std::string mFormat;
    std::int64_t mIcon = 0;
    bool mIconNamed = false;
    bool mSelected = false;
    Primitive mValue;
    QString mText;
    QColor mBgQColor;
    QColor mFgQColor;

    friend struct ListViewItemBinding;
    JEX_CORE_CLASS_GLUE(ListViewItemObject)
};

} // namespace jex::objects::compatible
