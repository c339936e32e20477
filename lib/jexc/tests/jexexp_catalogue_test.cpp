// The SYS catalogue of the base library is generated, but kept in the tree: the generator
// links the base library, so it cannot run while that library builds. This test generates
// it again from its definition file and compares the result with the files in the tree.

#include <jexc/common/source_holder.h>
#include <jexc/jexexp/context.h>
#include <jexc/jexexp/parser.h>

#include "support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using jex::compiler::common::SourceHolder;
using jex::compiler::jexexp::Parser;
using jex::compiler::jexexp::ast::Context;

const QString kRoot = QStringLiteral(JEX_SOURCE_ROOT);

struct Catalogue {
    const char* name;
    QString definition;
    QString header;
    QString source;
};

TEST(JexexpCatalogue, KeptCataloguesMatchTheirDefinitions) {
    const Catalogue catalogues[] = {
        {"SYS", kRoot + "/lib/jexbase/src/types/sys_errors.def", kRoot + "/lib/jexbase/include/jex/types/sys_errors.h",
         kRoot + "/lib/jexbase/src/types/exception_sys.cpp"},
    };
    for (const Catalogue& c : catalogues) {
        SCOPED_TRACE(c.name);
        const QByteArray definition = jex::test::readBytes(c.definition);
        ASSERT_FALSE(definition.isEmpty()) << c.definition.toStdString();
        const SourceHolder holder(QUrl::fromLocalFile(c.definition), jex::string_t(QString::fromUtf8(definition)));
        Context context(holder);
        ASSERT_TRUE(Parser(context).parse());

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString header = dir.filePath(QFileInfo(c.header).fileName());
        const QString source = dir.filePath(QFileInfo(c.source).fileName());
        ASSERT_TRUE(context.format(c.definition, header, source));

        const QString table = QFileInfo(c.source).dir().filePath(QFileInfo(c.source).completeBaseName() + ".csv");
        const QString generatedTable = dir.filePath(QFileInfo(table).fileName());
        const std::pair<QString, QString> files[] = {{header, c.header}, {source, c.source}, {generatedTable, table}};
        for (const auto& [generated, kept] : files)
            EXPECT_EQ(jex::test::readBytes(generated), jex::test::readBytes(kept))
                << kept.toStdString() << " is out of date: build the target regenerate_sys_errors";
    }
}

} // namespace
