// The ComboBox: its declaration, the value and its list mode, committing typed text, the input
// modes of the edit line, the rows of its items, the drop-down key and the events of a choice.

#include <jex_ui/objects/combo_box_object.h>

#include <jex_ui/objects/combo_item_object.h>
#include <jex_ui/widgets/completion_list_keys.h>
#include <jex_ui/widgets/pattern_validator.h>

#include "base/ui_declaration.h"
#include "objects/fusion_face.h"
#include <jexrt/runtime/in_context.h>

#include <jex_core/objects/regex_pattern_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/widgets/line_edit_length.h>

#include <jex/types/codepage.h>
#include <jex/types/mbcs.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include <any>

namespace jex::objects::ui {

namespace {

constexpr const char16_t* kComboBoxName = u"JEX::Common::UI::ComboBox";
// F4, the standard key of the list: KEY_F01 is 3.
constexpr std::int64_t kKeyF04 = std::int64_t(constants::FunctionKeyType::KEY_F01) + 3;

ConstantSpec comboConstant(ApiVersion since, const char16_t* name, std::int64_t value) {
    return ConstantSpec(ApiInfo(since), symbol_t(string_t(name)), Primitive::Integer(value));
}

} // namespace

ComboBoxObject::ComboBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : EditObject(context, cls, subType) {
    Mbcs::initialize(context.localeManager().locale());
    auto* box = new QJEXComboBox();
    mWidget = box;
    setWidget(box);
    box->setFocusPolicy(Qt::StrongFocus);
    auto* style = new QJEXComboBoxStyle(nullptr);
    style->setParent(box);
    box->setStyle(style);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEditable(true);
    makeEditLine();
    setMaxVisibleItems(10);
    installListValidator();
    if (isFusionLook(context)) {
        box->setFusionLook(true);
        box->setItemDelegate(new QJEXComboItemDelegate(box));
    }
    // Both backgrounds start standard, as a switch of the kind of box leaves them: a disabled
    // box's field shows the disabled palette's colour.
    setBgColor(QBrush(QColor(0, 0, 0, 0)));
    setInactiveBgColor(QBrush(QColor(0, 0, 0, 0)));

    const Handle::Id id = handleId();
    const auto guarded = [id](auto action) { return inContext<ComboBoxObject>(id, action); };
    QObject::connect(box, qOverload<int>(&QComboBox::currentIndexChanged), box,
                     guarded([](ComboBoxObject& o, int) { o.performOnSelect(); }));
    QObject::connect(box, &QComboBox::editTextChanged, box,
                     guarded([](ComboBoxObject& o, const QString& text) { o.performOnEdited(text); }));
    QObject::connect(box, &QJEXComboBox::focusIn, box,
                     guarded([](ComboBoxObject& o, jex::int_t reason) { o.performOnFocusIn(reason); }));
}

ComboBoxObject::~ComboBoxObject() {
    delete mShiftF10Overrider.data();
}

const ClassSpec& ComboBoxObject::spec() {
    using Rule = ConnectionRule::Rule;
    using Type = ConnectionRule::Type;
    using Condition = ConnectionRule::Condition;
    using ChildrenRuleSet = ConnectionRule::ChildrenRuleSet;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto c = comboConstant;
    static const ClassSpec spec(
        ApiInfo(1), className(kComboBoxName), className(u"JEX::Common::UI::EditObject"), {}, ClassFeature::Cloneable,
        {},
        {ChildrenRuleSet(Condition(), {Rule(className(u"JEX::Common::UI::ComboItem")),
                                       Rule(className(u"JEX::Common::UI::WindowObject")),
                                       Rule(className(u"JEX::Common::UI::DisplayObject"), Type::NotInstanceOf)})},
        {
            EnumSpec(ApiInfo(1), sym(u"SelectionMode"), EnumType::Enum,
                     {c(1, u"MODE_STD", 0), c(1, u"MODE_NOCASE", 1), c(1, u"MODE_CLEARABLE", 2)}),
            EnumSpec(ApiInfo(6), sym(u"ElideMode"), EnumType::Enum,
                     {c(6, u"ELIDE_LEFT", 0), c(6, u"ELIDE_RIGHT", 1), c(6, u"ELIDE_MIDDLE", 2), c(6, u"ELIDE_NONE", 3)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"listIndex", RW, u"int"),
            declareProperty(ApiInfo(1), u"dropdownWidth", RW, u"int",
                            Validator::Range(std::int64_t(0), std::int64_t(32767))),
            declareProperty(ApiInfo(1), u"dropdownKey", RW, u"int", Validator::GreaterEqual(std::int64_t(0)),
                            u"enum:FunctionKeyType"),
            declareProperty(ApiInfo(1), u"selectionMode", RW, u"int", Validator::BitRange(3), u"enum:SelectionMode"),
            declareProperty(ApiInfo(1), u"maxVisibleItems", RW, u"int"),
            declareProperty(ApiInfo::hidden(4), u"inputMode", RW, u"_any"),
            declareProperty(ApiInfo::hidden(5), u"selectOnWheel", RW, u"bool"),
            declareProperty(ApiInfo(6), u"textElideMode", RW, u"int",
                            Validator::Range(std::int64_t(0), std::int64_t(3)), u"enum:ElideMode"),
        },
        {declareMethod(ApiInfo(1), u"show", MethodModifier::None, {signature(u"void ([bool show])")})}, {},
        symbol_t(),
        {
            {className(u"ide.placeable"), std::any(true)},
            {className(u"ide.child.allow"), std::any(std::vector<qname_t>{className(u"JEX::Common::UI::ComboItem"),
                                                                         className(u"JEX::Common::UI::WindowObject")})},
            {className(u"ide.child.classname"), std::any(string_t(u"JEX::Common::UI::ComboItem"))},
            {className(u"ide.child.objectname"), std::any(string_t(u"item"))},
            {className(u"ide.child.isarray"), std::any(true)},
            {className(u"ide.child.count"), std::any(std::int64_t(1))},
        });
    return spec;
}

std::unique_ptr<Class> ComboBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ComboBoxObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> ComboBoxObject& { return *dynamic_cast<ComboBoxObject*>(o); };
    const auto integer = [](std::int64_t v) { return Variant(Primitive::Integer(v)); };
    cls->registerMemberProperty(
        sym(u"listIndex"), 1,
        [of, integer](IJEXObject* o) { return integer(of(o).comboBox() ? of(o).comboBox()->currentIndex() : -1); },
        [of](IJEXObject* o, Variant&& v) {
            if (QJEXComboBox* box = of(o).comboBox())
                box->setCurrentIndex(int(v.toInteger()));
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"dropdownWidth"), 1, [of, integer](IJEXObject* o) { return integer(of(o).mDropdownWidth); },
        [of](IJEXObject* o, Variant&& v) {
            ComboBoxObject& box = of(o);
            box.mDropdownWidth = v.toInteger();
            if (box.comboBox())
                box.comboBox()->view()->setMinimumWidth(int(box.mDropdownWidth));
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"dropdownKey"), 1, [of, integer](IJEXObject* o) { return integer(of(o).mDropdownKey); },
        [of](IJEXObject* o, Variant&& v) { of(o).mDropdownKey = std::int32_t(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"selectionMode"), 1, [of, integer](IJEXObject* o) { return integer(of(o).mSelectionMode); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSelectionMode(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"maxVisibleItems"), 1, [of, integer](IJEXObject* o) { return integer(of(o).mMaxVisibleItems); },
        [of](IJEXObject* o, Variant&& v) { of(o).setMaxVisibleItems(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"inputMode"), 4, [of](IJEXObject* o) { return of(o).inputMode(); },
        [of](IJEXObject* o, Variant&& v) {
            if (const auto* pattern = dynamic_cast<const core::RegexPatternObject*>(v.object()))
                of(o).setInputMode(pattern->getQRegExp());
            else if (v.isString())
                of(o).setInputMode(QRegularExpression(v.toQString()));
            else
                of(o).setInputMode(v.toPrimitive().toInteger());
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"selectOnWheel"), 5,
        [of](IJEXObject* o) { return Variant(Primitive::Boolean(!of(o).comboBox() || of(o).comboBox()->selectOnWheel())); },
        [of](IJEXObject* o, Variant&& v) {
            if (QJEXComboBox* box = of(o).comboBox())
                box->setSelectOnWheel(v.toBoolean());
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"textElideMode"), 6,
        [of, integer](IJEXObject* o) {
            return integer(of(o).comboBox() ? of(o).comboBox()->view()->textElideMode() : Qt::ElideRight);
        },
        [of](IJEXObject* o, Variant&& v) {
            if (QJEXComboBox* box = of(o).comboBox())
                box->view()->setTextElideMode(Qt::TextElideMode(v.toInteger()));
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"show"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
            QJEXComboBox* box = of(o).comboBox();
            if (!box)
                return Variant();
            if (args.empty() || args[0].isVoid() || args[0].toBoolean())
                box->showPopup();
            else
                box->hidePopup();
            return Variant();
        },
        N);
    return cls;
}

// --- life ---

// The open list hands its shortcut keys to the box first.
void ComboBoxObject::onInstancing() {
    EditObject::onInstancing();
    QJEXComboBox* box = comboBox();
    if (!box)
        return;
    // The combo style stays the box's own: the focus object's proxy would hide it.
    box->setStyle(box->findChild<QJEXComboBoxStyle*>(QString(), Qt::FindDirectChildrenOnly));
    auto* filter = new QComboEventFilter(box);
    mEventFilter = filter;
    box->view()->installEventFilter(filter);
    const Handle::Id id = handleId();
    QObject::connect(
        filter, &QComboEventFilter::keyPress, filter,
        answerInContext<ComboBoxObject>(id, false, [](ComboBoxObject& o, jex::int_t key, Qt::KeyboardModifiers mods) {
            return o.performOnChildKeyDown(key, mods);
        }),
        Qt::DirectConnection);
    // Shift+F10 reaches the box as its context-menu key, not as a shortcut of the window.
    auto* overrider = new ShiftF10ShortcutOverrider(box);
    mShiftF10Overrider = overrider;
    box->installEventFilter(overrider);
    if (QLineEdit* line = box->lineEdit())
        line->installEventFilter(overrider);
    mShortcutId = box->view()->grabShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), Qt::WindowShortcut);
}

void ComboBoxObject::onDestroying() {
    if (QJEXComboBox* box = comboBox()) {
        if (mShortcutId != 0)
            box->view()->releaseShortcut(mShortcutId);
        if (mShiftF10Overrider) {
            box->removeEventFilter(mShiftF10Overrider);
            if (QLineEdit* line = box->lineEdit())
                line->removeEventFilter(mShiftF10Overrider);
        }
        if (mEventFilter)
            box->view()->removeEventFilter(mEventFilter);
    }
    mShortcutId = 0;
    EditObject::onDestroying();
}

void ComboBoxObject::onCloning(IJEXObject& clone) const {
    EditObject::onCloning(clone);
    auto& target = dynamic_cast<ComboBoxObject&>(clone);
    target.setTitle(mTitle);
    target.setEditable(isEditable());
    target.setHorizontalAlign(horizontalAlign());
    target.setVerticalAlign(verticalAlign());
    target.setMaxLength(mMaxLength);
    target.mDropdownWidth = mDropdownWidth;
    if (target.comboBox())
        target.comboBox()->view()->setMinimumWidth(int(mDropdownWidth));
    target.setSelectionMode(mSelectionMode);
    target.setMaxVisibleItems(mMaxVisibleItems);
    const Variant mode = inputMode();
    if (const auto* pattern = dynamic_cast<const core::RegexPatternObject*>(mode.object()))
        target.setInputMode(pattern->getQRegExp());
    else
        target.setInputMode(mode.toPrimitive().toInteger());
    target.setValue(value());
}

// --- the edit line ---

QJEXTextBox* ComboBoxObject::editLine() const {
    const QJEXComboBox* box = comboBox();
    return box ? qobject_cast<QJEXTextBox*>(box->lineEdit()) : nullptr;
}

// A fresh edit line takes the box's settings again.
void ComboBoxObject::makeEditLine() {
    QJEXComboBox* box = comboBox();
    if (!box)
        return;
    auto* line = new QJEXTextBox();
    box->setLineEdit(line);
    line->setPlaceholderText(mTitle);
    line->setMaxLength(lineEditLengthLimit(mMaxLength));
    line->setOverwrite(mOverwrite);
    line->setHideCaret(!isCaretShown());
    line->setAlignment(horizontalQtAlignment(horizontalAlign(), Primitive::Type::String) |
                       (verticalAlign() == 0 ? Qt::AlignVCenter : verticalQtAlignment(verticalAlign())));
    box->setCompletionListsEveryEntry(mInputMode == kListMode);
    watchCompletionListKeys(box->completer(), box);
    if (mShiftF10Overrider)
        line->installEventFilter(mShiftF10Overrider);
    const Handle::Id id = handleId();
    QObject::connect(line, &QJEXTextBox::overwriteModeChanged, line, inContext<ComboBoxObject>(id, [](ComboBoxObject& o) {
        if (QJEXTextBox* edit = o.editLine())
            o.mOverwrite = edit->isOverwrite();
        o.notifyChange(sym(u"overwrite"));
    }));
}

void ComboBoxObject::installListValidator() {
    if (QJEXComboBox* box = comboBox(); box && box->lineEdit())
        box->setValidator(new QComboBoxValidator(box, caseSensitive()));
}

bool ComboBoxObject::isEditable() const {
    const QJEXComboBox* box = comboBox();
    return box && box->isEditable();
}

void ComboBoxObject::setEditable(bool editable) {
    QJEXComboBox* box = comboBox();
    if (box && editable != box->isEditable()) {
        const bool focused = QApplication::focusWidget() == box ||
                             (box->lineEdit() && QApplication::focusWidget() == box->lineEdit());
        box->setEditable(editable);
        if (editable) {
            makeEditLine();
            if (mInputMode == kListMode)
                installListValidator();
            else
                setInputMode(inputMode().toPrimitive().toInteger());
        } else {
            box->update();
            box->setFocusPolicy(Qt::StrongFocus);
            if (focused) {
                const QPointer<QJEXComboBox> guarded = box;
                QTimer::singleShot(0, box, [guarded] {
                    if (guarded)
                        guarded->setFocus();
                });
            }
        }
        // Standard backgrounds follow the new kind of box.
        if (mUseStandardBg)
            setBgColor(QBrush(QColor(0, 0, 0, 0)));
        if (mUseStandardInactiveBg)
            setInactiveBgColor(QBrush(QColor(0, 0, 0, 0)));
    }
    EditObject::setEditable(editable);
}

void ComboBoxObject::setBgColor(const QBrush& brush) {
    mUseStandardBg = brush.color().rgba() == 0;
    EditObject::setBgColor(brush);
}

void ComboBoxObject::setInactiveBgColor(const QBrush& brush) {
    mUseStandardInactiveBg = brush.color().rgba() == 0;
    EditObject::setInactiveBgColor(brush);
}

QBrush ComboBoxObject::standardBgColor() const {
    if (isEditable())
        return EditObject::standardBgColor();
    return isFusionLook(context()) ? fusionFaceBrush() : QBrush(QColor(0xE1, 0xE1, 0xE1));
}

QBrush ComboBoxObject::standardInactiveBgColor() const {
    if (isEditable())
        return EditObject::standardInactiveBgColor();
    return isFusionLook(context()) ? fusionFaceBrush() : QBrush(QColor(0xCC, 0xCC, 0xCC));
}

void ComboBoxObject::setTitle(const QString& title) {
    mTitle = title;
    EditObject::setTitle(title);
    applyTitle();
}

void ComboBoxObject::applyTitle() {
    if (QJEXTextBox* line = editLine())
        line->setPlaceholderText(mTitle);
}

void ComboBoxObject::setMaxLength(std::int64_t length) {
    mMaxLength = length;
    if (QJEXTextBox* line = editLine())
        line->setMaxLength(lineEditLengthLimit(length));
}

void ComboBoxObject::setOverwrite(bool overwrite) {
    mOverwrite = overwrite;
    if (QJEXTextBox* line = editLine())
        line->setOverwrite(overwrite);
}

void ComboBoxObject::setShowCaret(bool shown) {
    EditObject::setShowCaret(shown);
    if (QJEXTextBox* line = editLine())
        line->setHideCaret(!shown);
}

void ComboBoxObject::setHorizontalAlign(std::int64_t align) {
    EditObject::setHorizontalAlign(align);
    if (QJEXTextBox* line = editLine())
        line->setAlignment((line->alignment() & Qt::AlignVertical_Mask) |
                           horizontalQtAlignment(align, Primitive::Type::String));
}

void ComboBoxObject::setVerticalAlign(std::int64_t align) {
    EditObject::setVerticalAlign(align);
    if (QJEXTextBox* line = editLine())
        line->setAlignment((line->alignment() & Qt::AlignHorizontal_Mask) |
                           (align == 0 ? Qt::AlignVCenter : verticalQtAlignment(align)));
}

std::int64_t ComboBoxObject::selection(bool lengthMode) const {
    const QJEXTextBox* line = editLine();
    if (!line)
        return -1;
    return lengthMode ? line->selectedText().size() : line->selectionStart();
}

void ComboBoxObject::setSelection(std::int64_t pos, std::int64_t len) {
    QJEXTextBox* line = editLine();
    if (!line)
        return;
    if (pos == 0 && len == -1)
        line->selectAll();
    else if (pos == -1)
        line->deselect();
    else
        line->setSelection(int(pos), int(len));
}

string_t ComboBoxObject::editingText() const {
    const QJEXComboBox* box = comboBox();
    return box ? string_t(box->currentText()) : string_t();
}

void ComboBoxObject::setEditingText(const string_t& text) {
    if (QJEXTextBox* line = editLine())
        line->setText(text.q_str());
}

// --- input modes ---

Variant ComboBoxObject::inputMode() const {
    const QJEXComboBox* box = comboBox();
    if (mInputMode == kPatternMode && box) {
        const auto* validator = qobject_cast<const QRegularExpressionValidator*>(box->validator());
        JEX_ASSERT_X(validator, "validator");
        return Variant(core::RegexPatternObject::fromQRegExp(context(), validator->regularExpression()));
    }
    return Variant(Primitive::Integer(mInputMode));
}

void ComboBoxObject::setInputMode(const QRegularExpression& expression) {
    if (!expression.isValid())
        throw exceptions::SYS::PropertyAccess_InvalidValue(spec().name(), sym(u"inputMode"));
    clear();
    mInputMode = kPatternMode;
    if (QJEXComboBox* box = comboBox(); box && box->lineEdit()) {
        box->setValidator(new QPatternValidator("ComboBox.inputMode", expression, box));
        box->setCompletionListsEveryEntry(false);
    }
}

void ComboBoxObject::setInputMode(std::int64_t mode) {
    clear();
    QJEXComboBox* box = comboBox();
    if (mode != kListMode && box && box->lineEdit()) {
        box->setValidator(mode != 0 ? new QInputModeValidator(box, InputMode(mode)) : nullptr);
        if (QCompleter* completer = box->completer())
            completer->setCaseSensitivity(caseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive);
    } else if (mode == kListMode && box && box->isEditable()) {
        setEditable(false);
        setEditable(true);
        installListValidator();
    }
    mInputMode = mode;
    if (box)
        box->setCompletionListsEveryEntry(mode == kListMode);
}

void ComboBoxObject::setSelectionMode(std::int64_t mode) {
    mSelectionMode = mode;
    if (mInputMode == kListMode)
        installListValidator();
    else if (mInputMode == kPatternMode)
        setInputMode(dynamic_cast<const core::RegexPatternObject*>(inputMode().object())->getQRegExp());
    else
        setInputMode(mInputMode);
}

void ComboBoxObject::setMaxVisibleItems(std::int64_t count) {
    mMaxVisibleItems = count;
    if (QJEXComboBox* box = comboBox()) {
        box->setMaxVisibleItems(int(count));
        if (QCompleter* completer = box->completer())
            completer->setMaxVisibleItems(int(count));
    }
}

// --- value ---

QString ComboBoxObject::cutToLimit(const QString& text) const {
    return subType() == Primitive::Type::NativeString ? cutToMaxLength(text, mMaxLength, true) : text;
}

void ComboBoxObject::setValue(const Variant& value) {
    QString text = cutToLimit(value.toQString());
    QJEXComboBox* box = comboBox();
    if (mInputMode == kListMode && box && box->exactMatch(text) < 0)
        text.clear();
    const bool changed = mValue.q_str() != text;
    mValue = string_t(text);
    if (box) {
        box->setCurrentText(text);
        if (QJEXTextBox* line = editLine())
            line->setCursorPosition(0);
    }
    if (changed)
        notifyChange(sym(u"value"));
}

void ComboBoxObject::clear() {
    setValue(Variant(Primitive::String(string_t())));
}

void ComboBoxObject::updateValue(bool) {
    QJEXComboBox* box = comboBox();
    if (!box)
        return;
    box->setCurrentText(mValue.q_str());
    if (QJEXTextBox* line = editLine())
        line->setCursorPosition(0);
}

bool ComboBoxObject::decideImpl() {
    QJEXComboBox* box = comboBox();
    if (!box)
        return true;
    const string_t old = mValue;
    if (!box->isEditable()) {
        const QString text = box->currentText();
        if (text != old.q_str()) {
            mValue = string_t(text);
            notifyChange(sym(u"value"));
            performOnTouch();
        } else if (mEmptyValidation && text.isEmpty() &&
                   performOnValidate(Primitive::String(old), Primitive::String(string_t())) !=
                       constants::VALIDATE_ACCEPT) {
            return false;
        }
        return true;
    }
    const QString text = box->currentText();
    const int before = box->currentIndex();
    // The entry the commit makes current is announced after the commit's own events.
    const auto makeCurrent = [box](int row) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(row);
    };
    QString proposed;
    if (!text.isEmpty()) {
        int row = box->exactMatch(text);
        if (row < 0)
            row = box->prefixMatch(text, caseSensitive());
        if (mInputMode == kListMode) {
            makeCurrent(row);
            proposed = box->currentText();
        } else {
            // The entry whose whole title was typed is taken, and the Touch handler reads its
            // index; other text leaves the current entry as it is.
            if (const int titled = box->exactMatch(text); titled >= 0)
                makeCurrent(titled);
            proposed = text;
        }
    } else if (mInputMode == kListMode && !(mSelectionMode & constants::MODE_CLEARABLE)) {
        proposed = old.q_str();
        makeCurrent(box->exactMatch(proposed));
    } else {
        makeCurrent(-1);
    }
    const bool moved = box->currentIndex() != before;
    if (proposed != old.q_str()) {
        const bool accepted = performOnValidate(Primitive::String(old), Primitive::String(string_t(proposed))) ==
                              constants::VALIDATE_ACCEPT;
        if (accepted) {
            mValue = string_t(proposed);
            notifyChange(sym(u"value"));
            performOnTouch();
        }
        if (moved)
            announceChoice(box->currentIndex());
        return accepted;
    }
    if (moved)
        announceChoice(box->currentIndex());
    return !(mEmptyValidation && box->currentText().isEmpty() &&
             performOnValidate(Primitive::String(old), Primitive::String(string_t())) != constants::VALIDATE_ACCEPT);
}

// --- events of the widget ---

// A choice commits first, then tells the chosen item and the script's listIndex.
void ComboBoxObject::performOnSelect() {
    QJEXComboBox* box = comboBox();
    if (!box)
        return;
    const Reference::Local<ComboBoxObject> keep = self();
    const int row = box->currentIndex();
    decide();
    announceChoice(row);
}

void ComboBoxObject::announceChoice(int row) {
    if (row >= 0) {
        Reference::Local<IJEXObject> chosen;
        enumChildren(
            [&chosen, row](LocalReference&& child) {
                const auto* item = dynamic_cast<const ComboItemObject*>(child.get());
                if (!chosen && item && !item->isDeleted() && item->getItemId() == row)
                    chosen = std::move(child);
            },
            EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
        if (chosen)
            IJEXObject::sendEvent(std::move(chosen), sym(u"Select"), {}, nullptr);
    }
    notifyChange(sym(u"listIndex"));
}

void ComboBoxObject::performOnEdited(const QString& text) {
    QJEXTextBox* line = editLine();
    if (!line)
        return;
    const bool allowAutoTab = mInputMode != kListMode;
    if (mMaxLength > 0 && subType() == Primitive::Type::NativeString) {
        std::int64_t bytes = std::int64_t(toLocal8(text).size());
        if (bytes > mMaxLength) {
            line->backspace();
            bytes = std::int64_t(toLocal8(line->text()).size());
        }
        if (bytes >= mMaxLength)
            performOnMaxlengthReached(allowAutoTab);
    } else if (mMaxLength > 0 && text.size() >= mMaxLength) {
        performOnMaxlengthReached(allowAutoTab);
    }
    if (autoTab() && mInputMode == kListMode && !text.isEmpty())
        autoTabToUniqueEntry(text);
}

// The completion list shows the one entry and closes; the focus moves once this key is handled.
void ComboBoxObject::autoTabToUniqueEntry(const QString& text) {
    QJEXComboBox* box = comboBox();
    QCompleter* completer = box->completer();
    JEX_ASSERT_X(completer, "completer");
    QAbstractItemModel* model = completer->completionModel();
    const Qt::MatchFlags flags = caseSensitive() ? Qt::MatchStartsWith | Qt::MatchCaseSensitive : Qt::MatchStartsWith;
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, text, 2, flags);
    if (found.size() != 1)
        return;
    const QPointer<QAbstractItemView> popup = completer->popup();
    const QPersistentModelIndex row = found.front();
    QTimer::singleShot(0, popup, [popup, row] {
        if (!popup)
            return;
        popup->setCurrentIndex(row);
        popup->hide();
    });
    if (context().isIdeDesignMode() || !box->hasFocus())
        return;
    QWidget* next = nextWidgetInFocusChain();
    if (!next)
        return;
    if (!autoTabFocus()) {
        sendFocusOperation(1, Qt::Key_Tab);
        return;
    }
    const QPointer<QWidget> target = next;
    QTimer::singleShot(0, next, [target] {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    });
}

void ComboBoxObject::performOnFocusIn(std::int64_t reason) {
    if (reason == Qt::PopupFocusReason)
        return;
    if (context().isCompatMode())
        setSelection(0, -1);
    else
        setSelection(-1, 0);
}

void ComboBoxObject::performOnLostFocus(std::int64_t reason) {
    EditObject::performOnLostFocus(reason);
    if (QJEXTextBox* line = editLine())
        line->setCursorPosition(0);
}

bool ComboBoxObject::ownsDropdownKey() const {
    return mDropdownKey != 0 && mDropdownKey != kKeyF04;
}

// A drop-down key of the box's own opens the list; F4 is then ignored.
bool ComboBoxObject::performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) {
    if (EditObject::performOnKeyPress(key, mods))
        return true;
    QJEXComboBox* box = comboBox();
    if (ownsDropdownKey()) {
        const std::int64_t function = functionKeyFromKeyCode(context(), key, mods);
        if (function == kKeyF04)
            return true;
        if (function != mDropdownKey || !box)
            return false;
        box->showPopup();
        return true;
    }
    if (box && !box->isEditable() && isCopyable() && key == Qt::Key_C && mods == Qt::ControlModifier)
        QApplication::clipboard()->setText(box->currentText());
    return false;
}

bool ComboBoxObject::performOnChildKeyDown(std::int64_t key, Qt::KeyboardModifiers mods) {
    if (!ownsDropdownKey())
        return false;
    const std::int64_t function = functionKeyFromKeyCode(context(), key, mods);
    if (function == kKeyF04)
        return true;
    if (function != mDropdownKey)
        return false;
    QMetaObject::invokeMethod(comboBox(), "hidePopupSlot", Qt::QueuedConnection);
    return true;
}

// --- rows ---

void ComboBoxObject::insertItem(int row, const QString& title) {
    QJEXComboBox* box = comboBox();
    if (!box)
        return;
    const int current = box->currentIndex();
    {
        const QSignalBlocker blocker(box);
        box->insertItem(row, title);
        if (current == -1)
            box->setCurrentIndex(-1);
        if (mInputMode != kListMode)
            box->setCurrentText(mValue.q_str());
    }
    rebuildIndex();
    if (context().isCompatMode() && box->currentIndex() != current)
        IJEXObject::sendEvent(LocalReference(self()), sym(u"Select"), {}, nullptr);
}

void ComboBoxObject::deleteItem(int row) {
    if (QJEXComboBox* box = comboBox())
        box->removeItem(row);
    rebuildIndex();
}

void ComboBoxObject::replaceItem(int row, const QString& title) {
    if (QJEXComboBox* box = comboBox())
        box->setItemText(row, title);
}

void ComboBoxObject::selectItem(int row) {
    if (QJEXComboBox* box = comboBox())
        box->setCurrentIndex(row);
}

void ComboBoxObject::deselectItem() {
    if (QJEXComboBox* box = comboBox())
        box->setCurrentIndex(-1);
}

void ComboBoxObject::rebuildIndex() {
    std::int64_t row = 0;
    enumChildren(
        [&row](LocalReference&& child) {
            if (auto* item = dynamic_cast<ComboItemObject*>(child.get()); item && !item->isDeleted())
                item->setItemId(row++);
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
}

} // namespace jex::objects::ui
