#include <jexrt/widgets/cache_settings_dialog.h>

#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/global_settings.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace jex {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

} // namespace

CacheSettingsDialog::CacheSettingsDialog(QWidget* parent)
    : QDialog(parent), mList(new QTableWidget(0, 4, this)), mTotal(new QLabel(QStringLiteral("TextLabel"), this)) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("jex__CacheSettingsDialog"));
    resize(608, 352);
    setWindowTitle(tr("Cache Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    mList->setObjectName(QStringLiteral("cacheList"));
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setAlternatingRowColors(true);
    mList->setSelectionBehavior(QAbstractItemView::SelectRows);
    column->addWidget(mList);
    mTotal->setObjectName(QStringLiteral("cacheTotalSize"));
    column->addWidget(mTotal);

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    QPushButton* update = button(this, "updateButton", tr("Reflesh"));
    QPushButton* selectAll = button(this, "selectAllButton", tr("Select all"));
    QPushButton* remove = button(this, "deleteButton", tr("delete selected cache"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(10);
    buttons->setSizePolicy(policy);
    row->addWidget(update);
    row->addWidget(selectAll);
    row->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(remove);
    row->addWidget(buttons);
    column->addLayout(row);
    grid->addLayout(column, 0, 0, 1, 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(update, &QPushButton::clicked, this, &CacheSettingsDialog::refreshCacheList);
    connect(selectAll, &QPushButton::clicked, this, &CacheSettingsDialog::selectAllCache);
    connect(remove, &QPushButton::clicked, this, &CacheSettingsDialog::removeFromCacheList);
    mList->setHorizontalHeaderLabels({tr("uuid"), tr("last mod"), tr("size"), tr("url")});
    mList->setColumnHidden(0, true);
    mList->setColumnWidth(1, 125);
    mList->setColumnWidth(2, 60);
    mList->horizontalHeader()->setStretchLastSection(true);
    refreshCacheList(false);
}

QString CacheSettingsDialog::totalLine(qint64 bytes) {
    return tr("Total CacheSize : %1 [kB]").arg(bytes / 1024);
}

void CacheSettingsDialog::refreshCacheList(bool) {
    mList->clearContents();
    const std::vector<std::unique_ptr<CacheItem>> items = CacheManager::queryAllCacheList(true);
    mList->setRowCount(static_cast<int>(items.size()));
    const QLocale locale = QLocale::system();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const CacheItem& item = *items[i];
        mList->setItem(i, 0, new QTableWidgetItem(item.cacheId.toString()));
        mList->setItem(i, 1, new QTableWidgetItem(item.lastModTime.toLocalTime().toString().q_str()));
        auto* size = new QTableWidgetItem(locale.toString(item.size));
        size->setTextAlignment(0x86);
        mList->setItem(i, 2, size);
        mList->setItem(i, 3, new QTableWidgetItem(item.url.toString()));
    }
    // The opening widths are for an empty list: a date or a size wider than they are is shown
    // whole.
    for (int column : {1, 2}) {
        const int width = mList->columnWidth(column);
        mList->resizeColumnToContents(column);
        mList->setColumnWidth(column, std::max(width, mList->columnWidth(column)));
    }
    // An empty list of a file that cannot be read would say the cache is empty; that of a new
    // file, that nothing was kept.
    const QString failure = CacheManager::queryCacheFailure();
    if (!failure.isEmpty()) {
        mTotal->setText(tr("The cache file %1 cannot be read: %2").arg(CacheManager::databaseFileName(), failure));
    } else {
        QString text = totalLine(CacheManager::queryTotalCacheSize());
        if (const QString aside = CacheManager::queryCacheSetAside(); !aside.isEmpty())
            text += QLatin1Char('\n') + tr("The cache file %1 was replaced: %2").arg(CacheManager::databaseFileName(), aside);
        mTotal->setText(text);
    }
}

void CacheSettingsDialog::selectAllCache(bool) {
    mList->selectAll();
    mList->setFocus(Qt::OtherFocusReason);
}

void CacheSettingsDialog::removeFromCacheList(bool) {
    for (const QModelIndex& row : mList->selectionModel()->selectedRows(1)) {
        const QTableWidgetItem* id = mList->item(row.row(), 0);
        if (!id)
            continue;
        const QUuid uuid(id->text());
        if (!uuid.isNull())
            CacheManager::eraseCache(uuid);
    }
    refreshCacheList(false);
}

void CacheSettingsDialog::cacheEnabledChanged(bool enabled) {
    GlobalSettings::setPerUserSettings(qname_t::fromString(string_t(u"app.settings.cache_enabled")),
                                       Primitive::Boolean(enabled));
}

} // namespace jex
