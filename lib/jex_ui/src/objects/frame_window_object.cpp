// The frame window: the actor's main window under the script's geometry, decoration, bar and
// tab settings.

#include <jex_ui/objects/frame_window_object.h>

#include <jex_ui/objects/display_object.h>

#include "base/ui_declaration.h"
#include "base/ui_values.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/main_window.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace jex::objects::ui {

namespace {

constexpr const char16_t* kFrameWindowName = u"JEX::Common::UI::FrameWindow";

QRect availableOf(const QScreen* screen) {
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

FrameWindowObject::FrameWindowObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : WindowObject(context, cls, subType) {
    setWidget(context.shell().mainWindow());
}

FrameWindowObject::~FrameWindowObject() {
    setWidget(nullptr);
}

void FrameWindowObject::releaseWidget() {
    setWidget(nullptr);
}

MainWindow* FrameWindowObject::mainWindow() const {
    return context().shell().mainWindow();
}

const ClassSpec& FrameWindowObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(kFrameWindowName), className(u"JEX::Common::UI::WindowObject"), {},
        ClassFeature::Indirect | ClassFeature::TopLevelWidget | ClassFeature::SuppressedOnIde, {}, {},
        {
            declareMethod(ApiInfo(1), u"getDesktopWidth", MethodModifier::None, signature(u"int ()")),
            declareMethod(ApiInfo(1), u"getDesktopHeight", MethodModifier::None, signature(u"int ()")),
        },
        {
            declareProperty(ApiInfo(1), u"x", RW, u"int",
                            Validator::Range(-DisplayObject::kFrameLimit, DisplayObject::kFrameLimit)),
            declareProperty(ApiInfo(1), u"y", RW, u"int",
                            Validator::Range(-DisplayObject::kFrameLimit, DisplayObject::kFrameLimit)),
            declareProperty(ApiInfo(1), u"width", RW, u"int", Validator::Range(std::int64_t(0), DisplayObject::kFrameLimit)),
            declareProperty(ApiInfo(1), u"height", RW, u"int", Validator::Range(std::int64_t(0), DisplayObject::kFrameLimit)),
            declareProperty(ApiInfo(1), u"menuBar", RW, u"bool"),
            declareProperty(ApiInfo(1), u"statusBar", RW, u"bool"),
            declareProperty(ApiInfo(1), u"tabMulti", RW, u"bool"),
            declareProperty(ApiInfo(1), u"tabAutoHide", RW, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"setMenu", MethodModifier::None,
                          {signature(u"void (JsonDocument jsonData)"), signature(u"void (XmlDocument xmlData)")}),
            declareMethod(ApiInfo(8), u"getCurrentDesktopWidth", MethodModifier::None, signature(u"int ()")),
            declareMethod(ApiInfo(8), u"getCurrentDesktopHeight", MethodModifier::None, signature(u"int ()")),
        },
        {}, symbol_t(), {});
    return spec;
}

// No factory: the root makes the one frame window of its actor.
std::unique_ptr<Class> FrameWindowObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> FrameWindowObject& { return *static_cast<FrameWindowObject*>(object); };
    const auto main = [of](IJEXObject* o) { return of(o).mainWindow(); };
    cls->registerStaticMethod(sym(u"getDesktopWidth"), 1, [](ActorContext&, std::vector<Variant>&&) {
        return integer(availableOf(QGuiApplication::primaryScreen()).width());
    });
    cls->registerStaticMethod(sym(u"getDesktopHeight"), 1, [](ActorContext&, std::vector<Variant>&&) {
        return integer(availableOf(QGuiApplication::primaryScreen()).height());
    });
    // The frame geometry's corner (decoration included), the client area's size.
    cls->registerMemberProperty(
        sym(u"x"), 1, [main](IJEXObject* o) { return integer(main(o) ? main(o)->frameGeometry().x() : 0); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFrameLeft(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"y"), 1, [main](IJEXObject* o) { return integer(main(o) ? main(o)->frameGeometry().y() : 0); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFrameTop(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"width"), 1, [main](IJEXObject* o) { return integer(main(o) ? main(o)->width() : 0); },
        [of](IJEXObject* o, Variant&& v) { of(o).setWidth(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"height"), 1, [main](IJEXObject* o) { return integer(main(o) ? main(o)->height() : 0); },
        [of](IJEXObject* o, Variant&& v) { of(o).setHeight(v.toInteger()); }, TypeInfo::Integer(false), N);
    // Only a menu widget the window has can be shown or hidden.
    cls->registerMemberProperty(
        sym(u"menuBar"), 1,
        [main](IJEXObject* o) {
            const QWidget* menu = main(o) ? main(o)->menuWidget() : nullptr;
            return boolean(menu && menu->isVisible());
        },
        [main](IJEXObject* o, Variant&& v) {
            if (QWidget* menu = main(o) ? main(o)->menuWidget() : nullptr)
                menu->setVisible(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"statusBar"), 1,
        [main](IJEXObject* o) {
            const auto* bar = main(o) ? main(o)->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
            return boolean(bar && bar->isVisible());
        },
        [main](IJEXObject* o, Variant&& v) {
            if (MainWindow* window = main(o))
                window->statusBar()->setVisible(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"tabMulti"), 1, [main](IJEXObject* o) { return boolean(main(o) && main(o)->isTabMulti()); },
        [main](IJEXObject* o, Variant&& v) {
            o->context().shell().stopIndicator();
            if (MainWindow* window = main(o))
                window->setTabMulti(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"tabAutoHide"), 1, [main](IJEXObject* o) { return boolean(main(o) && main(o)->isTabAutoHide()); },
        [main](IJEXObject* o, Variant&& v) {
            o->context().shell().stopIndicator();
            if (MainWindow* window = main(o))
                window->setTabAutoHide(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberMethod(
        sym(u"getCurrentDesktopWidth"), 8,
        [main](IJEXObject* o, std::vector<Variant>&&) {
            return integer(availableOf(main(o) ? main(o)->screen() : QGuiApplication::primaryScreen()).width());
        },
        N, -1);
    cls->registerMemberMethod(
        sym(u"getCurrentDesktopHeight"), 8,
        [main](IJEXObject* o, std::vector<Variant>&&) {
            return integer(availableOf(main(o) ? main(o)->screen() : QGuiApplication::primaryScreen()).height());
        },
        N, -1);
    cls->registerMemberMethod(
        sym(u"setMenu"), 1,
        [main](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
            if (MainWindow* window = main(o))
                setMenuBarDocument(o->context(), window->menuBar(), args.empty() ? Variant() : args[0]);
            return Variant();
        },
        N, -1);
    return cls;
}

void FrameWindowObject::setFrameLeft(std::int64_t x) {
    mXAssigned = true;
    QRect placed = frame();
    placed.moveLeft(int(x));
    setFrame(placed);
}

void FrameWindowObject::setFrameTop(std::int64_t y) {
    mYAssigned = true;
    QRect placed = frame();
    placed.moveTop(int(y));
    setFrame(placed);
}

void FrameWindowObject::setWidth(std::int64_t width) {
    mWidthAssigned = true;
    WindowObject::setWidth(width);
}

void FrameWindowObject::setHeight(std::int64_t height) {
    mHeightAssigned = true;
    WindowObject::setHeight(height);
}

void FrameWindowObject::setVisible(bool visible) {
    mVisibleAssigned = true;
    WindowObject::setVisible(visible);
}

// Takes over the main window's settings; none of the window's or the display object's own
// instancing (filters, handle, repaint target) touches the runtime's window.
void FrameWindowObject::onInstancing() {
    if (const MainWindow* window = mainWindow()) {
        const Qt::WindowFlags flags = window->windowFlags();
        mMaximizeBox = flags.testFlag(Qt::WindowMaximizeButtonHint);
        mMinimizeBox = flags.testFlag(Qt::WindowMinimizeButtonHint);
        mCloseBox = flags.testFlag(Qt::WindowCloseButtonHint);
        mControlBox = flags.testFlag(Qt::WindowSystemMenuHint);
        mTitleBar = flags.testFlag(Qt::WindowTitleHint);
        mResize = !flags.testFlag(Qt::MSWindowsFixedSizeDialogHint);
        WindowObject::setVisible(window->isVisible());
        BorderInfo framed = border();
        framed.style = flags.testFlag(Qt::FramelessWindowHint) ? BorderStyle::NONE : BorderStyle::SOLID;
        storeBorder(framed);
        setFrameDirect(QRect(window->pos(), window->size()));
    }
    core::Object::onInstancing();
}

void FrameWindowObject::onDestroying() {
    core::Object::onDestroying();
}

// Only what the script assigned since the last sync reaches the window; the rest stays as
// the user or the runtime left it.
void FrameWindowObject::onSyncing(bool& heavy) {
    MainWindow* window = mainWindow();
    if (window && isFrameDirty()) {
        QRect placed(window->pos(), window->size());
        if (mXAssigned)
            placed.moveLeft(frame().x());
        if (mYAssigned)
            placed.moveTop(frame().y());
        if (mWidthAssigned)
            placed.setWidth(frame().width());
        if (mHeightAssigned)
            placed.setHeight(frame().height());
        if (mXAssigned || mYAssigned)
            window->move(placed.topLeft());
        if (mWidthAssigned || mHeightAssigned)
            window->resize(placed.size());
        setFrameDirect(placed);
        mXAssigned = mYAssigned = mWidthAssigned = mHeightAssigned = false;
    }
    if (window && mWindowFlagsChanged) {
        mWindowFlagsChanged = false;
        window->statusBar()->setSizeGripEnabled(mResize);
        updateWindowFlags();
    }
    if (window && mVisibleAssigned) {
        mVisibleAssigned = false;
        window->setVisible(isVisible());
    }
    if (window && opacity() != window->windowOpacity())
        window->setWindowOpacity(opacity());
    core::Object::onSyncing(heavy);
}

} // namespace jex::objects::ui
