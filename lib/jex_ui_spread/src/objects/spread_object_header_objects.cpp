// The Spread object's side of its header objects: the rowHeader and columnHeader properties,
// copying a header object's settings into the sheet, and the column header's fixed height.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_header_object.h>

#include <QHeaderView>

namespace jex::objects::spread {
namespace {

// A header object of another band or another Spread; null for anything else, and for this
// Spread's own header of the same band (copying it onto itself changes nothing).
const SpreadHeaderObject* foreignHeader(const SpreadObject& self, const Variant& value,
                                        SpreadHeaderObject::Type type) {
    const auto* header = dynamic_cast<const SpreadHeaderObject*>(value.object());
    if (!header)
        return nullptr;
    const Reference::Local<SpreadObject> owner = header->spreadIfAlive();
    if (owner.get() == &self && header->type() == type)
        return nullptr;
    return owner ? header : nullptr;
}

} // namespace

Variant SpreadObject::columnHeader() const {
    return Variant(SpreadHeaderObject::make(self(), SpreadHeaderObject::Type::Column));
}

Variant SpreadObject::rowHeader() const {
    return Variant(SpreadHeaderObject::make(self(), SpreadHeaderObject::Type::Row));
}

void SpreadObject::setColumnHeader(const Variant& value) {
    if (const SpreadHeaderObject* header = foreignHeader(*this, value, SpreadHeaderObject::Type::Column))
        mSheet.setColumnHeader(header->header());
}

void SpreadObject::setRowHeader(const Variant& value) {
    if (const SpreadHeaderObject* header = foreignHeader(*this, value, SpreadHeaderObject::Type::Row))
        mSheet.setRowHeader(header->header());
}

std::int64_t SpreadObject::columnHeaderHeight() const {
    const QHeaderView* header = mView->horizontalHeader();
    return header->minimumHeight() == header->maximumHeight() ? header->minimumHeight() : 0;
}

} // namespace jex::objects::spread
