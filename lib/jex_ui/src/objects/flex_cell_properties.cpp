// The grid cells' properties: what a column's setting or an item's current value does to a
// cell, and the values the sort compares.

#include <jex_ui/objects/flexctl.h>

#include <jex_ui/objects/color_object.h>

#include <jex_core/objects/object.h>

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/assert.h>

namespace jex::objects::ui {

namespace {

bool flexCellIsName(const symbol_t& name, const char16_t* text) {
    return name == symbol_t(string_t(text));
}

// The item object a cell belongs to; a cell outlives no item.
Reference::Local<core::Object> flexCellItem(const FlexCell& cell) {
    Reference::Local<core::Object> item = Reference::Local<IJEXObject>(cell.itemId).cast<core::Object>();
    JEX_ASSERT_X(item, "a flex cell whose item is gone");
    return item;
}

QColor flexCellColour(const Variant& value) {
    const QColor colour = ColorObject::convertToQColor(value);
    return colour.isValid() ? colour : QColor(0, 0, 0, 0);
}

// A kind's own flag or number: applied when the name is the field's.
bool flexCellTake(const symbol_t& name, const char16_t* fieldName, bool& field, const Variant& value) {
    if (!flexCellIsName(name, fieldName))
        return false;
    field = value.toInteger() != 0;
    return true;
}

bool flexCellTake(const symbol_t& name, const char16_t* fieldName, std::int32_t& field, const Variant& value) {
    if (!flexCellIsName(name, fieldName))
        return false;
    field = std::int32_t(value.toInteger());
    return true;
}

} // namespace

bool FlexCell::setProperty(ActorContext&, const symbol_t& name, const Variant& value) {
    if (flexCellIsName(name, u"value")) {
        this->value = flexCellItem(*this)->variantToSubtype(value);
        return true;
    }
    if (flexCellIsName(name, u"data")) {
        data = value.toQString();
        return true;
    }
    if (flexCellIsName(name, u"fgColor") || flexCellIsName(name, u"bgColor")) {
        (flexCellIsName(name, u"fgColor") ? fgColor : bgColor) = flexCellColour(value);
        return true;
    }
    if (flexCellIsName(name, u"<fgColor>") || flexCellIsName(name, u"<bgColor>")) {
        (flexCellIsName(name, u"<fgColor>") ? fgColor : bgColor) = QColor::fromRgba(QRgb(std::uint32_t(value.toInteger())));
        return true;
    }
    if (flexCellIsName(name, u"toolTip")) {
        toolTip = value.toQString();
        return true;
    }
    if (flexCellIsName(name, u"maxLength")) {
        // Shortens the value but reports the name as not taken: the caller repaints itself.
        const long long n = value.toInteger();
        if (n > 0) {
            const Reference::Local<core::Object> item = flexCellItem(*this);
            const QString text = this->value.toQString().left(int(std::min<long long>(n, INT32_MAX)));
            this->value = item->variantToSubtype(Variant(Primitive::String(string_t(text))));
        }
        return false;
    }
    return false;
}

void FlexCell::loadProperties(ActorContext& context, builtin::SimpleObject& source) {
    std::vector<const char16_t*> names = {u"value", u"data", u"<fgColor>", u"<bgColor>", u"toolTip"};
    for (const char16_t* own : ownPropertyNames())
        names.push_back(own);
    for (const char16_t* text : names) {
        const symbol_t name{string_t(text)};
        const Property::Accessor accessor = source.property(name, -1);
        if (accessor)
            setProperty(context, name, accessor.get());
    }
}

Primitive FlexCell::propertyValue(const symbol_t& name) const {
    if (flexCellIsName(name, u"value"))
        return value;
    if (flexCellIsName(name, u"data"))
        return Primitive::String(string_t(data));
    return Primitive();
}

bool FlexButtonCell::setProperty(ActorContext& context, const symbol_t& name, const Variant& value) {
    return FlexCell::setProperty(context, name, value) ||
           flexCellTake(name, u"active", active, value) ||
           flexCellTake(name, u"icon", icon, value);
}

bool FlexCheckBoxCell::setProperty(ActorContext& context, const symbol_t& name, const Variant& value) {
    return FlexCell::setProperty(context, name, value) ||
           flexCellTake(name, u"active", active, value) ||
           flexCellTake(name, u"selected", selected, value);
}

bool FlexHeaderCell::setProperty(ActorContext& context, const symbol_t& name, const Variant& value) {
    return FlexCell::setProperty(context, name, value) ||
           flexCellTake(name, u"icon", icon, value);
}

bool FlexLabelCell::setProperty(ActorContext& context, const symbol_t& name, const Variant& value) {
    return FlexCell::setProperty(context, name, value) ||
           flexCellTake(name, u"icon", icon, value);
}

bool FlexILabelCell::setProperty(ActorContext& context, const symbol_t& name, const Variant& value) {
    if (FlexLabelCell::setProperty(context, name, value))
        return true;
    if (flexCellTake(name, u"folding", folding, value))
        return true;
    if (flexCellIsName(name, u"key")) {
        setKey(value.toQString());
        return true;
    }
    if (flexCellIsName(name, u"parentKey")) {
        setParentKey(value.toQString());
        return true;
    }
    return false;
}

bool FlexListCell::setProperty(ActorContext& context, const symbol_t& name, const Variant& value) {
    return FlexCell::setProperty(context, name, value) ||
           flexCellTake(name, u"active", active, value);
}

bool FlexTextCell::setProperty(ActorContext& context, const symbol_t& name, const Variant& value) {
    return FlexCell::setProperty(context, name, value) ||
           flexCellTake(name, u"editable", editable, value);
}

} // namespace jex::objects::ui
