// The project file dialog: Qt's own file dialog with the navigation above the root taken away
// and the chosen files checked against the root.

#include <jexrt/widgets/project_file_dialog.h>

#include <jexrt/widgets/ide_widget.h>
#include <jexrt/widgets/message_box.h>

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSortFilterProxyModel>

namespace jex {

namespace {

template <typename T = QWidget>
T* descendant(QObject* dialog, const char* name, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    return dialog->findChild<T*>(QLatin1String(name), options);
}

// The path with symbolic links resolved; for a file that does not exist yet, its folder's.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
}

// The documents' backup files stay out of the list: on this platform no hidden attribute keeps
// them out.
class BackupFilesHidden : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        return !files || files->isDir(index) || !IdeWidget::isBackupFile(files->fileName(index));
    }
};

} // namespace

QProjectFileDialog::QProjectFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                       const QString& filter)
    : QFileDialog(parent, caption, directory, filter), mRoot(directory) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setProxyModel(new BackupFilesHidden(this));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    mParentButton = descendant(this, "toParentButton", Qt::FindDirectChildrenOnly);
    if (mParentButton)
        mParentButton->setEnabled(false);
    for (const char* name : {"backButton", "forwardButton"})
        if (QWidget* w = descendant(this, name, Qt::FindDirectChildrenOnly))
            w->hide();
    for (const char* name : {"sidebar", "lookInCombo"})
        if (QWidget* w = descendant(this, name))
            w->hide();
    if (QWidget* list = descendant(this, "listView")) {
        auto* filterObject = new QListViewEventFilter();
        // The filter lives as long as the list it watches.
        filterObject->setParent(list);
        list->installEventFilter(filterObject);
        connect(filterObject, &QListViewEventFilter::keyPress, this, &QProjectFileDialog::performOnListKeyPress);
    }
    if (auto* row = descendant<QHBoxLayout>(this, "hboxLayout")) {
        mPathBox = new QLineEdit(this);
        mPathBox->setReadOnly(true);
        mPathBox->setText(QDir::toNativeSeparators(directory));
        row->insertWidget(1, mPathBox, 0);
    }
    if (auto* model = descendant<QFileSystemModel>(this, "qt_filesystem_model")) {
        disconnect(model, &QFileSystemModel::rootPathChanged, nullptr, nullptr);
        connect(model, &QFileSystemModel::rootPathChanged, this, &QProjectFileDialog::performOnRootPathChanged);
    }
}

bool QProjectFileDialog::performOnListKeyPress(QKeyEvent* event) {
    return event->key() == Qt::Key_Backspace && mParentButton && !mParentButton->isEnabled();
}

void QProjectFileDialog::performOnRootPathChanged(const QString& path) {
    if (mParentButton)
        mParentButton->setEnabled(QDir(path) != mRoot);
    if (mPathBox)
        mPathBox->setText(QDir::toNativeSeparators(path));
}

bool QProjectFileDialog::isInsideRoot(const QString& file) const {
    if (mRoot.relativeFilePath(file).contains(QLatin1String("..")))
        return false;
    // A link inside the root may lead outside it: the resolved paths decide as well.
    const QString root = resolved(mRoot.absolutePath());
    const QString relative = QDir(root).relativeFilePath(resolved(file));
    return !relative.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relative);
}

void QProjectFileDialog::setFileCheck(std::function<QString(const QString& file)> check) {
    mFileCheck = std::move(check);
}

void QProjectFileDialog::accept() {
    static const QString forbidden = QStringLiteral("?*\"><|");
    for (const QString& file : selectedFiles()) {
        const bool badCharacter = std::any_of(forbidden.begin(), forbidden.end(), [&](QChar c) { return file.contains(c); });
        if (badCharacter || !isInsideRoot(file)) {
            showMessageBox(this, QMessageBox::Critical, QStringLiteral("Quillon"), tr("Invalid file name"));
            return;
        }
        const QString refused = mFileCheck ? mFileCheck(file) : QString();
        if (!refused.isEmpty()) {
            showMessageBox(this, QMessageBox::Warning, QStringLiteral("Quillon"), refused);
            return;
        }
    }
    QFileDialog::accept();
}

bool QListViewEventFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    return emit keyPress(static_cast<QKeyEvent*>(event));
}

} // namespace jex
