#pragma once

// The XML classes of the core library: "JEX::Common::Core::XmlNode" and the node classes
// derived from it, the node list and named node map, and "JEX::Common::Core::XmlDocument".
// Every node object is a thin wrapper of one Qt DOM node handle, or of one node of a read
// document's compact store (xml_store.h) until that store turns into a Qt document: a new
// wrapper is made each time a node is handed to a script, and a missing node is a wrapper of
// a null node, never null. Other libraries reach the DOM through node(), which turns the
// store first.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>
#include <jex_core/xml_store.h>

#include <jexrt/interfaces/xml_interface.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QDomDocument>
#include <QDomNode>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace jex::objects::core {

class XmlNodeObject : public Object {
public:
    XmlNodeObject(ActorContext& context, const Class& cls, const symbol_t& name, const QDomNode& node);
    XmlNodeObject(ActorContext& context, const Class& cls, const symbol_t& name, const xml::StoredNode& node);
    ~XmlNodeObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The DOM node; a stored node's store turns into a Qt document first.
    QDomNode& node() {
        useDom();
        return mNode;
    }
    const QDomNode& node() const {
        useDom();
        return mNode;
    }

    // A new script object of the class that matches the node's type; a null node gives an
    // "XmlNode" whose isValid is false.
    static Reference::Local<IJEXObject> fromQDomNode(ActorContext& context, const QDomNode& node);
    // The same for a node of a store (the document node through Qt's DOM: it is an
    // "XmlDocument" of its own).
    static Reference::Local<IJEXObject> fromStore(ActorContext& context, const std::shared_ptr<xml::XmlStore>& store,
                                                  std::uint32_t index);
    // The compact text form of the node (a document: Qt's own text, indented by 1). It walks
    // the subtree without native recursion, so any depth is written. An excerpt of
    // `characters` (a dump's) is the compact form of a document too, shows the elements more
    // than ExcerptLevel::kDeepestShown levels below the node by their tags alone and walks
    // only as far as it shows.
    QString getXML(const QDomNode& node, std::int64_t depth, int characters = std::numeric_limits<int>::max()) const;

protected:
    QString lookupNamespaceURI(const QString& prefix) const;
    QString lookupPrefix(const QString& uri) const;

    // The node of an argument that is an XML node object of any class; `isNode` false and a
    // null node for any other value.
    static QDomNode nodeArgument(const Variant& value, bool& isNode);
    // The index of an argument that is a node this object's store serves too; kNoNode for any
    // other value (or while the store does not serve this object or take changes).
    std::uint32_t storedArgument(const Variant& value) const;
    // The wrapper of a node, in this object's actor.
    Variant wrap(const QDomNode& node) const;
    // The wrapper of a node of this object's store (kNoNode: of a null node).
    Variant wrapStored(std::uint32_t index) const;
    // The store while it serves this node, and the node's index in it.
    xml::XmlStore* servingStore() const { return mStored.store(); }
    // The store while it serves this node and takes changes.
    xml::XmlStore* changingStore() const {
        xml::XmlStore* s = mStored.store();
        return s && s->takesChanges() ? s : nullptr;
    }
    std::uint32_t storedIndex() const { return mStored.index(); }
    const std::shared_ptr<xml::XmlStore>& sharedStore() const { return mStored.sharedStore(); }
    // Whether a script or library has reached this object's DOM node.
    bool domUsed() const { return mDomUsed; }

    Variant fncAppendChild(std::vector<Variant>&& args);
    Variant fncCloneNode(std::vector<Variant>&& args);
    Variant fncHasAttributes(std::vector<Variant>&& args) const;
    Variant fncHasChildNodes(std::vector<Variant>&& args) const;
    Variant fncInsertBefore(std::vector<Variant>&& args);
    Variant fncIsSupported(std::vector<Variant>&& args);
    Variant fncLookupNamespaceURI(std::vector<Variant>&& args) const;
    Variant fncLookupPrefix(std::vector<Variant>&& args) const;
    Variant fncNormalize(std::vector<Variant>&& args);
    Variant fncRemoveChild(std::vector<Variant>&& args);
    Variant fncReplaceChild(std::vector<Variant>&& args);
    Variant fncSelectNodes(std::vector<Variant>&& args) const;
    Variant fncSelectSingleNode(std::vector<Variant>&& args) const;
    Variant fncIsEqualNode(std::vector<Variant>&& args) const;

    // The handle as held: a stored node's is null (a document's is its document).
    const QDomNode& heldNode() const { return mNode; }
    void setStored(const std::shared_ptr<xml::XmlStore>& store, std::uint32_t index) { mStored.set(store, index); }

    void useDom() const {
        mDomUsed = true;
        if (mStored.store())
            mStored.turn();
    }

private:
    QDomNode mNode;
    // The node's document: Qt frees a document with its last handle, and the nodes of it that
    // scripts still hold would point into freed memory (their owner document, say).
    QDomDocument mOwner;
    mutable xml::StoreNodeRef mStored{mNode};
    mutable bool mDomUsed = false;

    JEX_CORE_CLASS_GLUE(XmlNodeObject)
};

// A snapshot list of nodes with a cursor.
class XmlNodeListObject : public Object {
public:
    XmlNodeListObject(ActorContext& context, const Class& cls, const symbol_t& name, QList<QDomNode>&& nodes);
    XmlNodeListObject(ActorContext& context, const Class& cls, const symbol_t& name,
                      const std::shared_ptr<xml::XmlStore>& store, std::vector<std::uint32_t>&& nodes);
    ~XmlNodeListObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // A new list object over the nodes; over a snapshot of a live DOM list.
    static Reference::Local<IJEXObject> make(ActorContext& context, QList<QDomNode>&& nodes);
    static Reference::Local<IJEXObject> make(ActorContext& context, const QDomNodeList& live);
    // Over nodes of a store.
    static Reference::Local<IJEXObject> make(ActorContext& context, const std::shared_ptr<xml::XmlStore>& store,
                                             std::vector<std::uint32_t>&& nodes);

    const QList<QDomNode>& getNodeList() const {
        mStored.turn();
        return mNodes;
    }

private:
    std::int64_t size() const;
    Variant itemAt(std::int64_t index) const;

    Variant fncSubscGet(std::vector<Variant>&& args) const;
    Variant fncNextNode(std::vector<Variant>&& args);
    Variant fncReset(std::vector<Variant>&& args);
    Variant fncCreateIterator(std::vector<Variant>&& args) const;

    QList<QDomNode> mNodes;
    QDomDocument mOwner; // the nodes' document, kept as a node object keeps its own
    mutable xml::StoreListRef mStored{mNodes};
    std::int64_t mCursor = 0;

    JEX_CORE_CLASS_GLUE(XmlNodeListObject)
};

// The DOM's own (live) attribute, entity or notation map with a cursor.
class XmlNamedNodeMapObject : public Object {
public:
    // `holder` is the node whose map it is, kept with its document while the map is used.
    XmlNamedNodeMapObject(ActorContext& context, const Class& cls, const symbol_t& name, const QDomNamedNodeMap& map,
                          const QDomNode& holder);
    ~XmlNamedNodeMapObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    static Reference::Local<IJEXObject> make(ActorContext& context, const QDomNamedNodeMap& map,
                                             const QDomNode& holder);

private:
    Variant fncGetNamedItem(std::vector<Variant>&& args) const;
    Variant fncGetNamedItemNS(std::vector<Variant>&& args) const;
    Variant fncItem(std::vector<Variant>&& args) const;
    Variant fncNextNode(std::vector<Variant>&& args);
    Variant fncRemoveNamedItem(std::vector<Variant>&& args);
    Variant fncRemoveNamedItemNS(std::vector<Variant>&& args);
    Variant fncReset(std::vector<Variant>&& args);
    Variant fncSetNamedItem(std::vector<Variant>&& args);
    Variant fncSetNamedItemNS(std::vector<Variant>&& args);
    Variant fncSubscGet(std::vector<Variant>&& args) const;
    Variant fncCreateIterator(std::vector<Variant>&& args) const;
    Variant setItem(std::vector<Variant>& args, bool namespaced);

    QDomNamedNodeMap mMap;
    QDomNode mHolder;
    QDomDocument mOwner;
    std::int64_t mCursor = 0;

    JEX_CORE_CLASS_GLUE(XmlNamedNodeMapObject)
};

class XmlElementObject : public XmlNodeObject {
public:
    XmlElementObject(ActorContext& context, const Class& cls, const symbol_t& name, const QDomElement& element);
    XmlElementObject(ActorContext& context, const Class& cls, const symbol_t& name, const xml::StoredNode& element);
    ~XmlElementObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    Variant fncGetAttribute(std::vector<Variant>&& args) const;
    Variant fncGetAttributeNS(std::vector<Variant>&& args) const;
    Variant fncGetAttributeNode(std::vector<Variant>&& args);
    Variant fncGetAttributeNodeNS(std::vector<Variant>&& args);
    Variant fncGetElementsByTagName(std::vector<Variant>&& args) const;
    Variant fncGetElementsByTagNameNS(std::vector<Variant>&& args) const;
    Variant fncHasAttribute(std::vector<Variant>&& args);
    Variant fncHasAttributeNS(std::vector<Variant>&& args);
    Variant fncRemoveAttribute(std::vector<Variant>&& args);
    Variant fncRemoveAttributeNS(std::vector<Variant>&& args);
    Variant fncRemoveAttributeNode(std::vector<Variant>&& args);
    Variant fncSetAttribute(std::vector<Variant>&& args);
    Variant fncSetAttributeNS(std::vector<Variant>&& args);
    Variant fncSetAttributeNode(std::vector<Variant>&& args);
    Variant fncSetAttributeNodeNS(std::vector<Variant>&& args);

private:
    // The first attribute whose qualified name is exactly `name`.
    QDomAttr searchAttributeNode(const QString& name) const;
    Variant putAttributeNode(std::vector<Variant>& args, bool namespaced);

    JEX_CORE_CLASS_GLUE(XmlElementObject)
};

class XmlAttrObject : public XmlNodeObject {
public:
    XmlAttrObject(ActorContext& context, const Class& cls, const symbol_t& name, const QDomAttr& attr);
    ~XmlAttrObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    JEX_CORE_CLASS_GLUE(XmlAttrObject)
};

class XmlCharacterDataObject : public XmlNodeObject {
public:
    XmlCharacterDataObject(ActorContext& context, const Class& cls, const symbol_t& name,
                           const QDomCharacterData& data);
    XmlCharacterDataObject(ActorContext& context, const Class& cls, const symbol_t& name, const xml::StoredNode& data);
    ~XmlCharacterDataObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    Variant fncAppendData(std::vector<Variant>&& args);
    Variant fncDeleteData(std::vector<Variant>&& args);
    Variant fncInsertData(std::vector<Variant>&& args);
    Variant fncReplaceData(std::vector<Variant>&& args);
    Variant fncSubstringData(std::vector<Variant>&& args);

private:
    // The wrapped node as character data by its type; null for any other node.
    QDomCharacterData characterDataFromNode() const;
    // Makes the change of the node's data, in its store or its DOM node, unless it would give
    // a comment no text can hold (told in a W line naming `member`).
    void changeData(const char* member, const std::function<void(QDomCharacterData&)>& change);

    JEX_CORE_CLASS_GLUE(XmlCharacterDataObject)
};

class XmlTextObject : public XmlCharacterDataObject {
public:
    XmlTextObject(ActorContext& context, const Class& cls, const symbol_t& name, const QDomText& text);
    XmlTextObject(ActorContext& context, const Class& cls, const symbol_t& name, const xml::StoredNode& text);
    ~XmlTextObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    Variant fncSplitText(std::vector<Variant>&& args);

    JEX_CORE_CLASS_GLUE(XmlTextObject)
};

class XmlCDATASectionObject : public XmlTextObject {
public:
    XmlCDATASectionObject(ActorContext& context, const Class& cls, const symbol_t& name,
                          const QDomCDATASection& section);
    XmlCDATASectionObject(ActorContext& context, const Class& cls, const symbol_t& name,
                          const xml::StoredNode& section);
    ~XmlCDATASectionObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    JEX_CORE_CLASS_GLUE(XmlCDATASectionObject)
};

class XmlCommentObject : public XmlCharacterDataObject {
public:
    XmlCommentObject(ActorContext& context, const Class& cls, const symbol_t& name, const QDomComment& comment);
    XmlCommentObject(ActorContext& context, const Class& cls, const symbol_t& name, const xml::StoredNode& comment);
    ~XmlCommentObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    JEX_CORE_CLASS_GLUE(XmlCommentObject)
};

// The node kinds without members of their own beyond XmlNode's, or with read-only facts.
#define JEX_CORE_XML_NODE_CLASS(Cls, Handle)                                                                 \
    class Cls : public XmlNodeObject {                                                                       \
    public:                                                                                                  \
        Cls(ActorContext& context, const Class& cls, const symbol_t& name, const Handle& node);             \
        Cls(ActorContext& context, const Class& cls, const symbol_t& name, const xml::StoredNode& node);    \
        ~Cls() override;                                                                                     \
        static const ClassSpec& spec();                                                                      \
        static std::unique_ptr<Class> makeClass(ActorContext& context);                                      \
        JEX_CORE_CLASS_GLUE(Cls)                                                                             \
    };

JEX_CORE_XML_NODE_CLASS(XmlDocumentFragmentObject, QDomDocumentFragment)
JEX_CORE_XML_NODE_CLASS(XmlDocumentTypeObject, QDomDocumentType)
JEX_CORE_XML_NODE_CLASS(XmlEntityObject, QDomEntity)
JEX_CORE_XML_NODE_CLASS(XmlEntityReferenceObject, QDomEntityReference)
JEX_CORE_XML_NODE_CLASS(XmlNotationObject, QDomNotation)
JEX_CORE_XML_NODE_CLASS(XmlProcessingInstructionObject, QDomProcessingInstruction)

#undef JEX_CORE_XML_NODE_CLASS

class XmlDocumentObject : public XmlNodeObject, public IJEXXmlDocumentObject {
public:
    // A new empty document.
    XmlDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name);
    // Over the given document (shared, not copied); the URI is the actor's source URL.
    XmlDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name, const QDomDocument& document);
    ~XmlDocumentObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // The literal parser "XML": the trimmed text read into a new document.
    static Reference::Local<IJEXObject> customParser(ActorContext& context, const string_t& text,
                                                     const std::vector<string_t>& options);

    void getDocument(QDomDocument& document) const override;
    void setDocument(QDomDocument&& document) override;
    void setDocument(const QDomDocument& document) override;

protected:
    Variant fncCreateAttribute(std::vector<Variant>&& args);
    Variant fncCreateAttributeNS(std::vector<Variant>&& args);
    Variant fncCreateCDATASection(std::vector<Variant>&& args);
    Variant fncCreateComment(std::vector<Variant>&& args);
    Variant fncCreateDocumentFragment(std::vector<Variant>&& args);
    Variant fncCreateElement(std::vector<Variant>&& args);
    Variant fncCreateElementNS(std::vector<Variant>&& args);
    Variant fncCreateEntityReference(std::vector<Variant>&& args);
    Variant fncCreateProsessingInstruction(std::vector<Variant>&& args);
    Variant fncCreateTextNode(std::vector<Variant>&& args);
    Variant fncGetElementById(std::vector<Variant>&& args);
    Variant fncGetElementsByTagName(std::vector<Variant>&& args);
    Variant fncGetElementsByTagNameNS(std::vector<Variant>&& args);
    Variant fncImportNode(std::vector<Variant>&& args);
    Variant fncParse(std::vector<Variant>&& args);
    Variant fncLoad(std::vector<Variant>&& args);
    Variant fncSave(std::vector<Variant>&& args);
    Variant fncGet(std::vector<Variant>&& args);
    Variant fncSetObject(std::vector<Variant>&& args);
    Variant fncGetObject(std::vector<Variant>&& args) const;
    Variant fncToString(std::vector<Variant>&& args) const;

    static Variant fncDecodeXML(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncEncodeXML(ActorContext& context, std::vector<Variant>&& args);
    static Variant fncHasFeature(ActorContext& context, std::vector<Variant>&& args);

private:
    Variant fncLoadV(std::vector<Variant>&& args);
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

    // The bytes of the reader argument's "read"; Exchange_InvalidReaderObject without one.
    binary_t readBytes(const Variant& reader);
    // Parses into the wrapped document; Syntax_ParsingError on failure.
    void setContent(const QByteArray& bytes, bool keepBlankText);
    // Reads the text into the document: into a store while no one else may hold the Qt
    // document (an object of its own, whose DOM no script or library has reached).
    template <typename Text>
    void read(const Text& text, bool keepBlankText);

    // Map and Array values to XML and back. Nested values are walked with lists of their own,
    // not native recursion, so any depth is converted.
    QDomDocument arrayOrMapToXmlDocument(const Reference::Local<IJEXObject>& value) const;
    Variant xmlToVariant(const QDomNode& node) const;

    string_t mDocumentURI;
    // Made as a new document of its own (not over another object's Qt document).
    bool mOwnDocument = false;
    bool mWasStored = false;

    JEX_CORE_CLASS_GLUE(XmlDocumentObject)
};

} // namespace jex::objects::core
