// A text file read and written back in its own form: the same bytes for the same text in every
// encoding, with or without a mark and with each kind of line end; lines added end as the
// file's do; a text the encoding cannot hold, or bytes that do not decode, are never written.

#include <jexrt/runtime/text_file_form.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

namespace jex::test {
namespace {

// The text's bytes alone: Qt's UTF-16 codecs put a mark before them unless told not to.
QByteArray encoded(const char* codec, const QString& text) {
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return QTextCodec::codecForName(codec)->fromUnicode(text.constData(), text.size(), &state);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

const QString kJapanese = QString::fromUtf8("// \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87");

TEST(TextFileForm, EachFileIsWrittenBackAsItWasRead) {
    const QString lines = kJapanese + QStringLiteral("\nvar a;\n");
    const QString crlf = kJapanese + QStringLiteral("\r\nvar a;\r\n");
    const QString cr = kJapanese + QStringLiteral("\rvar a;\r");
    const struct {
        const char* what;
        QByteArray bytes;
        const char* encoding;
        bool mark;
        const char* lineEnd;
        bool mixed;
    } cases[] = {
        {"UTF-8 without a mark", lines.toUtf8(), "UTF-8", false, "\n", false},
        {"UTF-8 with its mark, CRLF", "\xEF\xBB\xBF" + crlf.toUtf8(), "UTF-8", true, "\r\n", false},
        {"a second mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF" + lines.toUtf8(), "UTF-8", true, "\n", false},
        {"UTF-16LE with its mark", "\xFF\xFE" + encoded("UTF-16LE", lines), "UTF-16LE", true, "\n", false},
        {"UTF-16BE with its mark, CR", "\xFE\xFF" + encoded("UTF-16BE", cr), "UTF-16BE", true, "\r", false},
        {"Shift-JIS, CRLF", encoded("Shift-JIS", crlf), "Shift-JIS", false, "\r\n", false},
        {"EUC-JP", encoded("EUC-JP", lines), "EUC-JP", false, "\n", false},
        {"ISO 2022-JP", encoded("ISO 2022-JP", lines), "ISO 2022-JP", false, "\n", false},
        {"mixed line ends, LF the most", QByteArray("a\nb\r\nc\nd\r"), "UTF-8", false, "\n", true},
        {"one line", QByteArray("var a;"), "UTF-8", false, "", false},
        {"empty", QByteArray(), "UTF-8", false, "", false},
    };
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("file.jex"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextFileText read = readTextFile(c.bytes);
        EXPECT_FALSE(read.lossy);
        EXPECT_EQ(read.form.encoding, QString::fromLatin1(c.encoding));
        EXPECT_EQ(read.form.byteOrderMark, c.mark);
        EXPECT_EQ(read.form.lineEnd, QString::fromLatin1(c.lineEnd));
        EXPECT_EQ(read.form.mixedLineEnds, c.mixed);
        ASSERT_EQ(writeTextFile(path, read.text, read.form), TextFileWrite::Written);
        EXPECT_EQ(contents(path), c.bytes);
    }
}

TEST(TextFileForm, LinesAddedEndAsTheFilesLinesDo) {
    const QString added = QStringLiteral("a\nb\r\nc\rd");
    const struct {
        const char* bytes;
        const char* newLineEnd;
        const char* written;
    } cases[] = {
        {"x\r\ny\r\n", "\r\n", "a\r\nb\r\nc\r\nd"},
        {"x\ny\n", "\n", "a\nb\nc\nd"},
        {"x\ry\r", "\r", "a\rb\rc\rd"},
        // Mixed already: no line of it changes unasked; a new line gets the most common end.
        {"x\r\ny\r\nz\n", "\r\n", "a\nb\r\nc\rd"},
        {"x", "\n", "a\nb\r\nc\rd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const TextFileForm form = readTextFile(QByteArray(c.bytes)).form;
        EXPECT_EQ(form.newLineEnd(), QString::fromLatin1(c.newLineEnd));
        EXPECT_EQ(form.withLineEnds(added), QString::fromLatin1(c.written));
    }
}

// Another encoding chosen keeps the file's line ends and its mark where the encoding has one;
// UTF-16 always gets one, without which the file would read back as 8-bit text.
TEST(TextFileForm, AnotherEncodingKeepsTheFormAndGivesUtf16ItsMark) {
    const TextFileForm unmarked = readTextFile(QByteArray("a\r\nb\r\n")).form;
    const QString text = QStringLiteral("a\r\nb\n");
    const struct {
        const char* encoding;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", QByteArray("a\r\nb\r\n")},
        {"UTF-16LE", "\xFF\xFE" + encoded("UTF-16LE", QStringLiteral("a\r\nb\r\n"))},
        {"UTF-16BE", "\xFE\xFF" + encoded("UTF-16BE", QStringLiteral("a\r\nb\r\n"))},
        {"Shift-JIS", QByteArray("a\r\nb\r\n")},
    };
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        const TextFileForm form = unmarked.inEncoding(QString::fromLatin1(c.encoding));
        ASSERT_EQ(writeTextFile(path, text, form), TextFileWrite::Written);
        EXPECT_EQ(contents(path), c.bytes);
        if (QByteArray(c.encoding).startsWith("UTF-16")) {
            EXPECT_EQ(readTextFile(contents(path)).form.encoding, QString::fromLatin1(c.encoding)) << "reads back";
        }
    }
    const TextFileForm marked = readTextFile("\xFF\xFE" + encoded("UTF-16LE", QStringLiteral("a\n"))).form;
    EXPECT_TRUE(marked.inEncoding(QStringLiteral("UTF-8")).byteOrderMark);
    EXPECT_TRUE(TextFileForm().byteOrderMark) << "a new file: UTF-8 with its mark";
    EXPECT_EQ(TextFileForm().encoding, QStringLiteral("UTF-8"));
}

TEST(TextFileForm, NothingIsWrittenThatWouldLoseText) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.jex"));
    ASSERT_EQ(writeTextFile(path, QStringLiteral("kept\n"), TextFileForm()), TextFileWrite::Written);
    const QByteArray before = contents(path);

    // Characters the encoding cannot hold: the codec would put a substitute in their place.
    const TextFileForm shiftJis = readTextFile(encoded("Shift-JIS", kJapanese)).form;
    ASSERT_EQ(shiftJis.encoding, QStringLiteral("Shift-JIS"));
    for (const char* text : {"\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC", "\xED\x95\x9C"}) {
        SCOPED_TRACE(text);
        QByteArray bytes("untouched");
        EXPECT_FALSE(shiftJis.encode(QString::fromUtf8(text), bytes));
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_EQ(writeTextFile(path, QString::fromUtf8(text), shiftJis), TextFileWrite::NotEncodable);
        EXPECT_EQ(contents(path), before);
    }
    const QString lone(QChar(0xD800));
    EXPECT_EQ(writeTextFile(path, lone, TextFileForm()), TextFileWrite::NotEncodable) << "a lone surrogate";

    // A file that cannot be made says why.
    QString error;
    EXPECT_EQ(writeTextFile(dir.filePath(QStringLiteral("no/such/folder/file.jex")), QStringLiteral("a"),
                            TextFileForm(), &error),
              TextFileWrite::NotWritten);
    EXPECT_FALSE(error.isEmpty());

    // Bytes that do not decode in the encoding read as lossy, a cut sequence at the end too.
    const struct {
        QByteArray bytes;
        const char* encoding;
    } lossy[] = {
        {QByteArray("a\xFF" "b"), "UTF-8"},
        {QByteArray("ab\xE6\x97"), "UTF-8"},
        {QByteArray("\xFF\xFE\x41", 3), "UTF-16LE"},
        {QByteArray("\x82\xA0\xFF\xFF"), "Shift-JIS"},
        {QByteArray("\x8E\xFF\xFF"), "EUC-JP"},
    };
    for (const auto& c : lossy) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_TRUE(readTextFile(c.bytes, QString::fromLatin1(c.encoding)).lossy);
    }
    EXPECT_FALSE(readTextFile(QString::fromUtf8("\xEF\xBF\xBD").toUtf8()).lossy) << "U+FFFD is text in UTF-8";
}

} // namespace
} // namespace jex::test
