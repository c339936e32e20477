#pragma once

// The script class "JEX::IDE::ClassView": the IDE's class palette. It lists the classes of its
// own actor, or of the same-thread actor that `buildTree` names, in three modes (placeable,
// instantiable, hierarchy). Selecting or clicking a placeable class raises "SelectChanged" (with
// the qualified "name") or "SelectClicked"; the "Selection Mode" button, or any other selection,
// raises "SelectModeClicked". A row drags its qualified name out as plain text.

#include <jex_ide/widgets/qjex_class_view.h>

#include <jex_ui/objects/display_object.h>

#include <jex_core/class_glue.h>

#include <jexrt/runtime/reference.h>

#include <QPointer>

namespace jex::objects::ide {

class ClassViewObject : public ui::DisplayObject {
public:
    ClassViewObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ClassViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QWidget* widget() const override { return mView.data(); }
    QJEXClassView* view() const { return mView.data(); }

    bool selectMode() const;
    void setSelectMode(bool on);

protected:
    void performOnSelectionChanged();
    void performOnSelectionClicked();
    void performOnSelectModeClicked();

private:
    // `buildTree(contextId[, descriptions[, hideBuiltins[, userClasses]]])`.
    Variant fncBuildTree(std::vector<Variant>&& args);
    Variant fncUpdateFontConfig(std::vector<Variant>&& args);
    // The pane font of "class_view" on every widget below the view, not on the view itself.
    void updateFontConfig();
    // Runs the handler unless the actor is shutting down.
    void connectView(void (QJEXClassView::*signal)(), void (ClassViewObject::*handler)());

    QPointer<QJEXClassView> mView;
    // The descriptions Map of the last `buildTree`, which the view reads.
    Reference::Strong<IJEXObject> mDescriptions;

    JEX_CORE_CLASS_GLUE(ClassViewObject)
};

} // namespace jex::objects::ide
