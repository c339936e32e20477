#pragma once

// The script class "JEX::IDE::PropertyView": the designer's property pane. The designer's
// scripts name the selected objects of the design-time actor by path and hand in what only they
// know (value texts as they stand in the source, which values are expressions, which event
// handlers exist, tooltips); the pane lists the objects' properties or events and turns every
// edit and double click into an event ("PropertyChanged", "DoubleClickEvent",
// "DoubleClickProperty", "EditDialogAvailable", "EditDialogShow").
//
// The shown objects live in another actor of this thread: the object keeps their path names and
// that actor's address only and looks them up at every use; a value it keeps is a copy made in
// its own actor.

#include <jex_ide/widgets/qjex_property_view.h>

#include <jex_ui/objects/display_object.h>

#include <jex_core/class_glue.h>

#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <QPointer>
#include <QUuid>

#include <unordered_map>
#include <vector>

namespace jex::objects::ide {

class PropertyViewObject : public ui::DisplayObject {
public:
    PropertyViewObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~PropertyViewObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QWidget* widget() const override { return mView.data(); }
    QJEXPropertyView* view() const { return mView.data(); }
    const std::vector<string_t>& objectPathNames() const { return mObjectPathNames; }

private:
    struct EditDialogEntry {
        StrongVariant value;
        string_t typeName;
    };

    Variant fncBuildSingleObjectList(std::vector<Variant>&& args);
    Variant fncBuildMultipleObjectList(std::vector<Variant>&& args);
    Variant fncClearAllProperties(std::vector<Variant>&& args);
    Variant fncUpdateObjectProperties(std::vector<Variant>&& args);
    Variant fncUpdateContext(std::vector<Variant>&& args);
    Variant fncSetPropertyValue(std::vector<Variant>&& args);
    Variant fncUpdateFontConfig(std::vector<Variant>&& args);

    // The actor of that address on this thread, or none.
    ActorContext* getContext(const QUuid& address) const;
    // Rebuilds the rows from the stored data for the current view type.
    void buildTree();
    void updateFontConfig();
    // Forgets every shown object and what the scripts said of them; the address stays.
    void forgetObjects();
    void readStates(const Variant& states);

    void performOnPropertyChanged(bool isRefExpr, const QString& name, const QString& value);
    void performOnEventDoubleClicked(const QString& nameEvent, const QString& nameFunc);
    void performOnPropertyDoubleClicked(const QString& name);
    void performOnEditDialogShow(const QString& name);
    void replayDesignHistory(bool forward);
    bool performOnEditDialogAvailable(const QString& name, const Variant& value, const QString& typeName);

    // The value carried into this actor: an object of a marshallable class as a copy, any other
    // object as nothing, a primitive as it is.
    Variant copyIntoOwnActor(ActorContext* from, const Variant& value);

    QPointer<QJEXPropertyView> mView;
    QUuid mContextAddress;
    std::vector<string_t> mObjectPathNames;
    PropertyStates mPropertyStates;
    std::vector<symbol_t> mDifferingPropertyNames;
    std::vector<symbol_t> mHandlerNames;
    std::unordered_map<symbol_t, EditDialogEntry> mEditDialogProperties;
    Reference::Strong<IJEXObject> mDescriptions;

    JEX_CORE_CLASS_GLUE(PropertyViewObject)
};

} // namespace jex::objects::ide
