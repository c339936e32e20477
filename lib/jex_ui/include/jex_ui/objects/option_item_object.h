#pragma once

// The script class "JEX::Common::UI::OptionItem": one radio button of an option button
// group. "selected" tells whether it is the group's selected item; it receives "Touch" when
// the group's selection routine selects it. Only the selected item (or, before any selection,
// the group's first) can be reached with the Tab key.

#include <jex_ui/objects/choice_item_object.h>
#include <jex_ui/widgets/qjex_radio_button.h>

#include <QPointer>

namespace jex::objects::ui {

class OptionItemObject : public ChoiceItemObject {
public:
    OptionItemObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~OptionItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    virtual bool isSelected() const { return mSelected; }
    // Checks or unchecks the radio button with the flag already set, so that its toggle
    // handling does nothing more; a selected item gets Tab focus unless it skips it.
    virtual void setSelected(bool selected);
    // What a script's "selected" does: asks the group to select or deselect this item.
    void requestSelected(bool selected);

    QJEXRadioButton* radioButton() const { return mItem.data(); }
    // Adds Qt::TabFocus to a button's focus policy or takes it away.
    static void setTabFocus(QWidget& button, bool tab) {
        const int policy = tab ? button.focusPolicy() | Qt::TabFocus : button.focusPolicy() & ~Qt::TabFocus;
        button.setFocusPolicy(Qt::FocusPolicy(policy));
    }

protected:
    void onInstancing() override;
    void onLinked() override;
    void onUnlinking() override;
    void performOnGetFocus(std::int64_t reason) override;
    // The radio button's toggle handling.
    void setSelectedInternal(bool checked);

private:
    QPointer<QJEXRadioButton> mItem;
    bool mSelected = false;

    JEX_CORE_CLASS_GLUE(OptionItemObject)
};

} // namespace jex::objects::ui
