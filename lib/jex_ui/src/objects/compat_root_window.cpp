// The previous generation's root stood for the main window: its geometry, visibility and
// activity go to today's frame window while forwarding is on. Reading forwards directly;
// width and height are written through the frame window's script properties, so its own
// checks and reactions apply.

#include <jex_ui/objects/compat_root_object.h>

#include "base/ui_declaration.h"

namespace jex::objects::compatible {

Reference::Local<ui::FrameWindowObject> RootObject::forwardedFrameWindow() const {
    return forwardsToFrame() ? frameWindow() : Reference::Local<ui::FrameWindowObject>();
}

const QRect& RootObject::frame() const {
    if (const Reference::Local<ui::FrameWindowObject> window = forwardedFrameWindow())
        return window->frame();
    return ui::RootObject::frame();
}

void RootObject::setFrame(const QRect& frame) {
    if (const Reference::Local<ui::FrameWindowObject> window = forwardedFrameWindow())
        window->setFrame(frame);
    else
        ui::RootObject::setFrame(frame);
}

void RootObject::setWidth(std::int64_t width) {
    if (!forwardsToFrame())
        ui::RootObject::setWidth(width);
    else if (const LocalReference window = scriptFrameWindow())
        window->property(sym(u"width"), -1).set(Variant(Primitive::Integer(width)), false);
}

void RootObject::setHeight(std::int64_t height) {
    if (!forwardsToFrame())
        ui::RootObject::setHeight(height);
    else if (const LocalReference window = scriptFrameWindow())
        window->property(sym(u"height"), -1).set(Variant(Primitive::Integer(height)), false);
}

bool RootObject::isVisible() const {
    if (const Reference::Local<ui::FrameWindowObject> window = forwardedFrameWindow())
        return window->isVisible();
    return ui::RootObject::isVisible();
}

void RootObject::setVisible(bool visible) {
    if (const Reference::Local<ui::FrameWindowObject> window = forwardedFrameWindow())
        window->setVisible(visible);
    else
        ui::RootObject::setVisible(visible);
}

bool RootObject::isActive() const {
    if (const Reference::Local<ui::FrameWindowObject> window = forwardedFrameWindow())
        return window->isActive();
    return ui::RootObject::isActive();
}

void RootObject::setActive(bool active) {
    if (const Reference::Local<ui::FrameWindowObject> window = forwardedFrameWindow())
        window->setActive(active);
    else
        ui::RootObject::setActive(active);
}

} // namespace jex::objects::compatible
