#pragma once

// The script class "JEX::Common::UI::ListItem": one row of a list box. It is no visible object
// of its own: its selection lives in the list box's row, which the list box makes for it (at
// its next use after the item was linked) and deletes when it is unlinked; the row shows the
// title the item keeps. It carries a value of its own and receives "Touch" and the mouse
// events of its row.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace jex::objects::ui {

class ListBoxObject;

class ListItemObject : public core::Object {
public:
    ListItemObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ListItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The selected flag as the list box last synchronised it from its widget.
    virtual bool isSelected() const { return mSelected; }
    virtual void setSelected(bool selected);
    virtual bool isDeleted() const { return mDeleted; }
    // The item's row (numbered first when the list box's numbers are stale); -1 before it has
    // a list box.
    virtual std::int64_t getItemId() const;
    virtual void setItemId(std::int64_t id) { mItemId = int(id); }
    // The row the list box gave the item when it last numbered the items, as it stands.
    std::int64_t numberedRow() const { return mItemId; }

    // What the script properties do.
    QString title() const;
    void setTitle(const QString& title);
    bool selectedInBox() const;
    void setSelectedInBox(bool selected);
    // The value, the subtype's form of the empty text until one is given.
    Primitive value() const;
    // The parent when it is a list box.
    ListBoxObject* listBox() const;

    // Whether the list box made a row for the item (the widget owns it).
    bool hasRow() const { return mHasRow; }
    void setHasRow(bool hasRow) { mHasRow = hasRow; }
    // The list box is going with the item still linked: the item has neither row nor box.
    void boxGone();
    // The title its row shows.
    const QString& shownTitle() const { return mTitle; }

protected:
    void onLinked() override;
    void onUnlinking() override;

private:
    // The flags and the row's number fit where the base class leaves room; rows are numbered
    // as the widget numbers them. A value is given to few items.
    bool mSelected : 1;
    bool mDeleted : 1;
    bool mHasRow : 1;
    // Linked below a list box (listBox() is not null): the title is read and written without
    // finding the parent.
    bool mInBox : 1;
    int mItemId = -1;
    std::unique_ptr<Primitive> mValue;
    QString mTitle;

    JEX_CORE_CLASS_GLUE(ListItemObject)
};

} // namespace jex::objects::ui
