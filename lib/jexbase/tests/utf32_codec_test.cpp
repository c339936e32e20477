// The process's UTF-32 codecs, by name, by number and as a detected byte-order mark: four
// bytes a code point and nothing else, byte for byte what Python's codecs give on texts made
// from a fixed seed, on every road a conversion takes (one call, pieces through a state, a
// QTextStream, a QTextEncoder); and read back, what was written.

#include "support/process.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QTextStream>

#include <random>
#include <string>
#include <vector>

namespace jex::test {
namespace {

struct Form {
    const char* name;
    const char* python; // Python's codec: what it writes after the mark
    int mib;
};

const Form kForms[] = {{"UTF-32", "utf-32-le", 1017}, {"UTF-32BE", "utf-32-be", 1018}, {"UTF-32LE", "utf-32-le", 1019}};

QByteArray markOf(const Form& form) {
    return form.mib == 1018 ? QByteArray("\x00\x00\xFE\xFF", 4) : QByteArray("\xFF\xFE\x00\x00", 4);
}

// Texts of ASCII, other BMP characters and characters beyond it, from a fixed seed.
std::vector<QString> generatedTexts() {
    std::mt19937 random(196);
    std::vector<QString> texts;
    for (int n = 0; n < 120; ++n) {
        QString text;
        const int length = std::uniform_int_distribution<int>(0, 24)(random);
        for (int i = 0; i < length; ++i) {
            char32_t code = 0;
            switch (std::uniform_int_distribution<int>(0, 2)(random)) {
            case 0: code = std::uniform_int_distribution<char32_t>(0x20, 0x7E)(random); break;
            case 1: code = std::uniform_int_distribution<char32_t>(0xA0, 0xD7FF)(random); break;
            default: code = std::uniform_int_distribution<char32_t>(0x10000, 0x10FFFF)(random); break;
            }
            text += QString::fromUcs4(&code, 1);
        }
        texts.push_back(text);
    }
    return texts;
}

// Python's bytes of each text in the codec, one run for all of them.
std::vector<QByteArray> pythonEncoded(const std::vector<QString>& texts, const char* codec) {
    QTemporaryFile input;
    EXPECT_TRUE(input.open());
    for (const QString& text : texts)
        input.write("=" + text.toUtf8().toHex() + '\n'); // "=" keeps an empty text's line
    input.close();
    QProcess python;
    const ProgramRun run = runProgram(
        python, QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys\n"
                        "for line in open(sys.argv[1]):\n"
                        "    print('=' + bytes.fromhex(line.strip()[1:]).decode('utf-8').encode(sys.argv[2]).hex())\n"),
         input.fileName(), QString::fromLatin1(codec)});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    std::vector<QByteArray> encoded;
    for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        encoded.push_back(QByteArray::fromHex(line.mid(1).toLatin1()));
    return encoded;
}

TEST(Utf32Codecs, EveryNameAndNumberFindsACodecThatWritesFourBytesACodePoint) {
    const QString text = QString::fromUcs4(U"a\U0001F600b");
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        QTextCodec* codec = QTextCodec::codecForName(form.name);
        ASSERT_NE(codec, nullptr);
        EXPECT_EQ(QTextCodec::codecForName(QByteArray(form.name).toLower()), codec);
        EXPECT_EQ(QTextCodec::codecForMib(form.mib), codec);
        const QByteArray bytes = codec->fromUnicode(text);
        EXPECT_EQ(bytes.size(), 4 + 3 * 4) << "a mark and three code points: " << bytes.toHex().toStdString();
        EXPECT_EQ(codec->toUnicode(bytes), text);
    }
    EXPECT_EQ(QTextCodec::codecForName("ISO-10646-UCS-4"), QTextCodec::codecForMib(1017));
    // A mark found in the bytes names the codec of its order.
    EXPECT_EQ(QTextCodec::codecForUtfText(QByteArray("\xFF\xFE\x00\x00" "a\0\0\0", 8))->fromUnicode(text).size(), 16);
}

TEST(Utf32Codecs, AgreeWithPythonsCodecsByteForByte) {
    const std::vector<QString> texts = generatedTexts();
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        const std::vector<QByteArray> expected = pythonEncoded(texts, form.python);
        ASSERT_EQ(expected.size(), texts.size());
        QTextCodec* codec = QTextCodec::codecForName(form.name);
        ASSERT_NE(codec, nullptr);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QString& text = texts[i];
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(codec->fromUnicode(text), markOf(form) + expected[i]) << "one call, with the mark";

            QTextCodec::ConverterState headerless(QTextCodec::IgnoreHeader);
            EXPECT_EQ(codec->fromUnicode(text.constData(), text.size(), &headerless), expected[i]);

            // In pieces of one unit each: a pair cut in two is one character all the same.
            QTextEncoder encoder(codec, QTextCodec::IgnoreHeader);
            QByteArray pieces;
            for (const QChar unit : text)
                pieces += encoder.fromUnicode(&unit, 1);
            EXPECT_EQ(pieces, expected[i]);
            EXPECT_FALSE(encoder.hasFailure());

            QByteArray streamed;
            {
                QTextStream stream(&streamed, QIODevice::WriteOnly);
                stream.setCodec(codec);
                stream.setGenerateByteOrderMark(false);
                stream << text;
            }
            EXPECT_EQ(streamed, expected[i]);

            // Read back whole, and byte by byte through a state.
            EXPECT_EQ(codec->toUnicode(expected[i]), text);
            EXPECT_EQ(codec->toUnicode(markOf(form) + expected[i]), text) << "the mark is taken off";
            QTextDecoder decoder(codec);
            QString read;
            for (const char byte : expected[i])
                read += decoder.toUnicode(&byte, 1);
            EXPECT_EQ(read, text);
        }
    }
}

TEST(Utf32Codecs, WhatNoCharacterIsBecomesAReplacement) {
    QTextCodec* codec = QTextCodec::codecForName("UTF-32LE");
    ASSERT_NE(codec, nullptr);
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    const QString replacement(QChar::ReplacementCharacter);
    const Case cases[] = {
        {"an unfinished last unit", QByteArray("a\0\0\0b\0", 6), QStringLiteral("a") + replacement},
        {"beyond U+10FFFF", QByteArray("\x00\x00\x11\x00", 4), replacement},
        {"a surrogate", QByteArray("\x00\xD8\x00\x00", 4), replacement},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codec->toUnicode(c.bytes), c.text) << c.what;

    const QChar high(0xD83D);
    const QChar low(0xDE00);
    QTextCodec::ConverterState headerless(QTextCodec::IgnoreHeader);
    const QChar lone[] = {QLatin1Char('a'), low, high, QLatin1Char('b')};
    EXPECT_EQ(codec->fromUnicode(lone, 4, &headerless).toHex(), QByteArray("61000000fdff0000fdff000062000000"));
    EXPECT_EQ(headerless.invalidChars, 2);
    EXPECT_FALSE(codec->canEncode(QString(high)));
    EXPECT_TRUE(codec->canEncode(QString(high) + low));
}

} // namespace
} // namespace jex::test
