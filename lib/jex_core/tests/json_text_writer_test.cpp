// The JSON text writer against Qt's compact writer: the same text for the same values, and
// forms written later in the places of their stand-ins.

#include <jex_core/objects/json_text_writer.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace jex::test {
namespace {

using objects::core::JsonTextWriter;

QJsonValue fromText(const char* text) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QByteArray written(const QJsonValue& value) {
    JsonTextWriter writer;
    writer.write(value);
    return writer.takeText();
}

QByteArray qtText(const QJsonValue& value) {
    return (value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject())).toJson(QJsonDocument::Compact);
}

TEST(JsonTextWriter, WritesTheTextQtWritesForReadDocuments) {
    for (const char* text : {
             "{}", "[]", "[[],{},[[]]]", "{\"b\":1,\"a\":[true,false,null],\"A\":{\"x\":\"y\"}}",
             "[0,-1,1.5,-0.25,1e300,123456789012,9007199254740993,0.1,3.0e-7]",
             "[\"\",\"q\\\"b\\\\s/\",\"\\b\\f\\n\\r\\t\\u0001\\u001f\\u007f\",\"\\u00e9\\u4e2d\\ud83d\\ude00\"]",
             "{\"\\u0000k\":{\"TreeItem\":[{\"id\":1},{\"id\":2}],\"_a\":0,\"@type\":\"T\"}}",
         }) {
        const QJsonValue value = fromText(text);
        EXPECT_EQ(written(value).toStdString(), qtText(value).toStdString()) << text;
    }
}

TEST(JsonTextWriter, WritesTheTextQtWritesForMadeValues) {
    const QJsonArray made{QJsonValue(qint64(std::numeric_limits<qint64>::max())), QJsonValue(qint64(-42)),
                          QJsonValue(std::nan("")), QJsonValue(std::numeric_limits<double>::infinity()),
                          QJsonValue(2.0), QJsonValue(QString(QChar(0xd800))), QJsonValue(QJsonValue::Undefined)};
    EXPECT_EQ(written(made).toStdString(), qtText(made).toStdString());
}

// Texts longer than the writer's buffer, every kind of character on each side of its edges.
TEST(JsonTextWriter, WritesLongTextsAsQtDoes) {
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral("\n"),
                              QString(QChar(0x01)), QString(QChar(0xe9)), QString(QChar(0x4e2d)),
                              QStringLiteral("\U0001F600"), QString(QChar(0xdc00)), QString(QChar(0xd800))};
    QJsonArray texts;
    for (int start = 0; start < int(std::size(pieces)); ++start) {
        QString text;
        for (int i = 0; text.size() < 1500; ++i)
            text += pieces[(start + i * (i % 3 + 1)) % std::size(pieces)];
        texts.append(text);
        texts.append(QString(700, QChar(u'x')) + pieces[start]);
    }
    EXPECT_EQ(written(texts).toStdString(), qtText(texts).toStdString());
}

// Qt writes a whole number in positional form however many zeros end it (1000000, 1e17),
// up to 2^64; past it, and for fractions, in the shorter form.
TEST(JsonTextWriter, WritesWholeNumbersAsQtDoes) {
    QJsonArray numbers;
    for (const double n : {1.0, -1.0, 7.0, 99999.0, 100000.0, 999999.0, 1000000.0, 1000001.0, 1200000.0, 10000000.0,
                           12000000.0, 123000000.0, 1230000000.0, 10000000000.0, -1000000.0, -1200000.0, -12000000.0,
                           123456789012.0, 9007199254740991.0, 9007199254740992.0, 9007199254740994.0,
                           -9007199254740991.0, -9007199254740992.0, 9.2e18, 9223372036854775808.0,
                           -9223372036854775808.0, 18446744073709549568.0, 18446744073709551616.0, 1e20, 1e21, 1e22,
                           0.0, -0.0, 0.5, -2.5, 1e-7, 1234567.5, 1e300})
        numbers.append(n);
    // Every power of ten and its neighbours, and a sweep across the first few millions.
    for (double power = 1; power < 1e25; power *= 10)
        for (const double n : {power - 1, power, power + 1, 3 * power, -power})
            numbers.append(n);
    for (double n = -3e6; n <= 3e6; n += 997)
        numbers.append(n);
    EXPECT_EQ(written(numbers).toStdString(), qtText(numbers).toStdString());
}

TEST(JsonTextWriter, AFormTakesThePlaceOfItsStandIn) {
    JsonTextWriter writer;
    QJsonArray array;
    {
        const JsonTextWriter::Collecting collecting(writer);
        EXPECT_EQ(JsonTextWriter::collecting(), &writer);
        array.append(1);
        array.append(writer.defer([](JsonTextWriter& to) {
            to.beginObject();
            to.key(QStringLiteral("a"));
            to.beginArray();
            to.write(QJsonValue(2));
            // A form may hand on to a form of its own.
            to.write(to.defer([](JsonTextWriter& inner) { inner.write(QJsonValue(QStringLiteral("deep"))); }));
            to.endArray();
            to.key(QStringLiteral("b"));
            to.write(QJsonObject{});
            to.endObject();
        }));
        array.append(QJsonObject{{QStringLiteral("c"), 3}});
    }
    EXPECT_EQ(JsonTextWriter::collecting(), nullptr);
    writer.write(QJsonObject{{QStringLiteral("list"), array}});
    EXPECT_EQ(writer.takeText(), QByteArray(R"({"list":[1,{"a":[2,"deep"],"b":{}},{"c":3}]})"));
}

TEST(JsonTextWriter, AnObjectLikeAStandInOfAnotherWriterIsWrittenAsItIs) {
    JsonTextWriter first;
    const QJsonValue standIn = first.defer([](JsonTextWriter& to) { to.write(QJsonValue(1)); });
    JsonTextWriter second;
    second.write(QJsonArray{standIn});
    EXPECT_EQ(second.takeText(), qtText(QJsonArray{standIn}));
}

TEST(JsonTextWriter, CollectingScopesNest) {
    JsonTextWriter outer;
    JsonTextWriter inner;
    const JsonTextWriter::Collecting first(outer);
    {
        const JsonTextWriter::Collecting second(inner);
        EXPECT_EQ(JsonTextWriter::collecting(), &inner);
    }
    EXPECT_EQ(JsonTextWriter::collecting(), &outer);
}

} // namespace
} // namespace jex::test
