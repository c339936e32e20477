#pragma once

// Files and folder trees on disk, for tests that prepare inputs or check what was written.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <map>
#include <vector>

namespace jex::test {

// The whole file; empty when it cannot be read.
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Tree = std::map<QString, QByteArray>; // relative path -> contents

// Writes each file below the root, making the folders on the way.
inline void writeTree(const QString& root, const Tree& tree) {
    for (const auto& [path, bytes] : tree) {
        const QFileInfo info(QDir(root).filePath(path));
        ASSERT_TRUE(QDir().mkpath(info.path())) << info.path().toStdString();
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << info.filePath().toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
}

// Every file below the root, hidden ones included, by relative path.
inline Tree readTree(const QString& root) {
    Tree tree;
    const QDir base(root);
    std::vector<QString> pending{root};
    while (!pending.empty()) {
        const QDir dir(pending.back());
        pending.pop_back();
        const auto entries =
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir())
                pending.push_back(entry.filePath());
            else
                tree[base.relativeFilePath(entry.filePath())] = readBytes(entry.filePath());
        }
    }
    return tree;
}

} // namespace jex::test
