// The ClassView: its declaration, the choice of the actor whose classes it lists, and the
// script events of the palette.

#include <jex_ide/objects/class_view_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/map_object.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/view_pane_font_config_utils.h>

#include <QUuid>

namespace jex::objects::ide {

using core::sym;

ClassViewObject::ClassViewObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ui::DisplayObject(context, cls, subType) {
    mView = new QJEXClassView;
    setWidget(mView);
    mView->setClassContext(context);
    mView->setViewMode(ClassViewMode::PlaceableClasses, true);
    connectView(&QJEXClassView::itemSelectionChanged, &ClassViewObject::performOnSelectionChanged);
    connectView(&QJEXClassView::itemClicked, &ClassViewObject::performOnSelectionClicked);
    connectView(&QJEXClassView::selectModeClicked, &ClassViewObject::performOnSelectModeClicked);
    updateFontConfig();
}

// The display base deletes the view.
ClassViewObject::~ClassViewObject() = default;

const ClassSpec& ClassViewObject::spec() {
    const auto name = [](const char16_t* text) { return qname_t::fromString(string_t(text)); };
    static const ClassSpec spec(
        ApiInfo::hidden(1), name(u"JEX::IDE::ClassView"), name(u"JEX::Common::UI::DisplayObject"), {},
        ClassFeature::None, {}, {}, {},
        {core::declareProperty(ApiInfo(1), u"selectMode", PropertyModifier::Readable | PropertyModifier::Writable,
                               u"bool")},
        {core::declareMethod(
             ApiInfo(1), u"buildTree", MethodModifier::None,
             core::signature(u"void (str contextId[, Map descriptions[, bool hideBuiltins[, Map userClasses]]])")),
         core::declareMethod(ApiInfo(1), u"updateFontConfig", MethodModifier::None, core::signature(u"void ()"))},
        {EventSpec(ApiInfo(1), sym(u"SelectChanged"), EventModel::Send),
         EventSpec(ApiInfo(1), sym(u"SelectClicked"), EventModel::Send),
         EventSpec(ApiInfo(1), sym(u"SelectModeClicked"), EventModel::Send)},
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ClassViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ClassViewObject>::make(c, k, subType));
        },
        {});
    const auto of = [](IJEXObject* object) -> ClassViewObject& { return *static_cast<ClassViewObject*>(object); };
    cls->registerMemberProperty(
        sym(u"selectMode"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).selectMode())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSelectMode(v.toBoolean()); }, TypeInfo::Boolean(false),
        NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"buildTree"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncBuildTree(std::move(args)); },
        NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"updateFontConfig"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncUpdateFontConfig(std::move(args)); },
        NodeType::Normal);
    return cls;
}

void ClassViewObject::connectView(void (QJEXClassView::*signal)(), void (ClassViewObject::*handler)()) {
    const Handle::Id id = handleId();
    QObject::connect(
        mView, signal, mView,
        [id, handler] {
            const Reference::Local<ClassViewObject> object(id);
            if (object && !object->context().isFinishing())
                runInContext(object->context(), [&] { (object.get()->*handler)(); });
        },
        Qt::DirectConnection);
}

bool ClassViewObject::selectMode() const {
    return mView && mView->isSelectMode();
}

void ClassViewObject::setSelectMode(bool on) {
    if (mView)
        mView->setSelectMode(on);
}

// --- script methods ---

// Only an actor of this thread is shown: the view reads its class manager and locale directly.
// The actor is kept by its address, so a later rebuild never reads it once it has ended.
Variant ClassViewObject::fncBuildTree(std::vector<Variant>&& args) {
    const QString contextId = args[0].toQString();
    if (!mView)
        return Variant();
    if (contextId.isEmpty()) {
        mView->clearTree();
        return Variant();
    }
    const ActorAddress address{QUuid(contextId)};
    if (address.isNull() || !context().actorManager().findSameThreadActor(address))
        return Variant();
    mView->setClassActor(address);
    const bool isMap = args.size() > 1 && dynamic_cast<const core::MapObject*>(args[1].object()) != nullptr;
    if (isMap)
        mDescriptions.assign(handleId(), args[1].object()->handleId());
    else
        mDescriptions.reset();
    mView->setDescriptions(isMap ? args[1].object() : nullptr);
    mView->setHideBuiltins(args.size() > 2 && args[2].toBoolean());
    mView->rebuildTree();
    return Variant();
}

Variant ClassViewObject::fncUpdateFontConfig(std::vector<Variant>&&) {
    updateFontConfig();
    return Variant();
}

void ClassViewObject::updateFontConfig() {
    if (!mView)
        return;
    const QFont font = ViewPaneFontConfigUtils::getViewPaneFont(QStringLiteral("class_view"));
    for (QWidget* below : mView->findChildren<QWidget*>())
        below->setFont(font);
}

// --- events ---

void ClassViewObject::performOnSelectionChanged() {
    const qname_t selected = mView ? mView->selectedClassName() : qname_t();
    if (selected.empty()) {
        performOnSelectModeClicked();
        return;
    }
    raiseEvent(u"SelectChanged", {{sym(u"name"), Variant(Primitive::String(selected.str()))}});
}

void ClassViewObject::performOnSelectionClicked() {
    if (!mView || mView->selectedClassName().empty()) {
        performOnSelectModeClicked();
        return;
    }
    raiseEvent(u"SelectClicked", {});
}

void ClassViewObject::performOnSelectModeClicked() {
    raiseEvent(u"SelectModeClicked", {});
}

} // namespace jex::objects::ide
