#pragma once

// The script class "JEX::Common::Spread::SpreadColumn": whole columns of a Spread object, a
// range whose bounds name only columns. The settings of the sheet's column lines are not
// offered yet; the members a column reads from its lines instead of its cells raise
// "not implemented" rather than answer for the cells.

#include <jex_ui_spread/objects/spread_range_object.h>

#include <memory>

namespace jex::objects::spread {

class SpreadColumnObject : public SpreadRangeObject {
public:
    SpreadColumnObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadColumnObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    std::int64_t length() const override;
    bool lock() const override;
    void setLock(bool lock) override;
    Reference::Local<SpreadStyleObject> style() const override;
    void setStyle(const Reference::Local<SpreadStyleObject>& style) override;

protected:
    void onCloning(IJEXObject& target) const override;

private:
    JEX_CORE_CLASS_GLUE(SpreadColumnObject)
};

} // namespace jex::objects::spread
