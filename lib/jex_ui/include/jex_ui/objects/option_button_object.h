#pragma once

// The script class "JEX::Common::UI::OptionButton": a placeable group of option items in a
// scroll area, at most one of them selected. An exclusive QButtonGroup holds the items' radio
// buttons; the group's selection routine keeps the items' "selected" consistent and sends
// "Touch". "value" is the index of the selected item, read from the checked radio button.

#include <jex_ui/objects/choice_group_object.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHash>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace jex::objects::ui {

class OptionItemObject;

class OptionButtonObject : public ChoiceGroupObject {
public:
    OptionButtonObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~OptionButtonObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A linked item's button joins the group under a new id; a leaving one leaves it. The
    // index is numbered again when it is next used.
    void registerItem(QAbstractButton* button);
    void unregisterItem(QAbstractButton* button);
    // The button's id in the group; -1 when it is not in it.
    std::int64_t getItemId(QAbstractButton* button) const { return mButtonGroup.id(button); }
    // The selection routine; always true.
    bool setSelect(std::int64_t id, bool select);

    // The index of the checked item; -1 for none.
    std::int64_t value();
    // Below -1: General_InvalidValue. -1 or an index no item has clears the selection.
    void setValue(std::int64_t value);
    void setFont(const QFont& font) override;

    QButtonGroup& buttonGroup() { return mButtonGroup; }
    // How often the index was numbered.
    std::uint64_t indexBuilds() const { return mIndexBuilds; }

protected:
    void onSyncing(bool& heavy) override;
    void onCloning(IJEXObject& clone) const override;

private:
    // The registered items in item-index order.
    std::vector<Reference::Local<OptionItemObject>> items() const;
    void ensureIndex();

    QButtonGroup mButtonGroup;
    QHash<std::int64_t, std::int64_t> mIdToIndex;
    QHash<std::int64_t, std::int64_t> mIndexToId;
    std::int64_t mNextItemId = 0;
    bool mIndexValid = true;
    std::uint64_t mIndexBuilds = 0;

    JEX_CORE_CLASS_GLUE(OptionButtonObject)
};

} // namespace jex::objects::ui
