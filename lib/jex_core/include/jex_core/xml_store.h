#pragma once

// A document read from text, kept compactly until a script needs Qt's DOM of it: node records
// in arrays (kind, name, parent and sibling indices), the names interned once with what Qt's
// node of each name reports, every text and attribute value in one character arena. Script
// node objects and lists refer to nodes by index. The first operation the store does not
// serve (any change, a copy, the text form) turns it into a Qt document, made by the very
// calls Qt's own reading makes, and every object referring to it gets its DOM node then.

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace jex::objects::core::xml {

class XmlStore;

enum class StoreKind : std::uint8_t { Document, Element, Text, CDataSection, Comment, ProcessingInstruction };

constexpr std::uint32_t kNoNode = std::numeric_limits<std::uint32_t>::max();

// Something that refers to nodes of a store and is told their DOM nodes when the store turns
// into a Qt document; it lets go of the store then.
class StoreUser {
public:
    StoreUser() = default;
    StoreUser(const StoreUser&) = delete;
    StoreUser& operator=(const StoreUser&) = delete;

    // The store while it serves; null once it has turned (or for a DOM node).
    XmlStore* store() const { return mStore.get(); }
    const std::shared_ptr<XmlStore>& sharedStore() const { return mStore; }

    // Turns the store into a Qt document (this user then holds its DOM node).
    void turn() const;

protected:
    virtual ~StoreUser();
    void attach(const std::shared_ptr<XmlStore>& store);
    void detach();
    // `nodes` holds the DOM node of every index.
    virtual void adopt(const std::vector<QDomNode>& nodes) = 0;

private:
    friend class XmlStore;
    std::shared_ptr<XmlStore> mStore;
    StoreUser* mPrevious = nullptr;
    StoreUser* mNext = nullptr;
};

// One node of a store, in place of a DOM node handle.
class StoreNodeRef final : public StoreUser {
public:
    // `target` is the handle that receives the node's DOM node.
    explicit StoreNodeRef(QDomNode& target) : mTarget(target) {}
    ~StoreNodeRef() override;
    void set(const std::shared_ptr<XmlStore>& store, std::uint32_t index);
    std::uint32_t index() const { return mIndex; }

private:
    void adopt(const std::vector<QDomNode>& nodes) override;
    QDomNode& mTarget;
    std::uint32_t mIndex = kNoNode;
};

// Nodes of a store in a list, in place of DOM node handles.
class StoreListRef final : public StoreUser {
public:
    explicit StoreListRef(QList<QDomNode>& target) : mTarget(target) {}
    ~StoreListRef() override;
    void set(const std::shared_ptr<XmlStore>& store, std::vector<std::uint32_t>&& indices);
    const std::vector<std::uint32_t>& indices() const { return mIndices; }

private:
    void adopt(const std::vector<QDomNode>& nodes) override;
    QList<QDomNode>& mTarget;
    std::vector<std::uint32_t> mIndices;
};

// A node of a store, as a node object is made of one.
struct StoredNode {
    std::shared_ptr<XmlStore> store;
    std::uint32_t index = kNoNode;
};

class XmlStore {
public:
    // A store of a document's content; `namespaces` as the reader reads names.
    XmlStore(bool namespaces, std::size_t expectedText);
    ~XmlStore();
    XmlStore(const XmlStore&) = delete;
    XmlStore& operator=(const XmlStore&) = delete;

    // Reading. startElement and characters return false where Qt's own reading stops (it
    // makes no element of the name; text beside the document's element). addAttribute and
    // attributesDone return false for what the store does not keep (attributes that Qt's map
    // would take as one): such a document is read into Qt's DOM instead.
    bool startElement(const QString& uri, const QString& qName);
    bool addAttribute(const QString& uri, const QString& qName, const QString& value);
    bool attributesDone();
    void endElement();
    bool characters(const QString& text, bool cdata);
    void comment(const QString& text);
    void processingInstruction(const QString& target, const QString& data);

    // Makes the Qt document's content of the nodes and hands every user its nodes; the store
    // is empty then. Called through a user, which keeps the store while it turns.
    void toDocument();

    // Whether the store takes changes itself: not while its text is being written (a script's
    // writer that changes the document gets Qt's DOM, and the writing goes on over the
    // document as it was).
    bool takesChanges() const { return mWriting == 0; }
    // Changes, each leaving the nodes as Qt's DOM of the document would hold them after the
    // same call (and so writing the same text). New nodes belong to the document and stand
    // nowhere until they are put in; a node taken out keeps its index.
    std::uint32_t createElement(const QString& tagName);
    std::uint32_t createElementNS(const QString& uri, const QString& qName);
    // A text, CDATA section or comment with the data.
    std::uint32_t createData(StoreKind kind, const QString& data);
    std::uint32_t createInstruction(const QString& target, const QString& data);
    // XmlElement.setAttribute: the attribute whose node name is `name` gets the value; else the
    // one Qt's map keys by it, else a new one as QDomElement::setAttribute makes.
    void setAttribute(std::uint32_t element, const QString& name, const QString& value);
    // The data of a text, CDATA section, comment or instruction.
    void setValue(std::uint32_t n, const QString& value);
    // Why `child` may not go under `parent` in the place of `replaced` (kNoNode: none); empty
    // when it may.
    QString insertionRefusal(std::uint32_t parent, std::uint32_t child, std::uint32_t replaced = kNoNode) const;
    // The levels below the top of `parent`'s tree (the document, or a node that stands
    // nowhere) with `child` under `parent`, counted as far as `bound` + 1. Within the bound the
    // insertion is taken to follow: a tree built from its leaves up is then counted without a
    // walk down it.
    std::int64_t levelsWith(std::uint32_t parent, std::uint32_t child, std::int64_t bound);
    // Takes the node from where it stands and puts it under the parent before `before`
    // (kNoNode: last).
    void insert(std::uint32_t parent, std::uint32_t child, std::uint32_t before);
    // Takes the node from its parent.
    void remove(std::uint32_t child);

    std::uint32_t size() const { return mNodes.size(); }
    StoreKind kind(std::uint32_t n) const { return node(n).kind; }
    std::uint32_t parent(std::uint32_t n) const { return node(n).parent; }
    std::uint32_t firstChild(std::uint32_t n) const { return node(n).firstChild; }
    std::uint32_t lastChild(std::uint32_t n) const { return node(n).lastChild; }
    std::uint32_t nextSibling(std::uint32_t n) const { return node(n).next; }
    std::uint32_t previousSibling(std::uint32_t n) const { return node(n).previous; }

    // What QDomNode and QDomElement give for the node.
    int nodeType(std::uint32_t n) const;
    QString nodeName(std::uint32_t n) const;
    QString nodeValue(std::uint32_t n) const;
    QString localName(std::uint32_t n) const;
    QString namespaceURI(std::uint32_t n) const;
    QString prefix(std::uint32_t n) const;
    QString tagName(std::uint32_t n) const;
    QString text(std::uint32_t n) const;
    bool hasAttributes(std::uint32_t n) const { return kind(n) == StoreKind::Element && node(n).length > 0; }
    // Whether the element has the attribute named `name` (its QDomNode::nodeName), its value
    // into `value`; by namespace and local name as QDomElement::attributeNS finds one.
    bool attribute(std::uint32_t n, const QString& name, QString& value) const;
    bool attributeNS(std::uint32_t n, const QString& uri, const QString& localName, QString& value) const;
    std::vector<std::uint32_t> childNodes(std::uint32_t n) const;
    // As QDomElement::elementsByTagName and elementsByTagNameNS (a null name: the children).
    std::vector<std::uint32_t> elementsByTagName(std::uint32_t n, const QString& name) const;
    std::vector<std::uint32_t> elementsByTagNameNS(std::uint32_t n, const QString& uri, const QString& localName) const;
    std::uint32_t documentElement() const;
    // The document's text as Qt's DOM of it writes it for UTF-8 with an indentation of one
    // (documentText, its toString(1) where it declares UTF-8 or nothing), handed to `sink` in pieces of at most 64 Ki UTF-16 units as the nodes are
    // walked; no piece ends inside a surrogate pair. The sink may turn the store (a script's writer that changes the
    // document): the text is still that of the document read, and the caller keeps the store
    // alive meanwhile. A document whose nodes nest deeper than kMaxXmlDepth raises
    // Script_StackOverFlow (a W line says why) before any piece, as Qt's DOM of it does.
    void writeText(const std::function<void(QString&&)>& sink);
    // Whether any node stands more than `levels` below the document; a walk without recursion.
    bool nestsDeeperThan(int levels) const;
    // The data of the document's "xml" declaration; a null text without one.
    QString declarationData() const;
    const QDomDocument& document() const { return mDocument; }
    // The document whose content this is, once Qt's reading has made it (a null document
    // gets its own data only then).
    void setDocument(const QDomDocument& document) { mDocument = document; }

private:
    friend class StoreUser;

    struct Node {
        std::uint32_t parent = kNoNode;
        std::uint32_t firstChild = kNoNode;
        std::uint32_t lastChild = kNoNode;
        std::uint32_t next = kNoNode;
        std::uint32_t previous = kNoNode;
        std::uint32_t name = 0;   // element: its name; instruction: its target
        std::uint32_t value = 0;  // text: offset in the arena; element: first attribute
        std::uint32_t length = 0; // text: its length; element: its attribute count
        StoreKind kind = StoreKind::Document;
    };
    struct Attribute {
        std::uint32_t name;
        std::uint32_t value;
        std::uint32_t length;
    };
    // A name as read and as Qt's node of it reports it.
    // Names as read (with namespaces when the reading has them), an instruction's target, and
    // the names of elements and attributes a script makes without a namespace.
    enum class NameKind { Element, Attribute, Target, PlainElement, PlainAttribute };
    struct Name {
        NameKind kind = NameKind::Element;
        QString qName;
        QString uri;
        QString nodeName;
        QString localName;
        QString prefix;
        QString namespaceURI;
        QString tagName; // an element's
        // What Qt's node keeps of the name, which it writes: the part after a colon where it
        // reads namespaces, and the prefix (empty for none in a namespace, null without one).
        QString heldName;
        QString heldPrefix;
        bool made = false;        // Qt makes a node of the name
        bool prefixIsNull = true;
        bool setOnElement = false; // an attribute the document makes no node of: set by the element
    };

    // Fixed blocks, so that growing never copies what is there (nor holds it twice).
    template <typename T>
    class Blocks {
    public:
        T& operator[](std::uint32_t i) { return mBlocks[i >> kShift][i & kMask]; }
        const T& operator[](std::uint32_t i) const { return mBlocks[i >> kShift][i & kMask]; }
        std::uint32_t push(const T& value) {
            if ((mCount & kMask) == 0)
                mBlocks.emplace_back(new T[kMask + 1]);
            (*this)[mCount] = value;
            return mCount++;
        }
        std::uint32_t size() const { return mCount; }
        // Frees the blocks wholly before `end`; their entries are not read again.
        void releaseBefore(std::uint32_t end) {
            for (; mReleased < (end >> kShift) && mReleased < mBlocks.size(); ++mReleased)
                mBlocks[mReleased].reset();
        }
        void clear() {
            mBlocks.clear();
            mBlocks.shrink_to_fit();
            mCount = 0;
            mReleased = 0;
        }

    private:
        static constexpr std::uint32_t kShift = 14;
        static constexpr std::uint32_t kMask = (1u << kShift) - 1;
        std::vector<std::unique_ptr<T[]>> mBlocks;
        std::uint32_t mCount = 0;
        std::uint32_t mReleased = 0;
    };

    const Node& node(std::uint32_t n) const { return mNodes[n]; }
    // Frees the records and texts of a store that has turned.
    void releaseRecords();
    std::uint32_t append(Node&& n);
    std::uint32_t create(Node&& n);
    // The element's attributes moved to the end of the records, with room for one more.
    void moveAttributesToEnd(std::uint32_t element);
    // The records in an order in which a node's parent comes before it: the reading's, or
    // after changes the tree's and then the nodes that stand nowhere.
    std::vector<std::uint32_t> orderAfterChanges() const;
    std::uint32_t store(const QString& text);
    QString textAt(std::uint32_t offset, std::uint32_t length) const;
    // The name's index, made with Qt's report of it on first sight; kNoNode where Qt makes no node.
    std::uint32_t intern(NameKind kind, const QString& uri, const QString& qName);
    Name describe(NameKind kind, const QString& uri, const QString& qName);
    // The node after `m` in document order within the subtree of `root`; kNoNode past its end.
    std::uint32_t following(std::uint32_t m, std::uint32_t root) const;
    template <typename Match>
    std::vector<std::uint32_t> descendants(std::uint32_t n, Match match) const;

    QDomDocument mDocument;
    const bool mNamespaces;
    Blocks<Node> mNodes;
    Blocks<Attribute> mAttributes;
    std::vector<char16_t> mText;
    std::vector<Name> mNames;
    QHash<QString, std::vector<std::uint32_t>> mNameIndex[5];
    std::uint32_t mOpen = 0; // the innermost open element, or the document
    // A document and element of its own, for Qt's report of each new name.
    QDomDocument mProbe;
    QDomElement mProbeElement;
    StoreUser* mUsers = nullptr;
    bool mTurned = false;
    bool mChanged = false; // records no longer in the reading's order
    int mWriting = 0; // writings of the text under way, which keep the records of a turned store
    // The top of the tree last built here and the levels below it (levelsWith).
    std::uint32_t mKnownTop = kNoNode;
    std::int64_t mKnownLevels = 0;
};

} // namespace jex::objects::core::xml
