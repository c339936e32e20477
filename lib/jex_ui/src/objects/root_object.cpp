// The root of a window actor: its declaration (made by the runtime only) and its widget, the
// actor's root widget in the actor's tab.

#include <jex_ui/objects/root_object.h>

#include <jex_ui/objects/font_object.h>
#include <jex_ui/objects/image_object.h>
#include <jex_ui/objects/window_object.h>

#include <jex_ui/widgets/scalable_layout.h>

#include "base/ui_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/root_widget.h>

#include <jexrt/interfaces/decidable_interface.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>

namespace jex::objects::ui {

RootObject::RootObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ContainerObject(context, cls, subType) {}

// The root widget belongs to the shell, not to this object.
RootObject::~RootObject() {
    setWidget(nullptr);
}

void RootObject::releaseWidget() {
    setWidget(nullptr);
}

namespace {

constexpr const char16_t* kRootName = u"JEX::Common::UI::Root";
// setWindowState's bit that brings the actor's tab to the front.
constexpr std::int64_t kStateFront = 8;

DisplayObject* findByWidget(const ContainerObject& container, const QWidget* widget) {
    DisplayObject* found = nullptr;
    container.forEachDisplayChild([&](DisplayObject& child) {
        if (found)
            return;
        if (child.widget() == widget)
            found = &child;
        else if (auto* inner = dynamic_cast<ContainerObject*>(&child))
            found = findByWidget(*inner, widget);
    });
    return found;
}

} // namespace

// The object of the focused widget, or of the nearest widget around it that has one.
Reference::Local<DisplayObject> RootObject::getFocus() const {
    const QWidget* root = widget();
    for (const QWidget* at = QApplication::focusWidget(); at && root; at = at->parentWidget()) {
        if (at == root || at->window() != root->window())
            break;
        if (DisplayObject* found = findByWidget(*this, at))
            return Reference::Local<DisplayObject>(found->handleId());
    }
    return Reference::Local<DisplayObject>();
}

const ClassSpec& RootObject::spec() {
    using MM = MethodModifier;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier RWU = RW | PropertyModifier::DisableSetterTypeCast;
    static const ClassSpec spec(
        ApiInfo(1), className(kRootName), className(u"JEX::Common::UI::ContainerObject"), {},
        ClassFeature::Indirect | ClassFeature::TopLevelWidget,
        {
            EnumSpec(ApiInfo(1), sym(u"KeyPriority"), EnumType::Enum,
                     {ConstantSpec(ApiInfo(1), sym(u"KEYPRIORITY_STD"), Primitive::Integer(0)),
                      ConstantSpec(ApiInfo(1), sym(u"KEYPRIORITY_ALT1"), Primitive::Integer(1))}),
            EnumSpec(ApiInfo(1), sym(u"IndicatorMode"), EnumType::Mixed,
                     {ConstantSpec(ApiInfo(1), sym(u"INDTYPE_STD"), Primitive::Integer(0)),
                      ConstantSpec(ApiInfo(1), sym(u"INDTYPE_STATUSBAR"), Primitive::Integer(1)),
                      ConstantSpec(ApiInfo(1), sym(u"INDTYPE_WINDOW"), Primitive::Integer(2)),
                      ConstantSpec(ApiInfo(1), sym(u"INDTYPE_SILENT"), Primitive::Integer(3)),
                      ConstantSpec(ApiInfo(1), sym(u"INDSTAT_OFF"), Primitive::Integer(0)),
                      ConstantSpec(ApiInfo(1), sym(u"INDSTAT_ENGINE"), Primitive::Integer(0x10000)),
                      ConstantSpec(ApiInfo(1), sym(u"INDSTAT_FILE"), Primitive::Integer(0x20000)),
                      ConstantSpec(ApiInfo(1), sym(u"INDSTAT_NET"), Primitive::Integer(0x40000)),
                      ConstantSpec(ApiInfo(1), sym(u"INDSTAT_ALL"), Primitive::Integer(0xF0000))}),
            EnumSpec(ApiInfo(8), sym(u"WindowState"), EnumType::Enum,
                     {ConstantSpec(ApiInfo(8), sym(u"STATE_FRONT"), Primitive::Integer(kStateFront))}),
            EnumSpec(ApiInfo::hidden(8), sym(u"HardCopyMode"), EnumType::Enum,
                     {ConstantSpec(ApiInfo(8), sym(u"HC_FORM"), Primitive::Integer(0)),
                      ConstantSpec(ApiInfo(8), sym(u"HC_WINDOW"), Primitive::Integer(1)),
                      ConstantSpec(ApiInfo(8), sym(u"HC_DESKTOP"), Primitive::Integer(2)),
                      ConstantSpec(ApiInfo(8), sym(u"HC_DIALOG"), Primitive::Integer(3))}),
            EnumSpec(ApiInfo::hidden(8), sym(u"HardCopyOption"), EnumType::Enum,
                     {ConstantSpec(ApiInfo(8), sym(u"HC_VERSION"), Primitive::Integer(1)),
                      ConstantSpec(ApiInfo(8), sym(u"HC_INFO"), Primitive::Integer(2)),
                      ConstantSpec(ApiInfo(8), sym(u"HC_DATE"), Primitive::Integer(4)),
                      ConstantSpec(ApiInfo(8), sym(u"HC_COMMENT"), Primitive::Integer(8)),
                      ConstantSpec(ApiInfo(8), sym(u"HC_USER"), Primitive::Integer(16)),
                      ConstantSpec(ApiInfo(8), sym(u"HC_VERTICAL"), Primitive::Integer(512)),
                      ConstantSpec(ApiInfo(8), sym(u"HC_HORIZONTAL"), Primitive::Integer(256))}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"altKeyPriority", RW, u"int",
                            Validator::Range(std::int64_t(0), std::int64_t(1)), u"enum:KeyPriority"),
            declareProperty(ApiInfo(1), u"indicator", RW, u"int", Validator::BitRange(0xFFFFF), u"enum:IndicatorMode"),
            declareProperty(ApiInfo(1), u"menuBar", RW, u"bool"),
            declareProperty(ApiInfo(1), u"icon", RWU, u"Image ?"),
            declareProperty(ApiInfo::hidden(4), u"_horizontalScale", RW, u"num", Validator::Range(0.001, 10.0)),
            declareProperty(ApiInfo::hidden(4), u"_verticalScale", RW, u"num", Validator::Range(0.001, 10.0)),
            declareProperty(ApiInfo::hidden(4), u"_fontScale", RW, u"num", Validator::Range(0.001, 10.0)),
        },
        {
            declareMethod(ApiInfo(1), u"decideValue", MM::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"getFrameWindow", MM::Constant, signature(u"JEX::Common::UI::FrameWindow ()")),
            declareMethod(ApiInfo(1), u"getFocus", MM::Constant, signature(u"? ()")),
            declareMethod(ApiInfo(1), u"registerFunctionKey", MM::None,
                          signature(u"int (int keyCode[, bool shiftKey[, bool ctrlKey[, bool altKey]]])")),
            declareMethod(ApiInfo(1), u"setMenu", MM::None, signature(u"void (? document)")),
            MethodSpec(ApiInfo(1), sym(u"setWindowState"), MM::None, signature(u"void (int state)"),
                       MethodSpec::ParamCandidates{{sym(u"state"), {CandidateInfo::Enum(sym(u"WindowState"))}}}),
            MethodSpec(ApiInfo::hidden(8), sym(u"hardCopy"), MM::None,
                       signature(u"Image? ([int mode[, int option[, str comment[, str printer]]]])"),
                       MethodSpec::ParamCandidates{{sym(u"mode"), {CandidateInfo::Enum(sym(u"HardcopyMode"))}},
                                                   {sym(u"option"), {CandidateInfo::Enum(sym(u"HardcopyOption"))}}}),
            declareMethod(ApiInfo::hidden(1), u"<confirmClose>", MM::Constant, signature(u"bool ()")),
        },
        {
            EventSpec(ApiInfo(1), sym(u"MenuSelected"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Close"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Exception"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"WindowStateChanged"), EventModel::Post),
            EventSpec(ApiInfo(1), sym(u"InterContextMessage"), EventModel::Post),
        },
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> RootObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            Reference::Local<RootObject> root = Reference::Local<RootObject>::make(c, k, subType);
            return Reference::Local<IJEXObject>(std::move(root));
        },
        {});
    // Reading gives the icon of the window that shows the root; writing sets the icon of the
    // actor's tab (no picture: the shell's default).
    cls->registerMemberProperty(
        sym(u"icon"), 1,
        [](IJEXObject* o) {
            const QWidget* root = o->context().shell().rootWidget();
            const QIcon icon = root ? root->windowIcon() : QIcon();
            if (icon.isNull())
                return Variant(Primitive::Null());
            return Variant(ImageObject::fromQPixmap(o->context(), icon.pixmap(icon.actualSize(QSize(1024, 1024)))));
        },
        [](IJEXObject* o, Variant&& v) {
            const Reference::Local<ImageObject> image = DisplayObject::variantToImage(o->context(), std::move(v));
            const QPixmap pixmap = image ? image->getQPixmap() : QPixmap();
            o->context().shell().setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
        },
        TypeInfo::Unspecified(), NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"altKeyPriority"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Integer(dynamic_cast<RootObject*>(o)->mKeyPriority)); },
        [](IJEXObject* o, Variant&& v) { dynamic_cast<RootObject*>(o)->mKeyPriority = v.toPrimitive().toInteger(); },
        TypeInfo::Integer(false), NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"indicator"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Integer(std::int64_t(o->context().shell().indicatorMode()))); },
        [](IJEXObject* o, Variant&& v) { o->context().shell().setIndicatorMode(IndicatorMode(v.toInteger())); },
        TypeInfo::Integer(false), NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"menuBar"), 1,
        [](IJEXObject* o) {
            const QMenuBar* bar = o->context().shell().rootMenu();
            return Variant(Primitive::Boolean(bar && !bar->isHidden()));
        },
        [](IJEXObject* o, Variant&& v) {
            if (QMenuBar* bar = o->context().shell().rootMenu())
                bar->setVisible(v.toBoolean());
        },
        TypeInfo::Boolean(false), NodeType::Normal);
    UnitScales::registerMembers<RootObject>(*cls, u"_", 4);
    cls->registerMemberMethod(
        sym(u"getFrameWindow"), 1,
        [](IJEXObject* o, std::vector<Variant>&&) -> Variant {
            Reference::Local<FrameWindowObject> frame = dynamic_cast<RootObject*>(o)->frameWindow();
            if (!frame)
                return Variant(Primitive::Null());
            return Variant(LocalReference(std::move(frame)));
        },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"getFocus"), 1,
        [](IJEXObject* o, std::vector<Variant>&&) -> Variant {
            Reference::Local<DisplayObject> focused = dynamic_cast<RootObject*>(o)->getFocus();
            if (!focused)
                return Variant(Primitive::Null());
            return Variant(LocalReference(std::move(focused)));
        },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"decideValue"), 1,
        [](IJEXObject* o, std::vector<Variant>&&) -> Variant {
            dynamic_cast<RootObject*>(o)->decideValue();
            return Variant();
        },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"registerFunctionKey"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
            const auto flag = [&args](std::size_t i) { return args.size() > i && !args[i].isVoid() && args[i].toBoolean(); };
            Qt::KeyboardModifiers mods;
            mods.setFlag(Qt::ShiftModifier, flag(1));
            mods.setFlag(Qt::ControlModifier, flag(2));
            mods.setFlag(Qt::AltModifier, flag(3));
            const std::int64_t key = args.empty() ? 0 : args[0].toInteger();
            return Variant(Primitive::Integer(dynamic_cast<RootObject*>(o)->registerFunctionKey(key, mods)));
        },
        NodeType::Normal, -1);
    // The root's menu bar is the shell's; choosing one of its items raises "MenuSelected".
    cls->registerMemberMethod(
        sym(u"setMenu"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
            const auto& root = dynamic_cast<const RootObject&>(*o);
            QMenuBar* bar = o->context().shell().rootMenu();
            QObject::disconnect(bar, &QMenuBar::triggered, nullptr, nullptr);
            setMenuBarDocument(o->context(), bar, args.empty() ? Variant() : args[0]);
            // Held by id: the bar outlives the object when a login starts another actor.
            QObject::connect(bar, &QMenuBar::triggered, bar,
                             inContext<RootObject>(root.handleId(), [](RootObject& chosen, QAction* action) {
                                 chosen.performOnSelectMenu(action->data().toString());
                             }));
            return Variant();
        },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"setWindowState"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
            const std::int64_t state = args.empty() ? 0 : args[0].toInteger();
            ActorContext& context = o->context();
            if (state & kStateFront) {
                if (MainWindow* window = context.shell().mainWindow())
                    window->setCurrentTab(context.address());
            }
            // The previous generation's states are the frame window's.
            if (context.isCompatMode()) {
                const Reference::Local<FrameWindowObject> frame = dynamic_cast<RootObject*>(o)->frameWindow();
                if (frame)
                    frame->method(sym(u"setWindowState"), -1).invoke({Variant(Primitive::Integer(state))}, false);
            }
            return Variant();
        },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"<confirmClose>"), 1,
        [](IJEXObject* o, std::vector<Variant>&&) { return Variant(Primitive::Boolean(dynamic_cast<RootObject*>(o)->confirmClose())); },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"hardCopy"), 8,
        [](IJEXObject* o, std::vector<Variant>&& args) { return static_cast<RootObject*>(o)->fncHardCopy(std::move(args)); },
        NodeType::Normal, -1);
    return cls;
}

void RootObject::decideValue() {
    const Reference::Local<DisplayObject> focused = getFocus();
    if (auto* decidable = focused ? dynamic_cast<IJEXDecidableObject*>(focused.get()) : nullptr)
        decidable->decide();
}

std::int64_t RootObject::userFKeyFromKeyCode(std::int64_t key, Qt::KeyboardModifiers mods) const {
    const auto found = mUserFunctionKeys.find({key, int(mods & Qt::KeyboardModifierMask)});
    return found == mUserFunctionKeys.end() ? 0 : found->second;
}

std::int64_t RootObject::registerFunctionKey(std::int64_t key, Qt::KeyboardModifiers mods) {
    if (functionKeyFromKeyCode(context(), key, mods) != 0)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    mUserFunctionKeys.emplace(std::make_pair(key, int(mods & Qt::KeyboardModifierMask)), ++mLastUserFunctionKey);
    return mLastUserFunctionKey;
}

void RootObject::onInstancing() {
    // The root widget, and with it the actor's tab and main window, is made when something
    // first needs it: a script that shows nothing makes no widget at all.
    deferWidget([this]() -> QWidget* {
        QWidget* root = context().shell().rootWidget();
        if (!root)
            return nullptr;
        // The forms on the root widget are placed by their frames, like children of a form.
        if (!root->layout())
            new QJEXScalableLayout(root);
        // The widget shows the root's font, the scripts' default unless one was given.
        setFont(font());
        QObject::connect(&context().shell(), &Shell::resized, root,
                         inContext<RootObject>(handleId(), [](RootObject& o, QResizeEvent*) { o.performOnResized(); }));
        return root;
    });
    ContainerObject::onInstancing();
    // Whatever makes the shell's widgets first (a dialog, the frame window), the root takes
    // its widget at once, so its filters see every event.
    context().shell().whenWidgetsMade([id = handleId()] {
        if (const Reference::Local<RootObject> root(id); root)
            root->widget();
    });
}

QFont RootObject::defaultFont() const {
    return FontObject::getDefaultFont();
}

Reference::Local<FrameWindowObject> RootObject::frameWindow() const {
    // The actor's one frame window, made at its first use and held for the root's life.
    if (mFrameWindow.empty()) {
        const Class& frameClass = Class::getClassFromSpec(context(), FrameWindowObject::spec());
        const Reference::Local<FrameWindowObject> frame =
            Reference::Local<FrameWindowObject>::make(context(), frameClass, symbol_t());
        mFrameWindow.assign(handleId(), frame.handleId());
    }
    return mFrameWindow.toLocal();
}

const QRect& RootObject::frame() const {
    const QWidget* root = widget();
    mShownFrame = QRect(QPoint(0, 0), root ? root->size() : QSize(0, 0));
    return mShownFrame;
}

void RootObject::setUnitGeometryScale(const ScaleFactor& scale) {
    if (mUnitScales.setGeometry(scale))
        regSync();
}

void RootObject::setUnitFontScale(double scale) {
    if (mUnitScales.setFont(scale))
        regSync();
}

void RootObject::setTitle(const QString& title) {
    ContainerObject::setTitle(title);
    Shell& shell = context().shell();
    shell.setTitle(title);
    // Made now when still due: the title goes on the tab.
    shell.baseWidget();
    shell.showTabTitle();
}

void RootObject::onSyncing(bool& heavy) {
    ContainerObject::onSyncing(heavy);
    mUnitScales.sync(*this);
}

bool RootObject::confirmClose() {
    if (context().options(ContextOptions::IdeMode))
        return true;
    return closeAgreed(IJEXObject::sendEvent(LocalReference(self()), sym(u"Close"), {}, nullptr));
}

void RootObject::performOnResized() {
    notifyChange(sym(u"width"));
    notifyChange(sym(u"height"));
    if (context().options(ContextOptions::DebuggingEnabled))
        return;
    context().pvo().reflect();
    context().objectManager().syncObject(false);
}

void RootObject::performOnSelectMenu(const QString& id) {
    raiseEvent(u"MenuSelected", {{sym(u"id"), Variant(Primitive::String(string_t(id)))}});
}

} // namespace jex::objects::ui
