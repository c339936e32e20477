#pragma once

// The script class "JEX::Common::Printing::HeaderField": the text field of a print header, a
// column heading of a print region. It carries the column's key-break priority and timing
// and whether the column suppresses repeated values.

#include <jex_ui_extra/objects/text_field_object.h>

#include <jexrt/interfaces/table_interface.h>

namespace jex::objects::printing {

class HeaderFieldObject : public TextFieldObject {
public:
    HeaderFieldObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~HeaderFieldObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    bool suppress() const { return mSuppress; }
    std::int64_t keyBreakPriority() const { return mKeyBreakPriority; }
    IJEXTableObject::KeyBreakTiming keyBreakTiming() const { return mKeyBreakTiming; }
    void setSuppress(bool suppress);
    void setKeyBreakPriority(std::int64_t priority) { mKeyBreakPriority = priority; }
    void setKeyBreakTiming(IJEXTableObject::KeyBreakTiming timing) { mKeyBreakTiming = timing; }

protected:
    void onCloning(IJEXObject& clone) const override;
    // Repaints the region whose header holds the field.
    void redraw();

private:
    bool mSuppress = false;
    std::int64_t mKeyBreakPriority = 0;
    IJEXTableObject::KeyBreakTiming mKeyBreakTiming = IJEXTableObject::KeyBreakTiming::NoBreak;

    JEX_CORE_CLASS_GLUE(HeaderFieldObject)
};

} // namespace jex::objects::printing
