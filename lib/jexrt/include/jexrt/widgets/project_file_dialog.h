#pragma once

// The IDE's file dialog for files inside one folder, the project's: the user may go down
// into its sub-folders but not above it, and a chosen file outside it (symbolic links
// resolved) or with a forbidden character in its path is refused, as is one that the dialog's
// owner refuses.

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QLineEdit;

namespace jex {

class QProjectFileDialog : public QFileDialog {
    Q_OBJECT
public:
    QProjectFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);

    // Asked about each chosen file before the dialog closes (before Qt asks whether to replace
    // a file): a text says why the file may not be chosen, shown in a box while the dialog
    // stays open; an empty one lets the file be.
    void setFileCheck(std::function<QString(const QString& file)> check);

    void accept() override;

private slots:
    bool performOnListKeyPress(QKeyEvent* event);
    void performOnRootPathChanged(const QString& path);

private:
    bool isInsideRoot(const QString& file) const;

    QDir mRoot;
    QPointer<QWidget> mParentButton;
    QPointer<QLineEdit> mPathBox;
    std::function<QString(const QString&)> mFileCheck;
};

// Hands the key presses of the file list to the dialog, which may swallow them.
class QListViewEventFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    bool keyPress(QKeyEvent* event);
};

} // namespace jex
