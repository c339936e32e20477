// The DockingFrame: its declaration, the dock widget it shows its docking form in, docking
// into the main window of the actor's shell, and the dock's resizes passed on to the scripts.

#include <jex_ide/objects/docking_frame_object.h>

#include <jex_ide/objects/docking_form_object.h>
#include <jex_ide/widgets/qjex_dock_widget.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/type_estimator.h>
#include <jexrt/widgets/main_window.h>

#include <jex/types/assert.h>

#include <vector>

namespace jex::objects::ide {

using core::sym;

DockingFrameObject::DockingFrameObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ui::ContainerObject(context, cls, subType) {
    mDockWidget = new QJEXDockWidget;
    setWidget(mDockWidget);
    const Handle::Id id = handleId();
    QObject::connect(
        mDockWidget, &QJEXDockWidget::resize, mDockWidget,
        [id](QSize size) {
            const Reference::Local<DockingFrameObject> frame(id);
            if (frame && !frame->context().isFinishing())
                runInContext(frame->context(), [&] { frame->performOnResize(size); });
        },
        Qt::DirectConnection);
}

// The display object deletes the dock (Qt takes it out of the main window); a dock the main
// window deleted first is not deleted again.
DockingFrameObject::~DockingFrameObject() = default;

const ClassSpec& DockingFrameObject::spec() {
    using namespace ConnectionRule;
    const auto name = [](const char16_t* text) { return qname_t::fromString(string_t(text)); };
    static const ClassSpec spec(
        ApiInfo::hidden(1), name(u"JEX::IDE::DockingFrame"), name(u"JEX::Common::UI::ContainerObject"), {},
        ClassFeature::Cloneable | ClassFeature::TopLevelWidget, {},
        {ChildrenRuleSet(Condition(), {Rule(name(u"JEX::IDE::DockingForm")),
                                       Rule(name(u"JEX::Common::UI::WindowObject")),
                                       Rule(name(u"JEX::Common::UI::DisplayObject"), Type::NotInstanceOf)})},
        {EnumSpec(ApiInfo(1), sym(u"DockArea"), EnumType::Flag,
                  {core::constant(u"AREA_LEFT", constants::AREA_LEFT),
                   core::constant(u"AREA_RIGHT", constants::AREA_RIGHT),
                   core::constant(u"AREA_TOP", constants::AREA_TOP),
                   core::constant(u"AREA_BOTTOM", constants::AREA_BOTTOM),
                   core::constant(u"AREA_NONE", constants::AREA_NONE)})},
        {}, {},
        {core::declareProperty(ApiInfo(1), u"docVisible", PropertyModifier::Readable | PropertyModifier::Writable,
                               u"bool")},
        {core::declareMethod(ApiInfo(1), u"dock", MethodModifier::None, core::signature(u"void (int position)"))}, {},
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> DockingFrameObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<DockingFrameObject>::make(c, k, subType));
        },
        {});
    const auto of = [](IJEXObject* object) -> DockingFrameObject& { return *static_cast<DockingFrameObject*>(object); };
    cls->registerMemberProperty(
        sym(u"docVisible"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).isDockVisible())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setDockVisible(v.toBoolean()); }, TypeInfo::Boolean(false),
        NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"dock"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) -> Variant { return of(o).fncDock(std::move(args)); },
        NodeType::Normal);
    return cls;
}

QString DockingFrameObject::dockObjectName(const symbol_t& objectName) {
    return QString(objectName.str()) + QStringLiteral("-JEX-IDE-DockingFrame");
}

// --- the dock widget ---

void DockingFrameObject::onLinked() {
    const QString id = dockObjectName(name());
    storeStyleSheetIdentifier(id);
    if (mDockWidget)
        mDockWidget->setObjectName(id);
    ui::ContainerObject::onLinked();
}

const QRect& DockingFrameObject::frame() const {
    mShownFrame = mDockWidget ? mDockWidget->geometry() : QRect();
    return mShownFrame;
}

void DockingFrameObject::setFrame(const QRect&) {}

void DockingFrameObject::setTitle(const QString& title) {
    ui::ContainerObject::setTitle(title);
    if (mDockWidget)
        mDockWidget->setWindowTitle(title);
}

void DockingFrameObject::onRequestShow() {
    if (mDockWidget && mDockWidget->parentWidget())
        mDockWidget->show();
}

QString DockingFrameObject::optionalStyle() const {
    return ui::ContainerObject::optionalStyle() + QLatin1Char('#') + computedStyleSheetIdentifier() +
           QStringLiteral("::title {") + QStringLiteral("padding: 5px; ") + bgColorStyle() + QStringLiteral("}");
}

bool DockingFrameObject::isDockVisible() const {
    return mDockWidget && mDockWidget->isVisible();
}

void DockingFrameObject::setDockVisible(bool visible) {
    if (mDockWidget)
        mDockWidget->setVisible(visible);
}

// --- content ---

void DockingFrameObject::addWidget(ui::DisplayObject& child) {
    ui::ContainerObject::addWidget(child);
    auto* childForm = dynamic_cast<ui::FormObject*>(&child);
    JEX_ASSERT_X(childForm, "childForm");
    QWidget* childWidget = childForm->widget();
    JEX_ASSERT_X(childWidget, "childWidget");
    if (mDockWidget)
        mDockWidget->setWidget(childWidget);
}

void DockingFrameObject::removeWidget(ui::DisplayObject& child) {
    auto* childForm = dynamic_cast<ui::FormObject*>(&child);
    JEX_ASSERT_X(childForm, "childForm");
    QWidget* childWidget = childForm->widget();
    JEX_ASSERT_X(childWidget, "childWidget");
    childWidget->setParent(nullptr);
    if (mDockWidget && mDockWidget->widget() == childWidget)
        mDockWidget->setWidget(nullptr);
    ui::ContainerObject::removeWidget(child);
}

// --- docking ---

Variant DockingFrameObject::fncDock(std::vector<Variant>&& args) {
    MainWindow* window = context().shell().mainWindow();
    std::int64_t area = 0;
    const bool isArea = TypeEstimator::Estimate(
                            context(), Variant(args[0]), TypeInfo::Integer(false),
                            [&area](Variant&& fitted) { area = fitted.toInteger(); }, TypeEstimator::Config::None) == 0;
    // A text that cannot name a dock still raises its conversion error without a window.
    const QString target =
        isArea ? QString()
               : TypeEstimator::Estimate(context(), std::move(args[0]), TypeInfo::String(false), TypeEstimator::Config::Cast)
                     .toQString();
    if (!window || !mDockWidget)
        return Variant();
    // Where the user left it when the IDE was last closed, visible or not, if it was there then.
    if (window->placeKeptPane(mDockWidget))
        return Variant();
    if (isArea) {
        window->addDockWidget(Qt::DockWidgetArea(int(area)), mDockWidget);
    } else if (auto* onto = window->findChild<QDockWidget*>(target, Qt::FindDirectChildrenOnly);
               onto && onto != mDockWidget) {
        window->tabifyDockWidget(onto, mDockWidget);
    }
    // Only a dock of the window's layout can be resized; Qt warns of any other.
    if (mDockWidget->parentWidget() != window)
        return Variant();
    if (isVisible())
        mDockWidget->show();
    window->resizeDocks({mDockWidget.data()}, {300}, Qt::Horizontal);
    return Variant();
}

void DockingFrameObject::performOnResize(const QSize&) {
    notifyChange(sym(u"width"));
    notifyChange(sym(u"height"));
    std::vector<Reference::Local<DockingFormObject>> forms;
    forEachDisplayChild([&forms](ui::DisplayObject& child) {
        if (auto* form = dynamic_cast<DockingFormObject*>(&child))
            forms.emplace_back(form->handleId());
    });
    if (!forms.empty()) {
        DockingFormObject& first = *forms.front();
        context().pvo().notify(reflect::Key(&first, sym(u"width")));
        context().pvo().notify(reflect::Key(&first, sym(u"height")));
        first.followDockSize();
    }
    context().pvo().reflect();
    context().objectManager().syncObject(false);
}

// --- mouse: the script sees the event, the dock handles it ---

bool DockingFrameObject::performOnLButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) {
    ui::ContainerObject::performOnLButtonPress(pos, mods);
    return false;
}

bool DockingFrameObject::performOnLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) {
    ui::ContainerObject::performOnLButtonRelease(pos, mods);
    return false;
}

bool DockingFrameObject::performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) {
    ui::ContainerObject::performOnLButtonDblClick(pos, mods);
    return false;
}

bool DockingFrameObject::performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) {
    ui::ContainerObject::performOnRButtonPress(pos, mods);
    return false;
}

bool DockingFrameObject::performOnRButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) {
    ui::ContainerObject::performOnRButtonRelease(pos, mods);
    return false;
}

bool DockingFrameObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    ui::ContainerObject::performOnContextMenu(pos, mods, reason);
    return false;
}

bool DockingFrameObject::performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    ui::ContainerObject::performOnMouseMove(pos, mods, buttons);
    return false;
}

} // namespace jex::objects::ide
