#include <jex_ide/widgets/qjex_property_view.h>

#include <jex_ide/objects/property_item.h>

#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/widgets/message_box.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

namespace jex::objects::ide {

namespace {

const char kPropertyTreeStyle[] =
    "QTreeView::item {border: 1px solid #d9d9d9;border-top-color: transparent;border-bottom-color: "
    "transparent;border-left-color: transparent;}QTreeView::item:hover {background: solid #e5f3ff;color: "
    "black;}QTreeView::item:selected {border: 1px solid #89caff;color: black;}QTreeView::item:selected:active "
    "{background: solid #80cce8ff;}QTreeView::item:selected:!active {background: solid #d9d9d9;}";

const char kPropertyImages[] = ":/internal/rt/designer/propertyview/";

QIcon propertyViewIcon(const char* name) {
    return QIcon(QString::fromLatin1(kPropertyImages) + QString::fromLatin1(name));
}

QLabel* propertyHeaderLabel(const QString& text, int left, int right, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setContentsMargins(left, 0, right, 0);
    return label;
}

} // namespace

QCommentEdit::QCommentEdit(QWidget* parent) : QTextEdit(parent) {}

void QCommentEdit::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    emit textEdited();
}

QJEXPropertyView::QJEXPropertyView(QWidget* parent) : QWidget(parent) {
    // The edits made here are the design's: the view's undo keys act on the design. A line
    // editor with the focus keeps them for its own text.
    const auto key = [this](const QKeySequence& keys, void (QJEXPropertyView::*signal)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, signal);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), &QJEXPropertyView::undoRequested);
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), &QJEXPropertyView::redoRequested);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &QJEXPropertyView::redoRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolBar = new QToolBar(this);
    auto addView = [this, toolBar](const char* icon, const QString& text, void (QJEXPropertyView::*slot)()) {
        QAction* action = toolBar->addAction(propertyViewIcon(icon), text);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mByNameAction = addView("name.png", tr("Property(by Name)"), &QJEXPropertyView::performOnViewByName);
    mByTypeAction = addView("type.png", tr("Property(by Type)"), &QJEXPropertyView::performOnViewByType);
    mEventAction = addView("event.png", tr("Event"), &QJEXPropertyView::performOnViewEvent);
    layout->addWidget(toolBar);

    mSplitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(mSplitter, 1);
    auto* upper = new QWidget(mSplitter);
    buildHeader(upper);

    auto* lower = new QWidget(mSplitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(propertyHeaderLabel(tr("Comment"), 3, 0, lower));
    mCommentEdit = new QCommentEdit(lower);
    mCommentEdit->setMinimumHeight(100);
    mCommentEdit->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(mCommentEdit);
    mSplitter->addWidget(upper);
    mSplitter->addWidget(lower);
    // The rows take most of the height, and what the pane gains or loses; the comment keeps its own.
    mSplitter->setStretchFactor(0, 1);
    mSplitter->setSizes({400, 100});

    mTree->setAlternatingRowColors(true);
    mTree->setColumnCount(4);
    mTree->setHeaderLabels({QStringLiteral("R"), tr("Name"), tr("Value")});
    mTree->setColumnWidth(RColumn, 30);
    mTree->setColumnWidth(NameColumn, 120);
    mTree->setContextMenuPolicy(Qt::CustomContextMenu);
    mTree->setIndentation(0);
    mTree->setSelectionMode(QAbstractItemView::SingleSelection);
    mTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTree->setAllColumnsShowFocus(true);
    mTree->setUniformRowHeights(true);
    mTree->installEventFilter(this);
    mTree->setFilterKeyColumn(NameColumn);
    mTree->setStyleSheet(QString::fromLatin1(kPropertyTreeStyle));

    mPropertyMenu = new QMenu(this);
    mPropertyMenu->addAction(tr("Jump to defined position"));
    mEventMenu = new QMenu(this);
    mEventMenu->addAction(tr("Create or jump to event handler"));
    mHandlerIcon = propertyViewIcon("event_exist.png");
    mNoHandlerIcon = propertyViewIcon("event_notexist.png");
    mJumpIcon = propertyViewIcon("event_jump.png");
    mJumpSize = QPixmap(QString::fromLatin1(kPropertyImages) + QStringLiteral("event_jump.png")).size();
    // The R column and the jump column are narrower than a header section's usual minimum.
    mTree->header()->setMinimumSectionSize(mJumpSize.width() + 4);
    mTree->setColumnWidth(RColumn, 30);

    connectControls();
    setViewType(ByName);
    clearView();
}

QJEXPropertyView::~QJEXPropertyView() {
    // The editors die with the view, the rows' and the header's (the name, the index): their
    // last focus loss must reach neither rows already gone nor a view that is no longer one.
    for (QObject* part : findChildren<QObject*>())
        disconnect(part, nullptr, this, nullptr);
}

void QJEXPropertyView::disconnectEditor(QWidget* editor) {
    QList<QObject*> parts = editor->findChildren<QObject*>();
    parts << editor;
    for (QObject* part : parts)
        disconnect(part, nullptr, this, nullptr);
}

void QJEXPropertyView::buildHeader(QWidget* pane) {
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    auto* first = new QHBoxLayout;
    mNameLabel = propertyHeaderLabel(QString(), 3, 0, pane);
    mNameEdit = new QLineEdit(pane);
    mNameEdit->setContentsMargins(3, 0, 0, 0);
    mArrayButton = new QPushButton(QStringLiteral("[...]"), pane);
    mArrayButton->setContentsMargins(0, 0, 3, 0);
    mArrayButton->setMaximumWidth(30);
    mOpenBracket = new QLabel(QStringLiteral("["), pane);
    mIndexEdit = new QLineEdit(pane);
    mIndexEdit->setMaximumWidth(30);
    mCloseBracket = propertyHeaderLabel(QStringLiteral("]"), 0, 3, pane);
    for (QWidget* control :
         std::initializer_list<QWidget*>{mNameLabel, mNameEdit, mArrayButton, mOpenBracket, mIndexEdit, mCloseBracket})
        first->addWidget(control);
    layout->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 3, 0);
    second->addStretch(1);
    mSubTypeLabel = new QLabel(QStringLiteral("subType:"), pane);
    second->addWidget(mSubTypeLabel, 1);
    mSubTypeBox = new QComboBox(pane);
    mSubTypeBox->setEditable(true);
    mSubTypeBox->addItems({QStringLiteral("String"), QStringLiteral("Number"), QStringLiteral("Date"),
                           QStringLiteral("Fixed"), QStringLiteral("NativeString")});
    second->addWidget(mSubTypeBox, 1000);
    layout->addLayout(second);

    mTree = new QTextDraggableTreeWidget(pane);
    layout->addWidget(mTree, 1);
}

void QJEXPropertyView::connectControls() {
    connect(mTree, &QFilterTreeWidget::itemChanged, this, &QJEXPropertyView::toggleR);
    connect(mTree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (mViewType != Event && index.column() == NameColumn)
            activateRow(mTree->currentItem());
    });
    connect(mTree, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (mViewType == Event && index.column() == JumpColumn)
            activateRow(mTree->currentItem());
    });
    connect(mTree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                if (mViewType != Event)
                    takeFocusFromEditor(mTree->itemFromIndex(previous));
            });
    connect(mTree, &QWidget::customContextMenuRequested, this, &QJEXPropertyView::showContextMenu);

    connect(mCommentEdit, &QCommentEdit::textEdited, this, [this] {
        if (!mUpdating)
            emit itemChanged(false, QStringLiteral("<comment>"), mCommentEdit->toPlainText());
    });
    connect(mNameEdit, &QLineEdit::textChanged, this, [this] {
        if (!mUpdating)
            mNameEdited = true;
    });
    connect(mNameEdit, &QLineEdit::editingFinished, this, [this] {
        if (mUpdating || !mNameEdited)
            return;
        mNameEdited = false;
        const QString name = mNameEdit->text();
        if (!DesignUtils::isValidSymbol(symbol_t::fromString(string_t(name)))) {
            refuseName(name, NameRefusal::NoName);
            return;
        }
        emit itemChanged(false, QStringLiteral("<name>"), name);
    });
    connect(mArrayButton, &QPushButton::pressed, this, [this] {
        if (mUpdating)
            return;
        mArrayButton->hide();
        mOpenBracket->show();
        mIndexEdit->show();
        mCloseBracket->show();
        mIndexEdited = false;
        // Counts as an edit: the index edit's next finish reports the subscript.
        mIndexEdit->setText(QStringLiteral("1"));
        emit itemChanged(true, QStringLiteral("<isArray>"), QStringLiteral("1"));
    });
    connect(mIndexEdit, &QLineEdit::textChanged, this, [this] {
        if (!mUpdating)
            mIndexEdited = true;
    });
    connect(mIndexEdit, &QLineEdit::editingFinished, this, [this] {
        if (mUpdating || !mIndexEdited)
            return;
        mIndexEdited = false;
        emit itemChanged(true, QStringLiteral("<initSubsc>"), mIndexEdit->text());
    });
    connect(mSubTypeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (mUpdating)
            return;
        mSubTypeEdited = false;
        emit itemChanged(true, QStringLiteral("<subType>"), mSubTypeBox->currentText());
    });
    connect(mSubTypeBox->lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!mUpdating)
            mSubTypeEdited = true;
    });
    connect(mSubTypeBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (mUpdating || !mSubTypeEdited)
            return;
        mSubTypeEdited = false;
        emit itemChanged(true, QStringLiteral("<subType>"), mSubTypeBox->currentText());
    });
}

QAction* QJEXPropertyView::viewAction(ViewType type) const {
    switch (type) {
    case ByName:
        return mByNameAction;
    case ByType:
        return mByTypeAction;
    case Event:
        return mEventAction;
    }
    return nullptr;
}

void QJEXPropertyView::switchView(ViewType type) {
    const int previous = mViewType;
    setViewType(type);
    if (previous != type)
        emit viewTypeChanged(type);
}

void QJEXPropertyView::performOnViewByName() { switchView(ByName); }
void QJEXPropertyView::performOnViewByType() { switchView(ByType); }
void QJEXPropertyView::performOnViewEvent() { switchView(Event); }

void QJEXPropertyView::setViewType(ViewType type) {
    for (ViewType each : {ByName, ByType, Event})
        if (QAction* action = viewAction(each))
            action->setChecked(each == type);
    if (type == mViewType)
        return;
    clearView();
    mScrollPosition = 0;

    QList<int> widths;
    for (int column = 0; column < mTree->columnCount(); ++column)
        widths << mTree->columnWidth(column);
    if (mViewType == ByName || mViewType == ByType)
        mPropertyWidths = widths;
    else if (mViewType == Event)
        mEventWidths = widths;

    QHeaderView* header = mTree->header();
    auto restoreWidths = [this](const QList<int>& saved) {
        for (int column = 0; column < saved.size() && column < mTree->columnCount(); ++column)
            mTree->setColumnWidth(column, saved[column]);
    };
    if (type == ByName || type == ByType) {
        if (!mSplitterSizes.isEmpty() && mSplitter)
            mSplitter->setSizes(mSplitterSizes);
        header->setStretchLastSection(true);
        header->setSectionResizeMode(JumpColumn, QHeaderView::Interactive);
        mTree->setHeaderLabels({QStringLiteral("R"), tr("Name"), tr("Value")});
        mTree->setColumnHidden(RColumn, false);
        mTree->setColumnHidden(ValueColumn, false);
        mTree->setColumnHidden(JumpColumn, true);
        restoreWidths(mPropertyWidths);
    } else {
        if (mSplitter) {
            mSplitterSizes = mSplitter->sizes();
            // A collapsed comment pane comes back at a pixel's height, not as gone.
            if (mSplitterSizes.size() > 1 && mSplitterSizes[1] == 0)
                mSplitterSizes[1] = 1;
            mSplitter->setSizes({1, 0});
        }
        header->setStretchLastSection(false);
        header->setSectionResizeMode(JumpColumn, QHeaderView::Fixed);
        mTree->setHeaderLabels({QString(), tr("Event"), QString(), QString()});
        mTree->setColumnHidden(RColumn, true);
        mTree->setColumnHidden(ValueColumn, true);
        mTree->setColumnHidden(JumpColumn, false);
        if (!mEventWidths.isEmpty()) {
            restoreWidths(mEventWidths);
        } else {
            mTree->setColumnWidth(JumpColumn, mJumpSize.width() + 4);
            mTree->setColumnWidth(NameColumn, mTree->width() - mTree->columnWidth(JumpColumn) - 34);
        }
    }
    mViewType = type;
}

void QJEXPropertyView::clearView() {
    if (mTree->topLevelItemCount() > 0)
        mScrollPosition = mTree->verticalScrollBar()->value();
    mUpdating = true;
    for (QFilterTreeWidgetItemIterator it(mTree); *it; ++it) {
        QWidget* editor = mTree->itemWidget(*it, ValueColumn);
        if (!editor)
            continue;
        // A pending edit is committed while its row still stands; afterwards nothing of the
        // editor, which is only deleted later, may reach the row.
        takeFocusFromEditor(*it);
        disconnectEditor(editor);
        mTree->removeItemWidget(*it, ValueColumn);
    }
    mTree->clear();
    ++mBuildCount;
    mNameLabel->clear();
    mNameLabel->show();
    mNameEdit->clear();
    mNameEdit->hide();
    for (QWidget* control : std::initializer_list<QWidget*>{mArrayButton, mOpenBracket, mIndexEdit, mCloseBracket,
                                                            mSubTypeLabel, mSubTypeBox})
        control->hide();
    mNameEdited = false;
    mSubTypeEdited = false;
    mCommentEdit->clear();
    mUpdating = false;
    mRows.clear();
}

QWidget* QJEXPropertyView::createValueEditor(ActorContext& context, const Class* owner, const PropertySpec& spec,
                                             const Variant& value, bool refExpr, const QString& valueText,
                                             QFilterTreeWidgetItem* row) {
    const TypeInfo& type = spec.type();
    const QString name = spec.name().str().q_str();
    if (type.isReference() && emit editDialogAvailable(name, value, type.referenceType().str().q_str())) {
        QPropertyItemJex* editor = makeReferenceEditor(context, owner, spec, value, refExpr, valueText, this, row);
        connect(editor, &QPropertyItemJex::editDialog, this, [this, name] {
            // The new value comes back later through setPropertyText.
            emit editDialogShow(name);
            return QString();
        });
        return editor;
    }
    return makeChoiceBox(context, owner, spec, value, refExpr, valueText, this, row);
}

QFilterTreeWidgetItem* QJEXPropertyView::addPropertyRow(QFilterTreeWidgetItem* group, const symbol_t& name,
                                                        const TypeInfo& type, bool isReference, bool refExpr,
                                                        const QString& valueText) {
    const QSignalBlocker quiet(mTree);
    auto* row = group ? new QFilterTreeWidgetItem(group) : new QFilterTreeWidgetItem(mTree);
    mRows[name] = row;
    row->setText(NameColumn, name.str().q_str());
    row->setData(ValueColumn, IsReferenceRole, isReference);
    row->setData(ValueColumn, TypeSignatureRole, type.toSignature().q_str());
    row->setData(ValueColumn, NameRole, name.str().q_str());
    setCheckable(row, !valueText.isEmpty());
    row->setCheckState(RColumn, refExpr && !valueText.isEmpty() ? Qt::Checked : Qt::Unchecked);
    return row;
}

void QJEXPropertyView::placeEditor(QFilterTreeWidgetItem* row, QWidget* editor) {
    mTree->setItemWidget(row, ValueColumn, editor);
}

IPropertyItem* QJEXPropertyView::editorOf(QFilterTreeWidgetItem* row) const {
    return row ? dynamic_cast<IPropertyItem*>(mTree->itemWidget(row, ValueColumn)) : nullptr;
}

QFilterTreeWidgetItem* QJEXPropertyView::rowOf(const symbol_t& name) const {
    const auto found = mRows.find(name);
    return found == mRows.end() ? nullptr : found->second;
}

void QJEXPropertyView::setCheckable(QFilterTreeWidgetItem* row, bool checkable) {
    const QSignalBlocker quiet(mTree);
    if (checkable) {
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    } else {
        row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
        row->setCheckState(RColumn, Qt::Unchecked);
    }
}

void QJEXPropertyView::setPropertyText(const symbol_t& name, const QString& text) {
    if (mViewType == Event || mUpdating)
        return;
    QFilterTreeWidgetItem* row = rowOf(name);
    if (!row)
        return;
    if (IPropertyItem* editor = editorOf(row))
        editor->setText(text);
    else
        row->setText(ValueColumn, text);
    setCheckable(row, !text.isEmpty());
}

void QJEXPropertyView::updatePropertyTexts(const QMap<QString, QString>& texts) {
    mUpdating = true;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QList<QFilterTreeWidgetItem*> rows =
            mTree->findItems(it.key(), Qt::MatchExactly | Qt::MatchRecursive, NameColumn);
        if (rows.size() != 1)
            continue;
        QFilterTreeWidgetItem* row = rows.first();
        const QString signature = row->data(ValueColumn, TypeSignatureRole).toString();
        const bool quoted = signature == QLatin1String("str") || signature == QLatin1String("_prim");
        const QString text = quoted ? QLatin1Char('"') + it.value() + QLatin1Char('"') : it.value();
        if (IPropertyItem* editor = editorOf(row))
            editor->setText(text);
        else
            row->setText(ValueColumn, text);
        row->setCheckState(RColumn, Qt::Unchecked);
    }
    mUpdating = false;
}

void QJEXPropertyView::toggleR(QFilterTreeWidgetItem* row, int column) {
    if (mViewType == Event || mUpdating || column != RColumn || !row)
        return;
    IPropertyItem* editor = editorOf(row);
    if (editor)
        editor->setLiteral(row->checkState(RColumn) != Qt::Checked);
    commitRow(row, editor ? editor->text() : row->text(ValueColumn));
}

void QJEXPropertyView::commitRow(QFilterTreeWidgetItem* row, const QString& text) {
    if (!row)
        return;
    // The R box's changes below and anything the receivers change never come back as a toggle.
    const QSignalBlocker quiet(mTree);
    setCheckable(row, !text.isEmpty());
    const bool isRefExpr = row->checkState(RColumn) == Qt::Checked;
    // The receivers may rebuild the rows at once; the row is then gone.
    const quint64 build = mBuildCount;
    emit itemChanged(isRefExpr, row->data(ValueColumn, NameRole).toString(), text);
    if (build == mBuildCount)
        takeFocusFromEditor(row);
}

void QJEXPropertyView::takeFocusFromEditor(QFilterTreeWidgetItem* row) {
    IPropertyItem* editor = editorOf(row);
    QWidget* focus = editor ? editor->focusWidget() : nullptr;
    if (focus && focus->hasFocus()) {
        focus->clearFocus();
        mTree->setFocus();
    }
}

void QJEXPropertyView::releaseEditorFocus(QFilterTreeWidgetItem* row) { takeFocusFromEditor(row); }

void QJEXPropertyView::makeRowCurrent(QFilterTreeWidgetItem* row) {
    if (row && mTree->currentItem() != row)
        mTree->setCurrentItem(row);
}

// A name the script could not take never reaches it: the field shows the object's name again
// and a box says why, as for any edit the script refuses.
void QJEXPropertyView::refuseName(const QString& name, NameRefusal why) {
    mUpdating = true;
    mNameEdit->setText(mShownName);
    mUpdating = false;
    const QString text =
        why == NameRefusal::Taken
            ? tr("\"%1\" is the name of another object of the form: each object of the form has a name of its own.")
            : tr("\"%1\" cannot be a name: a name begins with a letter or \"_\", holds only letters, digits and "
                 "\"_\", and is not a keyword.");
    showMessageBox(this, QMessageBox::Warning, QStringLiteral("Quillon"), text.arg(name));
}

QString QJEXPropertyView::helpKey() const {
    const QFilterTreeWidgetItem* row = mTree->currentItem();
    return row ? row->data(NameColumn, HelpKeyRole).toString() : QString();
}

void QJEXPropertyView::returnFocusToTree() {
    QScrollBar* bar = mTree->verticalScrollBar();
    const int position = bar->value();
    mTree->setFocus();
    bar->setValue(position);
}

void QJEXPropertyView::activateRow(QFilterTreeWidgetItem* row) {
    if (!row)
        return;
    if (mViewType != Event) {
        if (!row->text(NameColumn).isEmpty())
            emit propertyDoubleClicked(row->text(NameColumn));
        return;
    }
    const QString nameEvent = row->text(NameColumn);
    const QString nameFunc = row->text(ValueColumn);
    if (nameEvent.isEmpty())
        return;
    const quint64 build = mBuildCount;
    emit eventDoubleClicked(nameEvent, nameFunc);
    if (nameFunc.isEmpty() && build == mBuildCount) {
        // The object creates the handler; the row shows it from now on.
        row->setText(ValueColumn, QStringLiteral("on") + nameEvent);
        row->setIcon(NameColumn, mHandlerIcon);
    }
}

void QJEXPropertyView::showContextMenu(const QPoint& position) {
    QFilterTreeWidgetItem* row = mTree->itemAt(position);
    if (!row || row->text(NameColumn).isEmpty())
        return;
    QMenu* menu = mViewType == Event ? mEventMenu : mPropertyMenu;
    if (mViewType != Event && mSeveralObjects)
        return;
    if (menu->exec(mTree->viewport()->mapToGlobal(position)) == menu->actions().value(0))
        activateRow(row);
}

bool QJEXPropertyView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != mTree || event->type() != QEvent::KeyPress || mViewType == Event)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    IPropertyItem* editor = editorOf(mTree->currentItem());
    QWidget* focus = editor ? editor->focusWidget() : nullptr;
    if (!focus || focus->hasFocus())
        return QWidget::eventFilter(watched, event);
    if (key->key() == Qt::Key_F2) {
        focus->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return QWidget::eventFilter(watched, event);
    // Typing on a row replaces its value: the key starts the edit in the row's editor.
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        line->clear();
    focus->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(focus, &copy);
    return true;
}

} // namespace jex::objects::ide
