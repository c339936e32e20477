#pragma once

// The script class "JEX::Common::UI::FlexRow": a row cursor the view hands out. It stands on
// one row (holding a reference on it), before the first row (-900) or past the last (-901),
// and carries one cell object per cell of the row it was made on. A change of the view's
// columns (its change counter) makes it stale.

#include <jex_ui/objects/flexctl.h>

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <cstdint>

namespace jex::objects::ui {

class FlexViewObject;

class FlexRowObject : public core::Object {
public:
    static constexpr std::int32_t kBeforeFirst = -900;
    static constexpr std::int32_t kPastLast = -901;

    FlexRowObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FlexRowObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Binds the object to a view and a row (or none: past the last row).
    void setReference(const Reference::Local<FlexViewObject>& view, FlexRow* row);
    // The view while the object is valid for it; a stale object on a row raises
    // General_InvalidAccessor unless `noThrow`.
    Reference::Local<FlexViewObject> getValidView(bool noThrow) const;
    // Makes one cell object child per cell of the row.
    void mapColumns();

    FlexRow* row() const noexcept { return mRow; }
    std::int32_t rowState() const noexcept { return mRowState; }

    // The script members.
    bool end() const;
    bool isValid() const;
    std::int64_t position() const;

private:
    using Args = std::vector<Variant>;
    Variant fncGetColumn(Args&& args);
    Variant fncGetHeaderColumn(Args&& args);
    Variant fncMoveNext(Args&& args);
    Variant fncMovePrev(Args&& args);
    Variant cellChild(std::int64_t col, bool headersToo) const;
    bool move(bool forward);
    void holdRow(FlexRow* row);

    std::int32_t mRowState = 0;
    FlexRow* mRow = nullptr;
    std::int32_t mViewMagic = 0;
    Reference::Weak<FlexViewObject> mViewRef;

    JEX_CORE_CLASS_GLUE(FlexRowObject)
};

} // namespace jex::objects::ui
