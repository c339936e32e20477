// Script methods that read the view: the cell area's place, the scroll bars and positions, and
// the text of the open in-cell editor.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_delegate.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jexrt/runtime/actor_context.h>

#include <QHeaderView>
#include <QScrollBar>

#include <climits>
#include <utility>

namespace jex::objects::spread {

Variant SpreadObject::fncGetClientArea(std::vector<Variant>&&) {
    const QPoint origin = mView->viewport()->mapTo(mView, QPoint(0, 0));
    const Reference::Local<IJEXObject> record = context().makeRecordObject();
    for (const auto& [name, value] : {std::pair{u"x", origin.x()}, std::pair{u"y", origin.y()},
                                      std::pair{u"width", mView->horizontalHeader()->width()},
                                      std::pair{u"height", mView->verticalHeader()->height()}}) {
        const symbol_t field{string_t(name)};
        Reference::Local<IJEXObject> number = context().makeNumberObject(value);
        number->_setName(field);
        record->appendChild(number, field, Handle::Id());
    }
    return Variant(record);
}

Variant SpreadObject::fncIsHorizontalScrollBarVisible(std::vector<Variant>&&) {
    return Variant(Primitive::Boolean(mView->horizontalScrollBar()->isVisible()));
}

Variant SpreadObject::fncIsVerticalScrollBarVisible(std::vector<Variant>&&) {
    return Variant(Primitive::Boolean(mView->verticalScrollBar()->isVisible()));
}

Variant SpreadObject::fncGetScrollPos(std::vector<Variant>&& args) const {
    const bool horizontal = scrollDirection(args, 0) == ui::constants::SCROLL_HORIZONTAL;
    const QScrollBar* bar = mView->itemBar(horizontal ? Qt::Horizontal : Qt::Vertical);
    return Variant(Primitive::Integer(bar ? bar->value() : 0));
}

Variant SpreadObject::fncSetScrollPos(std::vector<Variant>&& args) {
    const bool horizontal = scrollDirection(args, 1) == ui::constants::SCROLL_HORIZONTAL;
    const int position = int(std::clamp<std::int64_t>(args[0].toInteger(), INT_MIN, INT_MAX));
    if (isBeforeFirstSync())
        return Variant();
    // Line sizes must be current before a line position becomes pixels.
    doSync();
    if (horizontal)
        mView->horizontalScrollByItemPosition(position);
    else
        mView->verticalScrollByItemPosition(position);
    return Variant();
}

Variant SpreadObject::fncGetEditingText(std::vector<Variant>&&) {
    if (!editMode())
        return Variant();
    return Variant(Primitive::String(string_t(mDelegate->editorText())));
}

Variant SpreadObject::fncSetEditingText(std::vector<Variant>&& args) {
    if (!editMode())
        return Variant();
    // The script's own replacement raises no "EditChanged".
    const bool blocked = std::exchange(mEditChangedEventsBlocked, true);
    mDelegate->setEditorText(std::move(args[0]).toQString());
    mEditChangedEventsBlocked = blocked;
    return Variant();
}

} // namespace jex::objects::spread
