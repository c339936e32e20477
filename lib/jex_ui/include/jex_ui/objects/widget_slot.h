#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace jex::objects::ui {

// A display object's widget, or the maker of one that is made at its first use: the root's
// widget lives in the actor's tab, which an actor that never shows anything never makes.
// Every read makes a pending widget; `made` looks without making it.
class WidgetSlot {
public:
    using Maker = std::function<QWidget*()>;

    WidgetSlot& operator=(QWidget* widget) {
        mMaker = nullptr;
        mWidget = widget;
        return *this;
    }
    // The maker runs once, at the first read that it answers; it may read this slot only after
    // assigning it.
    void defer(Maker&& maker) {
        mWidget = nullptr;
        mMaker = std::move(maker);
    }

    // A maker that throws stays pending, to run at the next read.
    QWidget* data() const {
        if (mMaker) {
            Maker maker = std::move(mMaker);
            mMaker = nullptr;
            try {
                mWidget = maker();
            } catch (...) {
                mMaker = std::move(maker);
                throw;
            }
        }
        return mWidget.data();
    }
    QWidget* operator->() const { return data(); }
    QWidget& operator*() const { return *data(); }
    operator QWidget*() const { return data(); }

    QWidget* made() const noexcept { return mWidget.data(); }
    bool isDeferred() const noexcept { return bool(mMaker); }

private:
    // Mutable: reading is what makes a pending widget.
    mutable Maker mMaker;
    mutable QPointer<QWidget> mWidget;
};

} // namespace jex::objects::ui
