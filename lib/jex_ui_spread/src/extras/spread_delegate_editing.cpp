// The cell delegate's in-cell editing: whether an editor may open, the editor the cell's style
// calls for, its fill from the model's edit text, the write-back, and the keys and focus changes
// that end the edit.

#include <jex_ui_spread/extras/spread_delegate.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_editors.h>
#include <jex_ui_spread/extras/spread_formatter.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_sheet.h>
#include <jex_ui_spread/extras/spread_view_base.h>

#include <jex_ui/widgets/input_mode.h>
#include <jex_ui/widgets/pattern_validator.h>

#include <jexrt/widgets/line_edit_length.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>

#include <cstdlib>
#include <limits>

namespace jex::objects::spread {

namespace {
constexpr InputMode cInputModeMask = 0x20000;
constexpr double cSpinLimit = 999999999999999.0;

bool spreadEditSubType(const SpreadStyle& style, const char16_t* name, std::size_t length) {
    return style.subType == symbol_t::fromStringLiteral(name, length);
}

// The pane an editor sits on, and the whole sheet view above it.
JEXSpreadViewBase* spreadEditPane(const QWidget* editor) {
    for (QWidget* w = editor ? editor->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* pane = qobject_cast<JEXSpreadViewBase*>(w))
            return pane;
    return nullptr;
}

QWidget* spreadEditSheetWidget(const QWidget* editor) {
    QWidget* whole = spreadEditPane(editor);
    while (whole && qobject_cast<JEXSpreadViewBase*>(whole->parentWidget()))
        whole = whole->parentWidget();
    return whole;
}

QDateTime spreadEditDateLimit(const Primitive& value, const QDateTime& otherwise) {
    return value.type() == Primitive::Type::Date ? *value.toDate() : otherwise;
}

bool spreadEditMaskIncomplete(const QWidget* editor) {
    const auto* box = qobject_cast<const QJEXTextBox*>(editor);
    return box && !box->inputMask().isEmpty() && !box->hasAcceptableInput();
}

void spreadEditPostKey(QWidget* target, int key) {
    if (target)
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}
} // namespace

JEXSpreadDelegate::JEXSpreadDelegate(JEXSpreadModel& model, QObject* parent)
    : QStyledItemDelegate(parent), mModel(model) {
    // The sheet hears of the edit once the editor exists.
    connect(this, &JEXSpreadDelegate::directEnterEditMode, this, &JEXSpreadDelegate::jexEnterEditMode,
            Qt::QueuedConnection);
}

QWidget* JEXSpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const SpreadSheet& sheet = mModel.sheet();
    const int row = index.row(), column = index.column();
    if (row < 0 || row >= sheet.maxRows() || column < 0 || column >= sheet.maxColumns())
        return nullptr;
    const_cast<JEXSpreadDelegate*>(this)->forgetEditor();
    auto* self = const_cast<JEXSpreadDelegate*>(this);
    if (sheet.isLocked(row, column, false)) {
        emit self->jexEditErrorLocked(row, column);
        return nullptr;
    }
    if (beforeEditMode && !beforeEditMode(row, column, userAction))
        return nullptr;
    emit self->directEnterEditMode(row, column);

    QWidget* editor = createCellEditor(parent, option, row, column);
    if (!editor)
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (!editor)
        return nullptr;
    mEditor = editor;
    editor->setFont(option.font);
    connectEditor(editor, row, column);
    if (mTextWidget && mTextWidget != editor)
        mTextWidget->setFont(option.font);
    const QColor background = sheet.editBgColor(), foreground = sheet.editFgColor();
    if (mTextWidget && (background.alpha() > 0 || foreground.alpha() > 0)) {
        QString styleSheet;
        if (background.alpha() > 0) {
            styleSheet += QStringLiteral("background-color: ") + background.name(QColor::HexArgb) + QStringLiteral("; ");
            mTextWidget->setAutoFillBackground(true);
        }
        if (foreground.alpha() > 0)
            styleSheet += QStringLiteral("color: ") + foreground.name(QColor::HexArgb) + QStringLiteral("; ");
        mTextWidget->setStyleSheet(styleSheet);
    }
    editor->installEventFilter(self);
    mEditingIndex = index;
    return mEditor;
}

QWidget* JEXSpreadDelegate::createCellEditor(QWidget* parent, const QStyleOptionViewItem& option, std::int64_t row,
                                             std::int64_t column) const {
    const SpreadSheet& sheet = mModel.sheet();
    const SpreadStyle& style = sheet.cellStyle(row, column);
    std::int64_t kind = style.defaultEditType();
    if (const SpreadCell* cell = mModel.look().record(row, column))
        kind = cell->editType(kind);
    const QStyle* widgetStyle = option.widget ? option.widget->style() : QApplication::style();
    // Only the style's maxLength (0: none) bounds what an editor takes: without one a cell's
    // whole text goes into the editor and back, however long it is.
    const int maxLength = int(std::clamp<std::int64_t>(style.maxLength, 0, std::numeric_limits<int>::max()));
    const bool nativeString = spreadEditSubType(style, u"NativeString", 12);

    switch (kind) {
    case 1: {
        auto* edit = new QJEXSpreadLineEdit;
        edit->setParent(parent);
        edit->setGeometry(option.rect);
        edit->setFrame(widgetStyle->styleHint(QStyle::SH_ItemView_DrawDelegateFrame, nullptr, option.widget));
        if (style.inputMode == cInputModeMask)
            edit->setInputMask(style.mask.q_str());
        else if (style.inputMode == INPUTMODE_REGEX)
            edit->setValidator(new QPatternValidator("SpreadStyleText.inputMode", style.inputModeRegex, edit));
        else if (style.inputMode != 0)
            edit->setValidator(new QInputModeValidator(edit, jex::InputMode(style.inputMode)));
        edit->setPlaceholderText(style.placeHolder.q_str());
        edit->autoCase = style.autoCase;
        edit->setMaxLength(lineEditLengthLimit(maxLength, style.inputMode == cInputModeMask ? 4096 : 0));
        if (style.password) {
            edit->setEchoMode(QLineEdit::Password);
            edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        }
        edit->setOverwrite(style.overwrite);
        edit->widgetOwnsGeometry =
            !widgetStyle->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, option.widget);
        edit->nativeString = nativeString;
        edit->byteLimit = maxLength;
        return edit;
    }
    case 2: {
        auto* edit = new QJEXSpreadTextEdit(const_cast<JEXSpreadDelegate*>(this));
        edit->setParent(parent);
        edit->setGeometry(option.rect);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->document()->setDocumentMargin(0);
        if (style.inputMode != 0)
            edit->validator = new QInputModeValidator(edit, jex::InputMode(style.inputMode));
        edit->setPlaceholderText(style.placeHolder.q_str());
        edit->autoCase = style.autoCase;
        edit->maxLength = maxLength;
        edit->setOverwriteMode(style.overwrite);
        edit->nativeString = nativeString;
        return edit;
    }
    case 3: {
        auto* combo = new QJEXSpreadComboBox(parent);
        auto* line = new QJEXSpreadLineEdit;
        combo->setLineEdit(line);
        combo->setEditable(true);
        // The typed text is committed to the cell, never added to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(std::max<int>(style.dispLines, 1));
        for (const string_t& entry : style.list)
            combo->addItem(entry.q_str());
        const bool noCase = style.selectionMode & 1;
        line->setMaxLength(lineEditLengthLimit(style.editable ? maxLength : 0));
        if (style.editable) {
            line->nativeString = nativeString;
            line->byteLimit = maxLength;
        } else {
            combo->setValidator(new QComboBoxValidator(combo, !noCase));
        }
        line->setOverwrite(style.overwrite);
        if (QCompleter* completer = combo->completer())
            completer->setCaseSensitivity(noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        QPalette palette = combo->palette();
        palette.setColor(combo->backgroundRole(), Qt::white);
        combo->setPalette(palette);
        combo->setAutoFillBackground(true);
        // The list's width: negative aligns it to the right edge; 1 fits the widest item, any
        // other size is the least width.
        if (style.listWidth != 0) {
            combo->popupAlignRight = style.listWidth < 0;
            const int wide = std::abs(int(style.listWidth));
            if (wide == 1) {
                combo->popupFitContents = true;
                combo->view()->setMinimumWidth(0);
                combo->view()->setMaximumWidth(9999);
            } else {
                combo->view()->setMinimumWidth(wide);
            }
        }
        return combo;
    }
    case 4:
        break;
    default:
        return nullptr;
    }

    const SpreadFormatter& formatter = mModel.look().formatter(style.numberFormat);
    if (spreadEditSubType(style, u"Date", 4)) {
        auto* edit = new QJEXSpreadDateTimeEdit(parent);
        const bool date = formatter.hasDate(), time = formatter.hasTime();
        edit->setDisplayFormat(date && !time   ? QStringLiteral("yyyy/MM/dd")
                               : time && !date ? QStringLiteral("hh:mm:ss")
                                               : QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        edit->setMaximumDateTime(
            spreadEditDateLimit(style.maximum, QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59, 999))));
        edit->setMinimumDateTime(spreadEditDateLimit(style.minimum, QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
        edit->setCalendarPopup(true);
        edit->overwrite = style.overwrite;
        return edit;
    }
    const bool integer = spreadEditSubType(style, u"Integer", 7);
    if (!integer && !spreadEditSubType(style, u"Number", 6) && !spreadEditSubType(style, u"Fixed", 5))
        return nullptr;
    auto* spin = new QJEXSpreadDoubleSpinBox;
    spin->setParent(parent);
    spin->setDecimals(integer ? 0 : int(formatter.numberDigitsDecimal()));
    spin->setMaximum(style.maximum.isNull() || style.maximum.type() == Primitive::Type::Void
                         ? cSpinLimit
                         : style.maximum.toNumber());
    spin->setMinimum(style.minimum.isNull() || style.minimum.type() == Primitive::Type::Void
                         ? -cSpinLimit
                         : style.minimum.toNumber());
    if (!style.showSpin)
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setOverwrite(style.overwrite);
    return spin;
}

void JEXSpreadDelegate::connectEditor(QWidget* editor, int row, int column) const {
    auto* self = const_cast<JEXSpreadDelegate*>(this);
    const auto changed = [self, row, column] { emit self->jexEditChanged(row, column); };
    if (auto* text = qobject_cast<QJEXSpreadTextEdit*>(editor)) {
        connect(text, &QJEXSpreadTextEdit::textFiltered, self, changed);
        mTextWidget = text;
    } else if (auto* rich = qobject_cast<QTextEdit*>(editor)) {
        connect(rich, &QTextEdit::textChanged, self, changed);
        mTextWidget = rich;
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        connect(line, &QLineEdit::textEdited, self, changed);
        mTextWidget = line;
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        connect(combo, &QComboBox::editTextChanged, self, changed);
        if (auto* own = qobject_cast<QJEXSpreadComboBox*>(combo)) {
            connect(own, &QJEXSpreadComboBox::jexListOpen, self, [self, row, column] { emit self->jexListOpen(row, column); });
            connect(own, &QJEXSpreadComboBox::jexListClose, self, [self, row, column] { emit self->jexListClose(row, column); });
        }
        mTextWidget = combo->lineEdit();
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(editor)) {
        connect(number, &QDoubleSpinBox::textChanged, self, changed);
        mTextWidget = number->findChild<QLineEdit*>();
    } else if (auto* date = qobject_cast<QDateTimeEdit*>(editor)) {
        connect(date, &QDateTimeEdit::dateTimeChanged, self, changed);
        mTextWidget = date->findChild<QLineEdit*>();
    } else if (auto* whole = qobject_cast<QSpinBox*>(editor)) {
        connect(whole, &QSpinBox::textChanged, self, changed);
        mTextWidget = whole->findChild<QLineEdit*>();
    }
}

void JEXSpreadDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == mEditor)
        const_cast<JEXSpreadDelegate*>(this)->forgetEditor();
    QStyledItemDelegate::destroyEditor(editor, index);
}

void JEXSpreadDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The first fill raises no change of the edit.
    const QSignalBlocker blocker(editor->property("initialized").toBool() ? nullptr : editor);
    auto* line = qobject_cast<QJEXSpreadLineEdit*>(editor);
    auto* text = qobject_cast<QJEXSpreadTextEdit*>(editor);
    if (line || text) {
        QString value = index.data(Qt::EditRole).toString();
        const QValidator* validator = line ? line->validator() : text->validator.data();
        if (const auto* pattern = qobject_cast<const QPatternValidator*>(validator)) {
            // A value the pattern does not match whole is not edited; one its search gave
            // up on may match, and is kept.
            const QPatternValidator::Verdict verdict = pattern->judge(value);
            if (verdict == QPatternValidator::Verdict::Begins || verdict == QPatternValidator::Verdict::Refused)
                value.clear();
        } else if (const auto* mode = qobject_cast<const QInputModeValidator*>(validator)) {
            mode->fixup(value);
        }
        editor->setProperty("initializing", true);
        if (line)
            line->setText(value);
        else
            text->setPlainText(value);
        // Blocked signals keep the first fill from sizing the editor: it is sized here.
        if (line)
            line->resizeToContents(line->text());
        else
            text->resizeToContents();
        editor->setProperty("initializing", false);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
    editor->setProperty("initialized", true);
}

void JEXSpreadDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* combo = qobject_cast<QJEXSpreadComboBox*>(editor);
    if (const QValidator* validator = combo ? combo->validator() : nullptr) {
        // A text of a closed list becomes the first item it begins, or nothing.
        QString text = combo->currentText();
        validator->fixup(text);
        int position = 0;
        if (validator->validate(text, position) != QValidator::Acceptable)
            text.clear();
        if (text != combo->currentText())
            combo->setCurrentText(text);
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void JEXSpreadDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    QStyleOptionViewItem copy = option;
    initStyleOption(&copy, index);
    copy.showDecorationSelected = editor->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, editor);
    editor->setGeometry(editor->style()->subElementRect(QStyle::SE_ItemViewItemText, &copy, option.widget));
}

void JEXSpreadDelegate::endEdit(QWidget* editor) {
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool JEXSpreadDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor)
        return false;
    const bool windowHidden = event->type() == QEvent::Hide && editor->isWindow();
    if ((event->type() == QEvent::FocusOut || windowHidden) && mEditor) {
        QWidget* focus = QApplication::focusWidget();
        // Focus still inside the editor is no loss: so it is while a window that is going
        // away clears its focus, when closing the editor would move the focus under it.
        if (focus == editor || editor->isAncestorOf(focus))
            return false;
        // A list or calendar the editor opened keeps the edit going.
        if (QApplication::activePopupWidget())
            return false;
        QWidget* sheet = spreadEditSheetWidget(editor);
        if (focus && sheet && (focus == sheet || sheet->isAncestorOf(focus)))
            return false;
        if (!spreadEditMaskIncomplete(editor))
            emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (focus)
            focus->setFocus();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = key->key();
    const bool leaving =
        code == Qt::Key_Tab || code == Qt::Key_Backtab || code == Qt::Key_Return || code == Qt::Key_Enter;
    if (leaving && spreadEditMaskIncomplete(editor))
        return true;
    if (!key->spontaneous())
        return false;
    return editorKey(editor, key);
}

bool JEXSpreadDelegate::editorKey(QWidget* editor, QKeyEvent* key) {
    const int code = key->key();
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const SpreadSheet& sheet = mModel.sheet();
    if (code == Qt::Key_Left || code == Qt::Key_Up || code == Qt::Key_Right || code == Qt::Key_Down) {
        bool exit = sheet.arrowsExitEditMode();
        if (qobject_cast<QComboBox*>(editor) && sheet.comboBoxArrowsExitEditMode() != 2)
            exit = sheet.comboBoxArrowsExitEditMode() == 1;
        // Control swaps moving the caret and leaving the cell.
        if (modifiers == Qt::ControlModifier)
            exit = !exit;
        else if (modifiers != Qt::NoModifier || !exit)
            return false;
        if (!exit) {
            spreadEditPostKey(editor, code);
            return true;
        }
        QWidget* sheetWidget = spreadEditSheetWidget(editor);
        endEdit(editor);
        spreadEditPostKey(sheetWidget, code);
        return true;
    }
    if (code == Qt::Key_Return || code == Qt::Key_Enter) {
        if (modifiers & Qt::AltModifier)
            return false;
        JEXSpreadViewBase* pane = spreadEditPane(editor);
        endEdit(editor);
        key->accept();
        // The cell cursor moves as Enter on the sheet moves it.
        if (pane) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
            QCoreApplication::sendEvent(pane, &enter);
        }
        return true;
    }
    if (key->matches(QKeySequence::Cancel)) {
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
    }
    return false;
}

} // namespace jex::objects::spread
