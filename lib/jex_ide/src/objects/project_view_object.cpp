// The project view object: its declaration and class, the widget it makes, the pane font,
// and the widget's signals raised as the object's events.

#include <jex_ide/objects/project_view_object.h>

#include <jex_ide/project/project_templates.h>
#include <jex_ide/widgets/project_item.h>
#include <jex_ide/widgets/qjex_project_view.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/array_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>
#include <jexrt/widgets/main_window.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

#include <type_traits>

namespace jex::objects::ide {

using core::sym;

namespace {

const char16_t kProjectViewClassName[] = u"JEX::IDE::ProjectView";

struct ProjectViewMethodRow {
    const char16_t* name;
    std::vector<SignatureText> signatures;
    Variant (ProjectViewObject::*handler)(std::vector<Variant>&&);
};

const std::vector<ProjectViewMethodRow>& projectViewMethods() {
    using core::signature;
    using O = ProjectViewObject;
    static const std::vector<ProjectViewMethodRow> rows = {
        {u"<init>", {signature(u"void (Array projects)")}, &O::constructor},
        {u"newProject", {signature(u"void ()")}, &O::fncNewProject},
        {u"openProject", {signature(u"void ([str path])")}, &O::fncOpenProject},
        {u"getDesignConfig", {signature(u"_ref (str id)")}, &O::fncGetDesignConfig},
        {u"changeFilePath", {signature(u"void (str id, str path)")}, &O::fncChangeFilePath},
        {u"setDesignName", {signature(u"void (str id, str name)")}, &O::fncSetDesignName},
        {u"getCurrentItem", {signature(u"Record ()")}, &O::fncGetCurrentItem},
        {u"getProjectInfo", {signature(u"Map ([str projectId])")}, &O::fncGetProjectInfo},
        {u"setProjectInfo", {signature(u"void (Map info)")}, &O::fncSetProjectInfo},
        {u"getFileData", {signature(u"Map? (str projectId, str path)"), signature(u"Map? (str resoruceId)")},
         &O::fncGetFileData},
        {u"saveDesignConfig", {signature(u"void (str id, Map config)")}, &O::fncSaveDesignConfig},
        {u"setCurrentItem", {signature(u"void (str id)")}, &O::fncSetCurrentItem},
        {u"fileExists", {signature(u"bool (str projectId, str path)")}, &O::fncFileExists},
        {u"copyFile", {signature(u"void (str id, str path)")}, &O::fncCopyFile},
        {u"openFile", {signature(u"void (str id)")}, &O::fncOpenFile},
        {u"getFileList", {signature(u"Map ([str projectId])")}, &O::fncGetFileList},
        {u"saveObjectNaming", {signature(u"bool (str filename, Map data)")}, &O::fncSaveObjectNaming},
        {u"loadObjectNaming", {signature(u"bool (str filename, Map data)")}, &O::fncLoadObjectNaming},
        {u"updateFontConfig", {signature(u"void ()")}, &O::fncUpdateFontConfig},
        {u"getReferences", {signature(u"Record[] (str projectId)")}, &O::fncGetReferences},
        {u"setReferences", {signature(u"void (str projectId, Record[] refs, bool save)")}, &O::fncSetReferences},
        {u"makeArchive", {signature(u"bool (str projectId)")}, &O::fncMakeArchive},
    };
    return rows;
}

const char16_t* const kProjectViewEvents[] = {
    u"RequestOpenFile", u"RequestNewFile",  u"SelectItem",  u"DesignConfigChanged", u"RequestFileData",
    u"ProjectStructureChanged", u"RequestSaveAll", u"ReleaseFile", u"ReleaseProject",  u"AddProject",
};

// Joins a signal of the view to a handler of the object. The handler runs inside the object's
// actor context and never once the actor is finishing; a signal with a result then answers
// false, as it does when a handler fails (its error is reported as uncaught).
template <typename R, typename... Args>
void bindProjectViewSignal(QJEXProjectView* view, R (QJEXProjectView::*signal)(Args...), Handle::Id id,
                           R (ProjectViewObject::*handler)(Args...)) {
    QObject::connect(
        view, signal, view,
        [id, handler](Args... args) -> R {
            const Reference::Local<ProjectViewObject> object(id);
            if (!object || object->context().isFinishing())
                return R();
            const auto call = [&] { return (object.get()->*handler)(args...); };
            if constexpr (std::is_void_v<R>)
                runInContext(object->context(), call);
            else
                return answerInContext(object->context(), R(), call);
        },
        Qt::DirectConnection);
}

} // namespace

ProjectViewObject::ProjectViewObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : DisplayObject(context, cls, name) {
    mView = new QJEXProjectView(context.appContext());
    setWidget(mView);
    connectView();
    updateFontConfig();
    // The documents ask which entry lists a file before they are saved to it.
    Shell& shell = context.shell();
    shell.whenWidgetsMade([&shell, view = mView] {
        MainWindow* window = shell.mainWindow();
        if (!window || !view)
            return;
        window->addFileHolderLookup(view, [view](const QString& path) {
            const QFilterTreeWidgetItem* entry = view ? view->entryOfFile(path) : nullptr;
            if (!entry)
                return MainWindow::FileHolder();
            return MainWindow::FileHolder{symbol_t(string_t(entry->data(0, ItemRole::Id).toString())),
                                          entry->data(0, ItemRole::Name).toString()};
        });
    });
}

// The display base deletes the view while it still exists.
ProjectViewObject::~ProjectViewObject() = default;

QWidget* ProjectViewObject::widget() const {
    return mView.data();
}

const ClassSpec& ProjectViewObject::spec() {
    static const ClassSpec spec = [] {
        const ApiInfo v1(1);
        std::vector<MethodSpec> methods;
        for (const ProjectViewMethodRow& row : projectViewMethods())
            methods.emplace_back(v1, symbol_t(string_t(row.name)), MethodModifier::None, row.signatures,
                                 MethodSpec::ParamCandidates());
        std::vector<EventSpec> events;
        for (const char16_t* name : kProjectViewEvents)
            events.emplace_back(v1, symbol_t(string_t(name)), EventModel::Send);
        const EnumSpec itemType(
            v1, sym(u"ItemType"), EnumType::Enum,
            {core::constant(u"TYPE_PROJECT", ItemType::Project), core::constant(u"TYPE_DIALOG", ItemType::Dialog),
             core::constant(u"TYPE_FORM", ItemType::Form), core::constant(u"TYPE_PRINTFORM", ItemType::PrintForm),
             core::constant(u"TYPE_FILE", ItemType::File), core::constant(u"TYPE_JEX", ItemType::JexFile),
             core::constant(u"TYPE_CLASS", ItemType::Class), core::constant(u"TYPE_IMAGE", ItemType::Image),
             core::constant(u"TYPE_ARCHIVE", ItemType::Archive),
             core::constant(u"TYPE_RESOURCE", ItemType::Resource)});
        // Cloneable: a clone is a new view of its own, without projects, with the display
        // settings the display base copies.
        return ClassSpec(ApiInfo::hidden(1), qname_t::fromString(string_t(kProjectViewClassName)),
                         qname_t::fromString(string_t(u"JEX::Common::UI::DisplayObject")), {}, ClassFeature::Cloneable,
                         {itemType}, {}, {}, {}, methods, events, symbol_t(), {});
    }();
    return spec;
}

std::unique_ptr<Class> ProjectViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ProjectViewObject>::make(c, k, name));
        },
        {});
    for (const ProjectViewMethodRow& row : projectViewMethods()) {
        const auto handler = row.handler;
        cls->registerMemberMethod(
            symbol_t(string_t(row.name)), 1,
            [handler](IJEXObject* o, std::vector<Variant>&& args) {
                return (static_cast<ProjectViewObject*>(o)->*handler)(std::move(args));
            },
            NodeType::Normal);
    }
    return cls;
}

void ProjectViewObject::connectView() {
    QJEXProjectView* view = mView.data();
    const Handle::Id id = handleId();
    using V = QJEXProjectView;
    using O = ProjectViewObject;
    bindProjectViewSignal(view, &V::openFile, id, &O::performOnOpenFile);
    bindProjectViewSignal(view, &V::openCommonFile, id, &O::performOnOpenCommonFile);
    bindProjectViewSignal(view, &V::newFile, id, &O::performOnNewFile);
    bindProjectViewSignal(view, &V::selectItem, id, &O::performOnSelectItem);
    bindProjectViewSignal(view, &V::projectStructureChanged, id, &O::performOnProjectStructureChanged);
    bindProjectViewSignal(view, &V::saveAll, id, &O::performOnSaveAll);
    bindProjectViewSignal(view, &V::releaseFileItem, id, &O::performOnReleaseFile);
    bindProjectViewSignal(view, &V::releaseProjectItem, id, &O::performOnReleaseProject);
    bindProjectViewSignal(view, &V::addProject, id, &O::performOnAddProject);
}

void ProjectViewObject::updateFontConfig() {
    if (!mView)
        return;
    QFont font = ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("project_view"));
    // Every attribute counts as set: the pane's font is not to be overridden by its parents'.
    font.resolve(QFont::AllPropertiesResolved);
    for (QWidget* child : mView->findChildren<QWidget*>()) {
        child->setFont(font);
        if (auto* combo = qobject_cast<QComboBox*>(child)) {
            if (combo->view())
                combo->view()->setFont(font);
            combo->setMinimumHeight(QFontMetrics(font).height() + 4);
        }
    }
}

// --- events ---

IJEXObject::EventResult ProjectViewObject::raise(const char16_t* event, IJEXObject::EventArguments&& arguments) {
    return IJEXObject::sendEvent(LocalReference(self()), symbol_t(string_t(event)), std::move(arguments), nullptr);
}

Variant ProjectViewObject::stringArray(const QStringList& texts) {
    const Reference::Local<IJEXObject> made = context().makeArrayObject();
    auto& array = static_cast<core::ArrayObject&>(*made);
    array.reserveArrayElements(std::size_t(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        array.setArrayElement(i, Primitive::String(string_t(texts.at(i))));
    return Variant(made);
}

namespace {

Variant eventText(const QString& text) {
    return Variant(Primitive::String(string_t(text)));
}

Variant projectViewId(const symbol_t& id) {
    return Variant(Primitive::String(id.str()));
}

// A handler's answer read as a yes: handled, and a value that is true as a boolean.
bool projectViewAnswer(const IJEXObject::EventResult& result) {
    return result.first && !result.second.isNullReference() && result.second.toBoolean();
}

} // namespace

void ProjectViewObject::performOnOpenFile(const symbol_t& id, int type, const QString& projectId, const QString& path,
                                          const QString& projectName, const QString& name,
                                          const QStringList& references, const QString& targetProduct) {
    raise(u"RequestOpenFile", {{sym(u"id"), projectViewId(id)},
                               {sym(u"type"), Variant(Primitive::Integer(type))},
                               {sym(u"projectId"), eventText(projectId)},
                               {sym(u"path"), eventText(path)},
                               {sym(u"projectName"), eventText(projectName)},
                               {sym(u"name"), eventText(name)},
                               {sym(u"references"), stringArray(references)},
                               {sym(u"targetProduct"), eventText(targetProduct)}});
}

void ProjectViewObject::performOnOpenCommonFile(const QString& path) {
    raise(u"RequestOpenCommonFile", {{sym(u"path"), eventText(path)}});
}

void ProjectViewObject::performOnNewFile(const symbol_t& id, int type, const QString& projectId,
                                         const QString& projectName, const QString& name, const QString& script,
                                         const QStringList& references, const QString& targetProduct) {
    raise(u"RequestNewFile", newFileEventArguments(context(), {id, type, projectId, projectName, name, script,
                                                               references, targetProduct}));
}

void ProjectViewObject::performOnSelectItem(const symbol_t& id, int type, const QString& path,
                                            const QString& projectId) {
    raise(u"SelectItem", {{sym(u"id"), projectViewId(id)},
                          {sym(u"type"), Variant(Primitive::Integer(type))},
                          {sym(u"path"), eventText(path)},
                          {sym(u"projectId"), eventText(projectId)}});
}

void ProjectViewObject::performOnProjectStructureChanged() {
    raise(u"ProjectStructureChanged", {});
}

void ProjectViewObject::performOnSaveAll() {
    raise(u"RequestSaveAll", {});
}

bool ProjectViewObject::performOnReleaseFile(const symbol_t& id) {
    return projectViewAnswer(raise(u"ReleaseFile", {{sym(u"id"), projectViewId(id)}}));
}

bool ProjectViewObject::performOnReleaseProject(const QString& projectId) {
    return projectViewAnswer(raise(u"ReleaseProject", {{sym(u"projectId"), eventText(projectId)}}));
}

void ProjectViewObject::performOnAddProject(const QString& projectId) {
    raise(u"AddProject", {{sym(u"projectId"), eventText(projectId)}});
}

Variant ProjectViewObject::fncUpdateFontConfig(std::vector<Variant>&&) {
    updateFontConfig();
    return Variant();
}

} // namespace jex::objects::ide
