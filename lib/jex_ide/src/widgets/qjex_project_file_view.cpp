// The project view's file tree: one root a project, filled from the project's folder on disk
// with the size, date and kind of each file.

#include <jex_ide/widgets/qjex_project_view.h>

#include <jex_ide/widgets/qjex_project_tree_widget.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>

namespace jex::objects::ide {

namespace {

QString fileSizeText(qint64 bytes) {
    return QLocale(QLocale::English).toString(bytes < 1024 ? qint64(1) : bytes / 1024) + QStringLiteral("KB");
}

QString fileKindText(const QFileInfo& info) {
    const QString comment = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    if (comment == QCoreApplication::translate("QFileDialog", "Unknown"))
        return info.suffix() + QStringLiteral(" File");
    return comment;
}

} // namespace

QFilterTreeWidgetItem* QJEXProjectView::fileRootOf(const QString& designerProjectFile) const {
    const QFileInfo wanted(designerProjectFile);
    for (int i = 0; i < mFileTree->topLevelItemCount(); ++i) {
        QFilterTreeWidgetItem* root = mFileTree->topLevelItem(i);
        if (QFileInfo(root->data(0, ItemRole::Path).toString()) == wanted)
            return root;
    }
    return nullptr;
}

void QJEXProjectView::refreshFileView(const QString& projectName, const QString& designerProjectFile) {
    QFilterTreeWidgetItem* root = fileRootOf(designerProjectFile);
    if (root) {
        qDeleteAll(root->takeChildren());
    } else {
        root = new QJEXFileTreeItem(mFileTree, ItemType::Project);
        root->setIcon(0, QIcon(QStringLiteral(":/internal/rt/designer/projectview/qdp.png")));
        root->setText(0, projectName);
        root->setData(0, ItemRole::Type, int(ItemType::Project));
        root->setData(0, ItemRole::Path, designerProjectFile);
        root->setToolTip(0, QDir::toNativeSeparators(designerProjectFile));
    }
    listFolder(QFileInfo(designerProjectFile).dir(), root);
    root->setExpanded(true);
    mFileTree->invisibleRootItem()->sortChildren(0, Qt::AscendingOrder);
    const QHeaderView* header = mFileTree->header();
    for (int i = 0; i < mFileTree->topLevelItemCount(); ++i)
        mFileTree->topLevelItem(i)->sortChildrenClimb(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void QJEXProjectView::listFolder(const QDir& folder, QFilterTreeWidgetItem* parent) const {
    static const QFileIconProvider icons;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDot | QDir::NoDotDot, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.suffix() == QLatin1String("qdp"))
            continue;
        const bool isFolder = entry.isDir();
        auto* item = new QJEXFileTreeItem(parent, isFolder ? ItemType::Directory : ItemType::File);
        item->setText(0, entry.fileName());
        item->setIcon(0, icons.icon(entry));
        item->setText(2, QLocale::system().toString(entry.lastModified(), QLocale::ShortFormat));
        item->setToolTip(0, QDir::toNativeSeparators(entry.absoluteFilePath()));
        item->setData(0, ItemRole::Type, isFolder ? int(ItemType::Directory) : int(ItemType::File));
        item->setData(0, ItemRole::Path, entry.absoluteFilePath());
        if (isFolder) {
            item->setText(3, tr("File Folder"));
            // A linked folder is shown but not entered: it may lead back up the tree.
            if (!entry.isSymLink())
                listFolder(QDir(entry.absoluteFilePath()), item);
            continue;
        }
        item->setText(1, fileSizeText(entry.size()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter);
        item->setText(3, fileKindText(entry));
        item->setData(0, ItemRole::ProjectInfo, entry.size());
    }
}

} // namespace jex::objects::ide
