#include <jex_core/xml_bounded_reader.h>

// Qt 5.15 marks its SAX classes deprecated; they are the reader its DOM is built on.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

#include <jex_core/xml_store.h>

#include "objects/repeated_texts.h"
#include "objects/undecodable_bytes.h"
#include "objects/xml_reference_source.h"

#include <jex_core/xml_declared_encoding.h>

#include <jex/logging/log.h>

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>
#include <QXmlDefaultHandler>
#include <QXmlSimpleReader>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace jex::objects::core::xml {

namespace {

// What the document's handler is told, passed on to it, while the delivered size (names,
// values and texts; without entities never more than the input) and the depth are counted.
// Passing a bound stops the reader with a fatal error at its position. The reader reports
// every entity reference, so that expansions are counted as they come rather than once the
// reader has gathered all of a text; the pieces of a text are joined again here and reach
// the document where the reader would have delivered the whole.
// An element's attributes are checked for duplicates (a well-formedness error) and, with
// namespaces, set here: Qt's document looks each namespaced attribute up among all the
// element's others before it adds it, which is quadratic in their count.
class BoundingHandler final : public QXmlDefaultHandler {
public:
    BoundingHandler(QDomDocument& document, std::int64_t budget, bool keepBlankText)
        : mDocument(document), mBudget(budget), mKeepBlankText(keepBlankText) {}

    void setNamespaces(bool namespaces) { mNamespaces = namespaces; }
    // The nodes go into the store instead of the document.
    void setStore(XmlStore* store) { mStore = store; }
    // The store met what it does not keep, and the reading stopped.
    bool unsupported() const { return mUnsupported; }
    // The reading stopped at an element nested deeper than kMaxXmlDepth.
    bool tooDeep() const { return mTooDeep; }

    QXmlContentHandler* content = nullptr;
    QXmlErrorHandler* errors = nullptr;
    QXmlLexicalHandler* lexical = nullptr;
    QXmlDeclHandler* declarations = nullptr;
    QXmlDTDHandler* dtd = nullptr;

    void setDocumentLocator(QXmlLocator* locator) override { content->setDocumentLocator(locator); }
    // The document has its content's handle only once the reading has begun.
    bool startDocument() override {
        mOpen.assign(1, mDocument);
        return content->startDocument();
    }
    bool endDocument() override { return flush() && content->endDocument(); }
    bool startPrefixMapping(const QString& prefix, const QString& uri) override {
        if (!wellDeclared(prefix, uri))
            return false;
        mDeclared.insert(prefix, uri);
        return flush() && content->startPrefixMapping(prefix, uri);
    }
    bool endPrefixMapping(const QString& prefix) override { return flush() && content->endPrefixMapping(prefix); }
    bool startElement(const QString& ns, const QString& local, const QString& qName,
                      const QXmlAttributes& given) override {
        // With namespaces the reader passes the element's declarations among its attributes,
        // so that their names can be checked; the document gets them as declarations alone.
        if (mNamespaces && !wellNamedDeclarations(given))
            return false;
        QXmlAttributes undeclared;
        const QXmlAttributes& atts = mNamespaces ? withoutDeclarations(given, undeclared) : given;
        std::int64_t size = qName.size() + 1;
        for (int i = 0; i < atts.count(); ++i)
            size += atts.qName(i).size() + atts.value(i).size() + 1;
        if (++mDepth > kMaxXmlDepth) {
            mTooDeep = true;
            return refuse(QStringLiteral("elements nested too deeply"));
        }
        // The declarations reported since the last element are this element's own.
        const bool named = spend(size) && flush() && distinct(given) && wellNamed(atts, ns, qName);
        mAttributeUris.clear();
        for (int i = 0; named && i < atts.count(); ++i)
            mAttributeUris.push_back(attributeUri(atts, i));
        mDeclared.clear();
        if (!named)
            return false;
        if (mStore) {
            if (!mStore->startElement(ns, qName))
                return false;
            for (int i = 0; i < atts.count(); ++i)
                if (!mStore->addAttribute(mAttributeUris[i], atts.qName(i), atts.value(i)))
                    return unsupportedByStore();
            return mStore->attributesDone() || unsupportedByStore();
        }
        // The document keeps the names and values it is given: repeated ones share one text.
        if (!mNamespaces)
            return content->startElement(ns, local, mTexts.share(qName), atts);
        if (!content->startElement(ns, mTexts.share(local), mTexts.share(qName), QXmlAttributes()))
            return false;
        QDomElement element = mOpen.back().lastChild().toElement();
        mOpen.push_back(element);
        for (int i = 0; i < atts.count(); ++i) {
            QDomAttr attribute = mDocument.createAttributeNS(mAttributeUris[i], mTexts.share(atts.qName(i)));
            attribute.setValue(mTexts.share(atts.value(i)));
            element.setAttributeNode(attribute);
        }
        return true;
    }
    bool endElement(const QString& ns, const QString& local, const QString& qName) override {
        --mDepth;
        if (mStore) {
            if (!flush())
                return false;
            mStore->endElement();
            return true;
        }
        if (mNamespaces)
            mOpen.pop_back();
        return flush() && content->endElement(ns, local, qName);
    }
    // An empty text is the reader delivering what it gathered (it does so, for instance,
    // before an undeclared entity, not before a declared external one), except the one it
    // adds at the end of each entity.
    bool characters(const QString& ch) override {
        if (ch.isEmpty())
            return std::exchange(mEntityJustEnded, false) || flush();
        mEntityJustEnded = false;
        if (!spend(ch.size()))
            return false;
        mText += ch;
        return true;
    }
    bool ignorableWhitespace(const QString& ch) override {
        return spend(ch.size()) && flush() && content->ignorableWhitespace(ch);
    }
    bool processingInstruction(const QString& target, const QString& data) override {
        if (!spend(target.size() + data.size() + 1) || !flush())
            return false;
        // Qt's reader passes on the XML declaration with any version and encoding text; the
        // document writes it back in quotes that such a text may hold.
        if (target == QLatin1String("xml") && !declarationForm().match(data).hasMatch())
            return refuse(QStringLiteral("malformed XML declaration"));
        if (!mStore)
            return content->processingInstruction(target, data);
        mStore->processingInstruction(target, data);
        return true;
    }
    // A reference to an entity the document does not declare is not well-formed where nothing
    // outside the text could declare it (no DTD of its own outside, no parameter entity): every
    // other reader refuses it. Else it stays a reference, unread. Outside the root element (an
    // undeclared entity in the root's attributes, which the reader reports before the element)
    // a reference is not well-formed either, and the document would write it where no reader
    // takes it. A parameter entity's reference ("%p") is the DTD's.
    bool skippedEntity(const QString& name) override {
        const bool parameter = name.startsWith(QLatin1Char('%'));
        mDeclaredOutside = mDeclaredOutside || parameter;
        if (!parameter && !mDeclaredOutside)
            return refuse(QStringLiteral("undefined entity"));
        if (mStore)
            return unsupportedByStore();
        if (mDepth == 0 && !parameter)
            return refuse(QStringLiteral("entity reference outside the root element"));
        return spend(name.size() + 1) && content->skippedEntity(name);
    }

    bool warning(const QXmlParseException& exception) override { return errors->warning(exception); }
    bool error(const QXmlParseException& exception) override { return errors->error(exception); }
    // The text before the failing markup stays in the document, as the reader leaves it.
    bool fatalError(const QXmlParseException& exception) override {
        flush();
        return errors->fatalError(exception);
    }

    // A document type stays with Qt's DOM, and so does a document that has one.
    bool startDTD(const QString& name, const QString& publicId, const QString& systemId) override {
        mDeclaredOutside = !systemId.isEmpty();
        if (mStore)
            return unsupportedByStore();
        return flush() && lexical->startDTD(name, publicId, systemId);
    }
    bool endDTD() override { return flush() && lexical->endDTD(); }
    // Only counted: the document is built as if the reader had not reported them.
    bool startEntity(const QString& name) override { return spend(name.size() + 1); }
    bool endEntity(const QString&) override {
        mEntityJustEnded = true;
        return true;
    }
    bool startCDATA() override {
        if (!flush() || !lexical->startCDATA())
            return false;
        mInCData = true;
        return true;
    }
    bool endCDATA() override {
        const bool delivered = flush();
        mInCData = false;
        return delivered && lexical->endCDATA();
    }
    bool comment(const QString& ch) override {
        if (!spend(ch.size() + 1) || !flush())
            return false;
        if (!mStore)
            return lexical->comment(ch);
        mStore->comment(ch);
        return true;
    }

    bool attributeDecl(const QString& eName, const QString& aName, const QString& type, const QString& valueDefault,
                       const QString& value) override {
        return flush() && declarations->attributeDecl(eName, aName, type, valueDefault, value);
    }
    bool internalEntityDecl(const QString& name, const QString& value) override {
        return flush() && declarations->internalEntityDecl(name, value);
    }
    bool externalEntityDecl(const QString& name, const QString& publicId, const QString& systemId) override {
        return flush() && declarations->externalEntityDecl(name, publicId, systemId);
    }

    bool notationDecl(const QString& name, const QString& publicId, const QString& systemId) override {
        return flush() && dtd->notationDecl(name, publicId, systemId);
    }
    bool unparsedEntityDecl(const QString& name, const QString& publicId, const QString& systemId,
                            const QString& notationName) override {
        return flush() && dtd->unparsedEntityDecl(name, publicId, systemId, notationName);
    }

    QString errorString() const override { return !mRefusal.isEmpty() ? mRefusal : content->errorString(); }

private:
    // No name twice, nor, with namespaces, one local name twice in one namespace.
    bool distinct(const QXmlAttributes& atts) {
        if (atts.count() < 2)
            return true;
        mNames.clear();
        mNames.reserve(atts.count());
        for (int i = 0; i < atts.count(); ++i) {
            const QString uri = mNamespaces ? attributeUri(atts, i) : QString();
            const QString expanded = uri.isEmpty() ? QString() : uri + QLatin1Char(' ') + localNameOf(atts.qName(i));
            if (mNames.contains(atts.qName(i)) || (!expanded.isNull() && mNames.contains(expanded)))
                return refuse(QStringLiteral("attribute redefined"));
            mNames.insert(atts.qName(i));
            if (!expanded.isNull())
                mNames.insert(expanded);
        }
        return true;
    }
    // With namespaces, a name is a local name, alone or after a prefix bound to a namespace
    // (as expat reads them): the document cannot write a name with an empty part, and one
    // whose prefix has no namespace loses the prefix.
    bool wellNamed(const QXmlAttributes& atts, const QString& ns, const QString& qName) {
        if (!mNamespaces)
            return true;
        if (!wellNamed(ns, qName))
            return false;
        for (int i = 0; i < atts.count(); ++i)
            if (!wellNamed(attributeUri(atts, i), atts.qName(i)))
                return false;
        return true;
    }
    // The namespace of an attribute. A declaration holds for the whole element it stands on,
    // while Qt's reader binds an attribute's prefix only to those declared before it
    // (`<e p:a="1" xmlns:p="u"/>`, as the document writes its own declarations last): an
    // attribute left without one takes its element's own declaration of the prefix.
    QString attributeUri(const QXmlAttributes& atts, int i) const {
        const QString& name = atts.qName(i);
        const int colon = name.indexOf(QLatin1Char(':'));
        if (!mNamespaces || !atts.uri(i).isEmpty() || colon <= 0)
            return atts.uri(i);
        return mDeclared.value(name.left(colon));
    }
    static bool isDeclaration(const QString& qName) {
        return qName.startsWith(QLatin1String("xmlns")) &&
               (qName.size() == 5 || qName.at(5) == QLatin1Char(':'));
    }
    // The attributes that are no namespace declarations: `atts` itself when it holds none.
    static const QXmlAttributes& withoutDeclarations(const QXmlAttributes& atts, QXmlAttributes& rest) {
        int i = 0;
        while (i < atts.count() && !isDeclaration(atts.qName(i)))
            ++i;
        if (i == atts.count())
            return atts;
        for (i = 0; i < atts.count(); ++i)
            if (!isDeclaration(atts.qName(i)))
                rest.append(atts.qName(i), atts.uri(i), atts.localName(i), atts.value(i));
        return rest;
    }
    // A declaration names a prefix, or none for the default namespace ("xmlns:" names neither:
    // Qt's reader takes it for the default one). Two at once of one prefix are caught as two
    // attributes of one name.
    bool wellNamedDeclarations(const QXmlAttributes& atts) {
        for (int i = 0; i < atts.count(); ++i) {
            const QString& name = atts.qName(i);
            if (isDeclaration(name) && name.size() > 5 &&
                (name.size() == 6 || name.indexOf(QLatin1Char(':'), 6) >= 0))
                return refuse(QStringLiteral("a namespace declaration without a prefix after its colon"));
        }
        return true;
    }
    // The two reserved prefixes and their namespaces (Namespaces in XML 1.0, section 3): "xml"
    // is bound to its own namespace only, which no other prefix takes; "xmlns" and its namespace
    // are never declared; and a prefix, unlike the default namespace, cannot be declared empty.
    bool wellDeclared(const QString& prefix, const QString& uri) {
        static const QString xmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");
        static const QString xmlnsNamespace = QStringLiteral("http://www.w3.org/2000/xmlns/");
        if (prefix == QLatin1String("xml"))
            return uri == xmlNamespace || refuse(QStringLiteral("the prefix xml bound to another namespace"));
        if (prefix == QLatin1String("xmlns"))
            return refuse(QStringLiteral("the prefix xmlns declared"));
        if (uri == xmlNamespace || uri == xmlnsNamespace)
            return refuse(QStringLiteral("a reserved namespace bound to another prefix"));
        return !uri.isEmpty() || prefix.isEmpty() || refuse(QStringLiteral("a prefix declared empty"));
    }
    // The XML declaration's version, encoding name and standalone flag, each in either quotes.
    static const QRegularExpression& declarationForm() {
        static const QRegularExpression form(QStringLiteral(
            R"re(^\s*version\s*=\s*("1\.[0-9]+"|'1\.[0-9]+'))re"
            R"re((\s+encoding\s*=\s*("[A-Za-z][A-Za-z0-9._-]*"|'[A-Za-z][A-Za-z0-9._-]*'))?)re"
            R"re((\s+standalone\s*=\s*("(yes|no)"|'(yes|no)'))?\s*$)re"));
        return form;
    }
    static QString localNameOf(const QString& qName) { return qName.mid(qName.indexOf(QLatin1Char(':')) + 1); }
    bool wellNamed(const QString& ns, const QString& qName) {
        const int colon = qName.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return !qName.isEmpty() || refuse(QStringLiteral("empty name"));
        if (colon == 0 || colon == qName.size() - 1 || qName.indexOf(QLatin1Char(':'), colon + 1) >= 0)
            return refuse(QStringLiteral("a prefix or local name is empty"));
        return !ns.isEmpty() || refuse(QStringLiteral("unbound prefix"));
    }
    bool spend(std::int64_t size) {
        mBudget -= size;
        return mBudget >= 0 || refuse(QStringLiteral("entities expand beyond the document's bound"));
    }
    bool refuse(const QString& why) {
        mRefusal = why;
        return false;
    }
    bool unsupportedByStore() {
        mUnsupported = true;
        return refuse(QStringLiteral("read into the document instead"));
    }
    // The gathered text, unless it is blank (as XML counts blanks: a no-break space is text)
    // and blank text is not kept.
    bool flush() {
        if (mText.isEmpty())
            return true;
        const QString text = std::exchange(mText, QString());
        const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) {
            return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
        });
        if (!mKeepBlankText && !mInCData && blank)
            return true;
        if (mStore)
            return mStore->characters(text, mInCData);
        return content->characters(mTexts.share(text));
    }

    QDomDocument& mDocument;
    std::int64_t mBudget;
    const bool mKeepBlankText;
    bool mNamespaces = false;
    XmlStore* mStore = nullptr;
    bool mUnsupported = false;
    bool mTooDeep = false;
    // With namespaces, the document and its elements that are open, innermost last.
    std::vector<QDomNode> mOpen;
    QSet<QString> mNames;
    // The prefixes the next element declares, and its attributes' namespaces.
    QHash<QString, QString> mDeclared;
    std::vector<QString> mAttributeUris;
    int mDepth = 0;
    bool mDeclaredOutside = false; // a DTD outside the text, or a parameter entity, may declare entities
    bool mInCData = false;
    bool mEntityJustEnded = false;
    QString mText;
    QString mRefusal;
    RepeatedTexts mTexts;
};

// Qt's reader with the document's handlers replaced by the bounding one, which passes every
// call on to them.
class BoundedReader final : public QXmlSimpleReader {
public:
    static const QString& prefixesFeature() {
        static const QString name = QStringLiteral("http://xml.org/sax/features/namespace-prefixes");
        return name;
    }

    explicit BoundedReader(BoundingHandler& handler) : mHandler(handler) {
        QXmlSimpleReader::setContentHandler(&handler);
        QXmlSimpleReader::setErrorHandler(&handler);
        QXmlSimpleReader::setLexicalHandler(&handler);
        QXmlSimpleReader::setDeclHandler(&handler);
        QXmlSimpleReader::setDTDHandler(&handler);
    }

    void setContentHandler(QXmlContentHandler* handler) override { mHandler.content = handler; }
    void setErrorHandler(QXmlErrorHandler* handler) override { mHandler.errors = handler; }
    void setLexicalHandler(QXmlLexicalHandler* handler) override { mHandler.lexical = handler; }
    void setDeclHandler(QXmlDeclHandler* handler) override { mHandler.declarations = handler; }
    void setDTDHandler(QXmlDTDHandler* handler) override { mHandler.dtd = handler; }

    // Reading with namespaces, the reader reports the declarations among the attributes to the
    // handler, which checks their names and leaves them out of what it passes on: to the
    // document (which asks this to choose how it builds names) the reader reads without them.
    void reportDeclarations() {
        QXmlSimpleReader::setFeature(prefixesFeature(), true);
        mDeclarationsHidden = true;
    }
    bool feature(const QString& name, bool* ok = nullptr) const override {
        if (mDeclarationsHidden && name == prefixesFeature()) {
            if (ok)
                *ok = true;
            return false;
        }
        return QXmlSimpleReader::feature(name, ok);
    }

private:
    BoundingHandler& mHandler;
    bool mDeclarationsHidden = false;
};

// With `store`, into a new store of the document's content; it is reset when the store does
// not keep the document.
bool parse(QDomDocument& document, ReferenceSource& source, int inputSize, bool keepBlankText,
           ParseFailure& failure, std::shared_ptr<XmlStore>* store = nullptr) {
    // Entities may add a fixed allowance and a few times the text's own size, no more.
    BoundingHandler handler(document, std::int64_t(inputSize) * 4 + (1 << 20), keepBlankText);
    BoundedReader reader(handler);
    reader.setFeature(QStringLiteral("http://trolltech.com/xml/features/report-start-end-entity"), true);
    // The blank texts are dropped by the handler, once their pieces are joined.
    reader.setFeature(QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"), true);
    if (!keepBlankText) {
        reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), true);
        reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), false);
    }
    // Qt's document reads names with namespaces exactly when the reader does so.
    const bool namespaces = reader.feature(QStringLiteral("http://xml.org/sax/features/namespaces")) &&
                            !reader.feature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"));
    handler.setNamespaces(namespaces);
    if (namespaces)
        reader.reportDeclarations();
    if (store) {
        *store = std::make_shared<XmlStore>(namespaces, std::size_t(inputSize));
        handler.setStore(store->get());
    }
    bool read = document.setContent(&source, &reader, nullptr, &failure.line, &failure.column);
    // A character the source refused after the document element ends the text there, which
    // the reader takes as the document's end.
    if (read && source.refused()) {
        read = false;
        source.refusedPlace(failure.line, failure.column);
    } else if (!read) {
        source.correct(failure.line, failure.column);
        failure.tooDeep = handler.tooDeep();
    }
    if (store && handler.unsupported())
        store->reset();
    else if (store)
        (*store)->setDocument(document);
    return read;
}

} // namespace

namespace {

// How Qt's input source decodes the bytes: UTF-32 for a byte-order mark of it or a "<" as its
// first unit, else UTF-16 for the same of UTF-16 (in the order of the mark or the "<"), else
// byte by byte in the encoding that the XML declaration names (a name Qt knows), else in UTF-8
// (the codec null).
struct Reading {
    int unitBytes = 1;
    bool littleEndian = false;
    const QTextCodec* codec = nullptr;
};

Reading readingOf(const QByteArray& bytes) {
    const auto at = [&bytes](int i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
    if (at(0) == 0 && at(1) == 0 && ((at(2) == 0xFE && at(3) == 0xFF) || (at(2) == 0 && at(3) == 0x3C)))
        return Reading{4, false};
    if ((at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) || (at(0) == 0x3C && at(1) == 0 && at(2) == 0 && at(3) == 0))
        return Reading{4, true};
    if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == 0x3C))
        return Reading{2, false};
    if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0x3C && at(1) == 0))
        return Reading{2, true};
    Reading reading;
    const int start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (bytes.mid(start, 5) != "<?xml")
        return reading;
    const int end = bytes.indexOf("?>", start);
    if (end < 0 || end - start > 1024)
        return reading;
    reading.codec = declaredCodec(QString::fromLatin1(bytes.mid(start + 5, end - start - 5)));
    return reading;
}

bool parseBytes(QDomDocument& document, const QByteArray& bytes, bool keepBlankText, ParseFailure& failure,
                std::shared_ptr<XmlStore>* store) {
    const Reading reading = readingOf(bytes);
    const std::optional<UndecodableByte> fault =
        reading.unitBytes == 1 ? firstUndecodableByte(bytes, reading.codec)
                               : firstUndecodableUnit(bytes, reading.unitBytes, reading.littleEndian);
    if (fault) {
        failure.line = fault->line;
        failure.column = fault->column;
        failure.encoding = reading.unitBytes == 4   ? QStringLiteral("UTF-32")
                           : reading.unitBytes == 2 ? QStringLiteral("UTF-16")
                           : reading.codec          ? QString::fromLatin1(reading.codec->name())
                                                    : QStringLiteral("UTF-8");
        failure.undecodable = describedPlace(*fault);
        return false;
    }
    // Read through a device, as Qt's document reads one: the source decodes a piece at a
    // time instead of holding the whole text decoded beside the bytes.
    QByteArray shared = bytes;
    QBuffer device(&shared);
    device.open(QIODevice::ReadOnly);
    ReferenceSource source(&device);
    return parse(document, source, bytes.size(), keepBlankText, failure, store);
}

bool parseText(QDomDocument& document, const QString& text, bool keepBlankText, ParseFailure& failure,
               std::shared_ptr<XmlStore>* store) {
    ReferenceSource source;
    source.setData(text);
    return parse(document, source, text.size(), keepBlankText, failure, store);
}

// Into a store, or, where the store does not keep the document, into the document again.
template <typename Text, typename Read>
bool parseStored(QDomDocument& document, const Text& text, bool keepBlankText, ParseFailure& failure,
                 std::shared_ptr<XmlStore>& store, Read read) {
    const bool stored = read(document, text, keepBlankText, failure, &store);
    if (store)
        return stored;
    failure = ParseFailure();
    return read(document, text, keepBlankText, failure, nullptr);
}

} // namespace

bool parseBounded(QDomDocument& document, const QString& text, bool keepBlankText, ParseFailure& failure) {
    return parseText(document, text, keepBlankText, failure, nullptr);
}

bool parseBounded(QDomDocument& document, const QByteArray& bytes, bool keepBlankText, ParseFailure& failure) {
    return parseBytes(document, bytes, keepBlankText, failure, nullptr);
}

bool parseBounded(QDomDocument& document, const QString& text, bool keepBlankText, ParseFailure& failure,
                  std::shared_ptr<XmlStore>& store) {
    return parseStored(document, text, keepBlankText, failure, store, parseText);
}

bool parseBounded(QDomDocument& document, const QByteArray& bytes, bool keepBlankText, ParseFailure& failure,
                  std::shared_ptr<XmlStore>& store) {
    return parseStored(document, bytes, keepBlankText, failure, store, parseBytes);
}

} // namespace jex::objects::core::xml

QT_WARNING_POP
