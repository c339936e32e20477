// The text box's in-cell editor: a line edit laid over the cell with the item's font,
// alignment, input mode and input-method settings; committing its text into the cell,
// closing it, Return and Escape inside it, its context menu, its focus, the script methods on
// its text and selection, the mask display of values and the maximum length.

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/widgets/plain_text_flags.h>

#include <jex_ui/objects/display_object.h>
#include <jex_ui/objects/edit_object.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/objects/key_tables.h>
#include <jex_ui/widgets/input_method.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include "flex_declaration.h"

#include <jex_core/objects/regex_pattern_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/widgets/event_filter.h>

#include <jex/types/assert.h>

#include <QKeySequence>
#include <QMenu>

#include <functional>

namespace jex::objects::ui {

namespace {

// The open editor's filter reports its keys and its context menu.
class EditorInput : public EventFilterClient {
public:
    using Key = std::function<bool(int_t, Qt::KeyboardModifiers)>;
    using Menu = std::function<bool(const QPoint&)>;
    EditorInput(Key key, Menu menu) : mKey(std::move(key)), mMenu(std::move(menu)) {}
    bool onKeyPress(QKeyEvent*, int_t keyCode, Qt::KeyboardModifiers mods) override { return mKey(keyCode, mods); }
    bool onContextMenu(const QPoint& pos, Qt::KeyboardModifiers, QContextMenuEvent::Reason) override {
        return mMenu(pos);
    }

private:
    Key mKey;
    Menu mMenu;
};

Qt::Alignment flexEditorAlignment(std::int64_t horizontal, std::int64_t vertical) {
    const Qt::Alignment h = horizontalTextAlignment(horizontal, Qt::AlignLeft);
    const Qt::Alignment v = vertical == 2 ? Qt::AlignVCenter : vertical == 3 ? Qt::AlignBottom : Qt::AlignTop;
    return h | v;
}

// Whether the key with the modifiers is the platform's standard sequence.
bool flexIsStandardKey(std::int64_t key, Qt::KeyboardModifiers modifiers, QKeySequence::StandardKey standard) {
    const int mods = int(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    const QKeySequence pressed(int(key) | mods);
    for (const QKeySequence& s : QKeySequence::keyBindings(standard))
        if (s == pressed)
            return true;
    return false;
}

} // namespace

FlexTextBoxObject::~FlexTextBoxObject() {
    delete mEditWindow.data();
    delete mFormatWindow.data();
}

QJEXTextBox* FlexTextBoxObject::editWindow() const {
    return mEditWindow.data();
}

QJEXTextBox* FlexTextBoxObject::createWindow(FlexCellPtr& cell) {
    const Reference::Local<FlexViewObject> view = findView();
    JEX_ASSERT_X(view && view->view(), "a text box editor without its view");
    QFlexViewWidget* parent = view->view();
    auto* editor = new QJEXTextBox();
    editor->setParent(parent);
    editor->setGeometry(view->cellEditorRect(cell, borderSet() ? 2 : 0));
    QWidget::setTabOrder(editor, parent);
    editor->show();
    editor->setFont(parent->font());
    editor->setAlignment(flexEditorAlignment(horizontalAlign(), verticalAlign()));
    editor->setProperty("jex_handle_id", QVariant::fromValue<qulonglong>(view->handleId().id()));
    mEditWindow = editor;
    if (mInputMode == PatternMode)
        setInputMode(mInputPattern);
    else
        setInputMode(mInputMode);
    editor->setAttribute(Qt::WA_InputMethodEnabled, mImeMode != jex::constants::IME_DISABLE);
    editor->setOverwrite(mOverwrite);

    auto* filter = new QEventFilter(editor);
    mEditFilter = filter;
    editor->installEventFilter(filter);
    const Handle::Id id = handleId();
    const QPointer<QJEXTextBox> guarded(editor);
    // Each handler acts only for the editor it was made for, while that is the open one.
    const auto current = [id, guarded](auto action) {
        return [id, guarded, action](auto... args) {
            const Reference::Local<FlexTextBoxObject> item(id);
            if (!item || !guarded || item->mEditWindow != guarded)
                return false;
            return answerInContext(item->context(), false, [&] { return action(*item, args...); });
        };
    };
    QObject::connect(editor, &QJEXTextBox::focusIn, editor, current([](FlexTextBoxObject& o, int_t) {
                         o.mContextMenuOpen = false;
                         return true;
                     }));
    QObject::connect(editor, &QJEXTextBox::focusOut, editor, current([](FlexTextBoxObject& o, int_t reason) {
                         if (o.mContextMenuOpen)
                             return true;
                         if (const Reference::Local<FlexViewObject> v = o.findView()) {
                             v->commitEdit();
                             v->cellEditLostFocus(reason);
                         }
                         return true;
                     }));
    QObject::connect(editor, &QLineEdit::textEdited, editor, current([](FlexTextBoxObject& o, const QString&) {
                         o.onEditTextChanged();
                         return true;
                     }));
    filter->setClient(std::make_unique<EditorInput>(
        current([guarded](FlexTextBoxObject& o, int_t key, Qt::KeyboardModifiers mods) {
            return o.onEditorKey(guarded.data(), key, mods);
        }),
        current([guarded](FlexTextBoxObject& o, const QPoint& pos) { return o.onEditorContextMenu(guarded.data(), pos); })));
    mEditedCell = cell.cell;
    return editor;
}

void FlexTextBoxObject::commitInput(const Reference::Local<FlexViewObject>& view) {
    if (!mEditWindow || !view)
        return;
    const FlexCellPtr c = view->cellEditPtr();
    if (c.kind == 0)
        return;
    const QString text = mEditWindow->text();
    if (text.isEmpty() && mOpenedEmpty)
        return;
    if (const std::optional<QNumberTextValidator::Kind> kind = numberKind();
        kind && !text.isEmpty() && QNumberTextValidator::validate(text, *kind) != QValidator::Acceptable)
        return;
    const Primitive n = variantToSubtype(Variant(Primitive::String(string_t(text))));
    // A text that reads as no date leaves the cell its date, as a text that is no number
    // leaves it its number; only an emptied editor empties the date.
    if (n.isDate() && !n.getDate().valid() && !text.trimmed().isEmpty())
        return;
    if (n != c.cell->value) {
        if (!mCommitGuard) {
            mCommitGuard = true;
            c.cell->value = n;
            view->postRowEvent2(self(), sym(u"TextChanged"), c.row);
        }
        view->invalidate();
    }
    mCommitGuard = false;
}

bool FlexTextBoxObject::onEditCommit(FlexCellPtr&) {
    if (!mEditWindow)
        return false;
    commitInput(findView());
    return true;
}

bool FlexTextBoxObject::onEditCancel(FlexCellPtr&) {
    if (mCancelGuard)
        return false;
    mCancelGuard = true;
    const Reference::Local<FlexViewObject> view = findView();
    if (view) {
        FlexCellPtr edited = view->cellEditPtr();
        if (edited.kind != 0)
            postRowEvent(sym(u"EndEdit"), edited.row, &edited);
    }
    const bool closed = !mEditWindow.isNull();
    if (closed)
        closeWindow(view);
    mCancelGuard = false;
    return closed;
}

void FlexTextBoxObject::closeWindow(const Reference::Local<FlexViewObject>&) {
    if (QJEXTextBox* editor = mEditWindow.data()) {
        if (mEditFilter)
            editor->removeEventFilter(mEditFilter);
        mEditFilter = nullptr;
        if (mImeMode != jex::constants::IME_STD && mImeMode != jex::constants::IME_CLOSE)
            InputMethodController::setImeMode(jex::constants::IME_CLOSE);
        editor->deleteLater();
        mEditWindow = nullptr;
    }
    mEditedCell = nullptr;
}

void FlexTextBoxObject::applyCell(FlexCell* cell) {
    if (cell == mEditedCell)
        if (const Reference::Local<FlexViewObject> view = findView())
            view->cellEditCancel();
    cell->dirty = false;
}

bool FlexTextBoxObject::onEditorKey(QJEXTextBox*, std::int64_t key, Qt::KeyboardModifiers modifiers) {
    using constants::FunctionKeyType;
    const FunctionKeyType f = DisplayObject::builtinFKeyFromKeyCode(key, modifiers.testFlag(Qt::ShiftModifier));
    if (!mCopyable && (flexIsStandardKey(key, modifiers, QKeySequence::Copy) ||
                       flexIsStandardKey(key, modifiers, QKeySequence::Cut)))
        return true;
    if (f == FunctionKeyType::KEY_ESC) {
        onEditCancelPushed();
        return true;
    }
    if (f == FunctionKeyType::KEY_ENTER) {
        onEditReturnPushed();
        return true;
    }
    return false;
}

void FlexTextBoxObject::onEditCancelPushed() {
    if (const Reference::Local<FlexViewObject> view = findView())
        view->cellEditEnd();
}

void FlexTextBoxObject::onEditReturnPushed() {
    const Reference::Local<FlexViewObject> view = findView();
    if (!view)
        return;
    commitInput(view);
    view->cellEditEnd();
    if (mAutoCursorMove & MoveEnter)
        view->cursorNext();
}

bool FlexTextBoxObject::onEditorContextMenu(QJEXTextBox* editor, const QPoint& pos) {
    mContextMenuOpen = true;
    if (mCopyable)
        return false;
    QMenu* menu = editor->createStandardContextMenu();
    const QString cut = QLineEdit::tr("Cu&t"), copy = QLineEdit::tr("&Copy");
    for (QAction* action : menu->actions())
        if (action->text().startsWith(cut) || action->text().startsWith(copy))
            menu->removeAction(action);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(editor->mapToGlobal(pos));
    return true;
}

// --- the input method on cursor moves ---

bool FlexTextBoxObject::onCursorSet(FlexCellPtr&, bool) {
    if (const Reference::Local<FlexViewObject> view = findView(); view && view->view())
        view->view()->setAttribute(Qt::WA_InputMethodEnabled, mImeMode != jex::constants::IME_DISABLE);
    if (mImeMode != jex::constants::IME_STD)
        InputMethodController::setImeMode(jex::constants::ImeMode(mImeMode));
    else if (context().isCompatMode())
        InputMethodController::setImeMode(jex::constants::IME_CLOSE);
    return true;
}

bool FlexTextBoxObject::onCursorOut(FlexCellPtr&, bool) {
    if (mImeMode != jex::constants::IME_STD && mImeMode != jex::constants::IME_CLOSE)
        InputMethodController::setImeMode(jex::constants::IME_CLOSE);
    return true;
}

// --- input mode, mask display, maximum length ---

void FlexTextBoxObject::setInputMode(std::int64_t mode) {
    if (QJEXTextBox* editor = mEditWindow.data()) {
        const std::optional<QNumberTextValidator::Kind> kind = numberKind();
        if (mode == 0)
            editor->setValidator(kind ? new QNumberTextValidator(editor, *kind) : nullptr);
        else if (mode == INPUT_MASK)
            editor->setInputMask(format().q_str());
        else
            editor->setValidator(new QInputModeValidator(editor, InputMode(mode)));
    }
    if (!mFormatWindow)
        if (const Reference::Local<FlexViewObject> view = findView())
            createFormatWindow(view);
    mInputMode = mode;
}

void FlexTextBoxObject::setInputMode(const QRegularExpression& pattern) {
    if (!pattern.isValid())
        throw exceptions::SYS::PropertyAccess_InvalidValue(spec().name(), sym(u"inputMode"));
    inputValidator().setRegularExpression(pattern);
    if (QJEXTextBox* editor = mEditWindow.data())
        editor->setValidator(&inputValidator());
    mInputMode = PatternMode;
    mInputPattern = pattern;
}

Variant FlexTextBoxObject::inputModeValue() const {
    if (mInputMode == PatternMode && mEditWindow)
        if (const auto* v = qobject_cast<const QRegularExpressionValidator*>(mEditWindow->validator()))
            return Variant(core::RegexPatternObject::fromQRegExp(context(), v->regularExpression()));
    return Variant(flexInt(mInputMode));
}

void FlexTextBoxObject::createFormatWindow(const Reference::Local<FlexViewObject>& view) {
    if (!view->view())
        return;
    delete mFormatWindow.data();
    auto* window = new QJEXTextBox();
    window->setParent(view->view());
    window->setGeometry(0, 0, 0, 0);
    window->setEnabled(false);
    mFormatWindow = window;
}

string_t FlexTextBoxObject::getFormatValue(const string_t& text) const {
    if (!mFormatWindow || mInputMode != INPUT_MASK || format().empty())
        return text;
    mFormatWindow->setInputMask(format().q_str());
    mFormatWindow->setText(text.q_str());
    return string_t(mFormatWindow->displayText());
}

void FlexTextBoxObject::onSyncing(bool& heavy) {
    if (!mFormatWindow)
        if (const Reference::Local<FlexViewObject> view = findView())
            createFormatWindow(view);
    FlexDataObject::onSyncing(heavy);
}

void FlexTextBoxObject::performSetMaxLength(std::int64_t length) {
    if (const Reference::Local<FlexViewObject> view = findView()) {
        view->setColumnProp(self(), sym(u"maxLength"), Variant(flexInt(length)));
        view->invalidate();
    }
    if (mEditWindow && length > 0)
        performSetText(string_t(EditObject::cutToMaxLength(mEditWindow->text(), length, isNativeString())));
}

// --- text and selection ---

void FlexTextBoxObject::performSetText(const string_t& text) {
    if (!mEditWindow)
        return;
    mEditWindow->setText(text.q_str());
    mLastTextLength = text.q_str().size();
}

string_t FlexTextBoxObject::performGetText() const {
    return mEditWindow ? string_t(mEditWindow->text()) : string_t();
}

std::int64_t FlexTextBoxObject::selection(bool lengthMode) const {
    if (!mEditWindow)
        return -1;
    if (lengthMode)
        return mEditWindow->selectedText().size();
    return mEditWindow->hasSelectedText() ? mEditWindow->selectionStart() : mEditWindow->cursorPosition();
}

void FlexTextBoxObject::setSelection(std::int64_t pos, std::int64_t len) {
    if (!mEditWindow)
        return;
    if (pos == -1)
        mEditWindow->deselect();
    else if (pos == 0 && len == -1)
        mEditWindow->selectAll();
    else
        mEditWindow->setSelection(int(pos), int(len));
}

void FlexTextBoxObject::setOverwrite(bool overwrite) {
    if (mEditWindow)
        mEditWindow->setOverwrite(overwrite);
    mOverwrite = overwrite;
}

bool FlexTextBoxObject::isOverwrite() const {
    return mEditWindow ? mEditWindow->isOverwrite() : mOverwrite;
}

Variant FlexTextBoxObject::fncGetEditingText(std::vector<Variant>&&) const {
    return Variant(flexStr(performGetText()));
}

Variant FlexTextBoxObject::fncSetEditingText(std::vector<Variant>&& args) {
    if (!args.empty())
        performSetText(args[0].toString());
    return Variant();
}

Variant FlexTextBoxObject::fncGetSelection(std::vector<Variant>&& args) const {
    return Variant(flexInt(selection(!args.empty() && args[0].toBoolean())));
}

Variant FlexTextBoxObject::fncSetSelection(std::vector<Variant>&& args) {
    if (!args.empty())
        setSelection(args[0].toInteger(), args.size() > 1 ? args[1].toInteger() : 0);
    return Variant();
}

} // namespace jex::objects::ui
