#pragma once

// The script class "JEX::IDE::Designer": the handle through which the IDE's own scripts drive
// the runtime's main window and the design-time actors of the open documents. It is a Form of
// the UI library; creating it switches the main window into IDE mode. It keeps no list of
// documents of its own: every member works on the main window, or sends a designer message
// to the design-time actor named by a contextId, at the time of the call.

#include <jex_core/class_glue.h>

#include <jex_ui/objects/form_object.h>

#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/strong_variant.h>

#include <jex/types/symbol.h>

#include <any>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jex {
class MainWindow;
}

namespace jex::objects::ide {

class DesignerObject : public ui::FormObject {
public:
    DesignerObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~DesignerObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The states of `setDesignerState`.
    enum DesignerState : std::int64_t { DESIGNERSTATE_SELECT = 0, DESIGNERSTATE_ADD = 1, DESIGNERSTATE_PASTE = 2 };

    using Member = Variant (DesignerObject::*)(std::vector<Variant>&&);

protected:
    void onInstancing() override;
    void onSyncing(bool& heavy) override;

private:
    using Message = std::unordered_map<symbol_t, std::any>;

    // The main window of the designer's own tab; null when it has none.
    MainWindow* mainWindow() const;
    // The actor address a contextId names; the null address for a text that is no UUID (with
    // or without braces).
    static ActorAddress contextAddress(const Variant& contextId);
    // A designer message to the design-time actor of the contextId; nothing for a text that is
    // no UUID or an address without an actor.
    void sendToContext(const Variant& contextId, Message&& message) const;
    // The value tree of a script value as designer messages carry it: Maps and Arrays
    // recursively, primitives as themselves, anything else empty.
    std::any convertJexObjectToAny(Variant&& value) const;
    // The texts of an Array's elements in index order; a value that is no Array is refused.
    std::vector<QString> arrayTexts(const Variant& array, const char16_t* member) const;

    // Properties.
    Variant activeContextId() const;
    Variant activeResourceId() const;
    Variant commandLineParam() const;
    static Variant fncStaticIsValidSymbol(ActorContext& context, std::vector<Variant>&& args);

    // Documents.
    Variant fncOpenFile(std::vector<Variant>&& args);
    Variant fncOpenCommonFile(std::vector<Variant>&& args);
    Variant fncNewFile(std::vector<Variant>&& args);
    Variant fncGetFileInfo(std::vector<Variant>&& args);
    Variant fncSaveCurrentFile(std::vector<Variant>&& args);
    Variant fncSaveCurrentFileAs(std::vector<Variant>&& args);
    Variant fncSaveFileAs(std::vector<Variant>&& args);
    Variant fncSaveAllFile(std::vector<Variant>&& args);
    Variant fncSaveFailure(std::vector<Variant>&& args);
    Variant fncBuildDeferredFiles(std::vector<Variant>&& args);
    Variant fncCompileFile(std::vector<Variant>&& args);
    Variant fncCloseFile(std::vector<Variant>&& args);
    Variant fncCloseAllFiles(std::vector<Variant>&& args);
    Variant fncBackupAllFiles(std::vector<Variant>&& args);

    // Windows, printing and settings.
    Variant fncCreateTabGroups(std::vector<Variant>&& args);
    Variant fncRemoveTabGroups(std::vector<Variant>&& args);
    Variant fncTabGroupsExists(std::vector<Variant>&& args);
    Variant fncSaveWindowState(std::vector<Variant>&& args);
    Variant fncRestoreWindowState(std::vector<Variant>&& args);
    Variant fncMaximizeEditor(std::vector<Variant>&& args);
    Variant fncShowStatusMessage(std::vector<Variant>&& args);
    Variant fncShowWindowMenu(std::vector<Variant>&& args);
    Variant fncOpenPrintDialog(std::vector<Variant>&& args);
    Variant fncPrintDialogAvailable(std::vector<Variant>&& args);
    Variant fncUpdateEditorColorConfig(std::vector<Variant>&& args);
    Variant fncUpdateEditorFontConfig(std::vector<Variant>&& args);
    Variant fncUpdatePaneFontConfig(std::vector<Variant>&& args);
    Variant fncSetProjectName(std::vector<Variant>&& args);
    Variant fncSetReferences(std::vector<Variant>&& args);
    Variant fncSetInternalProxyPort(std::vector<Variant>&& args);
    Variant fncSetMaxStackDepth(std::vector<Variant>&& args);

    // Contexts and design surfaces.
    Variant fncIsActiveContext(std::vector<Variant>&& args);
    Variant fncActivateContext(std::vector<Variant>&& args);
    Variant fncGetResourceIdFromContextId(std::vector<Variant>&& args);
    Variant fncRequestDesignWidget(std::vector<Variant>&& args);
    Variant fncSetDesignConfig(std::vector<Variant>&& args);
    Variant fncSetDesignerState(std::vector<Variant>&& args);

    // Debugging.
    Variant fncDebugConnect(std::vector<Variant>&& args);
    Variant fncBeginDebugConnect(std::vector<Variant>&& args);
    Variant fncDebugDisconnect(std::vector<Variant>&& args);
    Variant fncDebugStop(std::vector<Variant>&& args);
    Variant fncAddBreakPoint(std::vector<Variant>&& args);
    Variant fncRemoveBreakPoint(std::vector<Variant>&& args);
    Variant fncClearBreakPoints(std::vector<Variant>&& args);
    Variant fncGetValueFromDebugger(std::vector<Variant>&& args);

    // Objects on the design surfaces: edits, selection, properties and the tool box's classes.
    // A command with one text value to the design-time actor of the contextId.
    void sendObjectCommand(const Variant& contextId, const char16_t* command, const char16_t* key,
                           const Variant& value) const;
    Variant fncCopyObject(std::vector<Variant>&& args);
    Variant fncCutObject(std::vector<Variant>&& args);
    Variant fncPasteToObject(std::vector<Variant>&& args);
    Variant fncDeleteObject(std::vector<Variant>&& args);
    Variant fncInlineEditObject(std::vector<Variant>&& args);
    Variant fncSetAddClassMode(std::vector<Variant>&& args);
    Variant fncReselect(std::vector<Variant>&& args);
    Variant fncSelectObject(std::vector<Variant>&& args);
    Variant fncInsertChildrenTo(std::vector<Variant>&& args);
    Variant fncSetPropertyValue(std::vector<Variant>&& args);
    Variant fncGetAppendableClasses(std::vector<Variant>&& args);
    Variant fncGetNamingAvailableClasses(std::vector<Variant>&& args);
    Variant fncSetObjectNaming(std::vector<Variant>&& args);
    Variant fncGetEditingData(std::vector<Variant>&& args);
    Variant fncSetEditingData(std::vector<Variant>&& args);

    // The script behind a document: elements added and browsed, lines shown and marked, and
    // the class descriptions the editors show.
    Variant fncAddNamespaceOnScript(std::vector<Variant>&& args);
    Variant fncAddClassOnScript(std::vector<Variant>&& args);
    Variant fncAddFunction(std::vector<Variant>&& args);
    Variant fncInsertNamespace(std::vector<Variant>&& args);
    Variant fncInsertClass(std::vector<Variant>&& args);
    Variant fncBrowseElementOnScript(std::vector<Variant>&& args);
    Variant fncBrowseObjectOnScript(std::vector<Variant>&& args);
    Variant fncBrowsePropertyOnScript(std::vector<Variant>&& args);
    Variant fncBrowseFunctionOnScript(std::vector<Variant>&& args);
    Variant fncGoToLineOnScript(std::vector<Variant>&& args);
    Variant fncMarkDebugLineOnScript(std::vector<Variant>&& args);
    Variant fncUnmarkDebugLineOnScript(std::vector<Variant>&& args);
    Variant fncPasteTextToEditor(std::vector<Variant>&& args);
    Variant fncAddDescriptions(std::vector<Variant>&& args);
    Variant fncGetDescriptions(std::vector<Variant>&& args);
    // The path name of a design-time object a script names by its path or by its handle in
    // the design-time actor; false when it names no live object of that actor.
    bool designPathName(ActorContext& designContext, const Variant& object, string_t& path) const;
    // A script event sent to the designer itself; the handler's result when it was handled.
    std::pair<bool, Variant> sendToSelf(const char16_t* event, const char16_t* key, const string_t& value);

    // The descriptions of classes that the panes show, kept as long as the designer.
    StrongVariant mDescriptions;

    JEX_CORE_CLASS_GLUE(DesignerObject)
};

} // namespace jex::objects::ide
