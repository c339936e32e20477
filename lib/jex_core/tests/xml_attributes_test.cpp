// Attributes as the bounded reader puts them into a document: every one of many, keeping
// blank text or not, a name given twice (or one name twice in one namespace) refused as the
// error it is, and names without a local part read as Qt's own reader reads them.

#include <jex_core/xml_bounded_reader.h>

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

namespace {

using jex::objects::core::xml::parseBounded;
using jex::objects::core::xml::ParseFailure;

QByteArray manyAttributes(int count) {
    QByteArray text = "<r xmlns:p=\"urn:p\"><e";
    for (int i = 0; i < count; ++i)
        text += (i % 2 ? " p:a" : " a") + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    return text + "/></r>";
}

TEST(XmlAttributes, ManyAttributesAreAllKept) {
    constexpr int kCount = 20000;
    for (const bool keepBlankText : {false, true}) {
        QDomDocument document;
        ParseFailure failure;
        ASSERT_TRUE(parseBounded(document, manyAttributes(kCount), keepBlankText, failure)) << keepBlankText;
        QDomElement element = document.documentElement().firstChildElement();
        ASSERT_EQ(element.attributes().count(), kCount);
        EXPECT_EQ(element.attribute(QStringLiteral("a0")), QStringLiteral("0"));
        EXPECT_EQ(element.attributeNS(QStringLiteral("urn:p"), QStringLiteral("a19999")), QStringLiteral("19999"));
        EXPECT_EQ(element.attributeNodeNS(QStringLiteral("urn:p"), QStringLiteral("a3")).prefix(), QStringLiteral("p"));
        EXPECT_TRUE(element.attributeNode(QStringLiteral("a2")).namespaceURI().isEmpty());
        EXPECT_TRUE(document.toByteArray(-1).contains(" p:a3=\"3\"")) << "written back with the prefix";
    }
}

TEST(XmlAttributes, ANameTwiceIsAnError) {
    const char* const cases[] = {
        "<e a=\"1\" b=\"2\" a=\"3\"/>",
        "<r xmlns:p=\"urn:x\" xmlns:q=\"urn:x\"><e p:a=\"1\" q:a=\"2\"/></r>",
    };
    for (const bool keepBlankText : {false, true}) {
        for (const char* text : cases) {
            QDomDocument document;
            ParseFailure failure;
            EXPECT_FALSE(parseBounded(document, QByteArray(text), keepBlankText, failure))
                << text << " " << keepBlankText;
            EXPECT_EQ(failure.line, 1);
        }
    }
}

// The prefix's colon with nothing after it, alone or among other attributes: the document the
// bounded reader makes is the one Qt's own reader makes of the same text.
TEST(XmlAttributes, NamesWithoutALocalPartReadAsQtReadsThem) {
    const char* const cases[] = {
        "<a :=\"\"/>",
        "<a b:=\"\"/>",
        "<a :=\"1\" b:=\"2\" c=\"3\"/>",
        "<r xmlns:p=\"urn:p\"><e p:=\"x\" q=\"y\" p:z=\"w\"/></r>",
        "<a :=\"\"><b c:=\"\">t</b></a>",
    };
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    for (const bool keepBlankText : {false, true}) {
        for (const char* text : cases) {
            SCOPED_TRACE(std::string(text) + (keepBlankText ? " keeping blank text" : ""));
            QDomDocument qt;
            if (keepBlankText) {
                QXmlInputSource source;
                source.setData(QByteArray(text));
                QXmlSimpleReader reader;
                ASSERT_TRUE(qt.setContent(&source, &reader));
            } else {
                ASSERT_TRUE(qt.setContent(QByteArray(text), true));
            }
            QDomDocument bounded;
            ParseFailure failure;
            ASSERT_TRUE(parseBounded(bounded, QByteArray(text), keepBlankText, failure));
            EXPECT_EQ(bounded.toString(-1).toStdString(), qt.toString(-1).toStdString());
            EXPECT_EQ(bounded.documentElement().attributes().count(), qt.documentElement().attributes().count());
        }
    }
    QT_WARNING_POP
}

} // namespace
