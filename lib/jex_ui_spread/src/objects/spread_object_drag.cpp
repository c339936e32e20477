// The dragging side: a selected area leaves the sheet as a map naming the area object, this
// sheet and where in the area it was grabbed, carried by a drag source offering copy and move.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>

#include <jex_core/objects/map_object.h>
#include <jex_ui/objects/dragsource_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <QItemSelectionRange>

namespace jex::objects::spread {
namespace {

constexpr std::int64_t kAutoInsertMode = 8;

Variant dragInteger(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

} // namespace

// The area comes from the script methods by name, so a derived class's override is honoured;
// a result of another class leaves "range" null.
IJEXObject::LocalReference SpreadObject::dragRangeMap(const QItemSelectionRange& area, const QPoint& offsetIndex,
                                                      const QPoint& offsetVisual) {
    const std::int64_t left = area.left() + 1, top = area.top() + 1, right = area.right() + 1,
                       bottom = area.bottom() + 1;
    const auto call = [this](const char16_t* name, std::vector<std::int64_t> numbers) {
        std::vector<Variant> args;
        for (std::int64_t n : numbers)
            args.push_back(dragInteger(n));
        return method(symbol_t(string_t(name)), -1).invoke(std::move(args), false);
    };
    Variant found;
    bool cell = false;
    if (left == 1 && right == maxColumns()) {
        found = call(u"rows", {top, bottom});
    } else if (top == 1 && bottom == maxRows()) {
        found = call(u"columns", {left, right});
    } else if (left == right && top == bottom) {
        found = call(u"cell", {top, left});
        cell = true;
    } else {
        found = call(u"range", {top, left, bottom, right});
    }
    IJEXObject* object = found.object();
    const bool fits = cell ? dynamic_cast<SpreadCellObject*>(object) != nullptr
                           : dynamic_cast<SpreadRangeObject*>(object) != nullptr;
    const LocalReference map = context().makeMapObject();
    auto& entries = dynamic_cast<core::MapObject&>(*map);
    entries.setMapElement(string_t(u"range"), fits ? Variant(found.getReference()) : Variant(Primitive::Null()));
    entries.setMapElement(string_t(u"sourceObject"), Variant(LocalReference(self())));
    entries.setMapElement(string_t(u"offsetIndexX"), dragInteger(offsetIndex.x()));
    entries.setMapElement(string_t(u"offsetIndexY"), dragInteger(offsetIndex.y()));
    entries.setMapElement(string_t(u"offsetVisualX"), dragInteger(offsetVisual.x()));
    entries.setMapElement(string_t(u"offsetVisualY"), dragInteger(offsetVisual.y()));
    entries.setMapElement(string_t(u"autoInsertMode"),
                          Variant(Primitive::Boolean((dragEnabled() & kAutoInsertMode) != 0)));
    return map;
}

IJEXObject::LocalReference SpreadObject::rangeDragSource(const QItemSelectionRange& area, const QPoint& offsetIndex,
                                                         const QPoint& offsetVisual) {
    const LocalReference map = dragRangeMap(area, offsetIndex, offsetVisual);
    const Class& cls = context().classManager().get(ui::DragSourceObject::spec());
    const Reference::Local<ui::DragSourceObject> source(cls.instantiation({}, symbol_t(), symbol_t(), true).handleId());
    source->setObject(map);
    return LocalReference(source);
}

// Blocks in the platform's drag loop; a drop on a sheet of this process is handled inside it.
void SpreadObject::dragRangeStarted(const QItemSelectionRange& area, const QPoint& offsetIndex,
                                    const QPoint& offsetVisual) {
    const LocalReference source = rangeDragSource(area, offsetIndex, offsetVisual);
    const std::int64_t modes = ui::constants::DROP_COPYMODE | ui::constants::DROP_MOVEMODE;
    if (rangeDragRunner)
        rangeDragRunner(*source, modes);
    else
        dynamic_cast<ui::DragSourceObject&>(*source).doDragDrop(modes);
}

} // namespace jex::objects::spread
