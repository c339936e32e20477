// The editor base: its declaration, the commit protocol with "Validate", the focus and key
// handling that decides, the shared settings and the native-position conversions.

#include <jex_ui/objects/edit_object.h>
#include <jex_ui/widgets/plain_text_flags.h>

#include <jex_ui/objects/root_object.h>
#include <jex_ui/widgets/input_method.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/handler_guard.h>

#include <jex/types/codepage.h>
#include <jex/types/mbcs.h>

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QTimer>

#include <any>
#include <initializer_list>
#include <functional>
#include <utility>

namespace jex::objects::ui {

EditObject::EditObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : FocusObject(context, cls, subType) {}

EditObject::~EditObject() = default;

namespace {

constexpr const char16_t* kEditObjectName = u"JEX::Common::UI::EditObject";

ConstantSpec editConstant(const char16_t* name, std::int64_t value) {
    return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
}

// The designer's alignment choices of both axes: "ide.<axis>.<choice>.value" and ".text".
ClassSpec::Metadata editAlignAnnotations() {
    ClassSpec::Metadata annotations;
    const auto axis = [&annotations](const QString& name, std::initializer_list<std::pair<const char*, const char*>> choices) {
        const auto key = [&name](const QString& rest) { return qname_t::fromString(string_t(QStringLiteral("ide.") + name + rest)); };
        annotations.emplace(key(QStringLiteral(".allow")), std::any(true));
        annotations.emplace(key(QStringLiteral(".property")), std::any(string_t(name)));
        std::int64_t value = 0;
        for (const auto& [choice, text] : choices) {
            const QString prefix = QLatin1Char('.') + QLatin1String(choice);
            annotations.emplace(key(prefix + QStringLiteral(".value")), std::any(value++));
            annotations.emplace(key(prefix + QStringLiteral(".text")), std::any(string_t(QLatin1String(text))));
        }
    };
    axis(QStringLiteral("horizontalAlign"),
         {{"std", "ALIGN_STD"}, {"left", "ALIGN_LEFT"}, {"center", "ALIGN_CENTER"}, {"right", "ALIGN_RIGHT"}});
    axis(QStringLiteral("verticalAlign"),
         {{"std", "ALIGN_STD"}, {"top", "ALIGN_TOP"}, {"middle", "ALIGN_MIDDLE"}, {"bottom", "ALIGN_BOTTOM"}});
    return annotations;
}

} // namespace

const ClassSpec& EditObject::spec() {
    using MM = MethodModifier;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(kEditObjectName), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable | ClassFeature::Abstract,
        {
            EnumSpec(ApiInfo(1), sym(u"ImeMode"), EnumType::Flag,
                     {editConstant(u"IME_STD", 0), editConstant(u"IME_ALPHA", 2), editConstant(u"IME_KANA", 8),
                      editConstant(u"IME_DALPHA", 32), editConstant(u"IME_DKANA", 128),
                      editConstant(u"IME_DHIRA", 256), editConstant(u"IME_CLOSE", 4096),
                      editConstant(u"IME_OPEN", 8192), editConstant(u"IME_DISABLE", 0x4000)}),
            EnumSpec(ApiInfo(1), sym(u"ValidateCode"), EnumType::Enum,
                     {editConstant(u"VALIDATE_ACCEPT", 0), editConstant(u"VALIDATE_REJECT", 1),
                      editConstant(u"VALIDATE_REVERT", 2)}),
        },
        {},
        {
            declareMethod(ApiInfo::hidden(5), u"<nativePosToUnicodePos>", MM::Constant,
                          {signature(u"int  (native_str nativeStr[, int pos])")}),
            declareMethod(ApiInfo::hidden(5), u"<unicodePosToNativePos>", MM::Constant,
                          {signature(u"int  (str unicodeStr[, int pos])")}),
        },
        {
            declareProperty(ApiInfo(1), u"autoTab", RW, u"bool"),
            declareProperty(ApiInfo(1), u"copyable", RW, u"bool"),
            declareProperty(ApiInfo(1), u"editable", RW, u"bool"),
            declareProperty(ApiInfo(1), u"imeMode", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(0x7FFF)),
                            u"enum:ImeMode"),
            declareProperty(ApiInfo(1), u"value", RW, u"_prim"),
            declareProperty(ApiInfo(1), u"horizontalAlign", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(3)),
                            u"enum:HorizontalAlign"),
            declareProperty(ApiInfo(1), u"verticalAlign", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(3)),
                            u"enum:VerticalAlign"),
            declareProperty(ApiInfo(1), u"maxLength", RW, u"int", Validator::Length()),
            declareProperty(ApiInfo(1), u"contextMenu", RW, u"bool"),
            declareProperty(ApiInfo(1), u"useEditChanged", RW, u"bool"),
            declareProperty(ApiInfo(4), u"emptyValidation", RW, u"bool"),
            declareProperty(ApiInfo(8), u"overwrite", RW, u"bool"),
            declareProperty(ApiInfo::hidden(8), u"<showCaret>", RW, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"setSelection", MM::None, {signature(u"void (int pos[, int len])")}),
            declareMethod(ApiInfo(1), u"getSelection", MM::Constant, {signature(u"int  ([bool lengthMode])")}),
            declareMethod(ApiInfo(1), u"setEditingText", MM::None, {signature(u"void (str text)")}),
            declareMethod(ApiInfo(1), u"getEditingText", MM::Constant, {signature(u"str  ()")}),
            declareMethod(ApiInfo(1), u"clear", MM::None, {signature(u"void ()")}),
        },
        {
            EventSpec(ApiInfo(1), sym(u"Touch"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"MaxLengthReached"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Validate"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"EditChanged"), EventModel::Send),
        },
        sym(u"value"),
        editAlignAnnotations());
    return spec;
}

std::unique_ptr<Class> EditObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> EditObject& { return *dynamic_cast<EditObject*>(o); };
    const auto boolean = [](bool value) { return Variant(Primitive::Boolean(value)); };
    const auto integer = [](std::int64_t value) { return Variant(Primitive::Integer(value)); };
    // Every accessor but the two stored switches reaches the subclass's override.
    cls->registerMemberProperty(
        sym(u"value"), 1, [of](IJEXObject* o) { return of(o).value(); },
        [of](IJEXObject* o, Variant&& v) { of(o).setValue(v); }, TypeInfo::Unspecified(), N);
    const auto flag = [&](const char16_t* name, ApiVersion since, bool (*get)(const EditObject&),
                          void (*set)(EditObject&, bool)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), since, [of, boolean, get](IJEXObject* o) { return boolean(get(of(o))); },
            [of, set](IJEXObject* o, Variant&& v) { set(of(o), v.toBoolean()); }, TypeInfo::Boolean(false), N);
    };
    flag(
        u"autoTab", 1, [](const EditObject& e) { return e.autoTab(); }, [](EditObject& e, bool v) { e.setAutoTab(v); });
    flag(
        u"copyable", 1, [](const EditObject& e) { return e.isCopyable(); },
        [](EditObject& e, bool v) { e.setCopyable(v); });
    flag(
        u"editable", 1, [](const EditObject& e) { return e.isEditable(); },
        [](EditObject& e, bool v) { e.setEditable(v); });
    flag(
        u"contextMenu", 1, [](const EditObject& e) { return e.isContextMenuEnable(); },
        [](EditObject& e, bool v) { e.enableContextMenu(v); });
    flag(
        u"useEditChanged", 1, [](const EditObject& e) { return e.mUseEditChanged; },
        [](EditObject& e, bool v) { e.mUseEditChanged = v; });
    flag(
        u"emptyValidation", 4, [](const EditObject& e) { return e.mEmptyValidation; },
        [](EditObject& e, bool v) { e.mEmptyValidation = v; });
    flag(
        u"overwrite", 8, [](const EditObject& e) { return e.isOverwrite(); },
        [](EditObject& e, bool v) { e.setOverwrite(v); });
    flag(
        u"<showCaret>", 8, [](const EditObject& e) { return e.isCaretShown(); },
        [](EditObject& e, bool v) { e.setShowCaret(v); });
    const auto number = [&](const char16_t* name, std::int64_t (*get)(const EditObject&),
                            void (*set)(EditObject&, std::int64_t)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1, [of, integer, get](IJEXObject* o) { return integer(get(of(o))); },
            [of, set](IJEXObject* o, Variant&& v) { set(of(o), v.toPrimitive().toInteger()); },
            TypeInfo::Integer(false), N);
    };
    number(
        u"imeMode", [](const EditObject& e) { return std::int64_t(e.imeMode()); },
        [](EditObject& e, std::int64_t v) { e.setImeMode(constants::ImeMode(v)); });
    number(
        u"horizontalAlign", [](const EditObject& e) { return e.horizontalAlign(); },
        [](EditObject& e, std::int64_t v) { e.setHorizontalAlign(v); });
    number(
        u"verticalAlign", [](const EditObject& e) { return e.verticalAlign(); },
        [](EditObject& e, std::int64_t v) { e.setVerticalAlign(v); });
    number(
        u"maxLength", [](const EditObject& e) { return e.maxLength(); },
        [](EditObject& e, std::int64_t v) { e.setMaxLength(v); });

    cls->registerMemberMethod(
        sym(u"setSelection"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
            const std::int64_t pos = args.empty() ? 0 : args[0].toInteger();
            const std::int64_t len = args.size() < 2 || args[1].isVoid() ? 0 : std::int32_t(args[1].toInteger());
            of(o).requestSelection(pos, len);
            return Variant();
        },
        N);
    cls->registerMemberMethod(
        sym(u"getSelection"), 1,
        [of, integer](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
            const bool lengthMode = !args.empty() && !args[0].isVoid() && args[0].toBoolean();
            return integer(of(o).selection(lengthMode));
        },
        N);
    cls->registerMemberMethod(
        sym(u"setEditingText"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
            of(o).setEditingText(args.empty() ? string_t() : args[0].toString());
            return Variant();
        },
        N);
    // A native-string editor hands its text over in the native code page.
    cls->registerMemberMethod(
        sym(u"getEditingText"), 1,
        [of](IJEXObject* o, std::vector<Variant>&&) -> Variant {
            const string_t text = of(o).editingText();
            if (o->subType() == Primitive::Type::NativeString)
                return Variant(Primitive::NativeString(text.toStdString()));
            return Variant(Primitive::String(text));
        },
        N);
    cls->registerMemberMethod(
        sym(u"clear"), 1,
        [of](IJEXObject* o, std::vector<Variant>&&) -> Variant {
            of(o).clear();
            return Variant();
        },
        N);
    cls->registerStaticMethod(sym(u"<nativePosToUnicodePos>"), 5,
                              [integer](ActorContext&, std::vector<Variant>&& args) -> Variant {
                                  const std::string text = args.empty() ? std::string() : args[0].toNativeString();
                                  const std::int64_t pos = args.size() < 2 || args[1].isVoid() ? -1 : args[1].toInteger();
                                  return integer(nativePosToUnicodePos(text, pos));
                              });
    cls->registerStaticMethod(sym(u"<unicodePosToNativePos>"), 5,
                              [integer](ActorContext&, std::vector<Variant>&& args) -> Variant {
                                  const string_t text = args.empty() ? string_t() : args[0].toString();
                                  const std::int64_t pos = args.size() < 2 || args[1].isVoid() ? -1 : args[1].toInteger();
                                  return integer(unicodePosToNativePos(text, pos));
                              });
    return cls;
}

bool EditObject::decide() {
    if (mDeciding)
        return true;
    const Reference::Local<EditObject> keep = self();
    mDeciding = true;
    const bool accepted = decideImpl();
    mDeciding = false;
    return accepted;
}

void EditObject::setEditable(bool editable) {
    if (mImeMode == constants::IME_DISABLE && editable)
        setImeMode(constants::IME_DISABLE);
}

void EditObject::setImeMode(constants::ImeMode mode) {
    mImeMode = mode;
    if (QWidget* own = widget())
        own->setAttribute(Qt::WA_InputMethodEnabled, mode != constants::IME_DISABLE);
}

bool EditObject::isContextMenuEnable() const {
    const QWidget* own = widget();
    return own && own->contextMenuPolicy() != Qt::NoContextMenu;
}

void EditObject::enableContextMenu(bool on) {
    if (QWidget* own = widget())
        own->setContextMenuPolicy(on ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

std::int64_t EditObject::nativePosToUnicodePos(const std::string& nativeText, std::int64_t pos) {
    if (pos < 0)
        return 0;
    const std::size_t bytes = std::min<std::size_t>(std::size_t(pos), nativeText.size());
    return fromLocal8(nativeText.data(), bytes).size();
}

std::int64_t EditObject::unicodePosToNativePos(const string_t& text, std::int64_t pos) {
    if (pos < 0)
        return 0;
    return std::int64_t(toLocal8(text.q_str().left(int(std::min<std::int64_t>(pos, text.q_str().size())))).size());
}

QString EditObject::cutToMaxLength(const QString& text, std::int64_t maxLength, bool native) {
    if (maxLength <= 0)
        return text;
    if (native)
        return fromLocal8(cutNativeText(toLocal8(text), std::size_t(maxLength)));
    if (text.size() <= maxLength)
        return text;
    // A character outside the BMP that the limit would cut in two is left out whole.
    const int cut = int(maxLength);
    return text.left(text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate() ? cut - 1 : cut);
}

std::string EditObject::cutNativeText(const std::string& bytes, std::size_t limit) {
    if (bytes.size() <= limit)
        return bytes;
    const auto* start = reinterpret_cast<const unsigned char*>(bytes.c_str());
    const unsigned char* end = start;
    while (*end) {
        const unsigned char* next = Mbcs::mbsinc(end);
        if (std::size_t(next - start) > limit)
            break;
        end = next;
    }
    // A UTF-8 character is no double-byte one: where the walk stopped inside one, it goes whole.
    return bytes.substr(0, characterStart(bytes, std::size_t(end - start)));
}

Qt::Alignment EditObject::horizontalQtAlignment(std::int64_t align, Primitive::Type subType) {
    const bool numeric = subType == Primitive::Type::Number || subType == Primitive::Type::Fixed;
    return horizontalTextAlignment(align, numeric ? Qt::AlignRight : Qt::AlignLeft);
}

Qt::Alignment EditObject::verticalQtAlignment(std::int64_t align) {
    static const Qt::Alignment kFlags[] = {Qt::AlignTop, Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return kFlags[align & 3];
}

void EditObject::customizeMenu(QMenu* menu) {
    if (!menu)
        return;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    const QString cutText = QLineEdit::tr("Cu&t");
    const QString copyText = QLineEdit::tr("&Copy");
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(cutText))
            cut = action;
        if (action->text().startsWith(copyText))
            copy = action;
    }
    if (cut)
        menu->removeAction(cut);
    if (copy)
        menu->removeAction(copy);
}

namespace {

// Calls back after every focus-in of the widget it watches, once the focus change is over.
class EditFocusInWatcher final : public QObject {
public:
    EditFocusInWatcher(QWidget* watched, std::function<void()> focused)
        : QObject(watched), mFocused(std::move(focused)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, watched, mFocused);
        return false;
    }

private:
    std::function<void()> mFocused;
};

} // namespace

// The input method follows the mode after every focus-in, and only then.
void EditObject::onInstancing() {
    FocusObject::onInstancing();
    QWidget* own = widget();
    if (!own)
        return;
    const Handle::Id id = handleId();
    own->installEventFilter(new EditFocusInWatcher(own, [id] {
        // The widget outlives the actor while it is torn down (focus moves as widgets go): no
        // input method is left to set.
        if (!ReferenceManager::isValidReferenceManagerId(id.tag()))
            return;
        const Reference::Local<EditObject> object(id);
        if (object)
            runInContext(object->context(), [&] { InputMethodController::setImeMode(object->mImeMode); });
    }));
}

void EditObject::onCloning(IJEXObject& clone) const {
    FocusObject::onCloning(clone);
    auto& target = dynamic_cast<EditObject&>(clone);
    target.setValue(value());
    target.setAutoTab(autoTab());
    target.setCopyable(isCopyable());
    target.setEditable(isEditable());
    target.setImeMode(imeMode());
    target.setHorizontalAlign(horizontalAlign());
    target.setVerticalAlign(verticalAlign());
    target.setMaxLength(maxLength());
    target.enableContextMenu(isContextMenuEnable());
    target.mUseEditChanged = mUseEditChanged;
    target.mEmptyValidation = mEmptyValidation;
}

// Every move reaches the widget too, so that dragging selects.
bool EditObject::performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    DisplayObject::performOnMouseMove(pos, mods, buttons);
    return false;
}

namespace {

bool matchesEditKey(std::int64_t key, Qt::KeyboardModifiers mods, QKeySequence::StandardKey standard) {
    const QKeySequence pressed(int(key) | int(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                      Qt::MetaModifier)));
    for (const QKeySequence& binding : QKeySequence::keyBindings(standard))
        if (binding == pressed)
            return true;
    return false;
}

} // namespace

// A function key other than Home and End decides before the widget sees it.
bool EditObject::performOnKeyPressTypingTabs(std::int64_t key, Qt::KeyboardModifiers mods) {
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return EditObject::performOnKeyPress(key, mods);
    const std::int64_t tab = std::int64_t(constants::FunctionKeyType::KEY_TAB);
    const std::int64_t backtab = std::int64_t(constants::FunctionKeyType::KEY_S_TAB);
    if (key == Qt::Key_Tab && (nextTabKey() == tab || prevTabKey() == tab))
        return EditObject::performOnKeyPress(key, mods);
    if (key == Qt::Key_Backtab && (nextTabKey() == backtab || prevTabKey() == backtab))
        return EditObject::performOnKeyPress(key, mods);
    return sendKeyDownEvent(key, mods);
}

bool EditObject::performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) {
    if (FocusObject::performOnKeyPress(key, mods))
        return true;
    if (!mCopyable && (matchesEditKey(key, mods, QKeySequence::Copy) || matchesEditKey(key, mods, QKeySequence::Cut)))
        return true;
    using FK = constants::FunctionKeyType;
    switch (FK(functionKeyFromKeyCode(context(), key, mods))) {
    case FK::KEY_STD:
    case FK::KEY_HOME:
    case FK::KEY_S_HOME:
    case FK::KEY_END:
    case FK::KEY_S_END:
        break;
    default:
        decide();
    }
    return false;
}

QBrush EditObject::standardBgColor() const {
    return QBrush(QGuiApplication::palette().color(QPalette::Base));
}

// Null once the actor's tree is torn down: a focused editor then loses the focus as its widget
// leaves, and nothing is decided any more.
RootObject* EditObject::editRoot() const {
    const Reference::Local<IJEXObject> root(context().rootObjectId());
    return root ? dynamic_cast<RootObject*>(root.get()) : nullptr;
}

bool EditObject::focusChangeIgnored(std::int64_t reason) const {
    const RootObject* root = editRoot();
    return reason == Qt::PopupFocusReason || !root || root->isValidating();
}

void EditObject::setRootValidating(bool validating) const {
    if (RootObject* root = editRoot())
        root->setValidating(validating);
}

void EditObject::performOnGetFocus(std::int64_t reason) {
    if (reason == kRefocusReason || focusChangeIgnored(reason))
        return;
    FocusObject::performOnGetFocus(reason);
    restoreSelection();
}

void EditObject::performOnLostFocus(std::int64_t reason) {
    if (focusChangeIgnored(reason))
        return;
    if (decide()) {
        FocusObject::performOnLostFocus(reason);
        restoreSelection();
    } else {
        delaySetFocus();
    }
}

// At the end of the chain the tab key only decides.
bool EditObject::moveFocusOn(bool forward, std::int64_t key) {
    QWidget* target = forward ? nextWidgetInFocusChain() : previousWidgetInFocusChain();
    if (!target) {
        decide();
        return true;
    }
    if (autoTabFocus())
        moveFocusTo(target, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else
        sendFocusOperation(forward ? 1 : 2, key);
    return true;
}

bool EditObject::performTabKey(std::int64_t key, Qt::KeyboardModifiers mods) {
    const std::int64_t functionKey = functionKeyFromKeyCode(context(), key, mods);
    if (functionKey == std::int64_t(constants::FunctionKeyType::KEY_STD) || !parentDisplayObject())
        return false;
    if (functionKey == nextTabKey())
        return moveFocusOn(true, key);
    if (functionKey == prevTabKey())
        return moveFocusOn(false, key);
    return false;
}

bool EditObject::performObjectKey(std::int64_t key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Tab)
        return moveFocusOn(true, key);
    if (key == Qt::Key_Backtab)
        return moveFocusOn(false, key);
    return false;
}

void EditObject::requestSelection(std::int64_t pos, std::int64_t len) {
    if (isHandlingFocusChange()) {
        mHasPendingSelection = true;
        mPendingSelectionPos = pos;
        mPendingSelectionLen = len;
        return;
    }
    setSelection(pos, len);
}

// The re-focus carries a reason no editor answers, so it neither decides nor raises GetFocus.
void EditObject::delaySetFocus() {
    QWidget* own = widget();
    if (!own)
        return;
    setRootValidating(true);
    const Handle::Id id = handleId();
    QTimer::singleShot(0, own, inContext<EditObject>(id, [](EditObject& o) {
                           if (QWidget* w = o.widget())
                               refocus(w);
                           if (o.mHasPendingSelection) {
                               o.mHasPendingSelection = false;
                               o.setSelection(o.mPendingSelectionPos, o.mPendingSelectionLen);
                           }
                           o.setRootValidating(false);
                       }));
}

void EditObject::restoreSelection() {
    QWidget* own = widget();
    if (!mHasPendingSelection || !own)
        return;
    mHasPendingSelection = false;
    const std::int64_t pos = mPendingSelectionPos;
    const std::int64_t len = mPendingSelectionLen;
    const Handle::Id id = handleId();
    QTimer::singleShot(0, own, inContext<EditObject>(id, [pos, len](EditObject& o) { o.setSelection(pos, len); }));
}

void EditObject::performOnTouch() {
    raiseEvent(u"Touch", {});
}

void EditObject::performOnMaxlengthReached(bool autoTabAllowed) {
    raiseEvent(u"MaxLengthReached", {});
    if (!mAutoTab || !autoTabAllowed)
        return;
    if (QWidget* next = nextWidgetInFocusChain()) {
        if (autoTabFocus())
            next->setFocus(Qt::TabFocusReason);
        else
            sendFocusOperation(1, Qt::Key_Tab);
    }
}

// Asked from inside the widget's own input handling (a focus change, a committed edit): a
// handler's error is reported here and the value is taken, as without a handler.
constants::ValidateCode EditObject::performOnValidate(const Primitive& current, const Primitive& proposed) {
    setRootValidating(true);
    const constants::ValidateCode code =
        guardHandler(context().appContext(), constants::VALIDATE_ACCEPT, [&] {
            const IJEXObject::EventResult result = IJEXObject::sendEvent(
                LocalReference(self()), sym(u"Validate"),
                {{sym(u"currentValue"), Variant(current)}, {sym(u"newValue"), Variant(proposed)}}, nullptr);
            if (result.first && !result.second.isVoid())
                return constants::ValidateCode(result.second.toPrimitive().toInteger());
            return constants::VALIDATE_ACCEPT;
        });
    if (code == constants::VALIDATE_REVERT)
        updateValue(true);
    if (code != constants::VALIDATE_ACCEPT)
        requestSelection(0, -1);
    setRootValidating(false);
    return code;
}

void EditObject::performOnEditChanged() {
    if (mUseEditChanged)
        raiseEvent(u"EditChanged", {});
}

} // namespace jex::objects::ui
