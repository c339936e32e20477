// The Designer: its declaration and binding, its life in the IDE actor (the IDE mode of the
// main window, the splash screen at the first sync) and the ways its members reach the main
// window and the design-time actors (designer messages, the value tree they carry).

#include <jex_ide/objects/designer_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/array_object.h>
#include <jex_core/objects/map_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>

#include <jex/types/parcel.h>

#include <QCoreApplication>
#include <QSplashScreen>
#include <QUuid>

#include <utility>

namespace jex::objects::ide {

using core::declareMethod;
using core::readOnly;
using core::signature;
using core::sym;

namespace {

constexpr const char16_t* kDesignerClassName = u"JEX::IDE::Designer";

struct DesignerBinding {
    const char16_t* name;
    DesignerObject::Member member;
};

} // namespace

DesignerObject::DesignerObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : FormObject(context, cls, subType), mDescriptions(handleId(), Variant(context.makeMapObject())) {}

// The description Map goes with its last strong reference, before the Form.
DesignerObject::~DesignerObject() = default;

const ClassSpec& DesignerObject::spec() {
    using MM = MethodModifier;
    const auto method = [](const char16_t* name, std::vector<SignatureText> overloads) {
        return MethodSpec(ApiInfo(1), symbol_t(string_t(name)), MM::None, std::move(overloads),
                          MethodSpec::ParamCandidates());
    };
    static const ClassSpec spec(
        ApiInfo::hidden(1), qname_t::fromString(string_t(kDesignerClassName)),
        qname_t::fromString(string_t(u"JEX::Common::UI::Form")), {}, ClassFeature::None,
        {EnumSpec(ApiInfo(1), sym(u"DesignerState"), EnumType::Value,
                  {core::constant(u"DESIGNERSTATE_SELECT", DESIGNERSTATE_SELECT),
                   core::constant(u"DESIGNERSTATE_ADD", DESIGNERSTATE_ADD),
                   core::constant(u"DESIGNERSTATE_PASTE", DESIGNERSTATE_PASTE)})},
        {},
        {declareMethod(ApiInfo(1), u"isValidSymbol", MM::None, signature(u"bool (str symbol)"))},
        {readOnly(u"activeContextId", u"str"), readOnly(u"activeResourceId", u"str"),
         readOnly(u"commandLineParam", u"str")},
        {
            method(u"setAddClassMode", {signature(u"void (str contextId, str className)")}),
            method(u"setDesignerState", {signature(u"void (str contextId, int state)")}),
            method(u"setPropertyValue", {signature(u"void (str contextId, Array pathNames, bool refExpr, str name, "
                                                   u"str value, bool needCallback)")}),
            method(u"addFunction", {signature(u"void (str contextId, str pathName, str name, Array arg)")}),
            method(u"selectObject", {signature(u"void (str contextId, int obj)")}),
            method(u"openFile", {signature(u"bool (str id, int type, str projectId, str path, str projectName, "
                                           u"str name, Array references, str targetProduct)")}),
            method(u"openCommonFile", {signature(u"bool (str path, int line)"),
                                       signature(u"bool (str type, bin data, str title, int line)"),
                                       signature(u"bool (str fileOfArchive, str virtualPath, int line)")}),
            method(u"newFile", {signature(u"bool (str id, int type, str projectId, str projectName, str name, "
                                          u"str script, Array references, str targetProduct)")}),
            method(u"setDesignConfig", {signature(u"bool (str id, Map config, bool initialize)")}),
            method(u"addNamespaceOnScript", {signature(u"void (str contextId, str namespacePath, str nameToAdd)")}),
            method(u"addClassOnScript",
                   {signature(u"void (str contextId, str namespacePath, str nameToAdd)"),
                    signature(u"void (str contextId, str namespacePath, str nameToAdd, str baseClassName)")}),
            method(u"browseElementOnScript",
                   {signature(u"void (str contextId, str namespaceName)"),
                    signature(u"void (str contextId, str namespaceName, bool findConcatenated)")}),
            method(u"browseObjectOnScript",
                   {signature(u"void (str contextId, int obj)"), signature(u"void (str contextId, str pathName)")}),
            method(u"browsePropertyOnScript",
                   {signature(u"void (str contextId, _ref obj, str name)"),
                    signature(u"void (str contextId, _ref obj, str name, bool switchToScript)")}),
            method(u"browseFunctionOnScript",
                   {signature(u"void (str contextId, int obj, str name[, bool switchToScript])"),
                    signature(u"void (str contextId, str pathName, str name[, bool switchToScript])")}),
            method(u"isActiveContext", {signature(u"bool (str contextId)")}),
            method(u"activateContext", {signature(u"str (str contextId)")}),
            method(u"requestDesignWidget", {signature(u"void (str contextId, str command, _ref param)")}),
            method(u"getFileInfo", {signature(u"Map? (str id)")}),
            method(u"getResourceIdFromContextId", {signature(u"str (str contextId)")}),
            method(u"getEditingData", {signature(u"Map? (str id)")}),
            method(u"saveCurrentFile", {signature(u"bool ([bool build])")}),
            method(u"saveCurrentFileAs", {signature(u"bool ()")}),
            method(u"saveFileAs", {signature(u"str (str id[, str path])")}),
            method(u"saveAllFile", {signature(u"bool ([bool build])")}),
            method(u"saveFailure", {signature(u"str ()")}),
            method(u"buildDeferredFiles", {signature(u"void ()")}),
            method(u"compileFile", {signature(u"bool (str path)")}),
            method(u"createTabGroups", {signature(u"void (bool vertical)")}),
            method(u"removeTabGroups", {signature(u"void ()")}),
            method(u"tabGroupsExists", {signature(u"bool ()")}),
            method(u"cutObject", {signature(u"void (str contextId, str pathName)")}),
            method(u"copyObject", {signature(u"void (str contextId, str pathName)")}),
            method(u"pasteToObject", {signature(u"void (str contextId, str pathName)")}),
            method(u"deleteObject", {signature(u"void (str contextId, str pathName)")}),
            method(u"inlineEditObject", {signature(u"void (str contextId, str pathName)")}),
            method(u"goToLineOnScript", {signature(u"void (str url, int line, int index[, bool focus])")}),
            method(u"debugConnect", {signature(u"bool (str url)")}),
            method(u"beginDebugConnect", {signature(u"bool (str url)")}),
            method(u"debugDisconnect", {signature(u"void ()")}),
            method(u"debugStop", {signature(u"void ()")}),
            method(u"addBreakPoint", {signature(u"void (str resourceId, int line)")}),
            method(u"removeBreakPoint", {signature(u"void (str resourceId, int line)")}),
            method(u"clearBreakPoints", {signature(u"void (str resourceId)")}),
            method(u"markDebugLineOnScript", {signature(u"void (str resourceId, int line)")}),
            method(u"unmarkDebugLineOnScript", {signature(u"void (str resourceId)")}),
            method(u"reselect", {signature(u"void (str contextId)")}),
            method(u"setMaxStackDepth", {signature(u"void (int depth)")}),
            method(u"getAppendableClasses", {signature(u"_ref?(str contextId, str pathName)")}),
            method(u"getNamingAvailableClasses", {signature(u"_ref ()")}),
            method(u"insertNamespace", {signature(u"void (str contextId, str pathName, str namespaceName)")}),
            method(u"insertClass", {signature(u"void (str contextId, str pathName, str className)")}),
            method(u"insertChildrenTo", {signature(u"void (str contextId, str pathName, str className, int count)")}),
            method(u"closeFile", {signature(u"bool (str resourceId)")}),
            method(u"closeAllFiles", {signature(u"bool (str projectId)")}),
            method(u"backupAllFiles", {signature(u"bool ()")}),
            method(u"saveWindowState", {signature(u"bin ()")}),
            method(u"restoreWindowState", {signature(u"void (bin data)")}),
            method(u"openPrintDialog", {signature(u"void ()")}),
            method(u"printDialogAvailable", {signature(u"bool ()")}),
            method(u"getValueFromDebugger", {signature(u"str (str symbol)")}),
            method(u"setReferences", {signature(u"void (str projectId, Record[] references)")}),
            method(u"setObjectNaming", {signature(u"void (str projectId, Map info)")}),
            method(u"updateEditorColorConfig", {signature(u"void ()")}),
            method(u"updateEditorFontConfig", {signature(u"void ()")}),
            method(u"updatePaneFontConfig", {signature(u"void (str paneId)")}),
            method(u"addDescriptions", {signature(u"void (bin json)")}),
            method(u"getDescriptions", {signature(u"Map ()")}),
            method(u"showWindowMenu", {signature(u"void ()")}),
            method(u"setProjectName", {signature(u"void (str projectId, str projectName)")}),
            method(u"setInternalProxyPort", {signature(u"void (int port)")}),
            method(u"pasteTextToEditor", {signature(u"void (str text)")}),
            method(u"setEditingData", {signature(u"bool (str resourceId, bin data)")}),
            method(u"maximizeEditor", {signature(u"void ()")}),
            method(u"showStatusMessage", {signature(u"void (str text)")}),
        },
        {EventSpec(ApiInfo(1), sym(u"RequestOpenFile"), EventModel::Send),
         EventSpec(ApiInfo(1), sym(u"FindIdFromPath"), EventModel::Send)},
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> DesignerObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<DesignerObject>::make(c, k, subType));
        },
        {});
    cls->registerStaticMethod(sym(u"isValidSymbol"), 1, Class::StaticInvoker(&DesignerObject::fncStaticIsValidSymbol));
    const auto property = [&cls](const symbol_t& name, Variant (DesignerObject::*getter)() const) {
        cls->registerMemberProperty(
            name, 1, [getter](IJEXObject* o) { return (static_cast<DesignerObject*>(o)->*getter)(); }, {},
            TypeInfo::String(false), NodeType::Normal);
    };
    property(sym(u"activeContextId"), &DesignerObject::activeContextId);
    property(sym(u"activeResourceId"), &DesignerObject::activeResourceId);
    property(sym(u"commandLineParam"), &DesignerObject::commandLineParam);

    using D = DesignerObject;
    static const DesignerBinding bindings[] = {
        {u"setAddClassMode", &D::fncSetAddClassMode},
        {u"setDesignerState", &D::fncSetDesignerState},
        {u"setPropertyValue", &D::fncSetPropertyValue},
        {u"addFunction", &D::fncAddFunction},
        {u"selectObject", &D::fncSelectObject},
        {u"openFile", &D::fncOpenFile},
        {u"openCommonFile", &D::fncOpenCommonFile},
        {u"newFile", &D::fncNewFile},
        {u"setDesignConfig", &D::fncSetDesignConfig},
        {u"addNamespaceOnScript", &D::fncAddNamespaceOnScript},
        {u"addClassOnScript", &D::fncAddClassOnScript},
        {u"browseElementOnScript", &D::fncBrowseElementOnScript},
        {u"browseObjectOnScript", &D::fncBrowseObjectOnScript},
        {u"browsePropertyOnScript", &D::fncBrowsePropertyOnScript},
        {u"browseFunctionOnScript", &D::fncBrowseFunctionOnScript},
        {u"isActiveContext", &D::fncIsActiveContext},
        {u"activateContext", &D::fncActivateContext},
        {u"requestDesignWidget", &D::fncRequestDesignWidget},
        {u"getFileInfo", &D::fncGetFileInfo},
        {u"getResourceIdFromContextId", &D::fncGetResourceIdFromContextId},
        {u"getEditingData", &D::fncGetEditingData},
        {u"saveCurrentFile", &D::fncSaveCurrentFile},
        {u"saveCurrentFileAs", &D::fncSaveCurrentFileAs},
        {u"saveFileAs", &D::fncSaveFileAs},
        {u"saveAllFile", &D::fncSaveAllFile},
        {u"saveFailure", &D::fncSaveFailure},
        {u"buildDeferredFiles", &D::fncBuildDeferredFiles},
        {u"compileFile", &D::fncCompileFile},
        {u"createTabGroups", &D::fncCreateTabGroups},
        {u"removeTabGroups", &D::fncRemoveTabGroups},
        {u"tabGroupsExists", &D::fncTabGroupsExists},
        {u"cutObject", &D::fncCutObject},
        {u"copyObject", &D::fncCopyObject},
        {u"pasteToObject", &D::fncPasteToObject},
        {u"deleteObject", &D::fncDeleteObject},
        {u"inlineEditObject", &D::fncInlineEditObject},
        {u"goToLineOnScript", &D::fncGoToLineOnScript},
        {u"debugConnect", &D::fncDebugConnect},
        {u"beginDebugConnect", &D::fncBeginDebugConnect},
        {u"debugDisconnect", &D::fncDebugDisconnect},
        {u"debugStop", &D::fncDebugStop},
        {u"addBreakPoint", &D::fncAddBreakPoint},
        {u"removeBreakPoint", &D::fncRemoveBreakPoint},
        {u"clearBreakPoints", &D::fncClearBreakPoints},
        {u"markDebugLineOnScript", &D::fncMarkDebugLineOnScript},
        {u"unmarkDebugLineOnScript", &D::fncUnmarkDebugLineOnScript},
        {u"reselect", &D::fncReselect},
        {u"setMaxStackDepth", &D::fncSetMaxStackDepth},
        {u"getAppendableClasses", &D::fncGetAppendableClasses},
        {u"getNamingAvailableClasses", &D::fncGetNamingAvailableClasses},
        {u"insertNamespace", &D::fncInsertNamespace},
        {u"insertClass", &D::fncInsertClass},
        {u"insertChildrenTo", &D::fncInsertChildrenTo},
        {u"closeFile", &D::fncCloseFile},
        {u"closeAllFiles", &D::fncCloseAllFiles},
        {u"backupAllFiles", &D::fncBackupAllFiles},
        {u"saveWindowState", &D::fncSaveWindowState},
        {u"restoreWindowState", &D::fncRestoreWindowState},
        {u"openPrintDialog", &D::fncOpenPrintDialog},
        {u"printDialogAvailable", &D::fncPrintDialogAvailable},
        {u"getValueFromDebugger", &D::fncGetValueFromDebugger},
        {u"setReferences", &D::fncSetReferences},
        {u"setObjectNaming", &D::fncSetObjectNaming},
        {u"updateEditorColorConfig", &D::fncUpdateEditorColorConfig},
        {u"updateEditorFontConfig", &D::fncUpdateEditorFontConfig},
        {u"updatePaneFontConfig", &D::fncUpdatePaneFontConfig},
        {u"addDescriptions", &D::fncAddDescriptions},
        {u"getDescriptions", &D::fncGetDescriptions},
        {u"showWindowMenu", &D::fncShowWindowMenu},
        {u"setProjectName", &D::fncSetProjectName},
        {u"setInternalProxyPort", &D::fncSetInternalProxyPort},
        {u"pasteTextToEditor", &D::fncPasteTextToEditor},
        {u"setEditingData", &D::fncSetEditingData},
        {u"maximizeEditor", &D::fncMaximizeEditor},
        {u"showStatusMessage", &D::fncShowStatusMessage},
    };
    for (const DesignerBinding& binding : bindings) {
        const symbol_t name{string_t(binding.name)};
        const Member member = binding.member;
        cls->registerMemberMethod(
            name, 1,
            [member](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
                return (static_cast<DesignerObject*>(o)->*member)(std::move(args));
            },
            NodeType::Normal, -1);
    }
    return cls;
}

// Every instancing switches the main window into IDE mode: the IDE's scripts may make a new
// designer after the first has gone.
void DesignerObject::onInstancing() {
    FormObject::onInstancing();
    context().appContext().addDefaultOptions(ContextOptions::IdeMode);
    MainWindow* window = mainWindow();
    if (!window)
        return;
    window->switchToIdeMode();
    if (BaseWidget* tab = context().shell().baseWidget())
        window->keepIdeCorePage(tab);
}

// A start that shows no splash screen (a headless or test start) has none to hide.
void DesignerObject::onSyncing(bool& heavy) {
    const bool first = isBeforeFirstSync();
    FormObject::onSyncing(heavy);
    if (!first)
        return;
    auto* application = qobject_cast<JEXApplication*>(QCoreApplication::instance());
    if (QSplashScreen* splash = application ? application->shownSplash() : nullptr)
        splash->hide();
}

MainWindow* DesignerObject::mainWindow() const {
    return context().shell().mainWindow();
}

ActorAddress DesignerObject::contextAddress(const Variant& contextId) {
    return ActorAddress(QUuid(contextId.toString().q_str()));
}

void DesignerObject::sendToContext(const Variant& contextId, Message&& message) const {
    const ActorAddress target = contextAddress(contextId);
    if (target.isNull())
        return;
    Parcel parcel(Actor::PH_RT_OnDesignerUpStreamMessage);
    parcel.writeAny(std::any(std::move(message)));
    context().actorManager().unicast(ActorAddress(), target, std::move(parcel));
}

std::any DesignerObject::convertJexObjectToAny(Variant&& value) const {
    if (value.isBoolean())
        return value.getBoolean();
    if (value.isString() || value.isNativeString())
        return value.toString();
    if (value.isInteger())
        return std::int64_t(value.getInteger());
    if (value.isNumber())
        return value.getNumber();
    IJEXObject* object = value.object();
    if (dynamic_cast<core::MapObject*>(object)) {
        Message map;
        IJEXObject::forEach(value.getReference(), [this, &map](Variant&& key, Variant&& element) {
            // Keys that differ in letter case only are one symbol: the first one met stays.
            map.emplace(symbol_t::fromString(key.toString()), convertJexObjectToAny(std::move(element)));
        });
        return map;
    }
    if (const auto* array = dynamic_cast<const core::ArrayObject*>(object)) {
        std::vector<std::any> elements;
        for (std::int64_t i = 0; array->hasArrayElement(i); ++i)
            elements.push_back(convertJexObjectToAny(array->getArrayElement(i)));
        return elements;
    }
    return std::any();
}

std::vector<QString> DesignerObject::arrayTexts(const Variant& array, const char16_t* member) const {
    const auto* elements = dynamic_cast<const core::ArrayObject*>(array.object());
    if (!elements)
        throw exceptions::SYS::MethodAccess_InvalidArgs(cls().spec().name(), symbol_t(string_t(member)));
    std::vector<QString> texts;
    for (std::int64_t i = 0; elements->hasArrayElement(i); ++i)
        texts.push_back(elements->getArrayElement(i).toString().q_str());
    return texts;
}

Variant DesignerObject::activeContextId() const {
    const MainWindow* window = mainWindow();
    const ActorAddress address = window ? window->currentActorAddress() : ActorAddress();
    return Primitive::String(string_t(address.toString()));
}

Variant DesignerObject::activeResourceId() const {
    const MainWindow* window = mainWindow();
    return Primitive::String(window ? window->currentResourceId().str() : string_t());
}

Variant DesignerObject::commandLineParam() const {
    auto* application = qobject_cast<JEXApplication*>(QCoreApplication::instance());
    if (!application || application->optionLoginUrls().empty())
        return Primitive::String(string_t());
    return Primitive::String(string_t(application->optionLoginUrls().front().toLocalFile()));
}

Variant DesignerObject::fncStaticIsValidSymbol(ActorContext&, std::vector<Variant>&& args) {
    return Primitive::Boolean(DesignUtils::isValidSymbol(symbol_t::fromString(args[0].toString())));
}

} // namespace jex::objects::ide
