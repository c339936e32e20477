#pragma once

// The pictures under docs/images/ that the README shows are screens the tests take, so that they
// stay true: a test checks that its screen still has the size of the README's picture, and
// NORVANE_DOCS_IMAGES=FOLDER (docs/images to refresh them) writes the screen there instead.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

inline void expectDocsPicture(const QImage& shown, const QString& name) {
    ASSERT_FALSE(shown.isNull()) << name.toStdString() << ": no screen";
    const QString file = name + QStringLiteral(".png");
    const QByteArray refresh = qgetenv("NORVANE_DOCS_IMAGES");
    if (!refresh.isEmpty()) {
        ASSERT_TRUE(shown.save(QDir(QString::fromLocal8Bit(refresh)).filePath(file))) << file.toStdString();
    }
    const QImage documented(QStringLiteral(DOCS_IMAGES "/") + file);
    ASSERT_FALSE(documented.isNull()) << "docs/images/" << file.toStdString() << " is missing";
    EXPECT_EQ(shown.size(), documented.size()) << "the README's picture docs/images/" << file.toStdString()
                                                << " is out of date";
}
