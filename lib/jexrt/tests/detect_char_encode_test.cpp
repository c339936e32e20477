// Encoding detection over byte-order marks, clean decodes in candidate order and the
// ISO-2022-JP escapes; every answer names a codec that this Qt has.

#include <jexrt/runtime/detect_char_encode.h>

#include <gtest/gtest.h>

#include <QTextCodec>

namespace jex::test {
namespace {

QByteArray encoded(const char* codec, const QString& text) {
    return QTextCodec::codecForName(codec)->fromUnicode(text);
}

TEST(DetectCharEncode, Table) {
    const QString japanese = QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87");
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray(), "UTF-8"},
        {QByteArray("\xEF\xBB\xBF"), "UTF-8"},
        {QByteArray("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8), "UTF-16LE"},  // UTF-32LE's mark too
        {QByteArray("\xFE\xFF\xD8\x00", 4), "UTF-16BE"},                 // the mark decides alone
        {QByteArray("plain text"), "UTF-8"},
        {QByteArray("abc\x1B$Bdef"), "ISO 2022-JP"},
        {QByteArray("abc\x1B("), "ISO 2022-JP"},
        {japanese.toUtf8(), "UTF-8"},
        {encoded("EUC-JP", japanese), "EUC-JP"},
        {encoded("Shift_JIS", japanese), "Shift-JIS"},
        {QByteArray("ab\xE6\x97"), "Shift-JIS"}, // cut UTF-8, no EUC-JP: E6 97 is one Shift-JIS kanji
        {QByteArray("\xFF\xFF\xFF"), "UTF-8"},   // nothing decodes cleanly
    };
    for (const auto& c : cases) {
        const QString name = DetectCharEncode::detect(c.first);
        EXPECT_EQ(name.toStdString(), c.second) << c.first.toHex().toStdString();
        EXPECT_NE(QTextCodec::codecForName(name.toLatin1()), nullptr) << c.second;
    }
}

} // namespace
} // namespace jex::test
