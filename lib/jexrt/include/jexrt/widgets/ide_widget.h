#pragma once

// The interface of every IDE document shown in a main-window tab, and what all kinds share:
// the file path, the file's modification time as last seen and the backup file beside it.
// A managed document also belongs to a project and is named by an id of the IDE's script.

#include <jex/types/symbol.h>

#include <QByteArray>
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QWidget>

class QPrinter;

namespace jex {

class AppContext;
class MainWindow;

class IdeWidget : public QWidget {
    Q_OBJECT

public:
    IdeWidget(AppContext& context, QWidget* parent);
    // A document closed normally leaves no backup behind.
    ~IdeWidget() override;

    AppContext& appContext() const noexcept { return mContext; }
    const QString& filePath() const noexcept { return mFilePath; }
    void setFilePath(const QString& path) { mFilePath = path; }
    // Beside the file: its complete base name, "_", its suffix and ".bak"; empty without a path.
    QString backupFilePath() const;
    static QString backupFilePath(const QString& filePath);
    // Whether a file of that name is a document's backup, which file lists leave out.
    static bool isBackupFile(const QString& fileName);
    // Records the file's modification time; nothing without a path.
    void updateLastModified();
    const QDateTime& lastModified() const noexcept { return mLastModified; }
    // Why the last save wrote nothing ("Permission denied"), empty after one that wrote the file.
    const QString& saveFailure() const noexcept { return mSaveFailure; }
    // "Could not save NAMED: WHY." of the last save.
    QString saveFailureText(const QString& named) const;

    // The first main window among the object's parents (not the object itself); null when none.
    static MainWindow* findMainWindow(const QObject* object);

public slots:
    virtual void initialize() = 0;
    // False keeps the tab open.
    virtual bool onCloseConfirming() = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual QString getFileFilterString() const = 0;
    virtual bool save(bool force) = 0;
    // An empty path asks for one and gives it back; a path writes there.
    virtual bool saveAs(QString& path) = 0;
    virtual bool backup();
    // A null printer only answers whether the document can print.
    virtual bool print(QPrinter* printer) const = 0;
    virtual QString getHelpText() const;
    virtual bool onGotCurrent();
    // Asks to reload a file that another program changed since it was last seen.
    virtual void checkExternalModification();

protected slots:
    // Replaces the file by its backup.
    virtual void restore();
    // Rereads the file after an external change. (Not named after QWidget's repaint request,
    // which it would hide.)
    virtual void reloadFromFile();

protected:
    // False, with the reason kept for `saveFailure`; an empty reason for a save that wrote.
    bool saved(const QString& failure) {
        mSaveFailure = failure;
        return failure.isEmpty();
    }
    // False for a file that could not be written, the reason kept and logged with the file.
    bool writeFailed(const QString& why);
    // Copies the backup over the file through a temporary file beside it that is renamed in
    // one step, so that a failure leaves the file as it was. False when nothing was replaced.
    bool replaceFileByBackup();

private slots:
    void saveForced();

private:
    AppContext& mContext;
    QString mFilePath;
    QDateTime mLastModified;
    QString mSaveFailure;
};

class IdeManagedWidget : public IdeWidget {
    Q_OBJECT

public:
    IdeManagedWidget(AppContext& context, QWidget* parent) : IdeWidget(context, parent) {}

    const symbol_t& getId() const noexcept { return mId; }
    const QString& getProjectId() const noexcept { return mProjectId; }
    const QString& getProjectName() const noexcept { return mProjectName; }
    const QString& getName() const noexcept { return mName; }

    // The content as bytes and the name of their text encoding.
    virtual QPair<QByteArray, QString> getEditingData() const = 0;
    virtual void setEditingData(const QByteArray& data) = 0;
    virtual void newFile(const symbol_t& id, const QString& projectId, const QString& projectName,
                         const QString& name, const QString& script);
    // Offers the recovery from a backup that differs from the file, before the kinds read it.
    // False when the file could not be read (the document then shows nothing of it).
    virtual bool open(const symbol_t& id, const QString& projectId, const QString& path, const QString& projectName,
                      const QString& name);
    virtual void setFileInfo(const symbol_t& id, const QString& projectId, const QString& projectName,
                             const QString& name);

private:
    symbol_t mId;
    QString mProjectId;
    QString mProjectName;
    QString mName;
};

} // namespace jex
