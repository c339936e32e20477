#pragma once

// What the row and column script classes share: a range whose bounds name whole lines. The
// settings of the sheet's line records are not offered yet; the members that a row or column
// reads from its lines instead of its cells raise "not implemented", naming the script class,
// rather than answer for the cells.

#include <jex_ui_spread/objects/spread_range_object.h>

namespace jex::objects::spread {

class SpreadLinesObject : public SpreadRangeObject {
public:
    SpreadLinesObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadLinesObject() override;

    std::int64_t length() const override;
    bool lock() const override;
    void setLock(bool lock) override;
    Reference::Local<SpreadStyleObject> style() const override;
    void setStyle(const Reference::Local<SpreadStyleObject>& style) override;

private:
    [[noreturn]] void lineMemberNotImplemented(const char16_t* member) const;

    JEX_CORE_CLASS_GLUE(SpreadLinesObject)
};

} // namespace jex::objects::spread
