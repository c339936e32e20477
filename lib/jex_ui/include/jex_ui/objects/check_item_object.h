#pragma once

// The script class "JEX::Common::UI::CheckItem": one check box of a check box group. Its
// "selected" is the check state (0 unchecked, 1 checked, 2 partially checked); every change
// of the state, by the user or a script, is recorded here, reported to the group, which
// updates its "value", and answered with "Touch" on the item.

#include <jex_ui/objects/choice_item_object.h>

#include <QCheckBox>
#include <QPointer>

#include <cstdint>

namespace jex::objects::ui {

class CheckItemObject : public ChoiceItemObject {
public:
    CheckItemObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~CheckItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    virtual std::int64_t selected() const { return mSelected; }
    // Sets the widget's state (any number but 1 and 2 unchecks); the widget's report of a
    // real change does the rest.
    virtual void setSelected(std::int64_t state);

    QCheckBox* checkBox() const { return mItem.data(); }
    // Set while the item is being unlinked: its group's index leaves it out.
    bool isLeaving() const { return mLeaving; }

protected:
    void onInstancing() override;
    void onLinked() override;
    void onUnlinking() override;
    // The state-change handling of the widget's Qt check state.
    void performOnSelected(int state);

private:
    QPointer<QCheckBox> mItem;
    std::int64_t mSelected = 0;
    bool mLeaving = false;

    JEX_CORE_CLASS_GLUE(CheckItemObject)
};

} // namespace jex::objects::ui
