// The XML fuzz targets' seeds, among them the inputs that once broke the reader, read by the
// bounded reader in each of its forms: each gives a document or a failure with its position,
// never a crash, and a document read is written back (as a document's save and toString
// write it) into text that the reader reads again.

#include <jex_core/xml_bounded_reader.h>
#include <jex_core/xml_declared_encoding.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>

namespace {

using jex::objects::core::xml::parseBounded;
using jex::objects::core::xml::ParseFailure;
using jex::objects::core::xml::declaredBytes;
using jex::objects::core::xml::declaredText;

TEST(XmlReaderSeeds, EverySeedReadsOrFails) {
    int read = 0;
    for (const char* target : {"xml_document_fuzz", "spread_sheet_xml_fuzz"}) {
        const QDir folder(QStringLiteral(JEX_FUZZ_SEEDS "/") + QString::fromLatin1(target));
        ASSERT_TRUE(folder.exists()) << folder.path().toStdString();
        for (const QString& name : folder.entryList(QDir::Files)) {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(QString::fromLatin1(target), name).toStdString());
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            for (const bool keepBlankText : {false, true}) {
                QDomDocument fromBytes;
                QDomDocument fromText;
                ParseFailure failure;
                QDomDocument again;
                if (parseBounded(fromBytes, bytes, keepBlankText, failure)) {
                    // Markup the declared encoding cannot hold is not written at all.
                    if (const auto saved = declaredBytes(fromBytes, "test")) {
                        EXPECT_TRUE(parseBounded(again, *saved, keepBlankText, failure))
                            << keepBlankText << " " << saved->toStdString();
                    }
                }
                if (parseBounded(fromText, QString::fromUtf8(bytes), keepBlankText, failure)) {
                    EXPECT_TRUE(parseBounded(again, declaredText(fromText), keepBlankText, failure))
                        << keepBlankText << " " << declaredText(fromText).toStdString();
                }
            }
            ++read;
        }
    }
    EXPECT_GT(read, 0);
}

} // namespace
