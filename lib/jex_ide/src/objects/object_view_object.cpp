// The ObjectView: its declaration and class, its pane, and the three ways its tree is built.

#include <jex_ide/objects/object_view_object.h>

#include <jex_ide/widgets/qjex_object_view.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/xml_document_object.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_address.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>

#include <jex/archive/archive.h>
#include <jex/files/regular_file.h>
#include <jex/logging/log.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QUuid>

#include <utility>

namespace jex::objects::ide {

using core::sym;

namespace {

using ObjectViewMethod = Variant (ObjectViewObject::*)(std::vector<Variant>&&);

struct ObjectViewMethodRow {
    const char16_t* name;
    const char16_t* signature;
    ApiVersion since;
    ObjectViewMethod member;
};

// The script methods in declaration order, with their signatures and the version they exist from.
const ObjectViewMethodRow kObjectViewMethods[] = {
    {u"buildTree", u"void (str contextId[, int type])", 1, &ObjectViewObject::fncBuildTree},
    {u"clearTree", u"void ()", 1, &ObjectViewObject::fncClearTree},
    {u"selectObject", u"void (str contextId, str pathName)", 1, &ObjectViewObject::fncSelectObject},
    {u"renameObject", u"void (str oldPathName, str newPathName)", 1, &ObjectViewObject::fncRenameObject},
    {u"deselectObject", u"void ()", 1, &ObjectViewObject::fncDeselectObject},
    {u"xmlBuildTree", u"void (str contextId, int type, XmlDocument doc)", 1, &ObjectViewObject::fncXmlBuildTree},
    {u"archiveBuildTree", u"void (str projectId, str archiveFile)", 1, &ObjectViewObject::fncArchiveBuildTree},
    {u"updateFontConfig", u"void ()", 1, &ObjectViewObject::fncUpdateFontConfig},
    {u"collapseAll", u"void (str pathName)", 5, &ObjectViewObject::fncCollapseAll},
    {u"expandAll", u"void (str pathName)", 5, &ObjectViewObject::fncExpandAll},
};

const char16_t* const kObjectViewEvents[] = {u"SelectObject",      u"DoubleClickObject", u"DoubleClickFunction",
                                             u"DoubleClickXml",    u"ContextMenuObject", u"DoubleClickClass"};

std::shared_ptr<Actor> objectViewActor(ActorContext& own, const string_t& contextId) {
    if (contextId.empty())
        return {};
    const ActorAddress address{QUuid(contextId.q_str())};
    return address.isNull() ? std::shared_ptr<Actor>() : own.actorManager().findSameThreadActor(address);
}

} // namespace

ObjectViewObject::ObjectViewObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : DisplayObject(context, cls, name), mView(new QJEXObjectView) {
    setWidget(mView.data());
    QJEXObjectView* view = mView.data();
    QObject::connect(view, &QJEXObjectView::selectObject, view,
                     [this](const QString& pathName) { report([&] { performOnSelectObject(pathName); }); });
    QObject::connect(view, &QJEXObjectView::doubleClickObject, view,
                     [this](const QString& pathName) { report([&] { performOnDoubleClickObject(pathName); }); });
    QObject::connect(view, &QJEXObjectView::contextMenuRequestedObject, view,
                     [this](const QString& pathName, const QString& className, const QString& dragText) {
                         report([&] { performOnContextMenuRequestedObject(pathName, className, dragText); });
                     });
    QObject::connect(view, &QJEXObjectView::deleteObject, view,
                     [this](const QString& pathName, const QString& className) {
                         report([&] { performOnDeleteObject(pathName, className); });
                     });
    updateFontConfig();
}

// The display base deletes the pane once control has left its handlers; until then it must
// report nothing to this object.
ObjectViewObject::~ObjectViewObject() {
    if (mView)
        mView->disconnect();
    mView = nullptr;
}

const ClassSpec& ObjectViewObject::spec() {
    static const ClassSpec spec = [] {
        std::vector<MethodSpec> methods;
        for (const ObjectViewMethodRow& row : kObjectViewMethods)
            methods.emplace_back(ApiInfo(row.since), symbol_t(string_t(row.name)), MethodModifier::None,
                                 SignatureText{row.signature, std::char_traits<char16_t>::length(row.signature)},
                                 MethodSpec::ParamCandidates());
        std::vector<EventSpec> events;
        for (const char16_t* name : kObjectViewEvents)
            events.emplace_back(ApiInfo(1), symbol_t(string_t(name)), EventModel::Send);
        return ClassSpec(ApiInfo::hidden(1), qname_t::fromString(string_t(u"JEX::IDE::ObjectView")),
                         qname_t::fromString(string_t(u"JEX::Common::UI::DisplayObject")), {}, ClassFeature::None, {},
                         {}, {}, {core::readOnly(u"type", u"int")}, methods, events, symbol_t(), {});
    }();
    return spec;
}

std::unique_ptr<Class> ObjectViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ObjectViewObject>::make(c, k, name));
        },
        {});
    cls->registerMemberProperty(
        sym(u"type"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Integer(static_cast<ObjectViewObject*>(o)->type())); }, {},
        TypeInfo::Integer(false), NodeType::Normal);
    for (const ObjectViewMethodRow& row : kObjectViewMethods) {
        const ObjectViewMethod member = row.member;
        cls->registerMemberMethod(
            symbol_t(string_t(row.name)), row.since,
            [member](IJEXObject* o, std::vector<Variant>&& args) {
                return (static_cast<ObjectViewObject*>(o)->*member)(std::move(args));
            },
            NodeType::Normal);
    }
    return cls;
}

// A user's action arrives from Qt's event loop: it is reported inside the actor's context, and
// not at all once the actor has begun to finish. An error a handler lets out is reported as
// uncaught.
void ObjectViewObject::report(const std::function<void()>& raise) {
    if (!context().isFinishing())
        runInContext(context(), raise);
}

std::int32_t ObjectViewObject::type() const {
    return mView ? mView->documentType() : std::int32_t(QJEXObjectView::FormDocument);
}

std::shared_ptr<Actor> ObjectViewObject::sameThreadActor() const {
    return objectViewActor(context(), mContextId);
}

// --- building ---

void ObjectViewObject::buildTree(const string_t& contextId, std::int32_t type) {
    mContextId = contextId;
    if (!mView)
        return;
    if (contextId.empty()) {
        mView->clearTree();
        return;
    }
    // An actor of another thread, or none: the tree stays as it was.
    if (const std::shared_ptr<Actor> actor = sameThreadActor())
        mView->showLiveTree(actor, type);
}

void ObjectViewObject::xmlBuildTree(const string_t& contextId, std::int32_t type, const Variant& document) {
    mContextId = contextId;
    if (!mView)
        return;
    const auto* xml = dynamic_cast<const core::XmlDocumentObject*>(document.object());
    if (contextId.empty() || !xml || !xml->node().isDocument()) {
        mView->clearTree();
        return;
    }
    if (const std::shared_ptr<Actor> actor = sameThreadActor())
        mView->showXmlTree(actor, type, xml->node().toDocument());
}

void ObjectViewObject::archiveBuildTree(const QString& projectId, const QString& archiveFile) {
    if (!mView)
        return;
    mArchiveFile = string_t();
    mArchiveHasPassword = false;
    QByteArray bytes;
    if (QString error; !files::readRegularFile(archiveFile, bytes, error)) {
        Log::w(LogType::Other, string_t(QStringLiteral("archive file open failed: ") + archiveFile +
                                        QStringLiteral(": ") + error));
        mView->clearTree();
    }
    // Bytes that are no archive give an empty one.
    const std::shared_ptr<archive::Archive> archive = archive::Archive::loadFromBinary(binary_t(bytes));
    mArchiveFile = string_t(archiveFile);
    mArchiveHasPassword = archive->hasPassword();
    const QString archivePath = QFileInfo(projectId).dir().relativeFilePath(archiveFile);
    mView->showArchiveTree(*archive, archivePath);
}

void ObjectViewObject::clearTree() {
    if (mView)
        mView->clearTree();
}

void ObjectViewObject::updateFontConfig() {
    if (!mView)
        return;
    const QFont font = ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("object_view"));
    for (QWidget* widget : mView->findChildren<QWidget*>()) {
        widget->setFont(font);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            combo->view()->setFont(font);
            combo->setMinimumHeight(QFontMetrics(font).height() + 4);
        }
    }
}

// --- script methods ---

Variant ObjectViewObject::fncBuildTree(std::vector<Variant>&& args) {
    const std::int32_t type =
        args.size() > 1 ? std::int32_t(args[1].toInteger()) : std::int32_t(QJEXObjectView::FormDocument);
    buildTree(args.empty() ? string_t() : args[0].toString(), type);
    return Variant();
}

Variant ObjectViewObject::fncClearTree(std::vector<Variant>&&) {
    clearTree();
    return Variant();
}

Variant ObjectViewObject::fncXmlBuildTree(std::vector<Variant>&& args) {
    if (args.size() < 3)
        return Variant();
    xmlBuildTree(args[0].toString(), std::int32_t(args[1].toInteger()), args[2]);
    return Variant();
}

Variant ObjectViewObject::fncArchiveBuildTree(std::vector<Variant>&& args) {
    if (args.size() < 2)
        return Variant();
    archiveBuildTree(args[0].toQString(), args[1].toQString());
    return Variant();
}

Variant ObjectViewObject::fncUpdateFontConfig(std::vector<Variant>&&) {
    updateFontConfig();
    return Variant();
}

} // namespace jex::objects::ide
