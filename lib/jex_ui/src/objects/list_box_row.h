#pragma once

// A row of a list box's widget. It keeps no text of its own: the widget asks it for its text
// and it answers its item's title, so that a long list holds each title once. Until some role
// is set on it, the title is all it shows, which a layout may read without asking for roles.

#include <QListWidgetItem>

namespace jex::objects::ui {

class ListItemObject;

class ListBoxRow : public QListWidgetItem {
public:
    static constexpr int kType = QListWidgetItem::UserType;

    explicit ListBoxRow(const ListItemObject& item) : QListWidgetItem(nullptr, kType), mItem(&item) {}

    // The item's title for the text roles; the other roles as the base keeps them.
    QVariant data(int role) const override;
    void setData(int role, const QVariant& value) override;

    // The title of a row the list box made that holds no role of its own; null for any other.
    static const QString* plainTitleOf(const QListWidgetItem* row);

    // The item of a row the list box made, null for any other row.
    static const ListItemObject* itemOf(const QListWidgetItem* row) {
        return row && row->type() == kType ? static_cast<const ListBoxRow*>(row)->mItem : nullptr;
    }

private:
    // Before the item: it takes room the base leaves at its end.
    bool mOwnData = false;
    const ListItemObject* mItem;
};

} // namespace jex::objects::ui
