#pragma once

// The script class "JEX::IDE::DockingFrame": puts a pane of the IDE's scripts into the main
// window as a dock widget. Its one docking form is the dock's content; `dock` adds the dock to a
// side of the main window of the actor's shell or tabs it onto another dock widget there;
// `docVisible` shows or hides it. Its title is the dock's title; its geometry is the dock's,
// which a script cannot set. Each resize of the dock reaches the width and height observers of
// its first docking form. Mouse events raise the container's script events and still reach the
// dock, so it can be dragged, floated and closed.

#include <jex_ide/widgets/qjex_dock_widget.h>

#include <jex_ui/objects/container_object.h>

#include <jex_core/class_glue.h>

#include <QPointer>
#include <QRect>
#include <QSize>

namespace jex::objects::ide {

namespace constants {

// The values of Qt's dock widget areas.
enum DockArea : std::int64_t { AREA_NONE = 0, AREA_LEFT = 1, AREA_RIGHT = 2, AREA_TOP = 4, AREA_BOTTOM = 8 };

} // namespace constants

class DockingFrameObject : public ui::ContainerObject {
public:
    DockingFrameObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~DockingFrameObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The name of the dock widget and the selector of the frame's style sheet: the object's
    // name followed by "-JEX-IDE-DockingFrame".
    static QString dockObjectName(const symbol_t& objectName);
    QJEXDockWidget* dockWidget() const { return mDockWidget.data(); }

    // The dock widget's rectangle in its parent's coordinates; setting it does nothing.
    const QRect& frame() const override;
    void setFrame(const QRect& frame) override;
    // Shown at once in the dock's title bar.
    void setTitle(const QString& title) override;
    // A docking form's widget becomes the dock's content (the last linked wins); unlinking
    // takes it out again.
    void addWidget(ui::DisplayObject& child) override;
    void removeWidget(ui::DisplayObject& child) override;

protected:
    void onLinked() override;
    // The main window places the dock.
    void applyGeometry() override {}
    // Only a docked frame shows; an undocked dock would be a window of its own.
    void onRequestShow() override;
    // The title bar gets 5 pixels of padding and the frame's background.
    QString optionalStyle() const override;
    // The container's script events, but the mouse event goes on to the dock.
    bool performOnLButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnRButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;
    bool performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) override;

private:
    // `dock`: an integer is an area of the main window, anything else the object name of a
    // dock widget of it to tab onto; the dock is then made 300 pixels wide.
    Variant fncDock(std::vector<Variant>&& args);
    bool isDockVisible() const;
    void setDockVisible(bool visible);
    // The dock was resized: the frame's and its first docking form's width and height
    // observers run, then the pending reflections and the sync pass.
    void performOnResize(const QSize& size);

    QPointer<QJEXDockWidget> mDockWidget;
    mutable QRect mShownFrame;

    JEX_CORE_CLASS_GLUE(DockingFrameObject)
};

} // namespace jex::objects::ide
