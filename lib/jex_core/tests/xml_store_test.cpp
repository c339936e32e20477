// The compact store of a read document against Qt's DOM of the same text, for a table of
// documents and every fuzz seed, in both reading modes: the same outcome and failure position,
// the same answers for every node, and, once turned into a Qt document, the same bytes.

#include <jex_core/xml_bounded_reader.h>
#include <jex_core/xml_declared_encoding.h>
#include <jex_core/xml_store.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNodeList>
#include <QFile>
#include <QSet>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using jex::objects::core::xml::kNoNode;
using jex::objects::core::xml::parseBounded;
using jex::objects::core::xml::ParseFailure;
using jex::objects::core::xml::XmlStore;

std::string show(const QString& text) { return text.isNull() ? std::string("<null>") : text.toStdString(); }

// The store's node of each DOM node, walked side by side; answers compared on the way.
void compareTree(const XmlStore& store, const QDomDocument& dom, std::vector<QDomNode>& byIndex) {
    byIndex.assign(store.size(), QDomNode());
    std::vector<std::pair<std::uint32_t, QDomNode>> pending{{0, dom}};
    while (!pending.empty()) {
        const auto [s, d] = pending.back();
        pending.pop_back();
        SCOPED_TRACE(show(d.nodeName()));
        byIndex[s] = d;
        EXPECT_EQ(store.nodeType(s), d.nodeType());
        EXPECT_EQ(show(store.nodeName(s)), show(d.nodeName()));
        EXPECT_EQ(show(store.nodeValue(s)), show(d.nodeValue()));
        EXPECT_EQ(show(store.localName(s)), show(d.localName()));
        EXPECT_EQ(show(store.namespaceURI(s)), show(d.namespaceURI()));
        EXPECT_EQ(show(store.prefix(s)), show(d.prefix()));
        EXPECT_EQ(store.hasAttributes(s), d.hasAttributes());
        if (d.isElement()) {
            const QDomElement e = d.toElement();
            EXPECT_EQ(show(store.tagName(s)), show(e.tagName()));
            EXPECT_EQ(show(store.text(s)), show(e.text()));
            const QDomNamedNodeMap attributes = e.attributes();
            for (int i = 0; i < attributes.length(); ++i) {
                const QDomNode a = attributes.item(i);
                QString value;
                EXPECT_TRUE(store.attribute(s, a.nodeName(), value)) << show(a.nodeName());
                EXPECT_EQ(show(value), show(a.nodeValue()));
                QString byNamespace;
                EXPECT_EQ(store.attributeNS(s, a.namespaceURI(), a.localName(), byNamespace),
                          e.hasAttributeNS(a.namespaceURI(), a.localName()));
                EXPECT_EQ(show(byNamespace), show(e.attributeNS(a.namespaceURI(), a.localName(), QString())));
            }
            QString none;
            EXPECT_FALSE(store.attribute(s, QStringLiteral("no-such-attribute"), none));
        }
        std::vector<std::uint32_t> children = store.childNodes(s);
        ASSERT_EQ(children.size(), static_cast<std::size_t>(d.childNodes().length()));
        std::uint32_t previous = kNoNode;
        QDomNode child = d.firstChild();
        for (const std::uint32_t c : children) {
            EXPECT_EQ(store.parent(c), s);
            EXPECT_EQ(store.previousSibling(c), previous);
            previous = c;
            pending.emplace_back(c, child);
            child = child.nextSibling();
        }
        EXPECT_EQ(store.lastChild(s), previous);
    }
}

// The lists the store and Qt give for the names of every element, and for names nothing has.
void compareLists(const XmlStore& store, QDomDocument dom, const std::vector<QDomNode>& byIndex) {
    const auto same = [&](const std::vector<std::uint32_t>& stored, const QDomNodeList& list) {
        ASSERT_EQ(stored.size(), static_cast<std::size_t>(list.length()));
        for (std::size_t i = 0; i < stored.size(); ++i)
            EXPECT_TRUE(byIndex[stored[i]] == list.item(static_cast<int>(i))) << i;
    };
    std::vector<std::pair<QString, QString>> names{{QStringLiteral("none"), QStringLiteral("urn:none")},
                                                   {QString(), QString()}};
    QSet<QString> seen;
    const auto add = [&](const QString& name, const QString& uri) {
        const QString key = uri + QLatin1Char(uri.isNull() ? '!' : ' ') + name;
        if (!seen.contains(key)) {
            seen.insert(key);
            names.emplace_back(name, uri);
        }
    };
    for (std::uint32_t n = 0; n < store.size(); ++n)
        if (byIndex[n].isElement()) {
            add(byIndex[n].toElement().tagName(), byIndex[n].namespaceURI());
            add(byIndex[n].nodeName(), QString());
        }
    const QDomElement root = dom.documentElement();
    const std::uint32_t element = store.documentElement();
    ASSERT_EQ(element == kNoNode, root.isNull());
    if (element != kNoNode) {
        EXPECT_TRUE(byIndex[element] == root);
    }
    for (const auto& [name, uri] : names) {
        SCOPED_TRACE(show(name) + " " + show(uri));
        same(store.elementsByTagName(0, name), dom.elementsByTagName(name));
        same(store.elementsByTagNameNS(0, uri, name), dom.elementsByTagNameNS(uri, name));
        if (element != kNoNode) {
            same(store.elementsByTagName(element, name), root.elementsByTagName(name));
            same(store.elementsByTagNameNS(element, uri, name), root.elementsByTagNameNS(uri, name));
        }
    }
}

// Reads the bytes both ways and compares; whether the store kept the document.
bool compareReadings(const QByteArray& bytes, bool keepBlankText) {
    QDomDocument plain;
    ParseFailure plainFailure;
    const bool plainRead = parseBounded(plain, bytes, keepBlankText, plainFailure);
    QDomDocument stored;
    ParseFailure storedFailure;
    std::shared_ptr<XmlStore> store;
    const bool storedRead = parseBounded(stored, bytes, keepBlankText, storedFailure, store);
    EXPECT_EQ(storedRead, plainRead);
    EXPECT_EQ(storedFailure.line, plainFailure.line);
    EXPECT_EQ(storedFailure.column, plainFailure.column);
    if (!store) {
        EXPECT_EQ(stored.toString(1).toStdString(), plain.toString(1).toStdString());
        return false;
    }
    EXPECT_FALSE(stored.hasChildNodes());
    std::vector<QDomNode> byIndex;
    compareTree(*store, plain, byIndex);
    compareLists(*store, plain, byIndex);
    // The store writes the text Qt's DOM writes, without making it, in pieces of 64 Ki UTF-16
    // units (one less where a pair would be cut) whatever its nodes hold.
    QString written;
    std::vector<int> pieces;
    store->writeText([&](QString&& piece) {
        EXPECT_FALSE(piece.isEmpty());
        EXPECT_FALSE(QChar(piece.back()).isHighSurrogate());
        written += piece;
        pieces.push_back(piece.size());
    });
    EXPECT_EQ(written.toStdString(), jex::objects::core::xml::documentText(plain).toStdString());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_LE(pieces[i], 1 << 16) << "piece " << i;
        if (i + 1 < pieces.size()) {
            EXPECT_GE(pieces[i], (1 << 16) - 1) << "piece " << i;
        }
    }
    store->toDocument();
    EXPECT_EQ(store->size(), 0u);
    EXPECT_EQ(stored.toString(1).toStdString(), plain.toString(1).toStdString());
    EXPECT_EQ(stored.toByteArray().toStdString(), plain.toByteArray().toStdString());
    return true;
}

struct Document {
    const char* name;
    const char* text;
    bool stored; // whether the store keeps it, in both modes
};

const Document kDocuments[] = {
    {"Plain", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\" b=\"x &amp; y\">\n <i>t</i>\n <i/>\n</r>\n", true},
    {"Namespaces",
     "<r xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:e p:a=\"1\" b=\"2\"><f xmlns=\"\" c=\"3\"/><p:e/></p:e>"
     "<g xmlns:p=\"urn:q\" p:a=\"4\"/></r>",
     true},
    {"CDataCommentsInstructions",
     "<?xml version=\"1.0\"?><!--top--><?pi before?><r><![CDATA[<x> & ]]>t<!--c--><?p q r?><![CDATA[]]>"
     "<s><![CDATA[a]]>b<![CDATA[c]]></s></r><!--after--><?pi after?>",
     true},
    {"Entities", "<r a=\"&lt;&#65;&#x42;&quot;\">&amp;&apos;&#x263A;&gt;<b>x&#10;y</b></r>", true},
    {"MixedBlankText", "<r>\n  <a> x </a>\n  \t<b>\n</b>  </r>", true},
    {"Unicode", "<r \xC3\xA9=\"\xE2\x82\xAC\"><\xE6\x97\xA5>\xF0\x9F\x98\x80</\xE6\x97\xA5></r>", true},
    {"ManyAttributes",
     "<r a0=\"0\" a1=\"1\" a2=\"2\" a3=\"3\" a4=\"4\" a5=\"5\" a6=\"6\" a7=\"7\" a8=\"8\" a9=\"9\" b0=\"0\" b1=\"1\" "
     "b2=\"2\" b3=\"3\" b4=\"4\" b5=\"5\" b6=\"6\" b7=\"7\" b8=\"8\" b9=\"9\" xmlns:p=\"urn:p\" p:a0=\"x\"/>",
     true},
    {"EmptyValues", "<r a=\"\" b=''><e></e><f/></r>", true},
    {"FailsPartway", "<r><a>t</a><b x=\"1\">u<c></b></r>", true},
    {"FailsAtTheStart", "<", true},
    {"TextBesideTheElement", "<r/>tail", true},
    {"DocumentType", "<!DOCTYPE r [<!ENTITY e \"v\">]><r>&e;</r>", false},
    {"UndeclaredEntity", "<r>&e;</r>", true},
};

class XmlStoreDocuments : public ::testing::TestWithParam<Document> {};

TEST_P(XmlStoreDocuments, AnswerAndWriteAsQtsDom) {
    const Document& d = GetParam();
    for (const bool keepBlankText : {false, true}) {
        SCOPED_TRACE(keepBlankText);
        EXPECT_EQ(compareReadings(QByteArray(d.text), keepBlankText), d.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, XmlStoreDocuments, ::testing::ValuesIn(kDocuments),
                         [](const ::testing::TestParamInfo<Document>& info) { return std::string(info.param.name); });

// Attribute names without a local part or prefix (the reader takes ":" and "p:" as names) are
// read as Qt reads them, by the store or by Qt's DOM.
TEST(XmlStore, AttributesWithoutALocalPartReadAsQtReadsThem) {
    for (const char* text : {"<a :=\"1\"/>", "<a xmlns:p=\"urn:p\" p:=\"1\"/>", "<a :x=\"1\" x=\"2\"/>",
                             "<a xmlns:p=\"urn:p\" p:=\"1\" :=\"2\" b=\"3\"/>", "<p:a xmlns:p=\"urn:p\"/>"})
        for (const bool keepBlankText : {false, true}) {
            SCOPED_TRACE(std::string(text) + (keepBlankText ? " kept" : ""));
            compareReadings(QByteArray(text), keepBlankText);
        }
}

// More nodes and attributes than one block of the store holds: the blocks the turning has
// passed are freed while it goes on.
TEST(XmlStore, ADocumentOfManyBlocksTurnsWhole) {
    QByteArray text("<r>");
    for (int i = 0; i < 30000; ++i)
        text += QByteArray("<i id=\"") + QByteArray::number(i) + "\" k=\"" + QByteArray::number(i % 7) + "\">t" +
                QByteArray::number(i) + "<!--c--></i>";
    text += "</r>";
    EXPECT_TRUE(compareReadings(text, false));
}

// Texts and values far longer than a piece, with characters outside the BMP on every side of
// a piece's end, are written in pieces all the same.
TEST(XmlStore, LongTextsAreWrittenInPieces) {
    const QByteArray emoji("\xF0\x9F\x98\x80");
    QByteArray around;
    for (int i = 0; i < 40; ++i)
        around += emoji + "x";
    QByteArray text = "<r a=\"" + QByteArray(70000, 'v') + around + "\">" + QByteArray(65534, 't') + around;
    text += QByteArray(4 << 20, 'y') + around + "<![CDATA[" + QByteArray(200000, 'c') + around + "]]></r>";
    EXPECT_TRUE(compareReadings(text, false));
}

TEST(XmlStore, EverySeedReadsAsQtsDom) {
    int stored = 0;
    for (const char* target : {"xml_document_fuzz", "spread_sheet_xml_fuzz"}) {
        const QDir folder(QStringLiteral(JEX_FUZZ_SEEDS "/") + QString::fromLatin1(target));
        ASSERT_TRUE(folder.exists());
        for (const QString& name : folder.entryList(QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            for (const bool keepBlankText : {false, true})
                stored += compareReadings(bytes, keepBlankText);
        }
    }
    EXPECT_GT(stored, 0);
}

} // namespace
