#pragma once

// The base of the forms that are pages of a frame (a splitter pane, a tab page, a tool-box
// section): the frame places the page's widget, so the page's size follows the widget and its
// own frame does not move it; a pending index tells the frame where to put the widget of a page
// inserted before another; opacity has no effect.

#include <jex_ui/objects/form_object.h>

#include <QPointer>

#include <cstdint>

namespace jex::objects::ui {

class QResizeEventFilter;

class PageFormObject : public FormObject {
public:
    ~PageFormObject() override;

    // Where the frame puts this page's widget when it takes it in; -1 at the end.
    std::int64_t insertIndex() const { return mInsertIndex; }
    void setInsertIndex(std::int64_t index) { mInsertIndex = index; }
    // The page's content size is recalculated now, or at the next sync.
    void recalcPageSize(bool now) { recalcSize(now); }
    // Logs that the page stays opaque.
    void setOpacity(double opacity) override;

protected:
    // "insert" of a page: a new page goes in front of this one in its frame too.
    Variant fncInsertN(std::vector<Variant>&& args) override;
    // "insert" on an element of an array of pages: clones of the prototype in front of it.
    Variant fncInsertAE(std::vector<Variant>&& args) override;

    // The class name the opacity log line begins with.
    PageFormObject(ActorContext& context, const Class& cls, const symbol_t& subType, const char* logName);

    // This page's index in its frame; -1 when it has no place there (or no frame).
    virtual std::int64_t indexInFrame() const = 0;

    void onInstancing() override;
    void onDestroying() override;
    void applyGeometry() override {}
    // The frame rectangle takes the widget's size, unscaled; a changed width or height is
    // notified.
    void performOnResized();

private:
    QPointer<QResizeEventFilter> mResizeFilter;
    std::int64_t mInsertIndex = -1;
    const char* mLogName;

    JEX_CORE_CLASS_GLUE(PageFormObject)
};

} // namespace jex::objects::ui
