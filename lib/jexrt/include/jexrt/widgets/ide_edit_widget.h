#pragma once

// The IDE's document for a project's text file: one edit pane, the file read with its detected
// encoding and written with the document's, the save dialogs, the backup beside the file and
// its recovery, reloading in another encoding, and the "*" of unsaved changes in the tab.

#include <jexrt/widgets/ide_widget.h>

#include <QPointer>

#include <any>
#include <unordered_map>

namespace jex {

class EditPane;

class IdeEditWidget : public IdeManagedWidget {
    Q_OBJECT

public:
    IdeEditWidget(AppContext& context, QWidget* parent);

    // Null before initialize().
    EditPane* editPane() const;

    void initialize() override;
    // Asks about unsaved changes (always for a new document); false keeps the tab.
    bool onCloseConfirming() override;
    void setReadOnly(bool readOnly) override;
    QString getFileFilterString() const override;
    bool save(bool force) override;
    bool saveAs(QString& path) override;
    bool backup() override;
    bool print(QPrinter* printer) const override;
    QString getHelpText() const override;
    bool onGotCurrent() override;
    QPair<QByteArray, QString> getEditingData() const override;
    void setEditingData(const QByteArray& data) override;
    void newFile(const symbol_t& id, const QString& projectId, const QString& projectName, const QString& name,
                 const QString& script) override;
    bool open(const symbol_t& id, const QString& projectId, const QString& path, const QString& projectName,
              const QString& name) override;
    void setFileInfo(const symbol_t& id, const QString& projectId, const QString& projectName,
                     const QString& name) override;

    virtual EditPane* createPane();
    virtual QString getDefaultFileExtension() const;
    virtual void goToSpecificLine(int line, int column);
    virtual void paste(const QString& text);
    virtual bool onUpStreamMessageReceived(const std::unordered_map<symbol_t, std::any>& message);
    // Rereads the file in the encoding (the current one when empty); false, with the text
    // kept, when the file cannot be read or does not decode cleanly.
    virtual bool reload(const QString& encoding);

public slots:
    void textEncodingChanged(const QString& textEncoding);
    void onTextChanged();
    void onFocusIn(Qt::FocusReason reason);

protected:
    // Takes the pane as the document's and connects its signals; the caller places it.
    void adoptPane(EditPane* pane);
    void restore() override;
    void reloadFromFile() override;
    // Never saved, or changed since the last save.
    bool isUnsaved() const;

private:
    void updateModificationMark();
    // A dialog over the folder of `near` with the file name proposed; empty when cancelled.
    QString askSavePath(const QString& folder, const QString& proposed);

    QPointer<EditPane> mPane;
};

} // namespace jex
