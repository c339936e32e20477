#pragma once

// The script class "JEX::IDE::ToolBar": a tool bar of icon buttons that the IDE's scripts fill,
// dock into the main window of the actor's shell and listen to. Every button carries a text id
// of the script's choosing (ids need not be unique: the first button of an id answers for it);
// a click raises "Touch" with the id and the button's checked state. Separators carry no id.
// The tool bar is made without a parent and belongs to no window until it is docked.

#include <jex_ui/objects/display_object.h>

#include <jex_core/class_glue.h>

#include <QPointer>
#include <QToolBar>

#include <memory>
#include <vector>

class QAction;

namespace jex::objects::ide {

class ToolBarObject : public ui::DisplayObject {
public:
    ToolBarObject(ActorContext& context, const Class& cls, const symbol_t& name);
    // The tool bar goes with the object unless Qt deleted it first.
    ~ToolBarObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Null once Qt has deleted the tool bar.
    QToolBar* toolBar() const { return mToolBar.data(); }

    // The title is the tool bar's window title.
    void setTitle(const QString& title) override;

protected:
    // The clone is a tool bar of its own, without the buttons.
    void onCloning(IJEXObject& clone) const override;
    // A tool bar in a main window is placed by the window's layout.
    void applyGeometry() override;
    // Moves are seen by the scripts and still reach the tool bar.
    bool performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) override;

private:
    Variant fncDock(std::vector<Variant>&& args);
    Variant fncAddIcon(std::vector<Variant>&& args);
    Variant fncAddSeparator(std::vector<Variant>&& args);
    Variant fncSetEnabled(std::vector<Variant>&& args);
    Variant fncSetChecked(std::vector<Variant>&& args);
    Variant fncIsChecked(std::vector<Variant>&& args);

    // The first button whose id is exactly that text, or null.
    QAction* findItem(const QString& id) const;
    void performOnTriggered(QAction* action);

    QPointer<QToolBar> mToolBar;

    JEX_CORE_CLASS_GLUE(ToolBarObject)
};

} // namespace jex::objects::ide
