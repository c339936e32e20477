#pragma once

// The IDE's model of one script source: an XML document whose elements mark the script's
// declarations and whose text nodes, read in order, are the script text. Queries map text
// positions to declarations and script objects to their declarations; edits change only the
// text nodes they touch, so every other character of the script stays as it was.

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QDomDocument>
#include <QDomElement>
#include <QDomText>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace jex {

class ActorContext;

// One pasted top-level object of the designer's copy buffer.
struct PasteObjectInfo {
    qname_t className;
    symbol_t newName;
    QRect rect;
    QList<PasteObjectInfo> children;
};

class ScriptManager {
public:
    using Object = Reference::Local<IJEXObject>;
    using PropertyMap = std::map<symbol_t, std::pair<bool, string_t>>;

    explicit ScriptManager(const ActorContext* context = nullptr);
    ScriptManager(const ScriptManager&) = default;
    ScriptManager& operator=(const ScriptManager&) = default;
    virtual ~ScriptManager();

    void setContext(const ActorContext* context) { mContext = context; }

    // Parses the text with the compiler and replaces the document; false (old document kept)
    // when the parser stops without raising. Compiler exceptions reach the caller.
    bool parse(const QString& text, const QUrl& url);
    bool isValid() const { return !mDocument.isNull(); }

    QString toScript() const;
    QString toXml() const;
    QString dump() const { return dump(mDocument); }
    static QString dump(const QDomDocument& document);

    QDomElement getRootElement() const { return mDocument.documentElement(); }

    // --- queries ---
    QDomElement findObjectNode(const Object& object, bool allowFunction) const;
    // What the designer's copy buffer takes of an object (or function): a copy of its element
    // that pastes as a declaration of its own, null when the object has none.
    QDomElement copyObjectNode(const Object& object) const;
    QDomElement findNodeByObjectPath(const QDomElement& start, const symbol_t& path) const;
    QDomElement findObjectAtPosition(std::int64_t position) const;
    QDomElement findScopeAtPosition(std::int64_t position) const;
    string_t getObjectPath(const QDomElement& element) const;
    string_t getNamespace(const QDomElement& element) const;
    std::int64_t getPositionNode(const QDomNode& node) const;
    std::int64_t getPositionElement(const symbol_t& path, bool prefixMatch) const;
    std::int64_t getPositionFunction(const Object& object, const string_t& name) const;
    std::int64_t getPositionProperty(const Object& object, const symbol_t& name) const;
    std::int64_t getPositionReference(const Object& object) const;
    string_t getPropertyString(const Object& object) const;
    void getScriptCommonPropertyMap(const std::vector<Object>& objects, PropertyMap& values,
                                    std::set<symbol_t>& differing) const;
    void getScriptCommonEvents(const std::vector<Object>& objects, std::set<symbol_t>& events) const;
    std::pair<symbol_t, symbol_t> getTopLevelObject() const;
    bool hasImport() const;

    // --- edits: an edit whose text would not parse again is undone as a whole ---
    QDomElement add(const Object& parent, const symbol_t& className, const symbol_t& objectName, const QRect& rect);
    QDomElement addChild(const QDomElement& parent, const symbol_t& className, const symbol_t& objectName, bool array);
    QDomElement addChild(const Object& parent, const symbol_t& className, const symbol_t& objectName, bool array);
    QDomElement addFunction(const Object& object, const string_t& name, const std::vector<string_t>& parameters);
    bool addClass(const symbol_t& namespacePath, const symbol_t& className, const symbol_t& baseName);
    bool addNamespace(const symbol_t& parentPath, const symbol_t& name);
    void setProperty(const Object& object, const symbol_t& name, const QString& value, bool byReference);
    bool deleteElement(const QDomElement& element);
    bool deleteElements(const QList<Object>& objects);
    bool paste(const QDomDocument& buffer, const Object& parent, int dx, int dy,
               const QMap<symbol_t, PasteObjectInfo>& infos);

private:
    struct TextSpan {
        std::int64_t end; // offset just past the node's text
        QDomText node;
    };
    class EditScope;

    // --- the position index, rebuilt on first use after a parse or an edit ---
    const std::vector<TextSpan>& index() const;
    void invalidateIndex() { mIndexValid = false; }

    // --- private queries ---
    QDomElement jexElement() const;
    QDomElement findNodeByNamespace(const symbol_t& path, bool prefixMatch) const;
    static QDomElement findDescendantNodeByNamespace(const QDomElement& start, std::list<symbol_t> parts, bool prefixMatch);
    static QDomElement findDescendantNodeByObjectPath(const QDomElement& start, std::list<symbol_t> parts);
    static QDomElement findPropertyNode(const QDomElement& object, const symbol_t& name);
    static QDomElement findFunctionNode(const QDomElement& object, const symbol_t& name);
    static QDomElement findCommentNode(const QDomElement& object);
    QDomText findNodeAtPosition(std::int64_t position) const;
    static QDomElement findNearestParentTag(const QDomNode& node, const std::set<QString>& tags);
    static QDomElement getSiblingObject(const QDomElement& element, bool forward);
    static QString getObjectDeclare(const QDomElement& object);
    string_t getObjectComment(const Object& object) const;
    static QString removeCommentPrefixPostfix(const QString& text);

    // --- edit primitives ---
    static QString getIndent(const QDomElement& element);
    static QDomNode findInsertPosition(const QDomElement& parent, const QString& kind);
    QDomElement createPropertyNode(QDomElement object, const QString& name);
    QDomElement getPropertyNode(QDomElement object, const symbol_t& name, bool create);
    static void setProperty(QDomElement property, const QString& name, const QString& value, bool byReference);
    QDomElement createFunctionNode(QDomElement object, const QString& name);
    QDomElement createCommentNode(const QDomNode& node, const QString& text);
    static QString addCommentPrefixPostfix(const QString& text, const QString& lineBreak);
    void makeObjectBlock(QDomElement object);
    void divideCommaObject(QDomElement object);
    void makeObjectDefine(QDomElement object);
    void splitChildBrace(QDomElement object);
    void modifyObjectDeclare(const Object& object, const std::function<void(QDomElement&)>& change);
    // A new declaration "<class> <name><tail>" that is not placed yet.
    QDomElement createObjectNode(const symbol_t& className, const symbol_t& objectName, const QString& tail);
    // Places the object after the parent's insertion point for objects (the parent made a
    // block first), preceded by the parent's indentation; that indentation node.
    QDomText insertObjectNode(QDomElement& parent, const QDomElement& object);
    // Writes a whole-number assignment, making the assignment (and the block) when missing.
    void writeProperty(QDomElement object, const QString& name, const QString& value);

    // --- edits behind setProperty and addClass/addNamespace ---
    void setObjectComment(const Object& object, const QString& text);
    void setObjectName(const Object& object, const QString& text);
    void setObjectSubType(const Object& object, const QString& text);
    void setObjectInitSubsc(const Object& object, const QString& text);
    bool addNodeByNamespace(const symbol_t& path, const symbol_t& name, const QString& kind, const QString& base);

    QDomDocument mDocument;
    QUrl mUrl;
    const ActorContext* mContext = nullptr;
    mutable std::vector<TextSpan> mIndex;
    mutable bool mIndexValid = false;
    int mEditDepth = 0;
};

} // namespace jex
