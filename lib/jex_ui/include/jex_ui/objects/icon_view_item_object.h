#pragma once

// The script class "JEX::Common::UI::IconViewItem": one icon with its caption (and check box)
// in an icon view. The item owns the model item that shows it; while it is linked under an
// icon view that item is one row of the view's model. The model item carries the object's
// handle, the way back from Qt to the object. The events a user's actions raise on an item are
// sent by the view.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QList>
#include <QSize>
#include <QStandardItem>
#include <QString>

#include <memory>

namespace jex::objects::ui {

class IconViewObject;

class IconViewItemObject : public core::Object {
public:
    // The data role that holds the object's handle.
    static constexpr int kHandleRole = Qt::UserRole + 1;

    IconViewItemObject(ActorContext& context, const Class& cls, const symbol_t& name);
    // Takes the model item out of a model still holding it before deleting it.
    ~IconViewItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The object behind a model item: null for an item no icon view item marked, or whose
    // object is gone.
    static Reference::Local<IconViewItemObject> getJexObjectFromQt(const QStandardItem* item);
    // The largest of the sizes by area, the first of equal ones; 0 x 0 for none.
    static QSize getSizeLargest(const QList<QSize>& sizes);
    // The largest size the icon is available in; 0 x 0 without icon.
    QSize getIconSize() const;
    QStandardItem* itemQt() const { return mItem.get(); }
    // The parent when it is an icon view.
    IconViewObject* iconView() const;

    QString toolTip() const { return mItem->toolTip(); }
    void setToolTip(const QString& toolTip) { mItem->setToolTip(toolTip); }
    // Checkable while the view shows check boxes.
    void updateCheckbox();

    // What the script properties do.
    bool checked() const;
    void setChecked(bool checked);
    bool selected() const;
    void setSelected(bool selected);
    void setTitle(const QString& title);
    // Null clears the icon; anything else is read as a picture.
    void setIcon(Variant&& value);

protected:
    void onLinked() override;
    void onUnlinking() override;
    void onCloning(IJEXObject& target) const override;

private:
    void storeHandle();

    Primitive mValue;
    std::unique_ptr<QStandardItem> mItem;

    JEX_CORE_CLASS_GLUE(IconViewItemObject)
};

} // namespace jex::objects::ui
