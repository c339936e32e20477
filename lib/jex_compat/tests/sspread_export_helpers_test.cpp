// The spreadsheet control's exporters' temporary file and writer: the file goes with its holder,
// and a writer takes a file in pieces of at most 1 MiB.

#include "sspread_support.h"

#include "objects/sspread_export_helpers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using objects::compatible::SSpreadBaseObject;

TEST_F(SpreadScript, ATemporaryFileHoldsWhatWasWrittenUntilItsHolderGoes) {
    QString path;
    {
        SSpreadBaseObject::TempFile file(context());
        EXPECT_FALSE(file.write("early"));
        ASSERT_TRUE(file.create());
        path = file.path();
        ASSERT_TRUE(QFile::exists(path));
        ASSERT_TRUE(file.write(QByteArray("\xFF\xFE" "a\0", 4)));
        QFile read(path);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), QByteArray("\xFF\xFE" "a\0", 4));
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SpreadScript, AWriterTakesAFileInPiecesOfAtMostOneMebibyte) {
    ASSERT_EQ(run("namespace W { class Sink extends JEX::Common::UI::Form {\n"
                  "  function Write(d) { root.out.report(\"piece\"); } } }\n"
                  "W::Sink sink { }\n"),
              std::vector<std::string>{});
    SSpreadBaseObject::TempFile file(context());
    ASSERT_TRUE(file.create());
    ASSERT_TRUE(file.write(QByteArray(int(2 * SSpreadBaseObject::WriteTarget::kPieceSize + 10), 'x')));
    SSpreadBaseObject::WriteTarget target(context());
    EXPECT_FALSE(target.writeFile(file.path()));
    const Reference::Local<IJEXObject> sink = context().rootObject()->getChild(symbol_t(string_t(u"sink")));
    ASSERT_TRUE(sink);
    ASSERT_TRUE(target.bind(Variant(sink)));
    lines.clear();
    EXPECT_TRUE(target.writeFile(file.path()));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"piece\"", "\"piece\"", "\"piece\""}));
    EXPECT_FALSE(target.writeFile(file.path() + QStringLiteral(".none")));
    // Only an object with a "Write" method is a writer.
    EXPECT_ANY_THROW(target.bind(Variant(Primitive::Integer(3))));
    EXPECT_ANY_THROW(target.bind(Variant(context().rootObject())));
}

} // namespace
} // namespace jex::test
