#pragma once

// The script class "JEX::Compatible::V51::Extension4::ListViewSubItem": one further cell of a
// list view row, a child of the row's item. It keeps a value with its display text, a format
// and two colours, and reports every change to the list view above its item.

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

class Q_DECL_EXPORT ListViewSubItemObject : public core::Object {
public:
    ListViewSubItemObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~ListViewSubItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    std::int64_t bgColor() const { return mBgColor; }
    std::int64_t fgColor() const { return mFgColor; }
    QColor bgQColor() const { return mBgQColor; }
    QColor fgQColor() const { return mFgQColor; }
    std::string format() const { return mFormat; }
    const Primitive& value() const { return mValue; }
    const QString& text() const { return mText; }

    // Each stores and reports a data change, equal or not.
    void setBgColor(std::int64_t color);
    void setFgColor(std::int64_t color);
    void setFormat(const std::string& format);
    void setValue(Primitive value);

protected:
    void updateText();
    void notifyDataChanged();

    void onLinked() override;
    void onUnlinking() override;
    void onCloning(IJEXObject& clone) const override;

private:
    // The list view above the parent item; null without both.
    ListViewObject* listView() const;

    std::int64_t mBgColor = 0;
    std::int64_t mFgColor = 0;
    std::string mFormat;
    Primitive mValue;
    QString mText;
    QColor mBgQColor;
    QColor mFgQColor;

    JEX_CORE_CLASS_GLUE(ListViewSubItemObject)
};

} // namespace jex::objects::compatible
