#pragma once

// The script class "JEX::Common::UI::ComboItem": one entry of a combo box, linked as its child.
// The box shows one row per live item in child order with the item's title; the item holds a
// value of its own, tells whether it is the box's current entry and receives "Select" when it
// becomes it.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jex/types/primitive.h>

#include <cstdint>

namespace jex::objects::ui {

class ComboBoxObject;

class ComboItemObject : public core::Object {
public:
    ComboItemObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ComboItemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    virtual bool isDeleted() const { return mDeleted; }
    virtual std::int64_t getItemId() const { return mItemId; }
    virtual void setItemId(std::int64_t id) { mItemId = id; }

    const string_t& title() const { return mTitle; }
    void setTitle(const string_t& title);
    bool isSelected() const;
    void setSelected(bool selected);

protected:
    void onLinked() override;
    void onUnlinking() override;
    void onCloning(IJEXObject& clone) const override;
    // Truncating the item array removes the rows without a choice event for each row.
    Variant fncTruncateAP(std::vector<Variant>&& args) override;

private:
    ComboBoxObject* box() const;

    bool mDeleted = false;
    std::int64_t mItemId = -1;
    Primitive mValue;
    string_t mTitle;

    JEX_CORE_CLASS_GLUE(ComboItemObject)
};

} // namespace jex::objects::ui
