#pragma once

// Elements of XML as the sheet's readers take them: a small tree of element and text nodes in
// two arrays and one character buffer, filled from a QXmlStreamReader one element (with all it
// holds) at a time. A document of any size is read as a stream of such trees, each emptied for
// the next while keeping its storage; an element handle answers what the readers ask of an
// element (its children by name, its attributes, its text), as Qt's DOM answers them.

#include <QLatin1String>
#include <QString>
#include <QStringRef>
#include <QStringView>

#include <cstdint>
#include <vector>

class QXmlStreamReader;

namespace jex::objects::spread {

class SpreadXmlTree;

class SpreadXmlElement {
public:
    // The null element, as a missing child is.
    SpreadXmlElement() = default;

    bool isNull() const { return mTree == nullptr; }
    QStringView tagName() const;

    // The first child element of the name (of any name when the name is empty), or null.
    SpreadXmlElement firstChildElement(QStringView name = QStringView()) const;
    SpreadXmlElement firstChildElement(QLatin1String name) const;
    // The next sibling element of the name (of any name when empty), or null.
    SpreadXmlElement nextSiblingElement(QStringView name = QStringView()) const;
    SpreadXmlElement nextSiblingElement(QLatin1String name) const;

    bool hasAttribute(QStringView name) const;
    // The value of the attribute, or `otherwise` when the element has none of that name.
    QString attribute(QStringView name, const QString& otherwise = QString()) const;
    // The value as a reference into the tree; a null reference when there is none.
    QStringRef attributeRef(QStringView name) const;

    // All the character data inside the element, in document order.
    QString text() const;
    // The same as a reference: into the tree when the element holds one piece of text (as a
    // value element does), else into `joined`, which is then given the joined text.
    QStringRef text(QString& joined) const;

private:
    friend class SpreadXmlTree;
    SpreadXmlElement(const SpreadXmlTree* tree, std::uint32_t node) : mTree(tree), mNode(node) {}
    template <typename Name>
    SpreadXmlElement sibling(std::uint32_t from, Name name) const;

    const SpreadXmlTree* mTree = nullptr;
    std::uint32_t mNode = 0;
};

class SpreadXmlTree {
public:
    // Deeper nesting is refused, as by the other XML readers of the system.
    static constexpr int MAX_DEPTH = 1024;

    SpreadXmlTree();
    SpreadXmlTree(const SpreadXmlTree&) = delete;
    SpreadXmlTree& operator=(const SpreadXmlTree&) = delete;

    // Forgets every element; the storage stays for the next.
    void clear();

    // The element the reader stands at (its start) with all it holds, read up to its end, as a
    // child of `parent` (a top element for the null element); `depth` is the element's own
    // nesting in the document. Null when the reader fails before the element's end or the
    // nesting passes MAX_DEPTH (the reader then holds the error).
    SpreadXmlElement read(QXmlStreamReader& reader, const SpreadXmlElement& parent = SpreadXmlElement(),
                          int depth = 1);
    // The element the reader stands at, its name and attributes only; what it holds may be
    // added to it with read.
    SpreadXmlElement start(QXmlStreamReader& reader, const SpreadXmlElement& parent = SpreadXmlElement());

    // The document element of a whole text; null when the text is not well-formed or declares
    // entities.
    SpreadXmlElement parse(const QString& text);

private:
    friend class SpreadXmlElement;
    static constexpr std::uint32_t kNone = 0xffffffffu;

    struct Node {
        std::uint32_t parent = kNone;
        std::uint32_t firstChild = kNone;
        std::uint32_t lastChild = kNone;
        std::uint32_t next = kNone;
        // The name of an element, or the characters of a text node.
        std::uint32_t chars = 0;
        std::uint32_t length = 0;
        std::uint32_t firstAttribute = 0;
        std::uint32_t attributes = 0;
        bool text = false;
    };
    struct Attribute {
        std::uint32_t name = 0;
        std::uint32_t nameLength = 0;
        std::uint32_t value = 0;
        std::uint32_t valueLength = 0;
    };

    std::uint32_t add(const Node& node, std::uint32_t parent);
    std::uint32_t addChars(QStringView chars);
    std::uint32_t addElement(QXmlStreamReader& reader, std::uint32_t parent);
    void addText(QStringView text, std::uint32_t parent);
    QStringView chars(std::uint32_t at, std::uint32_t length) const {
        return QStringView(mChars.constData() + at, qsizetype(length));
    }

    std::vector<Node> mNodes;
    std::vector<Attribute> mAttributes;
    QString mChars;
};

} // namespace jex::objects::spread
