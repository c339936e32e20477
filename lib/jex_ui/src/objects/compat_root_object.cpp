// The previous generation's root: its declaration, its stored values, the two values kept in
// the actor's settings and the window-style switches that act on the frame window.

#include <jex_ui/objects/compat_root_object.h>

#include "base/ui_declaration.h"
#include "base/ui_values.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/main_window.h>

#include <QFont>

namespace jex::objects::compatible {

using LocalReference = Reference::Local<IJEXObject>;

using ui::boolean;
using ui::candidateList;
using ui::className;
using ui::integer;
using ui::sym;

namespace {

constexpr const char16_t* kCompatRootName = u"JEX::Compatible::V51::Standard::Root";

qname_t compatRootKey(const char16_t* text) {
    return qname_t::fromString(string_t(text));
}

PropertySpec compatRootProperty(const char16_t* name, PropertyModifier modifiers, const char16_t* type,
                                Validator validator = Validator(), std::u16string_view candidates = {}) {
    return PropertySpec(ApiInfo(8), symbol_t(string_t(name)), modifiers, TypeInfo::fromStringLiteral(type, std::char_traits<char16_t>::length(type)),
                        std::move(validator), candidateList(candidates));
}

MethodSpec compatRootMethod(const char16_t* name, MethodModifier modifiers, std::vector<const char16_t*> signatures) {
    std::vector<SignatureText> list;
    for (const char16_t* text : signatures)
        list.push_back(SignatureText{text, std::char_traits<char16_t>::length(text)});
    return MethodSpec(ApiInfo(8), symbol_t(string_t(name)), modifiers, std::move(list), MethodSpec::ParamCandidates());
}

ConstantSpec compatRootConstant(const char16_t* name, std::int64_t value) {
    return ConstantSpec(ApiInfo(8), symbol_t(string_t(name)), Primitive::Integer(value));
}

} // namespace

RootObject::RootObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ui::RootObject(context, cls, subType) {
    // The previous generation's default font is the application's default font.
    setFont(QFont(QStringLiteral("MS PGothic"), 10));
}

RootObject::~RootObject() {
    mImageList.reset();
}

const ClassSpec& RootObject::spec() {
    using MM = MethodModifier;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier RO = PropertyModifier::Readable;
    const MM C = MM::Constant;
    const MM CP = MM::Constant | MM::DisablePropagation;
    static const ClassSpec spec(
        ApiInfo::hidden(8), className(kCompatRootName), className(u"JEX::Common::UI::Root"), {},
        ClassFeature::Indirect | ClassFeature::TopLevelWidget,
        {
            EnumSpec(ApiInfo(8), sym(u"Indicator"), EnumType::Value,
                     {compatRootConstant(u"indOff", 0), compatRootConstant(u"indEngine", 1),
                      compatRootConstant(u"indFile", 2), compatRootConstant(u"indNet", 4),
                      compatRootConstant(u"indAll", 15)}),
            EnumSpec(ApiInfo(8), sym(u"CacheMode"), EnumType::Value,
                     {compatRootConstant(u"CacheOff", 0), compatRootConstant(u"CacheNetwork", 1),
                      compatRootConstant(u"CacheLocalFile", 2)}),
        },
        {}, {},
        {
            compatRootProperty(u"Value", RW, u"native_str"),
            compatRootProperty(u"ShellId", RW, u"native_str"),
            compatRootProperty(u"Embedded", RO, u"bool"),
            compatRootProperty(u"ReSize", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(3))),
            compatRootProperty(u"MaximizeBox", RW, u"bool"),
            compatRootProperty(u"MinimizeBox", RW, u"bool"),
            compatRootProperty(u"CloseBox", RW, u"bool"),
            compatRootProperty(u"ControlBox", RW, u"bool"),
            compatRootProperty(u"HttpTimeout", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(28800))),
            compatRootProperty(u"AltKeyPriority", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(18))),
            compatRootProperty(u"Icon", RW, u"int"),
            compatRootProperty(u"InputTimeout", RW, u"int"),
            compatRootProperty(u"AcceptDrop", RW, u"bool"),
            compatRootProperty(u"ExtConnection", RO, u"bool"),
            compatRootProperty(u"CacheMode", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(3)),
                               u"enum:CacheMode"),
            compatRootProperty(u"DirectInput", RW, u"bool"),
            compatRootProperty(u"TitleBar", RW, u"bool"),
            compatRootProperty(u"VisualStyle", RW, u"bool"),
            compatRootProperty(u"Indicator", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(15)),
                               u"enum:Indicator"),
        },
        {
            compatRootMethod(u"FindChild", C, {u"_ref? (str name)"}),
            compatRootMethod(u"Clear", MM::None, {u"void ()"}),
            compatRootMethod(u"ClearChild", MM::None, {u"void ()"}),
            compatRootMethod(u"PostEvent", CP,
                             {u"void ([JEX::Compatible::V51::System::Event ev])", u"void ([int no[, str eventName]])"}),
            compatRootMethod(u"FindObject", CP, {u"_ref?(str  name [, int rule])", u"_ref?(_cls cls  [, int rule])"}),
            compatRootMethod(u"DeleteChild", MM::None, {u"void ()"}),
            compatRootMethod(u"Cache", MM::None, {u"void (str url, ... params)"}),
            compatRootMethod(u"MessageBox", C, {u"int (str message[, str title[, int flags]])"}),
            compatRootMethod(u"Login", MM::None, {u"void ([str server[, str uri]])"}),
            compatRootMethod(u"Logout", MM::None, {u"void ()"}),
            compatRootMethod(u"_get_nc", MM::None, {u"void (str uri, ... params)"}),
            compatRootMethod(u"_get_ncs", MM::None, {u"void (str uri, ... params)"}),
            compatRootMethod(u"SetWareki", MM::None, {u"void (str sym, str sym2, dt from)"}),
            compatRootMethod(u"DeleteCache", MM::None, {u"void ([str uri])"}),
            compatRootMethod(u"CacheSetup", MM::None, {u"void ()"}),
            compatRootMethod(u"PostShellEvent", MM::None, {u"void (str param)"}),
            compatRootMethod(u"SetBookMark", MM::None, {u"void (str url[, str title])"}),
            compatRootMethod(u"RemBookMark", MM::None, {u"void ([str url])"}),
            compatRootMethod(u"GetBookMark", MM::None, {u"Record[] ()"}),
            compatRootMethod(u"Hardcopy", MM::None,
                             {u"JEX::Compatible::V51::Extension4::Image? ([int mode[, int option[, str comment[, str printer]]]])"}),
            compatRootMethod(u"GetDesktopWidth", MM::None, {u"int ()"}),
            compatRootMethod(u"GetDesktopHeight", MM::None, {u"int ()"}),
            compatRootMethod(u"PrintScreenMask", MM::None, {u"void (bool flag)"}),
            compatRootMethod(u"SetFontFamily", MM::None, {u"void (int kind, str pfont[, str ffont])"}),
            compatRootMethod(u"GetFontFamily", C, {u"str (int kind, int face)"}),
            compatRootMethod(u"ShowMenu", MM::None, {u"void (bool flag)"}),
            compatRootMethod(u"SLogin", MM::None, {u"void (str url)"}),
            compatRootMethod(u"CopyString", MM::None, {u"void (str text)"}),
            compatRootMethod(u"PasteString", MM::None, {u"native_str ()"}),
            compatRootMethod(u"GetFocus", MM::None, {u"JEX::Common::UI::FocusObject? ([bool force])"}),
            compatRootMethod(u"SetMenu", MM::None, {u"void (_ref menuXML)"}),
            compatRootMethod(u"ShowStatusBar", MM::None, {u"void (bool flag)"}),
            compatRootMethod(u"ShowSIP", C, {u"_ref? (int type, _prim initial)"}),
            compatRootMethod(u"SetWindowState", MM::None, {u"void (int state)"}),
            compatRootMethod(u"SetImage", MM::None, {u"void (JEX::Compatible::V51::Extension4::ImageList img)"}),
            compatRootMethod(u"ResetImage", MM::None, {u"void ()"}),
            compatRootMethod(u"SetIcon", MM::None, {u"void (str url)", u"void (readable reader)"}),
            compatRootMethod(u"ResetIcon", MM::None, {u"void ()"}),
        },
        {}, sym(u"Value"), {});
    return spec;
}

std::unique_ptr<Class> RootObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<RootObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> RootObject& { return *static_cast<RootObject*>(o); };
    const auto text = [&](const char16_t* name, std::string RootObject::*field) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 8,
            [of, field](IJEXObject* o) { return Variant(Primitive::NativeString(of(o).*field)); },
            [of, field](IJEXObject* o, Variant&& v) { of(o).*field = v.toNativeString(); },
            TypeInfo::NativeString(false), N);
    };
    const auto stored = [&](const char16_t* name, auto RootObject::*field, TypeInfo type) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 8,
            [of, field](IJEXObject* o) {
                using T = std::decay_t<decltype(of(o).*field)>;
                if constexpr (std::is_same_v<T, bool>)
                    return boolean(of(o).*field);
                else
                    return integer(of(o).*field);
            },
            [of, field](IJEXObject* o, Variant&& v) {
                using T = std::decay_t<decltype(of(o).*field)>;
                if constexpr (std::is_same_v<T, bool>)
                    of(o).*field = v.toBoolean();
                else
                    of(o).*field = v.toInteger();
            },
            type, N);
    };
    const auto readFalse = [&](const char16_t* name) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 8, [](IJEXObject*) { return boolean(false); }, {}, TypeInfo::Boolean(false), N);
    };
    const auto frameFlag = [&](const char16_t* name, const char16_t* frameName) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 8, [of, frameName](IJEXObject* o) { return boolean(of(o).frameFlag(frameName)); },
            [of, frameName](IJEXObject* o, Variant&& v) { of(o).setFrameFlag(frameName, v.toBoolean()); },
            TypeInfo::Boolean(false), N);
    };
    // Kept in the actor's settings at the scripts' level, so that this actor alone sees them.
    const auto setting = [&](const char16_t* name, const char16_t* key) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 8,
            [key](IJEXObject* o) {
                return integer(o->context().property().get(compatRootKey(key), Primitive::Void()).toInteger());
            },
            [key](IJEXObject* o, Variant&& v) {
                o->context().property().set(ContextProperty::Level::Script, compatRootKey(key),
                                            Primitive::Integer(v.toInteger()));
            },
            TypeInfo::Integer(false), N);
    };
    text(u"Value", &RootObject::mValue);
    text(u"ShellId", &RootObject::mShellId);
    readFalse(u"Embedded");
    cls->registerMemberProperty(
        sym(u"ReSize"), 8, [of](IJEXObject* o) { return integer(of(o).mResize); },
        [of](IJEXObject* o, Variant&& v) { of(o).setResize(v.toInteger()); }, TypeInfo::Integer(false), N);
    frameFlag(u"MaximizeBox", u"maximizeBox");
    frameFlag(u"MinimizeBox", u"minimizeBox");
    frameFlag(u"CloseBox", u"closeBox");
    frameFlag(u"ControlBox", u"controlBox");
    setting(u"HttpTimeout", u"app.http.timeout");
    stored(u"AltKeyPriority", &RootObject::mAltKeyPriority, TypeInfo::Integer(false));
    cls->registerMemberProperty(
        sym(u"Icon"), 8, [of](IJEXObject* o) { return integer(of(o).mIcon); },
        [of](IJEXObject* o, Variant&& v) { of(o).setIcon(v.toInteger()); }, TypeInfo::Integer(false), N);
    stored(u"InputTimeout", &RootObject::mInputTimeout, TypeInfo::Integer(false));
    stored(u"AcceptDrop", &RootObject::mAcceptDrop, TypeInfo::Boolean(false));
    readFalse(u"ExtConnection");
    setting(u"CacheMode", u"app.cache.mode");
    stored(u"DirectInput", &RootObject::mDirectInput, TypeInfo::Boolean(false));
    frameFlag(u"TitleBar", u"titleBar");
    stored(u"VisualStyle", &RootObject::mVisualStyle, TypeInfo::Boolean(false));
    // The previous generation's indicator bits are the base root's status bits, without the
    // placement in the low 16 bits.
    cls->registerMemberProperty(
        sym(u"Indicator"), 8,
        [](IJEXObject* o) { return integer(std::int64_t(o->context().shell().indicatorMode()) >> 16); },
        [](IJEXObject* o, Variant&& v) {
            o->context().shell().setIndicatorMode(IndicatorMode(std::uint32_t(v.toInteger() << 16)));
        },
        TypeInfo::Integer(false), N);

    const auto bind = [&](const char16_t* name, auto handler) { ui::bindHandler<RootObject>(*cls, name, 8, handler); };
    bind(u"FindChild", &RootObject::fncFindChild);
    bind(u"Clear", &RootObject::fncClear);
    bind(u"ClearChild", &RootObject::fncClearChild);
    bind(u"PostEvent", &RootObject::fncPostEventV);
    bind(u"FindObject", &RootObject::fncFindObjectV);
    bind(u"DeleteChild", &RootObject::fncDeleteChildV);
    bind(u"Cache", &RootObject::fncCache);
    bind(u"MessageBox", &RootObject::fncMessageBoxV);
    bind(u"Login", &RootObject::fncLogin);
    bind(u"Logout", &RootObject::fncLogout);
    bind(u"_get_nc", &RootObject::fnc_get_nc);
    bind(u"_get_ncs", &RootObject::fnc_get_ncs);
    bind(u"SetWareki", &RootObject::fncSetWareki);
    bind(u"DeleteCache", &RootObject::fncDeleteCache);
    bind(u"CacheSetup", &RootObject::fncCacheSetup);
    bind(u"PostShellEvent", &RootObject::fncPostShellEvent);
    bind(u"SetBookMark", &RootObject::fncSetBookMark);
    bind(u"RemBookMark", &RootObject::fncRemBookMark);
    bind(u"GetBookMark", &RootObject::fncGetBookMark);
    bind(u"Hardcopy", &RootObject::fncHardcopyV);
    bind(u"GetDesktopWidth", &RootObject::fncGetDesktopWidth);
    bind(u"GetDesktopHeight", &RootObject::fncGetDesktopHeight);
    bind(u"PrintScreenMask", &RootObject::fncPrintScreenMask);
    bind(u"SetFontFamily", &RootObject::fncSetFontFamily);
    bind(u"GetFontFamily", &RootObject::fncGetFontFamily);
    bind(u"ShowMenu", &RootObject::fncShowMenu);
    bind(u"SLogin", &RootObject::fncSLogin);
    bind(u"CopyString", &RootObject::fncCopyString);
    bind(u"PasteString", &RootObject::fncPasteString);
    bind(u"GetFocus", &RootObject::fncGetFocusV);
    bind(u"SetMenu", &RootObject::fncSetMenuV);
    bind(u"ShowStatusBar", &RootObject::fncShowStatusBar);
    bind(u"ShowSIP", &RootObject::fncShowSIP);
    bind(u"SetWindowState", &RootObject::fncSetWindowStateV);
    bind(u"SetImage", &RootObject::fncSetImage);
    bind(u"ResetImage", &RootObject::fncResetImage);
    bind(u"SetIcon", &RootObject::fncSetIcon);
    bind(u"ResetIcon", &RootObject::fncResetIcon);
    return cls;
}

bool RootObject::forwardsToFrame() const {
    return context()
        .property()
        .get(compatRootKey(u"app.compat_norvanev.forward_root_to_frame"), Primitive::Void())
        .toBoolean();
}

LocalReference RootObject::scriptFrameWindow() const {
    const Method::Accessor getFrame = const_cast<RootObject*>(this)->method(sym(u"getFrameWindow"), -1);
    if (!getFrame)
        return LocalReference();
    return getFrame.invoke({}, false).toReference(context(), TypeInfo::Unspecified());
}

bool RootObject::frameFlag(const char16_t* name) const {
    const LocalReference frame = scriptFrameWindow();
    return frame && frame->property(symbol_t(string_t(name)), -1).get().toBoolean();
}

void RootObject::setFrameFlag(const char16_t* name, bool value) {
    if (const LocalReference frame = scriptFrameWindow())
        frame->property(symbol_t(string_t(name)), -1).set(Variant(Primitive::Boolean(value)), false);
}

// Bit 1 of the value keeps the main window's aspect ratio, with or without a frame window.
void RootObject::setResize(std::int64_t value) {
    mResize = value;
    if (const LocalReference frame = scriptFrameWindow())
        frame->property(sym(u"resize"), -1).set(Variant(Primitive::Integer(value)), false);
    if (MainWindow* window = context().shell().mainWindow())
        window->setKeepAspectRatio(((value >> 1) & 1) != 0);
}

void RootObject::setIcon(std::int64_t index) {
    mIcon = index;
    Variant image{Primitive::Null()};
    if (const LocalReference list = mImageList.toLocal()) {
        if (const Method::Accessor getImage = list->method(sym(u"GetImage"), -1))
            image = getImage.invoke({Variant(Primitive::Integer(index))}, false);
    }
    if (forwardsToFrame()) {
        if (const LocalReference frame = scriptFrameWindow())
            frame->property(sym(u"icon"), -1).set(std::move(image), false);
        return;
    }
    superProperty(sym(u"icon"), ui::RootObject::spec()).set(std::move(image), false);
}

} // namespace jex::objects::compatible
