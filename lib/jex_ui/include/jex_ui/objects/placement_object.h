#pragma once

// The script class "JEX::Common::UI::Placement": the twelve placement values of a display
// object (edges, centres, sizes and their bounds), each a number with its unit, over a
// PlacementInfo. Actors of API version 4 and later have it.

#include <jex_ui/objects/placement_info.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/comparable_interface.h>

#include <memory>
#include <vector>

namespace jex::objects::ui {

class PlacementObject : public core::Object, public IJEXComparableObject {
public:
    PlacementObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~PlacementObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    static Reference::Local<IJEXObject> fromPlacementInfo(ActorContext& context, const PlacementInfo& placement);
    const PlacementInfo& placementInfo() const { return mPlacement; }
    void setPlacementInfo(const PlacementInfo& placement) { mPlacement = placement; }

    bool equalsEquivalent(const IJEXComparableObject& other) const override;

protected:
    void onCloning(IJEXObject& target) const override;
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

private:
    PlacementInfo mPlacement;

    JEX_CORE_CLASS_GLUE(PlacementObject)
};

} // namespace jex::objects::ui
