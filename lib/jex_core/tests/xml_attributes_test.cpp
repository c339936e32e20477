// Attributes as the bounded reader puts them into a document: every one of many, keeping
// blank text or not, a name given twice (or one name twice in one namespace) refused as the
// error it is, and so are names with an empty part or an unbound prefix.

#include <jex_core/xml_bounded_reader.h>
#include <jex_core/xml_store.h>

#include <gtest/gtest.h>

#include <QDomDocument>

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

// A name has a local part, alone or after a prefix bound to a namespace, as expat reads it
// with namespaces (every form of the reader takes them): anything else is not well-formed,
// since the document would write it back as another name (":" as "", "p:x" and "q:x" both as
// "x"). Qt's own reader takes them all.
TEST(XmlAttributes, NamesWithAnEmptyPartOrAnUnboundPrefixAreNotWellFormed) {
    const char* const cases[] = {
        "<a :=\"\"/>",
        "<a b:=\"\"/>",
        "<a :=\"1\" b:=\"2\" c=\"3\"/>",
        "<r xmlns:p=\"urn:p\"><e p:=\"x\" q=\"y\" p:z=\"w\"/></r>",
        "<a :=\"\"><b c:=\"\">t</b></a>",
        "<a p:x=\"1\" q:x=\"2\"/>",
        "<a p:x=\"1\"/>",
        "<p:a/>",
        "<:a/>",
        "<r xmlns:p=\"urn:p\"><p:a:b/></r>",
    };
    for (const bool keepBlankText : {false, true}) {
        for (const char* text : cases) {
            SCOPED_TRACE(std::string(text) + (keepBlankText ? " keeping blank text" : ""));
            QDomDocument document;
            ParseFailure failure;
            EXPECT_FALSE(parseBounded(document, QByteArray(text), keepBlankText, failure));
            EXPECT_EQ(failure.line, 1);
        }
        // Bound prefixes, the predefined "xml" one among them, are written back as read.
        const char* const bound = "<r xmlns:p=\"urn:p\" xmlns:q=\"urn:q\"><p:e p:x=\"1\" q:x=\"2\" xml:lang=\"en\"/></r>";
        QDomDocument document;
        ParseFailure failure;
        ASSERT_TRUE(parseBounded(document, QByteArray(bound), keepBlankText, failure));
        const QByteArray written = document.toByteArray(-1);
        for (const char* part : {"<p:e ", " p:x=\"1\"", " q:x=\"2\"", " xml:lang=\"en\""})
            EXPECT_TRUE(written.contains(part)) << part << " in " << written.toStdString();
    }
}

// A namespace declaration names a prefix after its colon, binds "xml" to its own namespace
// alone, never declares "xmlns" or binds the two reserved namespaces to another prefix, and
// never declares a prefix empty; the same declaration twice on an element is a name given
// twice. Qt's reader takes each of them (the first as a default namespace), and the document
// would write another declaration back or none. What stays allowed reads as before.
TEST(XmlAttributes, NamespaceDeclarationsOutsideTheRulesAreNotWellFormed) {
    const char* const refused[] = {
        "<a xmlns:=\"u\"/>",
        "<a xmlns:=\"\"/>",
        "<a xmlns:p:q=\"u\"/>",
        "<a xmlns:xml=\"http://other\"/>",
        "<a xmlns:xmlns=\"http://www.w3.org/2000/xmlns/\"/>",
        "<a xmlns:p=\"http://www.w3.org/XML/1998/namespace\"/>",
        "<a xmlns=\"http://www.w3.org/2000/xmlns/\"/>",
        "<a xmlns:p=\"\"/>",
        "<r xmlns:p=\"urn:p\"><a xmlns:p=\"\"/></r>",
        "<a xmlns:p=\"urn:p\" xmlns:p=\"urn:q\"/>",
    };
    const char* const taken[] = {
        "<a xmlns=\"u\"/>",
        "<r xmlns=\"u\"><a xmlns=\"\"/></r>",
        "<a xmlns:xml=\"http://www.w3.org/XML/1998/namespace\" xml:lang=\"en\"/>",
        "<p:a xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" q:b=\"1\"/>",
    };
    for (const bool keepBlankText : {false, true}) {
        for (const bool stored : {false, true}) {
            const auto read = [&](const char* text, ParseFailure& failure, QDomDocument& document) {
                std::shared_ptr<jex::objects::core::xml::XmlStore> store;
                return stored ? parseBounded(document, QByteArray(text), keepBlankText, failure, store)
                              : parseBounded(document, QByteArray(text), keepBlankText, failure);
            };
            for (const char* text : refused) {
                SCOPED_TRACE(std::string(text) + (keepBlankText ? " keeping blank text" : "") +
                             (stored ? " into a store" : ""));
                QDomDocument document;
                ParseFailure failure;
                EXPECT_FALSE(read(text, failure, document)) << document.toByteArray(-1).toStdString();
                EXPECT_EQ(failure.line, 1);
            }
            for (const char* text : taken) {
                SCOPED_TRACE(std::string(text) + (keepBlankText ? " keeping blank text" : "") +
                             (stored ? " into a store" : ""));
                QDomDocument document;
                ParseFailure failure;
                EXPECT_TRUE(read(text, failure, document));
            }
        }
    }
    // The declarations stay declarations: no attribute of the element stands for them.
    QDomDocument document;
    ParseFailure failure;
    ASSERT_TRUE(parseBounded(document, QByteArray("<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\" b=\"1\"/>"), false, failure));
    const QDomElement a = document.documentElement();
    EXPECT_EQ(a.namespaceURI(), QStringLiteral("urn:p"));
    EXPECT_EQ(a.attributes().count(), 1);
    EXPECT_EQ(a.attribute(QStringLiteral("b")), QStringLiteral("1"));
    const QByteArray written = document.toByteArray(-1);
    EXPECT_TRUE(written.contains("xmlns:p=\"urn:p\"")) << written.toStdString();
}

// A declaration holds for every attribute of its element, also for those before it, which is
// where the document writes the declarations it moves onto an element: what it writes reads
// again, with the attribute in its namespace, and the same name twice is still refused.
TEST(XmlAttributes, APrefixDeclaredLaterOnTheSameElementIsBound) {
    for (const bool keepBlankText : {false, true}) {
        SCOPED_TRACE(keepBlankText ? "keeping blank text" : "");
        QDomDocument first;
        ParseFailure failure;
        ASSERT_TRUE(parseBounded(first, QByteArray("<r xmlns:p=\"urn:p\"><e pq=\"y\" p:z=\"w\"/></r>"), keepBlankText,
                                 failure));
        QDomDocument again;
        ASSERT_TRUE(parseBounded(again, first.toByteArray(), keepBlankText, failure)) << first.toByteArray().toStdString();
        const QDomElement e = again.documentElement().firstChildElement();
        EXPECT_EQ(e.attributeNS(QStringLiteral("urn:p"), QStringLiteral("z")), QStringLiteral("w"));
        EXPECT_FALSE(parseBounded(again, QByteArray("<e p:a=\"1\" xmlns:p=\"u\" q:a=\"2\" xmlns:q=\"u\"/>"), keepBlankText,
                                  failure));
    }
}

// An entity without a declaration in the root element's attributes comes from the reader
// before the element: no reference stands outside the root, so it is not well-formed.
TEST(XmlAttributes, AnUndeclaredEntityInTheRootsAttributeIsNotWellFormed) {
    for (const bool keepBlankText : {false, true}) {
        QDomDocument document;
        ParseFailure failure;
        EXPECT_FALSE(parseBounded(document, QByteArray("<!DOCTYPE a [<!ENTITY k \"e\">]>\n<a x=\"t&u;\"/>"),
                                  keepBlankText, failure))
            << document.toByteArray().toStdString();
        EXPECT_EQ(failure.line, 2) << keepBlankText;
    }
}

// The XML declaration is a version "1." and digits, an encoding name and a standalone flag:
// another text in it is not well-formed, as the document would write it in quotes it holds.
TEST(XmlAttributes, AnXmlDeclarationOfAnotherFormIsNotWellFormed) {
    struct Case {
        const char* text;
        bool wellFormed;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding='UTF-8' standalone=\"yes\"?><a/>", true},
        {"<?xml version='1.1'?><a/>", true},
        {"<?xml version=\"1x.0\"?><a/>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF'-8\"?><a/>", false},
        {"<?xml version=\"1.0\" standalone=\"maybe\"?><a/>", false},
    };
    for (const bool keepBlankText : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (keepBlankText ? " keeping blank text" : ""));
            QDomDocument document;
            ParseFailure failure;
            EXPECT_EQ(parseBounded(document, QByteArray(c.text), keepBlankText, failure), c.wellFormed);
        }
    }
}

} // namespace
