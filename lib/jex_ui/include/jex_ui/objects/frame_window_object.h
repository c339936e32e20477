#pragma once

// The script class "JEX::Common::UI::FrameWindow": the actor's main window as a script
// object. The UI root makes the one instance of its actor; scripts cannot make one. The
// window belongs to the runtime: the object never creates, reparents, styles or deletes it,
// and each sync applies only what the script assigned since the previous one.

#include <jex_ui/objects/window_object.h>

namespace jex {
class MainWindow;
}

namespace jex::objects::ui {

class FrameWindowObject : public WindowObject {
public:
    FrameWindowObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    // Leaves the main window alone.
    ~FrameWindowObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Held by the root, outside the object tree.
    bool isSyncable() const override { return true; }
    void setVisible(bool visible) override;
    void setWidth(std::int64_t width) override;
    void setHeight(std::int64_t height) override;

protected:
    void onInstancing() override;
    void onDestroying() override;
    void onSyncing(bool& heavy) override;
    void releaseWidget() override;

private:
    MainWindow* mainWindow() const;
    void setFrameLeft(std::int64_t x);
    void setFrameTop(std::int64_t y);

    bool mXAssigned = false;
    bool mYAssigned = false;
    bool mWidthAssigned = false;
    bool mHeightAssigned = false;
    bool mVisibleAssigned = false;

    JEX_CORE_CLASS_GLUE(FrameWindowObject)
};

} // namespace jex::objects::ui
