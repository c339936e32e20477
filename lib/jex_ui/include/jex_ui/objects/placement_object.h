#pragma once

// The script class "JEX::Common::UI::Placement": the twelve placement values of a display
// object (edges, centres, sizes and their bounds), each a number with its unit, over a
// PlacementInfo. Actors of API version 4 and later have it.

#include <jex_ui/objects/placement_info.h>

#include <jex_core/class_glue.h>

#include <jex_ui/objects/value_object.h>

#include <memory>
#include <vector>

namespace jex::objects::ui {

class PlacementObject : public ValueObject<PlacementObject, PlacementInfo> {
public:
    PlacementObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~PlacementObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    static Reference::Local<IJEXObject> fromPlacementInfo(ActorContext& context, const PlacementInfo& placement);
    const PlacementInfo& placementInfo() const { return mValue; }
    void setPlacementInfo(const PlacementInfo& placement) { mValue = placement; }

    JEX_CORE_CLASS_GLUE(PlacementObject)
};

} // namespace jex::objects::ui
