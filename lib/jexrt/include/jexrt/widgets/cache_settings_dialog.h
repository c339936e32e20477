#pragma once

// The response cache as the user sees it: every stored entry with its last-modified time,
// size and URL, the total size in kilobytes (or, for a cache file that cannot be read, that it
// cannot and why) with what the run put aside of the file and why, and the deletion of the
// chosen entries. The table is the only copy of the
// list; every refresh reads the cache again.

#include <QDialog>

class QLabel;
class QTableWidget;

namespace jex {

class CacheSettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit CacheSettingsDialog(QWidget* parent = nullptr);

    // "Total CacheSize : <bytes / 1024, truncated> [kB]".
    static QString totalLine(qint64 bytes);

public slots:
    virtual void refreshCacheList(bool checked = false);
    virtual void selectAllCache(bool checked = false);
    virtual void removeFromCacheList(bool checked = false);
    // Keeps the user's choice whether responses are cached; no widget of the dialog sends it.
    virtual void cacheEnabledChanged(bool enabled);

private:
    QTableWidget* mList;
    QLabel* mTotal;
};

} // namespace jex
