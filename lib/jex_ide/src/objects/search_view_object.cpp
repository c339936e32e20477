// The SearchView: its declaration, the project and file lists the scripts give it, the pane
// font, and the view's requests turned into script events and searches.

#include <jex_ide/objects/search_view_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/map_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>

namespace jex::objects::ide {

using core::sym;

namespace {

// Runs the call on the object unless it is gone or its actor is shutting down.
template <typename Call>
void onSearchViewObject(Handle::Id id, Call&& call) {
    const Reference::Local<SearchViewObject> object(id);
    if (object && !object->context().isFinishing())
        runInContext(object->context(), [&] { call(*object); });
}

bool isMapObject(const Variant& value) {
    return dynamic_cast<const core::MapObject*>(value.object()) != nullptr;
}

} // namespace

SearchViewObject::SearchViewObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ui::DisplayObject(context, cls, subType) {
    mView = new QJEXSearchView;
    setWidget(mView);
    const Handle::Id id = handleId();
    QObject::connect(
        mView, &QJEXSearchView::executeSearch, mView,
        [id](bool replaceMode) { onSearchViewObject(id, [&](SearchViewObject& o) { o.executeSearch(replaceMode); }); },
        Qt::DirectConnection);
    QObject::connect(
        mView, &QJEXSearchView::executeReplace, mView,
        [id] { onSearchViewObject(id, [](SearchViewObject& o) { o.executeReplace(); }); }, Qt::DirectConnection);
    QObject::connect(
        mView, &QJEXSearchView::browseResult, mView,
        [id](const QString& filename, const QString& projectId, const QString& resourceId, int line, int column) {
            onSearchViewObject(
                id, [&](SearchViewObject& o) { o.browseResult(filename, projectId, resourceId, line, column); });
        },
        Qt::DirectConnection);
    updateFontConfig();
}

// The display base deletes the view when it still exists.
SearchViewObject::~SearchViewObject() = default;

const ClassSpec& SearchViewObject::spec() {
    const auto name = [](const char16_t* text) { return qname_t::fromString(string_t(text)); };
    static const ClassSpec spec(
        ApiInfo::hidden(1), name(u"JEX::IDE::SearchView"), name(u"JEX::Common::UI::DisplayObject"), {},
        ClassFeature::None, {}, {}, {}, {core::declareProperty(ApiInfo(1), u"count", PropertyModifier::Readable, u"str")},
        {core::declareMethod(ApiInfo(1), u"updateProjectList", MethodModifier::None,
                             core::signature(u"void (Map projectInfo)")),
         core::declareMethod(ApiInfo(1), u"updateFileList", MethodModifier::None,
                             core::signature(u"void (Map fileList)")),
         core::declareMethod(ApiInfo(1), u"updateFontConfig", MethodModifier::None, core::signature(u"void ()"))},
        {EventSpec(ApiInfo(1), sym(u"RequestFileData"), EventModel::Send)}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> SearchViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<SearchViewObject>::make(c, k, subType));
        },
        {});
    const auto of = [](IJEXObject* object) -> SearchViewObject& { return *static_cast<SearchViewObject*>(object); };
    cls->registerMemberProperty(
        sym(u"count"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(of(o).count())); }, {},
        TypeInfo::String(false), NodeType::Normal);
    const std::pair<const char16_t*, Variant (SearchViewObject::*)(std::vector<Variant>&&)> methods[] = {
        {u"updateProjectList", &SearchViewObject::fncUpdateProjectList},
        {u"updateFileList", &SearchViewObject::fncUpdateFileList},
        {u"updateFontConfig", &SearchViewObject::fncUpdateFontConfig},
    };
    for (const auto& [method, member] : methods)
        cls->registerMemberMethod(
            symbol_t(string_t(method)), 1,
            [of, member = member](IJEXObject* o, std::vector<Variant>&& args) {
                return (of(o).*member)(std::move(args));
            },
            NodeType::Normal);
    return cls;
}

// --- script methods ---

// { project key: { "name": display name, ... }, ... }; the first name of a key stays.
Variant SearchViewObject::fncUpdateProjectList(std::vector<Variant>&& args) {
    mProjectNames.clear();
    if (!args.empty() && isMapObject(args[0]))
        IJEXObject::forEach(args[0].getReference(), [this](Variant&& key, Variant&& value) {
            const auto* project = dynamic_cast<const core::MapObject*>(value.object());
            if (!project)
                return;
            const QString id = key.toQString();
            if (!mProjectNames.contains(id))
                mProjectNames.insert(id, project->getMapElement(string_t(u"name")).toQString());
        });
    if (mView)
        mView->setProjectList(mProjectNames);
    return Variant();
}

// { project key: { file path: resource id, ... }, ... }; the first id of a path stays.
Variant SearchViewObject::fncUpdateFileList(std::vector<Variant>&& args) {
    mFileLists.clear();
    if (!args.empty() && isMapObject(args[0]))
        IJEXObject::forEach(args[0].getReference(), [this](Variant&& key, Variant&& value) {
            if (!isMapObject(value))
                return;
            QMap<QString, QString>& files = mFileLists[key.toQString()];
            IJEXObject::forEach(value.getReference(), [&files](Variant&& path, Variant&& resourceId) {
                const QString file = path.toQString();
                if (!files.contains(file))
                    files.insert(file, resourceId.toQString());
            });
        });
    return Variant();
}

Variant SearchViewObject::fncUpdateFontConfig(std::vector<Variant>&&) {
    updateFontConfig();
    return Variant();
}

void SearchViewObject::updateFontConfig() {
    if (!mView)
        return;
    const QFont font = ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("search_view"));
    for (QWidget* below : mView->findChildren<QWidget*>())
        below->setFont(font);
}

// --- events ---

void SearchViewObject::browseResult(const QString& filename, const QString& projectId, const QString& resourceId,
                                    int line, int column) {
    raiseEvent(u"browseResult", {{sym(u"filename"), Variant(Primitive::String(string_t(filename)))},
                                 {sym(u"projectId"), Variant(Primitive::String(string_t(projectId)))},
                                 {sym(u"resourceId"), Variant(Primitive::String(string_t(resourceId)))},
                                 {sym(u"line"), Variant(Primitive::Integer(line))},
                                 {sym(u"column"), Variant(Primitive::Integer(column))}});
}

void SearchViewObject::setCount(const QString& text) {
    mCount = string_t(text);
    notifyChange(sym(u"count"));
}

} // namespace jex::objects::ide
