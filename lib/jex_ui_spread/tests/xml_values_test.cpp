// The one encoding of single values in the library's XML: what each writer emits, what each
// reader accepts, and that refused text leaves the output as it was.

#include "widgets_app_support.h"

#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex/types/date.h>

#include "spread_test_support.h"

#include <gtest/gtest.h>

namespace jex::objects::spread {
namespace {

// Pixmaps need the application object.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new test::WidgetsApp);

using test::kPinnedZone;

// The element the writer produced, as text and as the reader meets it.
struct Written {
    QString xml;
    SpreadXmlElement element() const { return test::parsedXml(xml); }
};

Written write(const std::function<void(QXmlStreamWriter&)>& writeOne) {
    return Written{test::writtenXml(writeOne)};
}

SpreadXmlElement element(const QString& xml) {
    return test::parsedXml(xml);
}

TEST(XmlValues, ReadsBooleansAsNumbersOrWords) {
    struct Row {
        const char* text;
        bool read;
        bool value;
    };
    for (const Row& r : {Row{"1", true, true}, {"-5", true, true}, {"0", true, false}, {"TRUE", true, true},
                         {"False", true, false}, {"yes", false, true}}) {
        SCOPED_TRACE(r.text);
        bool value = true;
        EXPECT_EQ(SpreadSheet::readXmlBoolean(element(QStringLiteral("<b>%1</b>").arg(QLatin1String(r.text))), value),
                  r.read);
        EXPECT_EQ(value, r.value);
    }
    bool untouched = true;
    EXPECT_FALSE(SpreadSheet::readXmlBoolean(SpreadXmlElement(), untouched));
    EXPECT_EQ(write([](QXmlStreamWriter& w) { SpreadSheet::writeXmlBoolean(w, QStringLiteral("b"), false); }).xml,
              QStringLiteral("<b>false</b>"));
}

TEST(XmlValues, IntegersStoreWhatParsed) {
    std::int64_t value = 7;
    EXPECT_FALSE(SpreadSheet::readXmlInteger(element(QStringLiteral("<i>12abc</i>")), value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(SpreadSheet::readXmlInteger(element(QStringLiteral("<i>-42</i>")), value));
    EXPECT_EQ(value, -42);
}

TEST(XmlValues, ColoursAsArgbAndEveryNameQtReads) {
    EXPECT_EQ(write([](QXmlStreamWriter& w) { SpreadSheet::writeXmlColor(w, QStringLiteral("c"), QColor(Qt::red)); })
                  .xml,
              QStringLiteral("<c>#ffff0000</c>"));
    for (const char* text : {"#f00", "red", "#ffff0000"}) {
        QColor colour;
        EXPECT_TRUE(SpreadSheet::readXmlColor(element(QStringLiteral("<c>%1</c>").arg(QLatin1String(text))), colour));
        EXPECT_EQ(colour, QColor(Qt::red)) << text;
    }
    QColor kept(Qt::blue);
    EXPECT_FALSE(SpreadSheet::readXmlColor(element(QStringLiteral("<c>nocolour</c>")), kept));
    EXPECT_EQ(kept, QColor(Qt::blue));
}

TEST(XmlValues, PrimitivesKeepTheirKind) {
    ASSERT_TRUE(kPinnedZone);
    const Primitive values[] = {
        Primitive::Void(),
        Primitive::Null(),
        Primitive::True(),
        Primitive::Integer(-12),
        Primitive::Number(0.125),
        Primitive::Fixed(fixed_t::fromNumber(1.5)),
        Primitive::Date(date_t(QDateTime(QDate(2024, 3, 5), QTime(12, 30, 15, 250)))),
        Primitive::String(u"a<b"),
        Primitive::Binary("\x00\x01\xff", 3),
    };
    for (const Primitive& v : values) {
        SCOPED_TRACE(v.toString().toStdString());
        const Written w = write([&v](QXmlStreamWriter& x) { SpreadSheet::writeXmlPrimitive(x, QStringLiteral("v"), v); });
        Primitive back = Primitive::Integer(99);
        ASSERT_TRUE(SpreadSheet::readXmlPrimitive(w.element(), back)) << w.xml.toStdString();
        EXPECT_EQ(back.type(), v.type());
        EXPECT_TRUE(back == v || (v.isVoid() && back.isVoid()) || (v.isNull() && back.isNull()));
    }
    // Dates count milliseconds from the date type's own origin.
    const date_t day(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(write([&day](QXmlStreamWriter& x) { SpreadSheet::writeXmlPrimitive(x, QStringLiteral("v"), Primitive::Date(day)); })
                  .xml,
              QStringLiteral("<v type=\"date\">86400000</v>"));

    for (const char* xml : {"<v type=\"boolean\">1</v>", "<v type=\"Integer\">1</v>", "<v>1</v>"}) {
        Primitive kept = Primitive::Integer(5);
        EXPECT_FALSE(SpreadSheet::readXmlPrimitive(element(QString::fromLatin1(xml)), kept)) << xml;
        EXPECT_TRUE(kept == Primitive::Integer(5));
    }
}

TEST(XmlValues, FontsWriteWhatWasSet) {
    QFont font;
    font.setPixelSize(12);
    const Written w = write([&font](QXmlStreamWriter& x) { SpreadSheet::writeXmlFont(x, QStringLiteral("f"), font); });
    EXPECT_EQ(w.xml, QStringLiteral("<f><resolve>2</resolve><pixelSize>12</pixelSize></f>"));
    QFont back;
    ASSERT_TRUE(SpreadSheet::readXmlFont(w.element(), back));
    EXPECT_EQ(back.pixelSize(), 12);

    font.setFamily(QStringLiteral("Serif"));
    font.setBold(true);
    font.setUnderline(true);
    const Written more = write([&font](QXmlStreamWriter& x) { SpreadSheet::writeXmlFont(x, QStringLiteral("f"), font); });
    ASSERT_TRUE(SpreadSheet::readXmlFont(more.element(), back));
    EXPECT_EQ(back.family(), QStringLiteral("Serif"));
    EXPECT_EQ(back.weight(), QFont::Bold);
    EXPECT_TRUE(back.underline());
}

TEST(XmlValues, RegularExpressionsKeepTheirOptions) {
    const QRegularExpression plain(QStringLiteral("a+"));
    EXPECT_EQ(write([&plain](QXmlStreamWriter& x) { SpreadSheet::writeXmlRegex(x, QStringLiteral("r"), plain); }).xml,
              QStringLiteral("<r><pattern>a+</pattern></r>"));
    const QRegularExpression folded(QStringLiteral("b"), QRegularExpression::CaseInsensitiveOption);
    const Written w = write([&folded](QXmlStreamWriter& x) { SpreadSheet::writeXmlRegex(x, QStringLiteral("r"), folded); });
    QRegularExpression back;
    ASSERT_TRUE(SpreadSheet::readXmlRegex(w.element(), back));
    EXPECT_EQ(back, folded);
}

TEST(XmlValues, ImagesGoAsPng) {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30));
    const QPixmap pixmap = QPixmap::fromImage(image);
    const Written w = write([&pixmap](QXmlStreamWriter& x) { SpreadSheet::writeXmlImage(x, QStringLiteral("p"), pixmap); });
    QPixmap back;
    ASSERT_TRUE(SpreadSheet::readXmlImage(w.element(), back));
    EXPECT_EQ(back.toImage().pixelColor(2, 1), QColor(10, 20, 30));
    EXPECT_FALSE(SpreadSheet::readXmlImage(element(QStringLiteral("<p>bm90IGFuIGltYWdl</p>")), back));
}

// The length of a picture's text is checked before anything is decoded: text the Base64 reader
// would skip (blanks) still counts, so padding up to the limit reads and one more is refused.
TEST(XmlValues, PictureTextPastItsLimitIsNotDecoded) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(QColor(200, 10, 10));
    const Written w = write([&image](QXmlStreamWriter& x) {
        SpreadSheet::writeXmlImage(x, QStringLiteral("p"), QPixmap::fromImage(image));
    });
    const QString base64 = w.element().text();
    ASSERT_FALSE(base64.isEmpty());
    for (const int extra : {0, 1}) {
        const SpreadXmlElement p = test::parsedXml(
            "<p>" + base64 + QString(SpreadSheet::MAX_XML_IMAGE_TEXT - base64.size() + extra, QLatin1Char(' ')) +
            "</p>");
        QPixmap back;
        EXPECT_EQ(SpreadSheet::readXmlImage(p, back), extra == 0) << extra;
        EXPECT_EQ(back.isNull(), extra == 1) << extra;
    }
}

} // namespace
} // namespace jex::objects::spread
