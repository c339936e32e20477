#pragma once

// A category tree as the project view lends it to the project file code: the tree with its
// header, an id index, and hooks that record messages, added projects and file-view refreshes
// instead of showing anything. Files are written to and read from a folder of the test's own.

#include <jex_ide/project/project_tree.h>
#include <jex_ide/widgets/project_item.h>

#include <jexrt/widgets/filter_tree_widget.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace jex::test {

struct ProjectTree {
    ProjectTree() {
        tree.setColumnCount(2);
        tree.header()->setSortIndicator(0, Qt::AscendingOrder);
        hooks.tree = &tree;
        hooks.fileItemAdded = [this](QFilterTreeWidgetItem* item) {
            ids.insert(item->data(0, objects::ide::ItemRole::Id).toString(), item);
        };
        hooks.findFileItem = [this](const symbol_t& id) { return ids.value(id.str().q_str()); };
        hooks.refreshFileView = [this](const QString& name, const QString&) { refreshed.push_back(name); };
        hooks.projectStructureChanged = [this] { ++structureChanges; };
        hooks.projectAdded = [this](const QString& path) { added.push_back(path); };
        hooks.message = [this](QMessageBox::Icon icon, const QString& text) { messages.emplace_back(icon, text); };
    }

    // The texts of the messages shown, in order.
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : messages)
            texts.push_back(message.second.toStdString());
        return texts;
    }
    QFilterTreeWidgetItem* project(int index = 0) const { return tree.topLevelItem(index); }
    QString path(const QString& name) const { return dir.filePath(name); }
    bool write(const QString& name, const QByteArray& bytes) const {
        QDir(dir.path()).mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QFilterTreeWidget tree;
    QHash<QString, QFilterTreeWidgetItem*> ids;
    std::vector<std::pair<QMessageBox::Icon, QString>> messages;
    std::vector<QString> refreshed;
    std::vector<QString> added;
    int structureChanges = 0;
    objects::ide::ProjectViewHooks hooks;
};

} // namespace jex::test
