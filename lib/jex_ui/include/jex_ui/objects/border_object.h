#pragma once

// The script class "JEX::Common::UI::Border": one border, its line style, width, colour and
// corner radius (and a padding that only native code sets), over a BorderInfo.

#include <jex_ui/objects/border_info.h>

#include <jex_core/class_glue.h>

#include <jex_ui/objects/value_object.h>

#include <memory>
#include <vector>

namespace jex::objects::ui {

class BorderObject : public ValueObject<BorderObject, BorderInfo> {
public:
    BorderObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~BorderObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    static Reference::Local<IJEXObject> fromBorderInfo(ActorContext& context, const BorderInfo& border);
    const BorderInfo& getBorderInfo() const { return mValue; }

private:
    Variant constructor(std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(BorderObject)
};

} // namespace jex::objects::ui
