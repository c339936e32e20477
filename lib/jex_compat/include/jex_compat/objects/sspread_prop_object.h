#pragma once

// The script class "JEX::Compatible::V51::Extension5::_SSpreadProp": one indexed property of one
// spreadsheet control at one index, as the control's methods ColWidth(3), RowHeight(5) … return
// it. Its one property "value", the default one, reads and writes through the control's
// accessor of the same name with that index, every time; holding it keeps the control alive.

#include <jex_core/class_glue.h>

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/reference.h>

#include <QtGlobal>

#include <cstdint>
#include <memory>

namespace jex::objects::compatible {

class Q_DECL_EXPORT SSpreadPropObject : public builtin::SimpleObject {
public:
    SSpreadPropObject(ActorContext& context, const Class& cls, const symbol_t& name,
                      Reference::Local<IJEXObject>&& spread, const symbol_t& property, std::int64_t index);
    ~SSpreadPropObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // A new holder of the control's property at the index.
    static Reference::Local<IJEXObject> make(ActorContext& context, const Reference::Local<IJEXObject>& spread,
                                             const symbol_t& property, std::int64_t index);

    Variant value() const;
    void setValue(const Variant& value);

private:
    Reference::Strong<IJEXObject> mSpread;
    symbol_t mPropertyName;
    std::int64_t mIndex;
};

} // namespace jex::objects::compatible
