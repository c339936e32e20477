// The XML manager: positions at every depth, replaced position attributes, partial documents
// of broken text, and handles taken before and after a parse.

#include <jexrt/runtime/xml_manager.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

QString positions(const QDomDocument& document) {
    QString out;
    for (QDomElement e = document.documentElement(); !e.isNull();) {
        out += e.tagName() + u'@' + e.attribute(QStringLiteral("line")) + u':' + e.attribute(QStringLiteral("column")) + u' ';
        e = e.firstChildElement().isNull() ? e.nextSiblingElement() : e.firstChildElement();
    }
    return out.trimmed();
}

TEST(XmlManager, ElementsCarryTheirPositions) {
    XmlManager xml;
    xml.setXml(QStringLiteral("<a>\n <b line=\"99\">\n  <c/>\n </b>\n</a>"));
    EXPECT_TRUE(xml.parse());
    EXPECT_EQ(positions(xml.getDocument()).toStdString(), "a@1:3 b@2:14 c@3:5");
}

TEST(XmlManager, BrokenTextKeepsWhatWasBuiltAndParseIsTrue) {
    XmlManager xml;
    xml.setXml(QStringLiteral("<a>\n <b/>\n <c></d>"));
    EXPECT_TRUE(xml.parse());
    // The parser stops at the mismatched end tag; c was met before it.
    EXPECT_EQ(positions(xml.getDocument()).toStdString(), "a@1:3 b@2:4 c@3:4");
    xml.setXml(QString());
    EXPECT_TRUE(xml.parse());
    EXPECT_TRUE(xml.getDocument().documentElement().isNull());
}

TEST(XmlManager, HandlesBeforeAndAfterAParse) {
    XmlManager xml;
    xml.setXml(QStringLiteral("<old/>"));
    xml.parse();
    const QDomDocument before = xml.getDocument();
    xml.setXml(QStringLiteral("<new/>"));
    EXPECT_EQ(xml.getXml(), QStringLiteral("<new/>"));
    EXPECT_EQ(xml.getDocument().documentElement().tagName(), QStringLiteral("old"));
    xml.parse();
    EXPECT_EQ(before.documentElement().tagName(), QStringLiteral("old"));
    EXPECT_EQ(xml.getDocument().documentElement().tagName(), QStringLiteral("new"));
    // Changes through a handle change the held document.
    xml.getDocument().documentElement().setAttribute(QStringLiteral("k"), 1);
    EXPECT_EQ(xml.getDocument().documentElement().attribute(QStringLiteral("k")), QStringLiteral("1"));
    const QDomDocument kept = xml.getDocument();
    xml.clearDocument();
    EXPECT_TRUE(xml.getDocument().isNull());
    EXPECT_EQ(kept.documentElement().tagName(), QStringLiteral("new"));
}

} // namespace
} // namespace jex::test
