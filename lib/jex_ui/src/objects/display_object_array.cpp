// Control arrays of display objects: their prototype lines the elements up from its top-left
// corner at each sync that moved it; and the script objects under a point of a widget.

#include <jex_ui/objects/display_object.h>

#include "base/ui_declaration.h"

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>

#include <QSet>

namespace jex::objects::ui {

using namespace constants;
using LocalReference = IJEXObject::LocalReference;

void DisplayObject::setLayoutType(std::int64_t type) {
    mLayoutType = type;
    invalidateGeometry();
}

void DisplayObject::setLayoutMargin(std::int64_t margin) {
    mLayoutMargin = margin;
    invalidateGeometry();
}

void DisplayObject::setLayoutSpacing(std::int64_t spacing) {
    mLayoutSpacing = spacing;
    invalidateGeometry();
}

// A coordinate a reflect rule computes stays the script's, except in compatibility mode.
void DisplayObject::doLayoutArray(std::int64_t type, const QPoint& origin) {
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    if (!holder)
        return;
    const bool compat = context().isCompatMode();
    const PropertyValueObserver& observer = context().pvo();
    const std::uint64_t n = holder->getArraySize();
    int next = (type == LAYOUT_VERTICAL ? origin.y() : origin.x()) + int(mLayoutMargin);
    int firstHeight = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const LocalReference item = holder->existingArrayItemAt(i);
        if (!item) {
            // A slot whose element is made on first access keeps the place of this prototype's copy.
            if (i == 0)
                firstHeight = mFrame.height();
            next += (type == LAYOUT_VERTICAL ? mFrame.height() : mFrame.width()) + int(mLayoutSpacing);
            continue;
        }
        auto* element = dynamic_cast<DisplayObject*>(item.get());
        if (!element)
            continue;
        const auto placed = [&](const char16_t* property) {
            return compat || !observer.isReflectTarget(reflect::Key(item, symbol_t(string_t(property))));
        };
        QRect frame = element->frame();
        if (i == 0)
            firstHeight = frame.height();
        switch (type) {
        case LAYOUT_VERTICAL:
            if (placed(u"x"))
                frame.moveLeft(origin.x());
            if (placed(u"y"))
                frame.moveTop(next);
            next += frame.height() + int(mLayoutSpacing);
            break;
        case LAYOUT_HORIZONTAL:
        case LAYOUT_OPTIMAL:
            if (placed(u"x"))
                frame.moveLeft(next);
            if (placed(u"y"))
                frame.moveTop(origin.y());
            if (type == LAYOUT_OPTIMAL) {
                if (placed(u"width") && element->widget())
                    frame.setWidth(element->widget()->sizeHint().width());
                if (placed(u"height"))
                    frame.setHeight(firstHeight);
            }
            next += frame.width() + int(mLayoutSpacing);
            break;
        default: return;
        }
        element->setFrame(frame);
    }
}

namespace {

// The widgets from the deepest child at the point up to, not including, the widget itself.
QSet<const QWidget*> widgetsAt(const QWidget* widget, std::int64_t x, std::int64_t y) {
    QSet<const QWidget*> path;
    if (!widget)
        return path;
    for (const QWidget* at = widget->childAt(int(x), int(y)); at && at != widget; at = at->parentWidget())
        path.insert(at);
    return path;
}

// The first child, array elements in place of their holders, whose widget is on the path.
LocalReference childOnPath(const IJEXObject& object, const QSet<const QWidget*>& path) {
    LocalReference found;
    if (path.isEmpty())
        return found;
    object.enumChildren(
        [&](LocalReference&& child) {
            const auto* display = dynamic_cast<const DisplayObject*>(child.get());
            if (!found && display && path.contains(display->widget()))
                found = std::move(child);
        },
        IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements);
    return found;
}

} // namespace

IJEXObject::LocalReference DisplayObject::childAt(std::int64_t x, std::int64_t y) const {
    return childOnPath(*this, widgetsAt(widget(), x, y));
}

std::vector<IJEXObject::LocalReference> DisplayObject::descendantsAt(std::int64_t x, std::int64_t y) const {
    const QSet<const QWidget*> path = widgetsAt(widget(), x, y);
    std::vector<LocalReference> chain;
    for (LocalReference at = childOnPath(*this, path); at; at = childOnPath(*at, path))
        chain.push_back(at);
    return chain;
}

} // namespace jex::objects::ui
