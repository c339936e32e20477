// The search view's widget: its controls and their wiring, the two input histories and the
// result tree of files and matches.

#include <jex_ide/widgets/qjex_search_view.h>

#include <jexrt/widgets/line_edit_length.h>

#include <QAction>
#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QToolBar>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace jex::objects::ide {

namespace {

const char kOptionButtonSheet[] = "padding: 3px 3px 3px;";

const char kResultTreeSheet[] =
    "QTreeView::item {border: 1px solid #d9d9d9;border-top-color: transparent;border-bottom-color: "
    "transparent;border-left-color: transparent;}QTreeView::item:hover {background: solid #e5f3ff;color: "
    "black;}QTreeView::item:selected {border: 1px solid #89caff;color: black;}QTreeView::item:selected:active "
    "{background: solid #80cce8ff;}QTreeView::item:selected:!active {background: solid #d9d9d9;}";

// Right, horizontal centre and vertical centre together, as the header of the number columns has it.
constexpr int kNumberHeaderAlignment = 134;

QLineEdit* historyTextBox(QWidget* parent, QPointer<QStringListModel>& history) {
    auto* box = new QLineEdit(parent);
    box->setClearButtonEnabled(true);
    // A text cut at Qt's default of 32,767 units would find, and replace, another one.
    box->setMaxLength(lineEditLengthLimit(0));
    auto* completer = new QCompleter(box);
    history = new QStringListModel(completer);
    completer->setModel(history);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    box->setCompleter(completer);
    // Room for a text a person can read back, however narrow the pane: the view scrolls instead.
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 10);
    return box;
}

// The data of one record under the roles of a result item's first column.
void setRecordData(QFilterTreeWidgetItem* item, const QJEXSearchView::SearchResult& record) {
    item->setData(0, QJEXSearchView::FilenameRole, record.filename);
    item->setData(0, QJEXSearchView::ProjectIdRole, record.projectId);
    item->setData(0, QJEXSearchView::ResourceIdRole, record.resourceId);
    item->setData(0, QJEXSearchView::LineRole, record.line);
    item->setData(0, QJEXSearchView::ColumnRole, record.column);
    item->setData(0, QJEXSearchView::PositionRole, record.position);
    item->setData(0, QJEXSearchView::LengthRole, record.length);
}

} // namespace

QJEXSearchView::QJEXSearchView(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    auto* content = new QWidget(this);
    mGrid = new QGridLayout(content);
    mGrid->setContentsMargins(0, 0, 0, 0);
    mGrid->setColumnStretch(1, 1);
    mGrid->setRowStretch(1, 1);

    // The replace row under the search row: beside it, it would lie beyond a pane of the
    // IDE's width.
    auto* top = new QVBoxLayout;
    top->addWidget(buildSearchRow());
    top->addWidget(buildReplaceRow());
    top->addWidget(buildOptionArea());
    mGrid->addLayout(top, 0, 0);
    buildResultTree();
    mGrid->addWidget(mTree, 1, 0, 1, 2);
    setWidget(content);

    connect(mSearchText, &QLineEdit::textChanged, this, [this](const QString& text) {
        mSearchButton->setEnabled(!text.isEmpty());
        mSearchAndReplaceButton->setEnabled(!text.isEmpty());
    });
    connect(mRegularExpression, &QCheckBox::stateChanged, this, [this](int state) {
        const bool plain = state != Qt::Checked;
        if (!plain) {
            mWordUnit->setChecked(false);
            mEscape->setChecked(false);
        }
        mWordUnit->setEnabled(plain);
        mEscape->setEnabled(plain);
    });
    connect(mSearchButton, &QPushButton::clicked, this, [this] { emit executeSearch(false); });
    connect(mSearchText, &QLineEdit::returnPressed, this, [this] {
        if (!mSearchText->text().isEmpty())
            emit executeSearch(false);
    });
    connect(mOpenOptions, &QPushButton::clicked, this, &QJEXSearchView::openInputArea);
    connect(mCloseOptions, &QPushButton::clicked, this, &QJEXSearchView::closeInputArea);
    connect(mTree, &QFilterTreeWidget::itemDoubleClicked, this, &QJEXSearchView::performOnItemDoubleClicked);
    connect(mSearchAndReplaceButton, &QPushButton::clicked, this, [this] { emit executeSearch(true); });
    connect(mReplaceButton, &QPushButton::clicked, this, [this] { emit executeReplace(); });
    connect(mReplaceText, &QLineEdit::textChanged, this,
            [this](const QString& text) { mReplaceButton->setEnabled(!text.isEmpty()); });
    connect(mPrevious, &QAction::triggered, this, &QJEXSearchView::performOnPrevious);
    connect(mNext, &QAction::triggered, this, &QJEXSearchView::performOnNext);
}

QJEXSearchView::~QJEXSearchView() = default;

QWidget* QJEXSearchView::buildSearchRow() {
    auto* row = new QWidget;
    // The text box's line, and below it the buttons' line while the pane is too narrow for one
    // line (see fitSearchRow): a row wider than the pane would put its end, and the replace
    // row's button with it, beyond the pane's edge.
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(8, 4, 8, 0);
    auto* box = new QHBoxLayout;
    mButtonLine = new QHBoxLayout;
    for (QHBoxLayout* line : {box, mButtonLine.data()})
        line->setContentsMargins(0, 0, 0, 0);
    lines->addLayout(box);
    lines->addLayout(mButtonLine);
    mSearchLabel = new QLabel(tr("Search Text"), row);
    mSearchText = historyTextBox(row, mSearchHistory);
    mSearchButton = new QPushButton(tr("Search"), row);
    mSearchButton->setEnabled(false);
    mSearchAndReplaceButton = new QPushButton(tr("Search and Replace"), row);
    mSearchAndReplaceButton->setEnabled(false);
    mOpenOptions = new QPushButton(QIcon(QStringLiteral(":/internal/rt/designer/searchview/open.png")), QString(), row);
    mOpenOptions->setStyleSheet(QLatin1String(kOptionButtonSheet));
    mCloseOptions = new QPushButton(QIcon(QStringLiteral(":/internal/rt/designer/searchview/close.png")), QString(), row);
    mCloseOptions->setStyleSheet(QLatin1String(kOptionButtonSheet));
    mCloseOptions->hide();
    mNavigation = new QToolBar(row);
    mPrevious = mNavigation->addAction(QIcon(QStringLiteral(":/internal/rt/designer/errorview/jump_prev.png")),
                                       tr("Previous Item"));
    mNext = mNavigation->addAction(QIcon(QStringLiteral(":/internal/rt/designer/errorview/jump_next.png")),
                                   tr("Next Item"));

    for (QWidget* part : std::initializer_list<QWidget*>{mSearchLabel, mSearchText, mSearchButton,
                                                          mSearchAndReplaceButton, mOpenOptions, mCloseOptions,
                                                          mNavigation})
        box->addWidget(part);
    mTextLine = box;
    return row;
}

void QJEXSearchView::fitSearchRow() {
    const QList<QWidget*> buttons{mSearchButton, mSearchAndReplaceButton, mOpenOptions, mCloseOptions, mNavigation};
    // What one line takes: the row's margins, its parts at their smallest, the gaps between.
    const QMargins margins = mSearchLabel->parentWidget()->layout()->contentsMargins();
    int oneLine = margins.left() + margins.right() + mSearchLabel->minimumSizeHint().width() +
                  mSearchText->minimumSizeHint().width();
    int shown = 2;
    for (QWidget* button : buttons)
        if (!button->isHidden()) {
            oneLine += button->minimumSizeHint().width();
            ++shown;
        }
    oneLine += (shown - 1) * std::max(0, mTextLine->spacing());
    const bool wrapped = viewport()->width() < oneLine;
    QBoxLayout* target = wrapped ? mButtonLine.data() : mTextLine.data();
    if (target->indexOf(mSearchButton) >= 0)
        return;
    for (QWidget* button : buttons)
        target->addWidget(button);
    if (wrapped)
        mButtonLine->addStretch(1);
    else if (QLayoutItem* stretch = mButtonLine->takeAt(0))
        delete stretch;
}

void QJEXSearchView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitSearchRow();
}

QWidget* QJEXSearchView::buildReplaceRow() {
    mReplaceRow = new QWidget;
    auto* box = new QHBoxLayout(mReplaceRow);
    box->setContentsMargins(8, 4, 8, 0);
    box->addWidget(new QLabel(tr("Replace Text"), mReplaceRow));
    mReplaceText = historyTextBox(mReplaceRow, mReplaceHistory);
    box->addWidget(mReplaceText);
    mReplaceButton = new QPushButton(tr("Replace"), mReplaceRow);
    mReplaceButton->setEnabled(false);
    box->addWidget(mReplaceButton);
    mReplaceRow->hide();
    return mReplaceRow;
}

QWidget* QJEXSearchView::buildOptionArea() {
    mOptionArea = new QWidget;
    auto* box = new QVBoxLayout(mOptionArea);
    box->setContentsMargins(10, 10, 10, 10);
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    mTarget = new QComboBox(mOptionArea);
    mTarget->addItem(tr("All Projects"), QString());
    mManagedOnly = new QCheckBox(tr("Search only files under project management"), mOptionArea);
    mManagedOnly->setChecked(true);
    mFileType = new QComboBox(mOptionArea);
    mFileType->setEditable(true);
    const struct {
        const char* text;
        const char* suffixes;
    } types[] = {
        {QT_TR_NOOP("JEX Files (*.jex*)"), "jex,jxe"},
        {QT_TR_NOOP("Text Files (*.txt,*.log)"), "txt,log"},
        {QT_TR_NOOP("Resouece Files(*.xml)"), "xml"},
        {QT_TR_NOOP("HTML Files(*.shtml,*.html,*.htm,*.asp,*.jp,*.php)"), "shtml,html,htm,asp,jsp,php"},
        {QT_TR_NOOP("All Files (*)"), ""},
    };
    for (const auto& type : types)
        mFileType->addItem(tr(type.text), QString::fromLatin1(type.suffixes));
    form->addRow(tr("Search Target"), mTarget);
    form->addRow(new QLabel(mOptionArea), mManagedOnly);
    form->addRow(tr("File Type"), mFileType);
    box->addLayout(form);

    auto* kinds = new QHBoxLayout;
    mRegularExpression = new QCheckBox(tr("Regular expression"), mOptionArea);
    mWordUnit = new QCheckBox(tr("Word unit"), mOptionArea);
    mEscape = new QCheckBox(tr("Regard \\ as an escape character"), mOptionArea);
    kinds->addWidget(mRegularExpression);
    kinds->addWidget(mWordUnit);
    kinds->addWidget(mEscape);
    box->addLayout(kinds);
    auto* cases = new QHBoxLayout;
    mCaseSensitive = new QCheckBox(tr("Case sensitive"), mOptionArea);
    cases->addWidget(mCaseSensitive);
    box->addLayout(cases);
    mOptionArea->hide();
    return mOptionArea;
}

void QJEXSearchView::buildResultTree() {
    mTree = new QFilterTreeWidget;
    mTree->setAlternatingRowColors(true);
    mTree->setColumnCount(3);
    mTree->setHeaderLabels({tr("Line"), tr("Index"), tr("Contents")});
    mTree->headerItem()->setTextAlignment(0, kNumberHeaderAlignment);
    mTree->headerItem()->setTextAlignment(1, kNumberHeaderAlignment);
    // The style's minimum section would widen the narrow column-number column.
    mTree->header()->setMinimumSectionSize(32);
    mTree->setColumnWidth(0, 88);
    fitIndexColumn();
    mTree->header()->installEventFilter(this);
    mTree->setIndentation(12);
    mTree->setAllColumnsShowFocus(true);
    if (auto* delegate = qobject_cast<QFilterTreeItemDelegate*>(mTree->itemDelegate()))
        delegate->setHtmlTextColumn(2);
    mTree->setStyleSheet(QLatin1String(kResultTreeSheet));
}

void QJEXSearchView::fitIndexColumn() {
    constexpr int narrow = 32;
    mTree->setColumnWidth(1, std::max(narrow, mTree->header()->sectionSizeHint(1)));
}

bool QJEXSearchView::eventFilter(QObject* watched, QEvent* event) {
    if (mTree && watched == mTree->header() && event->type() == QEvent::FontChange)
        fitIndexColumn();
    return QScrollArea::eventFilter(watched, event);
}

QJEXSearchView::SearchOption QJEXSearchView::options() const {
    SearchOption options;
    const std::pair<QCheckBox*, SearchOptionFlag> boxes[] = {{mManagedOnly, ManagedFilesOnly},
                                                             {mRegularExpression, RegularExpression},
                                                             {mWordUnit, WordUnit},
                                                             {mEscape, EscapeSequence},
                                                             {mCaseSensitive, CaseSensitive}};
    for (const auto& [box, flag] : boxes)
        if (box && box->isChecked())
            options |= flag;
    return options;
}

// --- option area and histories ---

void QJEXSearchView::openInputArea() {
    mOpenOptions->hide();
    mCloseOptions->show();
    mGrid->setColumnMinimumWidth(0, 0);
    mOptionArea->show();
}

// The search row keeps the width the option area gave it.
void QJEXSearchView::closeInputArea() {
    mOpenOptions->show();
    mCloseOptions->hide();
    mGrid->setColumnMinimumWidth(0, mOptionArea->width());
    mOptionArea->hide();
}

void QJEXSearchView::pushHistory(QStringListModel* history, const QString& text) {
    if (!history || text.isEmpty())
        return;
    QStringList list = history->stringList();
    if (!list.isEmpty() && list.front() == text)
        return;
    list.removeOne(text);
    list.prepend(text);
    history->setStringList(list);
}

void QJEXSearchView::addSearchText(const QString& text) {
    pushHistory(mSearchHistory, text);
}

void QJEXSearchView::addReplaceText(const QString& text) {
    pushHistory(mReplaceHistory, text);
}

QStringList QJEXSearchView::searchHistory() const {
    return mSearchHistory ? mSearchHistory->stringList() : QStringList();
}

QStringList QJEXSearchView::replaceHistory() const {
    return mReplaceHistory ? mReplaceHistory->stringList() : QStringList();
}

void QJEXSearchView::setProjectList(const QMap<QString, QString>& names) {
    mTarget->clear();
    mTarget->addItem(tr("All Projects"), QString());
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        mTarget->addItem(QIcon(), it.value(), it.key());
}

void QJEXSearchView::setReplaceRowVisible(bool visible) {
    mReplaceRow->setVisible(visible);
}

// --- the result tree ---

QFilterTreeWidgetItem* QJEXSearchView::noResultRow(const QString& text) {
    mTree->clear();
    auto* none = new QFilterTreeWidgetItem(mTree);
    none->setText(0, text);
    SearchResult empty;
    empty.line = empty.column = -1;
    setRecordData(none, empty);
    none->setFirstColumnSpanned(true);
    return none;
}

void QJEXSearchView::setSearchFault(const QString& text) {
    noResultRow(text)->setForeground(0, QBrush(QColor(Qt::red)));
}

void QJEXSearchView::setSearchResults(const QVector<SearchResult>& results, bool replaceMode) {
    const bool checkMode = replaceMode && results.size() < 1001;
    if (results.isEmpty()) {
        noResultRow(tr("Not found"));
        return;
    }
    mTree->clear();
    QFilterTreeWidgetItem* parent = mTree->invisibleRootItem();
    if (checkMode) {
        parent = new QFilterTreeWidgetItem(mTree);
        parent->setText(0, tr("All items"));
        parent->setFlags(parent->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        parent->setCheckState(0, Qt::Checked);
    }
    // Markers no line can hold, so that escaping the line leaves them whole.
    const QString uuid = QUuid::createUuid().toString();
    const QString begin = uuid + QStringLiteral("@begin");
    const QString end = uuid + QStringLiteral("@end");
    const QString pre = QStringLiteral("<pre style=\"font-family: ") + mTree->font().toString() + QStringLiteral("\">");

    // Spans are set once every item is in: each one lays the whole tree out again.
    QVector<QFilterTreeWidgetItem*> spanned;
    if (checkMode)
        spanned.push_back(parent);
    QFilterTreeWidgetItem* fileItem = nullptr;
    const QString* lastFile = nullptr;
    // The match whose shown line is the widest, which sets the Contents column's width.
    const QFontMetrics metrics(mTree->font());
    QFilterTreeWidgetItem* widest = nullptr;
    int widestAdvance = -1;
    for (const SearchResult& record : results) {
        if (!lastFile || record.filename != *lastFile) {
            fileItem = new QFilterTreeWidgetItem(parent);
            fileItem->setText(0, record.filename);
            setRecordData(fileItem, record);
            if (checkMode) {
                fileItem->setFlags(fileItem->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
                fileItem->setCheckState(0, Qt::Checked);
            }
            spanned.push_back(fileItem);
            lastFile = &record.filename;
        }
        if (record.line <= 0)
            continue;
        // The line shows from its first character that is no blank, at the column's left edge:
        // its indentation would push the match out of view. A match that runs on past its line
        // (a decoded line feed) is marked to the line's end.
        int indent = 0;
        while (indent < record.text.size() && record.text.at(indent).isSpace())
            ++indent;
        const int from = qBound(0, record.column - 1, record.text.size());
        const int to = qBound(from, record.column + record.length - 1, record.text.size());
        indent = std::min(indent, from);
        QString marked = record.text.mid(indent);
        const int advance = metrics.horizontalAdvance(marked);
        marked.insert(to - indent, end);
        marked.insert(from - indent, begin);
        marked = marked.toHtmlEscaped()
                     .replace(begin, QStringLiteral("<span style=\"background-color: yellow\">"))
                     .replace(end, QStringLiteral("</span>"));
        auto* match = new QFilterTreeWidgetItem(fileItem);
        match->setText(0, QString::number(record.line));
        match->setTextAlignment(0, Qt::AlignRight);
        match->setText(1, QString::number(record.column));
        match->setTextAlignment(1, Qt::AlignRight);
        match->setText(2, pre + marked + QStringLiteral("</pre>"));
        setRecordData(match, record);
        match->setData(0, MatchedTextRole, record.text.mid(from, to - from));
        if (advance > widestAdvance) {
            widestAdvance = advance;
            widest = match;
        }
        if (checkMode) {
            match->setFlags(match->flags() | Qt::ItemIsUserCheckable);
            match->setCheckState(0, Qt::Checked);
        }
    }
    mTree->expandAll();
    for (QFilterTreeWidgetItem* item : spanned)
        item->setFirstColumnSpanned(true);
    // As wide as its widest line, which is laid out alone: the tree scrolls sideways rather than
    // cutting lines off.
    if (widest)
        mTree->header()->resizeSection(2, mTree->sizeHintForIndex(mTree->indexFromItem(widest, 2)).width());
}

void QJEXSearchView::performOnItemDoubleClicked(QFilterTreeWidgetItem* item, int) {
    if (!item)
        return;
    const QString filename = item->data(0, FilenameRole).toString();
    const int line = item->data(0, LineRole).toInt();
    const int column = item->data(0, ColumnRole).toInt();
    if (!filename.isEmpty() && line > 0 && column > 0)
        emit browseResult(filename, item->data(0, ProjectIdRole).toString(), item->data(0, ResourceIdRole).toString(),
                          line, column);
}

// Without a current item the walk starts before the first item: forward reaches it, back
// reaches nothing.
void QJEXSearchView::step(bool forward) {
    QFilterTreeWidgetItem* reached = nullptr;
    if (QFilterTreeWidgetItem* current = mTree->currentItem()) {
        QFilterTreeWidgetItemIterator it(current);
        if (forward)
            ++it;
        else
            --it;
        reached = *it;
    } else if (forward) {
        reached = mTree->topLevelItem(0);
    }
    if (!reached)
        return;
    mTree->setCurrentItem(reached);
    performOnItemDoubleClicked(reached, 0);
}

void QJEXSearchView::performOnPrevious() {
    step(false);
}

void QJEXSearchView::performOnNext() {
    step(true);
}

} // namespace jex::objects::ide
