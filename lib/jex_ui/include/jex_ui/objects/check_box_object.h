#pragma once

// The script class "JEX::Common::UI::CheckBox": a placeable group of check items in a
// scroll area, laid out like any layout container. Any number of items may be checked; its
// "value" is the index of the item checked (or set partial) last, or -1 once no item is
// checked any more. "threeState" gives the items a third, partial state.

#include <jex_ui/objects/choice_group_object.h>

#include <QCheckBox>
#include <QHash>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace jex::objects::ui {

class CheckItemObject;

class CheckBoxObject : public ChoiceGroupObject {
public:
    CheckBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~CheckBoxObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // An item was linked or is leaving: the index is built again when it is next used, so
    // a bulk load of items costs one numbering, not one per item.
    void invalidateIndex() { mIndexValid = false; }
    // The report of an item whose check state changed (0, 1 or 2); always true.
    bool setSelect(QCheckBox* widget, std::int64_t state);
    void selectItem(std::int64_t index);
    void deselectItem(std::int64_t index);
    void clearSelectionPos();

    std::int64_t value() const { return mValue; }
    void setValue(std::int64_t value);
    bool threeState() const { return mThreeState; }
    void setThreeState(bool threeState);
    void setFont(const QFont& font) override;

    // The item index of an item's widget; -1 for none.
    std::int64_t itemIndexOf(QCheckBox* widget);
    // How often the index was numbered.
    std::uint64_t indexBuilds() const { return mIndexBuilds; }

    // One parameter per item, named after the box: "1" for a checked item, else "0".
    bool addRequestParameterCompatV(loader::Request& request, const symbol_t& name) override;

protected:
    void onSyncing(bool& heavy) override;
    void onCloning(IJEXObject& clone) const override;

private:
    // The items in item-index order, an item that is leaving left out.
    std::vector<Reference::Local<CheckItemObject>> items() const;
    void ensureIndex();
    void setCheckState(std::int64_t index, Qt::CheckState state);

    QHash<QCheckBox*, std::int64_t> mWidgetToIndex;
    QHash<std::int64_t, QPointer<QCheckBox>> mIndexToWidget;
    std::int64_t mValue = -1;
    bool mThreeState = false;
    bool mIndexValid = true;
    std::uint64_t mIndexBuilds = 0;

    JEX_CORE_CLASS_GLUE(CheckBoxObject)
};

} // namespace jex::objects::ui
