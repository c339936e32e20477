// The containers that show one page at a time: the value between script, widget and pages.

#include <jex_ui/objects/paged_frame_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>

namespace jex::objects::ui {

PagedFrameObject::~PagedFrameObject() = default;

void PagedFrameObject::registerPageMembers(Class& cls, ApiVersion since) {
    const auto of = [](IJEXObject* object) -> PagedFrameObject& { return *static_cast<PagedFrameObject*>(object); };
    cls.registerMemberProperty(
        sym(u"count"), since, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).pageCount())); }, {},
        TypeInfo::Integer(false), NodeType::Normal);
    cls.registerMemberMethod(
        sym(u"getForm"), since,
        [of](IJEXObject* o, std::vector<Variant>&& args) {
            return Variant(Reference::Local<IJEXObject>(of(o).pageAt(args[0].toInteger())));
        },
        NodeType::Normal, -1);
}

std::int64_t PagedFrameObject::getIndex(const DisplayObject& page) const {
    JEX_ASSERT_X(isOwnPage(page), "childForm");
    QWidget* childWidget = page.widget();
    JEX_ASSERT_X(childWidget, "childWidget");
    return indexOfPageWidget(childWidget);
}

void PagedFrameObject::removeWidget(DisplayObject& child) {
    // The page leaves the frame's widget before it loses its parent: a tab widget's stack drops
    // a child that leaves it, with its tab, and the index would then name the next page.
    const std::int64_t index = getIndex(child);
    if (index >= 0)
        removePageAt(int(index));
    child.widget()->setParent(nullptr);
    ContainerObject::removeWidget(child);
}

Reference::Local<SelectablePageFormObject> PagedFrameObject::pageAt(std::int64_t index) const {
    QWidget* page = index >= 0 && index < pageCount() ? pageWidget(int(index)) : nullptr;
    if (!page)
        return {};
    std::vector<Handle::Id> found;
    forEachDisplayChild([&](DisplayObject& child) {
        if (dynamic_cast<SelectablePageFormObject*>(&child) && child.widget() == page)
            found.push_back(child.handleId());
    });
    JEX_ASSERT_X(found.size() <= 1, "children.size() <= 1");
    return found.empty() ? Reference::Local<SelectablePageFormObject>()
                         : Reference::Local<SelectablePageFormObject>(found.front());
}

void PagedFrameObject::setChildSelected(std::int64_t index, bool selected) {
    if (const Reference::Local<SelectablePageFormObject> page = pageAt(index))
        page->setSelected(selected);
}

void PagedFrameObject::setValue(std::int64_t index, bool fromScript) {
    if (!fromScript && mValuePending)
        return;
    const std::int64_t old = mValue;
    if (isBeforeFirstSync()) {
        mValue = index;
    } else {
        const int count = pageCount();
        for (int i = 0; i < count; ++i)
            if (i != index)
                setChildSelected(i, false);
        mValue = index;
        if (fromScript) {
            mValuePending = true;
            regSync();
        }
        setChildSelected(mValue, true);
    }
    const Reference::Local<SelectablePageFormObject> page = pageAt(mValue);
    if (page)
        page->recalcPageSize(false);
    onValueSet(page.get());
    if (ContainerObject* top = getTopLevelWidget())
        top->requestRebuildTabOrder();
    if (index != old)
        notifyChange(sym(u"value"));
}

void PagedFrameObject::afterValueChange() {
    if (const Reference::Local<SelectablePageFormObject> page = pageAt(mValue))
        page->recalcPageSize(false);
    if (ContainerObject* top = getTopLevelWidget())
        top->requestRebuildTabOrder();
}

} // namespace jex::objects::ui
