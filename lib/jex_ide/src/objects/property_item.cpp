#include <jex_ide/objects/property_item.h>

#include <jex_ide/widgets/qjex_property_view.h>

#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/widgets/line_edit_length.h>

#include <jex/types/primitive.h>
#include <jex/types/symbol.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace jex::objects::ide {

namespace {

const char kPropertyBoxStyle[] = "QComboBox {background: transparent; border: none; } "
                                 "QComboBox::drop-down { border: 1px solid darkgray; background: #d0d0d0; } "
                                 "QComboBox QAbstractItemView { background: white; }";
const char kPropertyLineStyle[] = "QLineEdit { background: transparent; border: none; }";
const char kPropertyButtonStyle[] = "background-color: lightgray; padding: 0;";

bool isPropertyEscapeKey(const QEvent* event) {
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

bool isPropertyReturnKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The wiring every box gets: its filters, its value, and its signals to the row's reactions.
void wirePropertyBox(QPropertyItemComboBox* box, const QString& valueText, QJEXPropertyView* view,
                     QFilterTreeWidgetItem* row) {
    if (box->lineEdit())
        box->lineEdit()->installEventFilter(box);
    box->installEventFilter(box);
    box->setText(valueText);
    QObject::connect(box, &QPropertyItemComboBox::dataChanged, view,
                     [view, row](const QString& value) { view->commitRow(row, value); });
    QObject::connect(box, &QPropertyItemComboBox::cancelled, view, [view, row] { view->releaseEditorFocus(row); });
    QObject::connect(box, &QPropertyItemComboBox::focusIn, view, [view, row] { view->makeRowCurrent(row); });
    QObject::connect(box, &QPropertyItemComboBox::focusIgnore, view, [view] { view->returnFocusToTree(); });
}

// The text of a primitive as an entry shows it.
QString propertyEntryText(const Primitive& value) { return value.toQString(); }

} // namespace

// --- the interface ---

IPropertyItem::~IPropertyItem() = default;
void IPropertyItem::setLiteral(bool) {}
void IPropertyItem::setEditFocus() {}
QWidget* IPropertyItem::focusWidget() const { return nullptr; }

// --- the box ---

QPropertyItemComboBox::QPropertyItemComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // A value of any length, whole: Qt's default would cut it at 32,767 units without a word.
    lineEdit()->setMaxLength(lineEditLengthLimit(0));
    setStyleSheet(QString::fromLatin1(kPropertyBoxStyle));
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { mChanged = true; });
    connect(this, &QComboBox::editTextChanged, this, [this] { mChanged = true; });
    // A pick from the list is the end of an edit, as Return is; a step of the arrow keys in the
    // closed box (which Qt also reports as activated) is not, it waits for Return.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
        if (!mListClosing)
            return;
        mListClosing = false;
        commit();
    });
}

QString QPropertyItemComboBox::text() const { return currentText(); }

void QPropertyItemComboBox::setText(const QString& text) {
    int found = -1;
    if (!text.isEmpty())
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemText(i) == text || itemData(i, Qt::UserRole).toString() == text)
                found = i;
    if (found >= 0) {
        setCurrentIndex(found);
    } else {
        setEditText(text);
        if (lineEdit())
            lineEdit()->setCursorPosition(0);
    }
    mChanged = false;
    mLastText = text;
}

void QPropertyItemComboBox::setEditFocus() { setFocus(Qt::OtherFocusReason); }

QWidget* QPropertyItemComboBox::focusWidget() const { return const_cast<QPropertyItemComboBox*>(this); }

void QPropertyItemComboBox::setEditFont(const QFont& font) {
    setFont(font);
    if (lineEdit())
        lineEdit()->setFont(font);
}

void QPropertyItemComboBox::commit() {
    if (lineEdit())
        lineEdit()->setCursorPosition(0);
    if (!mChanged) {
        emit cancelled();
        return;
    }
    mChanged = false;
    mLastText = currentText();
    emit dataChanged(currentText());
}

bool QPropertyItemComboBox::stepToNext() {
    if (count() < 2 || currentIndex() < 0)
        return false;
    setCurrentIndex((currentIndex() + 1) % count());
    mChanged = true;
    return true;
}

bool QPropertyItemComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == lineEdit()) {
        if (stepToNext())
            return true;
    } else if (isPropertyEscapeKey(event)) {
        setText(QString(mLastText));
        emit cancelled();
        return true;
    } else if (isPropertyReturnKey(event)) {
        commit();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void QPropertyItemComboBox::hidePopup() {
    mListClosing = true;
    QComboBox::hidePopup();
    // Closed without a pick (Escape, a click elsewhere), nothing follows in this turn.
    QMetaObject::invokeMethod(this, [this] { mListClosing = false; }, Qt::QueuedConnection);
}

void QPropertyItemComboBox::focusInEvent(QFocusEvent* event) {
    // The focus a turn of the wheel gives comes by the mouse with no button held.
    if (event->reason() == Qt::MouseFocusReason && QApplication::mouseButtons() == Qt::NoButton) {
        mFocusIgnored = true;
        clearFocus();
        emit focusIgnore();
        return;
    }
    mFocusIgnored = false;
    emit focusIn();
    QComboBox::focusInEvent(event);
}

void QPropertyItemComboBox::focusOutEvent(QFocusEvent* event) {
    if (mFocusIgnored) {
        mFocusIgnored = false;
        return;
    }
    // The box's own list took the keys: the edit goes on there, a pick ends it.
    if (event->reason() == Qt::PopupFocusReason) {
        QComboBox::focusOutEvent(event);
        return;
    }
    commit();
    QComboBox::focusOutEvent(event);
    if (lineEdit())
        lineEdit()->setCursorPosition(0);
}

void QPropertyItemComboBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!stepToNext())
        QComboBox::mouseDoubleClickEvent(event);
}

void QPropertyItemComboBox::wheelEvent(QWheelEvent* event) { event->accept(); }

// --- the reference editor's line edit ---

QPropertyItemJexLineEdit::QPropertyItemJexLineEdit(QWidget* parent) : QLineEdit(parent) {}

void QPropertyItemJexLineEdit::focusInEvent(QFocusEvent* event) {
    emit focusIn();
    QLineEdit::focusInEvent(event);
}

void QPropertyItemJexLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    setCursorPosition(0);
}

// --- the reference editor ---

QPropertyItemJex::QPropertyItemJex(QWidget* parent, QPropertyItemComboBox* box) : QWidget(parent), mBox(box) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* editing = box;
    if (!box) {
        mLineEdit = new QPropertyItemJexLineEdit(this);
        mLineEdit->setMaxLength(lineEditLengthLimit(0));
        mLineEdit->setStyleSheet(QString::fromLatin1(kPropertyLineStyle));
        mLineEdit->installEventFilter(this);
        editing = mLineEdit;
    }
    layout->addWidget(editing, 1);
    mDialogButton = new QPushButton(QStringLiteral("..."), this);
    mDialogButton->setStyleSheet(QString::fromLatin1(kPropertyButtonStyle));
    mDialogButton->setMinimumWidth(20);
    mDialogButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout->addWidget(mDialogButton, 0);
    if (mLineEdit) {
        connect(mLineEdit, &QLineEdit::textChanged, this, [this] { mChanged = true; });
        connect(mLineEdit, &QLineEdit::editingFinished, this, [this] {
            if (!mChanged) {
                emit cancelled();
                return;
            }
            mChanged = false;
            mLastText = mLineEdit->text();
            emit dataChanged(mLastText);
        });
        connect(mLineEdit, &QPropertyItemJexLineEdit::focusIn, this, &QPropertyItemJex::focusIn);
    }
    connect(mDialogButton, &QPushButton::clicked, this, [this] {
        emit focusIn();
        const QString chosen = emit editDialog();
        if (chosen.isEmpty())
            return;
        setText(chosen);
        emit dataChanged(chosen);
    });
}

QString QPropertyItemJex::text() const {
    if (mBox)
        return mBox->text();
    return mLineEdit ? mLineEdit->text() : QString();
}

void QPropertyItemJex::setText(const QString& text) {
    if (mBox) {
        mBox->setText(text);
        return;
    }
    if (!mLineEdit)
        return;
    mLineEdit->setText(text);
    mLineEdit->setCursorPosition(0);
    mChanged = false;
    mLastText = text;
}

void QPropertyItemJex::setLiteral(bool literal) { mDialogButton->setVisible(literal); }

void QPropertyItemJex::setEditFocus() {
    if (mBox)
        mBox->setEditFocus();
    else if (mLineEdit)
        mLineEdit->setFocus();
}

QWidget* QPropertyItemJex::focusWidget() const {
    if (mBox)
        return mBox;
    return mLineEdit;
}

void QPropertyItemJex::setEditFont(const QFont& font) {
    if (mBox)
        mBox->setEditFont(font);
    else if (mLineEdit)
        mLineEdit->setFont(font);
}

bool QPropertyItemJex::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mLineEdit && isPropertyEscapeKey(event)) {
        mLineEdit->setText(mLastText);
        mChanged = false;
        emit cancelled();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void QPropertyItemJex::focusInEvent(QFocusEvent* event) {
    emit focusIn();
    QWidget::focusInEvent(event);
}

// --- the text box ---

QPropertyItemTextbox::QPropertyItemTextbox(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(lineEditLengthLimit(0));
    setStyleSheet(QString::fromLatin1(kPropertyLineStyle));
    connect(this, &QLineEdit::textChanged, this, [this] { mChanged = true; });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!mChanged) {
            emit cancelled();
            return;
        }
        mChanged = false;
        mLastText = QLineEdit::text();
        emit dataChanged(mLastText);
    });
}

QString QPropertyItemTextbox::text() const { return QLineEdit::text(); }

void QPropertyItemTextbox::setText(const QString& text) {
    QLineEdit::setText(text);
    setCursorPosition(0);
    mChanged = false;
    mLastText = text;
}

void QPropertyItemTextbox::setEditFocus() { setFocus(); }

QWidget* QPropertyItemTextbox::focusWidget() const { return const_cast<QPropertyItemTextbox*>(this); }

void QPropertyItemTextbox::setEditFont(const QFont& font) { setFont(font); }

void QPropertyItemTextbox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        QLineEdit::setText(mLastText);
        mChanged = false;
        emit cancelled();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void QPropertyItemTextbox::focusInEvent(QFocusEvent* event) {
    emit focusIn();
    QLineEdit::focusInEvent(event);
}

void QPropertyItemTextbox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    setCursorPosition(0);
}

// --- the factories ---

QPropertyItemComboBox* makeChoiceBox(ActorContext& context, const Class* owner, const PropertySpec& spec,
                                     const Variant& value, bool refExpr, const QString& valueText,
                                     QJEXPropertyView* view, QFilterTreeWidgetItem* row) {
    const TypeInfo& type = spec.type();
    if (type.isPrimitive() && type.primitiveType() == Primitive::Type::Boolean)
        return makeBooleanBox(context, value.toBoolean(), refExpr, valueText, view, row);
    if (!spec.candidates().empty())
        return makeCandidatesBox(context, owner, spec.candidates(), refExpr, valueText, view, row);
    return nullptr;
}

QPropertyItemComboBox* makeBooleanBox(ActorContext&, bool value, bool, const QString& valueText, QJEXPropertyView* view,
                                      QFilterTreeWidgetItem* row) {
    auto* box = new QPropertyItemComboBox;
    box->addItem(QStringLiteral("true"), true);
    box->addItem(QStringLiteral("false"), false);
    box->setCurrentIndex(value ? 0 : 1);
    wirePropertyBox(box, valueText, view, row);
    return box;
}

QPropertyItemComboBox* makeCandidatesBox(ActorContext&, const Class* owner,
                                         const std::vector<CandidateInfo>& candidates, bool, const QString& valueText,
                                         QJEXPropertyView* view, QFilterTreeWidgetItem* row) {
    auto* box = new QPropertyItemComboBox;
    auto append = [box](const QString& text, const QString& data) {
        if (!text.isEmpty())
            box->addItem(text, data);
    };
    for (const CandidateInfo& candidate : candidates) {
        switch (candidate.type()) {
        case CandidateInfo::Type::Enum: {
            const auto* name = std::any_cast<symbol_t>(&candidate.value());
            const EnumSpec* found = owner && name ? owner->findEnum(*name) : nullptr;
            if (found)
                for (const ConstantSpec& constant : found->constants())
                    append(constant.name().str().q_str(), propertyEntryText(constant.value()));
            break;
        }
        case CandidateInfo::Type::DollarConstant:
            if (const auto* name = std::any_cast<symbol_t>(&candidate.value()))
                append(name->str().q_str(), QString());
            break;
        case CandidateInfo::Type::Immediate:
            if (const auto* literal = std::any_cast<Primitive>(&candidate.value()))
                append(propertyEntryText(*literal), QString());
            break;
        }
    }
    if (box->count() == 0) {
        delete box;
        return nullptr;
    }
    // The entries were added while unchanged; the value below is what the box shows.
    wirePropertyBox(box, valueText, view, row);
    return box;
}

QPropertyItemJex* makeReferenceEditor(ActorContext& context, const Class* owner, const PropertySpec& spec,
                                      const Variant&, bool refExpr, const QString& valueText, QJEXPropertyView* view,
                                      QFilterTreeWidgetItem* row) {
    QPropertyItemComboBox* box =
        spec.candidates().empty() ? nullptr
                                  : makeCandidatesBox(context, owner, spec.candidates(), refExpr, valueText, view, row);
    auto* editor = new QPropertyItemJex(nullptr, box);
    editor->setText(valueText);
    editor->setLiteral(!refExpr);
    QObject::connect(editor, &QPropertyItemJex::dataChanged, view,
                     [view, row, editor] { view->commitRow(row, editor->text()); });
    QObject::connect(editor, &QPropertyItemJex::cancelled, view, [view, row] { view->releaseEditorFocus(row); });
    QObject::connect(editor, &QPropertyItemJex::focusIn, view, [view, row] { view->makeRowCurrent(row); });
    return editor;
}

QPropertyItemTextbox* makeTextbox(ActorContext&, bool refExpr, const QString& valueText, QJEXPropertyView* view,
                                  QFilterTreeWidgetItem* row) {
    auto* box = new QPropertyItemTextbox;
    box->setText(valueText);
    box->setLiteral(!refExpr);
    QObject::connect(box, &QPropertyItemTextbox::dataChanged, view,
                     [view, row, box] { view->commitRow(row, box->text()); });
    QObject::connect(box, &QPropertyItemTextbox::cancelled, view, [view, row] { view->releaseEditorFocus(row); });
    QObject::connect(box, &QPropertyItemTextbox::focusIn, view, [view, row] { view->makeRowCurrent(row); });
    return box;
}

} // namespace jex::objects::ide
