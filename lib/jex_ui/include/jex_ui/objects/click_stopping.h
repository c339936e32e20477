#pragma once

// A display object class whose clicks, double clicks and context-menu requests raise the
// display object's script events and then stop: its widget never receives them.

#include <jex_ui/objects/display_object.h>

namespace jex::objects::ui {

template <class Base>
class ClickStopping : public Base {
public:
    using Base::Base;

protected:
    bool performOnLButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override {
        Base::performOnLButtonPress(pos, mods);
        return true;
    }
    bool performOnLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) override {
        Base::performOnLButtonRelease(pos, mods);
        return true;
    }
    bool performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) override {
        Base::performOnLButtonDblClick(pos, mods);
        return true;
    }
    bool performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override {
        Base::performOnRButtonPress(pos, mods);
        return true;
    }
    bool performOnRButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) override {
        Base::performOnRButtonRelease(pos, mods);
        return true;
    }
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override {
        Base::performOnContextMenu(pos, mods, reason);
        return true;
    }
};

} // namespace jex::objects::ui
