#pragma once

// The base of the containers that show one of their pages at a time (the tab frame, the tool
// box): "value" is the shown page's index, -1 for none, mirrored into the pages' "selected".
// Before the first sync a value is only stored; after it a script's value selects its page at
// once and reaches the widget at the next sync, and until then wins over the widget's changes.

#include <jex_ui/objects/container_object.h>
#include <jex_ui/objects/selectable_page_form_object.h>

#include <cstdint>

namespace jex::objects::ui {

class PagedFrameObject : public ContainerObject {
public:
    ~PagedFrameObject() override;

    std::int64_t value() const { return mValue; }
    // The index of a page; -1 while its widget has no place in the frame's widget.
    std::int64_t getIndex(const DisplayObject& page) const;
    // The page's widget leaves the frame's widget.
    void removeWidget(DisplayObject& child) override;

protected:
    using ContainerObject::ContainerObject;

    // The widget's pages: how many, the page widget at an index (null outside), the index of
    // a page widget (-1 for none), and the removal of a page.
    virtual int pageCount() const = 0;
    virtual QWidget* pageWidget(int index) const = 0;
    virtual int indexOfPageWidget(QWidget* widget) const = 0;
    virtual void removePageAt(int index) = 0;
    // Whether the child is a page of this frame's kind.
    virtual bool isOwnPage(const DisplayObject& child) const = 0;
    // After a new value, before the top-level container is asked for a new tab order.
    virtual void onValueSet(SelectablePageFormObject*) {}

    // "count", the number of pages, and "getForm", the page at an index or null.
    static void registerPageMembers(Class& cls, ApiVersion since);

    // The child page whose widget is at the index; null for none.
    Reference::Local<SelectablePageFormObject> pageAt(std::int64_t index) const;
    void setChildSelected(std::int64_t index, bool selected);
    // fromScript marks the value for the next sync; the widget's change (not from a script) is
    // dropped while such a value waits.
    void setValue(std::int64_t index, bool fromScript);
    // The page of the value recalculates its size and the window its tab order.
    void afterValueChange();

    std::int64_t mValue = -1;
    bool mValuePending = false;

    JEX_CORE_CLASS_GLUE(PagedFrameObject)
};

} // namespace jex::objects::ui
