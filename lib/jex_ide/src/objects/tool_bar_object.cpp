// The ToolBar: its declaration, its buttons and their "Touch" events, and docking into the main
// window of the actor's shell.

#include <jex_ide/objects/tool_bar_object.h>

#include <jex_ide/objects/docking_frame_object.h>

#include <jex_ui/objects/image_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/main_window.h>

#include <QAction>
#include <QIcon>
#include <QMainWindow>

#include <utility>

namespace jex::objects::ide {

using core::sym;

namespace {

const char16_t kToolBarClassName[] = u"JEX::IDE::ToolBar";

bool isSingleToolBarArea(std::int64_t area) {
    return area == constants::AREA_LEFT || area == constants::AREA_RIGHT || area == constants::AREA_TOP ||
           area == constants::AREA_BOTTOM;
}

} // namespace

ToolBarObject::ToolBarObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::DisplayObject(context, cls, name), mToolBar(new QToolBar) {
    setWidget(mToolBar);
    const Handle::Id id = handleId();
    QObject::connect(
        mToolBar, &QToolBar::actionTriggered, mToolBar,
        [id](QAction* action) {
            const Reference::Local<ToolBarObject> bar(id);
            if (!bar || bar->context().isFinishing())
                return;
            bar->performOnTriggered(action);
        },
        Qt::DirectConnection);
}

// The display object deletes the tool bar (a main window takes it out of its layout then); one
// that Qt deleted first is not deleted again.
ToolBarObject::~ToolBarObject() = default;

const ClassSpec& ToolBarObject::spec() {
    const auto method = [](const char16_t* name, SignatureText text) {
        return MethodSpec(ApiInfo(1), symbol_t(string_t(name)), MethodModifier::None, text,
                          MethodSpec::ParamCandidates());
    };
    static const ClassSpec spec(
        ApiInfo::hidden(1), qname_t::fromString(string_t(kToolBarClassName)),
        qname_t::fromString(string_t(u"JEX::Common::UI::DisplayObject")), {}, ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(1), sym(u"DockArea"), EnumType::Flag,
                  {core::constant(u"AREA_LEFT", constants::AREA_LEFT),
                   core::constant(u"AREA_RIGHT", constants::AREA_RIGHT),
                   core::constant(u"AREA_TOP", constants::AREA_TOP),
                   core::constant(u"AREA_BOTTOM", constants::AREA_BOTTOM),
                   core::constant(u"AREA_NONE", constants::AREA_NONE)})},
        {}, {},
        {core::declareProperty(ApiInfo(1), u"movable", PropertyModifier::Readable | PropertyModifier::Writable, u"bool"),
         core::declareProperty(ApiInfo(1), u"floatable", PropertyModifier::Readable | PropertyModifier::Writable,
                               u"bool")},
        {method(u"dock", core::signature(u"void (int position)")),
         method(u"addIcon", core::signature(u"void (str id, _any icon[, str text[, bool checkable]])")),
         method(u"addSeparator", core::signature(u"void ()")),
         method(u"setEnabled", core::signature(u"void (str id[, bool enable])")),
         method(u"setChecked", core::signature(u"void (str id[, bool check])")),
         method(u"isChecked", core::signature(u"bool (str id)"))},
        {EventSpec(ApiInfo(1), sym(u"Touch"), EventModel::Send)}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ToolBarObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ToolBarObject>::make(c, k, name));
        },
        {});
    const auto of = [](IJEXObject* o) -> ToolBarObject& { return *static_cast<ToolBarObject*>(o); };
    cls->registerMemberProperty(
        sym(u"movable"), 1,
        [of](IJEXObject* o) {
            QToolBar* bar = of(o).mToolBar;
            return Variant(Primitive::Boolean(bar && bar->isMovable()));
        },
        [of](IJEXObject* o, Variant&& v) {
            if (QToolBar* bar = of(o).mToolBar)
                bar->setMovable(v.toBoolean());
        },
        TypeInfo::Boolean(false), NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"floatable"), 1,
        [of](IJEXObject* o) {
            QToolBar* bar = of(o).mToolBar;
            return Variant(Primitive::Boolean(bar && bar->isFloatable()));
        },
        [of](IJEXObject* o, Variant&& v) {
            if (QToolBar* bar = of(o).mToolBar)
                bar->setFloatable(v.toBoolean());
        },
        TypeInfo::Boolean(false), NodeType::Normal);
    using Member = Variant (ToolBarObject::*)(std::vector<Variant>&&);
    const std::pair<const char16_t*, Member> methods[] = {
        {u"dock", &ToolBarObject::fncDock},         {u"addIcon", &ToolBarObject::fncAddIcon},
        {u"addSeparator", &ToolBarObject::fncAddSeparator}, {u"setEnabled", &ToolBarObject::fncSetEnabled},
        {u"setChecked", &ToolBarObject::fncSetChecked}, {u"isChecked", &ToolBarObject::fncIsChecked},
    };
    for (const auto& [name, member] : methods)
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [of, member = member](IJEXObject* o, std::vector<Variant>&& args) { return (of(o).*member)(std::move(args)); },
            NodeType::Normal);
    return cls;
}

void ToolBarObject::setTitle(const QString& title) {
    ui::DisplayObject::setTitle(title);
    if (mToolBar)
        mToolBar->setWindowTitle(title);
}

void ToolBarObject::onCloning(IJEXObject& clone) const {
    ui::DisplayObject::onCloning(clone);
    (void)dynamic_cast<ToolBarObject&>(clone);
}

void ToolBarObject::applyGeometry() {
    if (mToolBar && qobject_cast<QMainWindow*>(mToolBar->parentWidget()))
        return;
    ui::DisplayObject::applyGeometry();
}

bool ToolBarObject::performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    ui::DisplayObject::performOnMouseMove(pos, mods, buttons);
    return false;
}

// --- buttons ---

QAction* ToolBarObject::findItem(const QString& id) const {
    if (!mToolBar)
        return nullptr;
    for (QAction* action : mToolBar->actions())
        if (!action->isSeparator() && action->data().toString() == id)
            return action;
    return nullptr;
}

Variant ToolBarObject::fncAddIcon(std::vector<Variant>&& args) {
    const QString id = args[0].toQString();
    const Reference::Local<ui::ImageObject> image = variantToImage(context(), std::move(args[1]));
    if (!image)
        throw exceptions::SYS::MethodAccess_InvalidArgs(qname_t::fromString(string_t(kToolBarClassName)),
                                                        sym(u"addIcon"));
    const QString text = args.size() > 2 ? args[2].toQString() : QString();
    const bool checkable = args.size() > 3 && args[3].toBoolean();
    if (!mToolBar)
        return Variant();
    QAction* action = mToolBar->addAction(QIcon(image->getQPixmap()), text);
    action->setData(id);
    action->setCheckable(checkable);
    return Variant();
}

Variant ToolBarObject::fncAddSeparator(std::vector<Variant>&&) {
    if (mToolBar)
        mToolBar->addSeparator();
    return Variant();
}

Variant ToolBarObject::fncSetEnabled(std::vector<Variant>&& args) {
    if (QAction* action = findItem(args[0].toQString()))
        action->setEnabled(args.size() < 2 || args[1].toBoolean());
    return Variant();
}

Variant ToolBarObject::fncSetChecked(std::vector<Variant>&& args) {
    if (QAction* action = findItem(args[0].toQString()))
        action->setChecked(args.size() < 2 || args[1].toBoolean());
    return Variant();
}

Variant ToolBarObject::fncIsChecked(std::vector<Variant>&& args) {
    const QAction* action = findItem(args[0].toQString());
    return Variant(Primitive::Boolean(action && action->isChecked()));
}

void ToolBarObject::performOnTriggered(QAction* action) {
    runInContext(context(), [&] {
        IJEXObject::sendEvent(self(), sym(u"Touch"),
                              {{sym(u"id"), Variant(Primitive::String(string_t(action->data().toString())))},
                               {sym(u"checked"), Variant(Primitive::Boolean(action->isChecked()))}},
                              nullptr);
    });
}

// --- docking ---

Variant ToolBarObject::fncDock(std::vector<Variant>&& args) {
    const std::int64_t area = args[0].toInteger();
    MainWindow* window = context().shell().mainWindow();
    if (!window || !mToolBar || !isSingleToolBarArea(area))
        return Variant();
    window->addToolBar(Qt::ToolBarArea(int(area)), mToolBar);
    // A tool bar the display object hid while it had no window shows again in its new place.
    if (isVisible())
        mToolBar->show();
    return Variant();
}

} // namespace jex::objects::ide
