// The process's UTF-16 codecs: what no character is (a surrogate without its other half, an
// unfinished last unit) is read as U+FFFD, byte for byte as Python's codecs read it with
// "replace", in one call and in pieces through a state; marks and writing as Qt's own did.

#include "support/process.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTextCodec>
#include <QTextDecoder>
#include <QTextStream>

#include <string>
#include <vector>

namespace jex::test {
namespace {

struct Reading {
    const char* codec;
    const char* python;
    const char* hex;
};

const Reading kReadings[] = {
    {"UTF-16LE", "utf-16-le", "61003dd8"},         // half a pair at the end
    {"UTF-16LE", "utf-16-le", "3dd8"},             // half a pair alone
    {"UTF-16LE", "utf-16-le", "61003d"},           // a byte alone at the end
    {"UTF-16LE", "utf-16-le", "3dd861"},           // half a pair and a byte
    {"UTF-16LE", "utf-16-le", "3dd86100"},         // a high surrogate before a letter
    {"UTF-16LE", "utf-16-le", "00de6100"},         // a low surrogate alone
    {"UTF-16LE", "utf-16-le", "3dd83dd800de"},     // two highs, then a low
    {"UTF-16LE", "utf-16-le", "3dd800de6100"},     // a whole pair
    {"UTF-16LE", "utf-16-le", ""},                 // nothing
    {"UTF-16BE", "utf-16-be", "0061d83d"},         // half a pair at the end
    {"UTF-16BE", "utf-16-be", "d83dde00de00"},     // a pair, then a low alone
    {"UTF-16BE", "utf-16-be", "0061d8"},           // a byte alone at the end
    {"UTF-16", "utf-16", "fffe61003dd8"},          // a mark, then half a pair
    {"UTF-16", "utf-16", "feff0061d83dde00"},      // the other mark, then a pair
    {"UTF-16", "utf-16", "610000dc"},              // no mark: the host's order
};

// Python's reading of each, as UTF-8 in hexadecimal, one run for all of them.
std::vector<QByteArray> pythonRead() {
    QStringList arguments = {QStringLiteral("-c"),
                             QStringLiteral("import sys\n"
                                            "for codec, hex in zip(sys.argv[1::2], sys.argv[2::2]):\n"
                                            "    print('=' + bytes.fromhex(hex[1:]).decode(codec, 'replace')"
                                            ".encode('utf-8').hex())\n")};
    for (const Reading& reading : kReadings)
        arguments << QString::fromLatin1(reading.python) << QStringLiteral("=") + QString::fromLatin1(reading.hex);
    QProcess python;
    const ProgramRun run = runProgram(python, QStringLiteral("/usr/bin/python3"), arguments);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    std::vector<QByteArray> read;
    for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        read.push_back(QByteArray::fromHex(line.mid(1).toLatin1()));
    return read;
}

TEST(Utf16Codecs, ReadWhatNoCharacterIsAsPythonDoes) {
    const std::vector<QByteArray> expected = pythonRead();
    ASSERT_EQ(expected.size(), std::size(kReadings));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Reading& reading = kReadings[i];
        SCOPED_TRACE(std::string(reading.codec) + " " + reading.hex);
        QTextCodec* codec = QTextCodec::codecForName(reading.codec);
        ASSERT_TRUE(codec);
        const QByteArray bytes = QByteArray::fromHex(reading.hex);
        const QString whole = codec->toUnicode(bytes);
        EXPECT_EQ(whole.toUtf8().toHex(), expected[i].toHex());
        // In pieces of one byte, and through a stream: each piece waits for the next.
        QTextCodec::ConverterState state;
        QString pieces;
        for (const char byte : bytes)
            pieces += codec->toUnicode(&byte, 1, &state);
        pieces += codec->toUnicode("", 0, nullptr);
        const bool unfinished = state.remainingChars > 0;
        if (unfinished)
            pieces += QChar(QChar::ReplacementCharacter);
        EXPECT_EQ(pieces, whole);
        EXPECT_EQ(state.invalidChars + (unfinished ? 1 : 0), whole.count(QChar::ReplacementCharacter));
    }
}

TEST(Utf16Codecs, NamesNumbersAndMarksFindThemAndWritingKeepsQtsForm) {
    struct Form {
        const char* name;
        int mib;
        const char* written; // "a" and U+1F600, with the mark
    };
    const Form forms[] = {{"UTF-16", 1015, "fffe61003dd800de"},
                          {"UTF-16BE", 1013, "feff0061d83dde00"},
                          {"UTF-16LE", 1014, "fffe61003dd800de"}};
    const QString text = QString::fromUcs4(U"a\U0001F600");
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        QTextCodec* codec = QTextCodec::codecForName(form.name);
        ASSERT_TRUE(codec);
        EXPECT_EQ(QTextCodec::codecForMib(form.mib), codec);
        EXPECT_EQ(codec->fromUnicode(text).toHex(), QByteArray(form.written));
        QTextCodec::ConverterState headerDone(QTextCodec::IgnoreHeader);
        EXPECT_EQ(codec->fromUnicode(text.constData(), text.size(), &headerDone).toHex(), QByteArray(form.written).mid(4));
        EXPECT_EQ(codec->toUnicode(codec->fromUnicode(text)), text);
    }
    EXPECT_EQ(QTextCodec::codecForUtfText(QByteArray::fromHex("feff0061")), QTextCodec::codecForMib(1013));
    EXPECT_EQ(QTextCodec::codecForName("UTF-16LE")->toUnicode(QByteArray::fromHex("feff6100")),
              QString(QChar(0xFFFE)) + QLatin1Char('a'))
        << "only a mark of its own order is taken off";
    // A stream that finds the mark reads with the codec.
    QByteArray marked = QByteArray::fromHex("feff0061d83d0062");
    QTextStream stream(&marked);
    EXPECT_EQ(stream.readAll(), QStringLiteral("a") + QChar(QChar::ReplacementCharacter) + QLatin1Char('b'));
}

} // namespace
} // namespace jex::test
