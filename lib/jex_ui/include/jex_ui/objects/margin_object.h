#pragma once

// The script class "JEX::Common::UI::Margin": four margins, left, top, right and bottom.

#include <jex_core/class_glue.h>

#include <jex_ui/objects/value_object.h>

#include <QMargins>

#include <memory>
#include <vector>

namespace jex::objects::ui {

class MarginObject : public ValueObject<MarginObject, QMargins> {
public:
    MarginObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~MarginObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    static Reference::Local<IJEXObject> fromQMargins(ActorContext& context, const QMargins& margins);
    const QMargins& getQMargins() const { return mValue; }

private:
    Variant constructor(std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(MarginObject)
};

// What margin and padding properties take: a Margin's margins, or an integer n as left and
// right n (top and bottom 0); anything else fails with Type_InvalidCast.
QMargins toQMargins(const Variant& value);

} // namespace jex::objects::ui
