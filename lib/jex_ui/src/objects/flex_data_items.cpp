// The nine item classes with cells: their declarations, the settings they push to their
// cells, the icon tables, the text box's input modes and the list box's entries.

#include <jex_ui/objects/flex_data_items.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/objects/image_object.h>

#include "flex_declaration.h"

#include <jex_core/objects/regex_pattern_object.h>

#include <jexrt/runtime/actor_context.h>

namespace jex::objects::ui {

namespace {

template <class T>
auto flexFactory() {
    return [](ActorContext& c, const Class& k, const symbol_t& name) {
        return Reference::Local<IJEXObject>(Reference::Local<T>::make(c, k, name));
    };
}

ClassSpec flexItemSpec(const char16_t* name, const char16_t* base, std::vector<EnumSpec> enums,
                       std::vector<PropertySpec> properties, std::vector<MethodSpec> methods,
                       std::vector<EventSpec> events) {
    return ClassSpec(ApiInfo(1), className(name), className(base), {}, ClassFeature::Cloneable, enums, {}, {},
                     properties, methods, events, symbol_t(), {});
}

std::vector<MethodSpec> flexImageMethods() {
    return {declareMethod(ApiInfo(1), u"resetImage", MethodModifier::None, signature(u"void (int indexIcon)")),
            declareMethod(ApiInfo(1), u"setImage", MethodModifier::None,
                          signature(u"void (int indexIcon, Image image)"))};
}

// setImage and resetImage of the three kinds with icon tables.
template <class T>
void flexBindImages(Class& cls, FlexIconTable T::*table) {
    cls.registerMemberMethod(
        sym(u"resetImage"), 1,
        [table](IJEXObject* o, std::vector<Variant>&& args) {
            JEX_ASSERT(args.size() == 1);
            auto& item = *static_cast<T*>(o);
            (item.*table).resetImage(args[0].toInteger());
            item.invalidateLayout();
            return Variant();
        },
        NodeType::Normal);
    cls.registerMemberMethod(
        sym(u"setImage"), 1,
        [table](IJEXObject* o, std::vector<Variant>&& args) {
            JEX_ASSERT(args.size() == 2);
            auto& item = *static_cast<T*>(o);
            (item.*table).setImage(args[0].toInteger(), args[1]);
            item.invalidateLayout();
            return Variant();
        },
        NodeType::Normal);
}

// The script value of a field and the field's value of a script value.
inline Primitive flexPrimitive(bool v) { return flexBool(v); }
inline Primitive flexPrimitive(std::int64_t v) { return flexInt(v); }
inline Primitive flexPrimitive(const string_t& v) { return flexStr(v); }
inline void flexAssign(bool& field, const Variant& v) { field = v.toBoolean(); }
inline void flexAssign(std::int64_t& field, const Variant& v) { field = v.toInteger(); }
inline void flexAssign(string_t& field, const Variant& v) { field = v.toString(); }
inline TypeInfo flexTypeOf(bool) { return TypeInfo::Boolean(false); }
inline TypeInfo flexTypeOf(std::int64_t) { return TypeInfo::Integer(false); }
inline TypeInfo flexTypeOf(const string_t&) { return TypeInfo::String(false); }

// A setting that every cell of the column takes.
template <class T, class V>
void flexBindPushed(Class& cls, const char16_t* name, V T::*field) {
    flexBind<T>(
        cls, name, flexTypeOf(V()), [field](T& o) { return flexPrimitive(o.*field); },
        [field, name](T& o, Variant&& v) {
            flexAssign(o.*field, v);
            o.pushToCells(name, Variant(flexPrimitive(o.*field)));
        });
}

// A setting that is only stored (the editing code reads it).
template <class T, class V>
void flexBindStored(Class& cls, const char16_t* name, V T::*field, int api = 1) {
    flexBind<T>(
        cls, name, flexTypeOf(V()), [field](T& o) { return flexPrimitive(o.*field); },
        [field](T& o, Variant&& v) { flexAssign(o.*field, v); }, api);
}

} // namespace

void FlexIconTable::setImage(std::int64_t index, const Variant& image) {
    const auto* picture = dynamic_cast<const ImageObject*>(image.object());
    if (!picture || picture->getQPixmap().isNull())
        throw exceptions::UI::Image::Format_InvalidImageFile();
    mIcons.insert(index, QIcon(picture->getQPixmap()));
    mIconSizes.insert(index, picture->getQPixmap().size());
}

void FlexIconTable::resetImage(std::int64_t index) {
    mIcons.remove(index);
    mIconSizes.remove(index);
}

// --- FlexButton ---

FlexButtonObject::FlexButtonObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FlexDataObject(context, cls, name, FlexItemKind::Button) {}

const ClassSpec& FlexButtonObject::spec() {
    static const ClassSpec spec = flexItemSpec(
        u"JEX::Common::UI::FlexButton", u"JEX::Common::UI::FlexData", {},
        {flexProperty(ApiInfo(1), u"active", RW, u"bool"), flexProperty(ApiInfo(1), u"icon", RW, u"int")},
        flexImageMethods(), {flexEvent(u"Pushed"), flexEvent(u"RClicked")});
    return spec;
}

std::unique_ptr<Class> FlexButtonObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), flexFactory<FlexButtonObject>(), {});
    using T = FlexButtonObject;
    flexBindPushed(*cls, u"active", &T::mActive);
    flexBindPushed(*cls, u"icon", &T::mIcon);
    flexBindImages<T>(*cls, &T::mIcons);
    return cls;
}

void FlexButtonObject::onCloning(IJEXObject& clone) const {
    FlexDataObject::onCloning(clone);
    auto& c = static_cast<FlexButtonObject&>(clone);
    c.mActive = mActive;
    c.mIcon = mIcon;
}

// --- FlexCheckBox ---

FlexCheckBoxObject::FlexCheckBoxObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FlexDataObject(context, cls, name, FlexItemKind::CheckBox) {}

const ClassSpec& FlexCheckBoxObject::spec() {
    static const ClassSpec spec = flexItemSpec(
        u"JEX::Common::UI::FlexCheckBox", u"JEX::Common::UI::FlexData", {},
        {flexProperty(ApiInfo(1), u"active", RW, u"bool"), flexProperty(ApiInfo(1), u"selected", RW, u"bool")}, {},
        {flexEvent(u"CheckChanged"), flexEvent(u"RClicked")});
    return spec;
}

std::unique_ptr<Class> FlexCheckBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), flexFactory<FlexCheckBoxObject>(), {});
    using T = FlexCheckBoxObject;
    flexBindPushed(*cls, u"active", &T::mActive);
    flexBindPushed(*cls, u"selected", &T::mSelected);
    return cls;
}

void FlexCheckBoxObject::onCloning(IJEXObject& clone) const {
    FlexDataObject::onCloning(clone);
    auto& c = static_cast<FlexCheckBoxObject&>(clone);
    c.mActive = mActive;
    c.mSelected = mSelected;
}

// --- the header columns ---

FlexHeaderObject::FlexHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name, FlexItemKind kind)
    : FlexDataObject(context, cls, name, kind) {
    lockColumn();
}

const ClassSpec& FlexHeaderObject::spec() {
    static const ClassSpec spec = flexItemSpec(
        u"JEX::Common::UI::FlexHeader", u"JEX::Common::UI::FlexData", {},
        {flexProperty(ApiInfo(1), u"icon", RW, u"int"), flexProperty(ApiInfo(1), u"numbered", RW, u"bool")},
        flexImageMethods(), {flexEvent(u"Clicked"), flexEvent(u"DoubleClicked"), flexEvent(u"RClicked")});
    return spec;
}

std::unique_ptr<Class> FlexHeaderObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<FlexHeaderObject>::make(c, k, name, FlexItemKind::Header));
        },
        {});
    using T = FlexHeaderObject;
    flexBindPushed(*cls, u"icon", &T::mIcon);
    flexBind<T>(
        *cls, u"numbered", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.mNumbered); },
        [](T& o, Variant&& v) {
            o.mNumbered = v.toBoolean();
            o.regSync();
        });
    flexBindImages<T>(*cls, &T::mIcons);
    return cls;
}

void FlexHeaderObject::onCloning(IJEXObject& clone) const {
    FlexDataObject::onCloning(clone);
    auto& c = static_cast<FlexHeaderObject&>(clone);
    c.mNumbered = mNumbered;
    c.mIcon = mIcon;
}

FlexGHeaderObject::FlexGHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name, FlexItemKind kind)
    : FlexHeaderObject(context, cls, name, kind) {}

const ClassSpec& FlexGHeaderObject::spec() {
    static const ClassSpec spec =
        flexItemSpec(u"JEX::Common::UI::FlexGroupHeader", u"JEX::Common::UI::FlexHeader", {},
                     {flexProperty(ApiInfo(1), u"groupCount", RW, u"int", Validator::Length())}, {}, {});
    return spec;
}

std::unique_ptr<Class> FlexGHeaderObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(
                Reference::Local<FlexGHeaderObject>::make(c, k, name, FlexItemKind::GroupHeader));
        },
        {});
    using T = FlexGHeaderObject;
    flexBind<T>(
        *cls, u"groupCount", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mGroupCount); },
        [](T& o, Variant&& v) {
            o.mGroupCount = v.toInteger();
            o.relayoutView();
        });
    return cls;
}

void FlexGHeaderObject::onCloning(IJEXObject& clone) const {
    FlexHeaderObject::onCloning(clone);
    static_cast<FlexGHeaderObject&>(clone).mGroupCount = mGroupCount;
}

FlexTHeaderObject::FlexTHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FlexGHeaderObject(context, cls, name, FlexItemKind::TreeHeader) {}

const ClassSpec& FlexTHeaderObject::spec() {
    static const ClassSpec spec = flexItemSpec(
        u"JEX::Common::UI::FlexTreeHeader", u"JEX::Common::UI::FlexGroupHeader",
        {flexEnum(u"BgStyle", EnumType::Enum,
                  {{u"BGSTYLE_INDENT", 0}, {u"BGSTYLE_NONE", 1}, {u"BGSTYLE_LINE", 2}, {u"BGSTYLE_PANEL", 3}, {u"BGSTYLE_FILL", 4}})},
        {flexProperty(ApiInfo(1), u"bgStyle", RW, u"int", flexRange(0, 4)),
         flexProperty(ApiInfo(1), u"foldable", RW, u"bool")},
        {}, {});
    return spec;
}

std::unique_ptr<Class> FlexTHeaderObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), flexFactory<FlexTHeaderObject>(), {});
    using T = FlexTHeaderObject;
    flexBind<T>(
        *cls, u"bgStyle", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mBgStyle); },
        [](T& o, Variant&& v) {
            o.mBgStyle = v.toInteger();
            o.invalidateLayout();
        });
    flexBind<T>(
        *cls, u"foldable", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.mFoldable); },
        [](T& o, Variant&& v) {
            o.mFoldable = v.toBoolean();
            o.invalidateLayout();
        });
    return cls;
}

// Copies the header's part and then its own, skipping the group header's copy.
void FlexTHeaderObject::onCloning(IJEXObject& clone) const {
    FlexHeaderObject::onCloning(clone);
    auto& c = static_cast<FlexTHeaderObject&>(clone);
    c.mGroupCount = mGroupCount;
    c.mFoldable = mFoldable;
    c.mBgStyle = mBgStyle;
}

// --- labels ---

FlexLabelObject::FlexLabelObject(ActorContext& context, const Class& cls, const symbol_t& name, FlexItemKind kind)
    : FlexDataObject(context, cls, name, kind) {}

const ClassSpec& FlexLabelObject::spec() {
    static const ClassSpec spec = flexItemSpec(
        u"JEX::Common::UI::FlexLabel", u"JEX::Common::UI::FlexData",
        {flexEnum(u"WrapMode", EnumType::Flag, {{u"WRAPMODE_WORD", 0}, {u"WRAPMODE_ANYWHERE", 1}})},
        {flexProperty(ApiInfo(1), u"icon", RW, u"int"),
         flexProperty(ApiInfo(1), u"wrapMode", RW, u"int", flexRange(0, 1), u"WrapMode")},
        flexImageMethods(), {flexEvent(u"Clicked"), flexEvent(u"RClicked"), flexEvent(u"DoubleClicked")});
    return spec;
}

std::unique_ptr<Class> FlexLabelObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<FlexLabelObject>::make(c, k, name, FlexItemKind::Label));
        },
        {});
    using T = FlexLabelObject;
    flexBindPushed(*cls, u"icon", &T::mIcon);
    flexBind<T>(
        *cls, u"wrapMode", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mWrapMode); },
        [](T& o, Variant&& v) {
            o.mWrapMode = v.toInteger();
            o.regSync();
        });
    flexBindImages<T>(*cls, &T::mIcons);
    return cls;
}

void FlexLabelObject::onCloning(IJEXObject& clone) const {
    FlexDataObject::onCloning(clone);
    auto& c = static_cast<FlexLabelObject&>(clone);
    c.mIcon = mIcon;
    c.mWrapMode = mWrapMode;
}

FlexILabelObject::FlexILabelObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FlexLabelObject(context, cls, name, FlexItemKind::IndentLabel) {}

const ClassSpec& FlexILabelObject::spec() {
    static const ClassSpec spec = flexItemSpec(
        u"JEX::Common::UI::FlexIndentLabel", u"JEX::Common::UI::FlexLabel", {},
        {flexProperty(ApiInfo(1), u"foldable", RW, u"bool"), flexProperty(ApiInfo(1), u"folding", RW, u"bool"),
         flexProperty(ApiInfo(1), u"indent", RW, u"bool"), flexProperty(ApiInfo(1), u"key", RW, u"str"),
         flexProperty(ApiInfo(1), u"parentKey", RW, u"str")},
        {}, {});
    return spec;
}

std::unique_ptr<Class> FlexILabelObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), flexFactory<FlexILabelObject>(), {});
    using T = FlexILabelObject;
    flexBind<T>(
        *cls, u"foldable", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.mFoldable); },
        [](T& o, Variant&& v) {
            o.mFoldable = v.toBoolean();
            o.invalidateLayout();
        });
    flexBind<T>(
        *cls, u"folding", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.mFolding); },
        [](T& o, Variant&& v) {
            o.mFolding = v.toBoolean();
            o.pushToCells(u"folding", Variant(flexBool(o.mFolding)));
            if (const Reference::Local<FlexViewObject> view = o.findView()) {
                view->regScrollInfo();
                view->regRelayout();
            }
        });
    flexBind<T>(
        *cls, u"indent", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.mIndent); },
        [](T& o, Variant&& v) {
            o.mIndent = v.toBoolean();
            o.relayoutView();
        });
    flexBindPushed(*cls, u"key", &T::mKey);
    flexBind<T>(
        *cls, u"parentKey", TypeInfo::String(false), [](T& o) { return flexStr(o.mParentKey); },
        [](T& o, Variant&& v) {
            o.mParentKey = v.toString();
            o.pushToCells(u"parentKey", Variant(flexStr(o.mParentKey)));
            o.relayoutView();
        });
    return cls;
}

void FlexILabelObject::onCloning(IJEXObject& clone) const {
    FlexLabelObject::onCloning(clone);
    auto& c = static_cast<FlexILabelObject&>(clone);
    c.mFoldable = mFoldable;
    c.mFolding = mFolding;
    c.mIndent = mIndent;
    c.mKey = mKey;
    c.mParentKey = mParentKey;
}

// --- FlexTextBox ---

FlexTextBoxObject::FlexTextBoxObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FlexDataObject(context, cls, name, FlexItemKind::TextBox) {}

const ClassSpec& FlexTextBoxObject::spec() {
    static const ClassSpec spec = flexItemSpec(
        u"JEX::Common::UI::FlexTextBox", u"JEX::Common::UI::FlexData",
        {flexEnum(u"AutoCursorMove", EnumType::Flag, {{u"MOVE_ENTER", 1}, {u"MOVE_MAXLENGTH", 2}}),
         flexEnum(u"InputMode", EnumType::Flag,
                  {{u"INPUT_STD", 0},
                   {u"INPUT_NUMERIC", 0x1},
                   {u"INPUT_ALPHA", 0x2},
                   {u"INPUT_SYMBOL", 0x4},
                   {u"INPUT_KANA", 0x8},
                   {u"INPUT_DNUMERIC", 0x10},
                   {u"INPUT_DALPHA", 0x20},
                   {u"INPUT_DSYMBOL", 0x40},
                   {u"INPUT_DKANA", 0x80},
                   {u"INPUT_DHIRA", 0x100},
                   {u"INPUT_DKANJI", 0x200},
                   {u"INPUT_HANKAKU", 0xF},
                   {u"INPUT_ZENKAKU", 0x3F0},
                   {u"INPUT_KANJI", 0x3B0},
                   {u"INPUT_MASK", 0x20000},
                   {u"INPUT_EXSPACE", 0x40000000}},
                  ApiInfo(8)),
         flexEnum(u"ImeMode", EnumType::Flag,
                  {{u"IME_STD", 0},
                   {u"IME_ALPHA", 0x2},
                   {u"IME_KANA", 0x8},
                   {u"IME_DALPHA", 0x20},
                   {u"IME_DKANA", 0x80},
                   {u"IME_DHIRA", 0x100},
                   {u"IME_CLOSE", 0x1000},
                   {u"IME_OPEN", 0x2000},
                   {u"IME_DISABLE", 0x4000}},
                  ApiInfo(8))},
        {flexProperty(ApiInfo(1), u"autoCursorMove", RW, u"int", flexRange(0, 3), u"AutoCursorMove"),
         flexProperty(ApiInfo(1), u"copyable", RW, u"bool"), flexProperty(ApiInfo(1), u"editable", RW, u"bool"),
         flexProperty(ApiInfo(1), u"imeMode", RW, u"int", flexRange(0, 32767), u"ImeMode"),
         flexProperty(ApiInfo(1), u"inputMode", RW, u"_any", makeInputModeValidator(), u"InputMode"),
         flexProperty(ApiInfo(1), u"maxLength", RW, u"int", Validator::Length()),
         flexProperty(ApiInfo(1), u"useEditChanged", RW, u"bool"), flexProperty(ApiInfo(8), u"overwrite", RW, u"bool")},
        {declareMethod(ApiInfo(1), u"setEditingText", MethodModifier::None, signature(u"void (str text)")),
         declareMethod(ApiInfo(1), u"getEditingText", MethodModifier::Constant, signature(u"str  ()")),
         declareMethod(ApiInfo(1), u"setSelection", MethodModifier::None, signature(u"void (int pos[, int len])")),
         declareMethod(ApiInfo(1), u"getSelection", MethodModifier::Constant, signature(u"int  ([bool lengthMode])"))},
        {flexEvent(u"BeginEdit"), flexEvent(u"EndEdit"), flexEvent(u"Clicked"), flexEvent(u"RClicked"),
         flexEvent(u"TextChanged", EventModel::Post), flexEvent(u"EditChanged", EventModel::Post)});
    return spec;
}

std::unique_ptr<Class> FlexTextBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), flexFactory<FlexTextBoxObject>(), {});
    using T = FlexTextBoxObject;
    flexBindStored(*cls, u"autoCursorMove", &T::mAutoCursorMove);
    flexBindStored(*cls, u"copyable", &T::mCopyable);
    flexBindPushed(*cls, u"editable", &T::mEditable);
    flexBindStored(*cls, u"imeMode", &T::mImeMode);
    flexBind<T>(
        *cls, u"inputMode", TypeInfo::Unspecified(), [](T& o) { return o.inputModeValue(); },
        [](T& o, Variant&& v) {
            if (const auto* pattern = dynamic_cast<const core::RegexPatternObject*>(v.object()))
                o.setInputMode(pattern->getQRegExp());
            else if (v.isPrimitive() && v.getPrimitive().isString())
                o.setInputMode(QRegularExpression(v.toQString()));
            else
                o.setInputMode(std::int64_t(v.toInteger()));
        });
    flexBind<T>(
        *cls, u"maxLength", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mMaxLength); },
        [](T& o, Variant&& v) {
            o.mMaxLength = v.toInteger();
            o.performSetMaxLength(o.mMaxLength);
        });
    flexBindStored(*cls, u"useEditChanged", &T::mUseEditChanged);
    flexBind<T>(
        *cls, u"overwrite", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.isOverwrite()); },
        [](T& o, Variant&& v) { o.setOverwrite(v.toBoolean()); }, 8);
    const auto bindVirtual = [&](const char16_t* name, auto call) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [call](IJEXObject* o, std::vector<Variant>&& args) { return call(*static_cast<T*>(o), std::move(args)); },
            NodeType::Normal);
    };
    bindVirtual(u"getEditingText", [](T& o, std::vector<Variant>&& a) { return o.fncGetEditingText(std::move(a)); });
    bindVirtual(u"setEditingText", [](T& o, std::vector<Variant>&& a) { return o.fncSetEditingText(std::move(a)); });
    bindVirtual(u"setSelection", [](T& o, std::vector<Variant>&& a) { return o.fncSetSelection(std::move(a)); });
    bindVirtual(u"getSelection", [](T& o, std::vector<Variant>&& a) { return o.fncGetSelection(std::move(a)); });
    return cls;
}

void FlexTextBoxObject::onCloning(IJEXObject& clone) const {
    FlexDataObject::onCloning(clone);
    auto& c = static_cast<FlexTextBoxObject&>(clone);
    c.mAutoCursorMove = mAutoCursorMove;
    c.mMaxLength = mMaxLength;
    c.mEditable = mEditable;
    c.mCopyable = mCopyable;
    c.mImeMode = mImeMode;
    c.mInputMode = mInputMode;
    // A clone in the pattern mode keeps the pattern, or it would accept anything.
    c.mInputPattern = mInputPattern;
    c.inputValidator().setRegularExpression(mInputPattern);
}

// --- FlexListBox ---

FlexListBoxObject::FlexListBoxObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FlexDataObject(context, cls, name, FlexItemKind::ListBox) {}

const ClassSpec& FlexListBoxObject::spec() {
    static const ClassSpec spec = flexItemSpec(
        u"JEX::Common::UI::FlexListBox", u"JEX::Common::UI::FlexData",
        {flexEnum(u"FunctionKeyType", EnumType::Enum,
                  {{u"KEY_STD", 0},      {u"KEY_TAB", 1},        {u"KEY_ENTER", 2},      {u"KEY_F01", 3},
                   {u"KEY_F02", 4},      {u"KEY_F03", 5},        {u"KEY_F04", 6},        {u"KEY_F05", 7},
                   {u"KEY_F06", 8},      {u"KEY_F07", 9},        {u"KEY_F08", 10},       {u"KEY_F09", 11},
                   {u"KEY_F10", 12},     {u"KEY_F11", 13},       {u"KEY_F12", 14},       {u"KEY_ESC", 15},
                   {u"KEY_HOME", 16},    {u"KEY_END", 37},       {u"KEY_PAGEUP", 17},    {u"KEY_PAGEDOWN", 18},
                   {u"KEY_S_TAB", 19},   {u"KEY_S_ENTER", 20},   {u"KEY_S_F01", 21},     {u"KEY_S_F02", 22},
                   {u"KEY_S_F03", 23},   {u"KEY_S_F04", 24},     {u"KEY_S_F05", 25},     {u"KEY_S_F06", 26},
                   {u"KEY_S_F07", 27},   {u"KEY_S_F08", 28},     {u"KEY_S_F09", 29},     {u"KEY_S_F10", 30},
                   {u"KEY_S_F11", 31},   {u"KEY_S_F12", 32},     {u"KEY_S_ESC", 33},     {u"KEY_S_HOME", 34},
                   {u"KEY_S_END", 38},   {u"KEY_S_PAGEUP", 35},  {u"KEY_S_PAGEDOWN", 36}})},
        {flexProperty(ApiInfo(1), u"active", RW, u"bool"), flexProperty(ApiInfo(1), u"autoCursorMove", RW, u"bool"),
         flexProperty(ApiInfo(1), u"dropdownKey", RW, u"int", Validator::GreaterEqual(std::int64_t(0)), u"FunctionKeyType"),
         flexProperty(ApiInfo(1), u"inactivefgColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
         flexProperty(ApiInfo(1), u"keySelect", RW, u"bool"), flexProperty(ApiInfo(1), u"listData", RW, u"str")},
        {}, {flexEvent(u"Clicked"), flexEvent(u"DoubleClicked"), flexEvent(u"RClicked"), flexEvent(u"SelectChanged")});
    return spec;
}

std::unique_ptr<Class> FlexListBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), flexFactory<FlexListBoxObject>(), {});
    using T = FlexListBoxObject;
    flexBind<T>(
        *cls, u"listData", TypeInfo::String(false), [](T& o) { return flexStr(o.mListData); },
        [](T& o, Variant&& v) { o.setListData(v.toString()); });
    flexBindPushed(*cls, u"active", &T::mActive);
    flexBindStored(*cls, u"autoCursorMove", &T::mAutoCursorMove);
    flexBind<T>(
        *cls, u"dropdownKey", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mDropdownKey); },
        [](T& o, Variant&& v) { o.mDropdownKey = std::int32_t(v.toInteger()); });
    flexBindStored(*cls, u"keySelect", &T::mKeySelect);
    flexBind<T>(
        *cls, u"inactiveFgColor", TypeInfo::Unspecified(),
        [](T& o) { return Variant(ColorObject::fromQColor(o.context(), o.mInactiveFgColor)); },
        [](T& o, Variant&& v) {
            o.mInactiveFgColor = ColorObject::convertToQColor(v);
            o.regSync();
        });
    return cls;
}

QStringList FlexListBoxObject::parseListItem(const QString& text) {
    QStringList out;
    const int n = text.size();
    const auto escaped = [&](int i) { return text[i] == QLatin1Char('\\') && i + 1 < n && (text[i + 1] == QLatin1Char('"') || text[i + 1] == QLatin1Char(',')); };
    int i = 0;
    while (i < n) {
        QString entry;
        if (text[i] == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        entry += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (escaped(i))
                    ++i;
                entry += text[i];
            }
            out << entry;
            // After a quoted entry only a comma at once continues the list.
            if (i < n && text[i] == QLatin1Char(',')) {
                ++i;
                continue;
            }
            break;
        }
        for (; i < n && text[i] != QLatin1Char(','); ++i) {
            if (escaped(i))
                ++i;
            entry += text[i];
        }
        out << entry;
        if (i < n)
            ++i;
    }
    return out;
}

void FlexListBoxObject::onCloning(IJEXObject& clone) const {
    FlexDataObject::onCloning(clone);
    auto& c = static_cast<FlexListBoxObject&>(clone);
    c.mActive = mActive;
    c.mAutoCursorMove = mAutoCursorMove;
    c.mKeySelect = mKeySelect;
    c.mListData = mListData;
    c.mListItems = mListItems;
}

} // namespace jex::objects::ui
