#pragma once

// The script editor's completion and call-tip source: the classes known to the editor with
// their members, the namespaces, the classes and namespaces in use, the lexer's keywords and
// the outline of the edited document with the elements of the objects and the scope at the
// cursor. It resolves word chains against all of these (case-insensitively, as script names
// are) and answers the completion list, call tips and property tips from them.

#include <jexrt/widgets/code_editor/qsci_apis_jex_info.h>
#include <jexrt/widgets/code_editor/qsci_context_apis.h>

#include <QDomElement>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class QsciLexer;

namespace jex {

class QsciAPIsJEX : public QsciContextAPIs {
    Q_OBJECT

public:
    // Registers with the lexer as its completion source and takes its keyword set 1.
    explicit QsciAPIsJEX(QsciLexer* lexer);
    ~QsciAPIsJEX() override;

    void updateAutoCompletionList(const QStringList& context, QStringList& list) override;
    void autoCompletionSelected(const QString& selection) override;
    using QsciContextAPIs::callTips;
    QStringList callTips(const QStringList& context, const QStringList& contextFull, int commas,
                         QsciScintilla::CallTipsStyle style, QList<int>& shifts) override;
    QStringList propertyTips(const QStringList& context, const QStringList& contextFull, const QString& scopePath,
                             QsciScintilla::CallTipsStyle style, QList<int>& shifts) override;

    void addClassInfo(const QSciAPIsJEXClassInfo& info);
    // Extends every class's super-class list to its whole chain of ancestors, nearest first.
    void completeBaseClasses();
    void addUsingClass(const QString& qualifiedName);
    void addUsingNamespace(const QString& path);
    void addNamespace(const QSciAPIsJEXNamespaceInfo& info);
    // Merges description texts for the given API version into every stored record.
    void applyClassDescriptions(const QHash<QString, QString>& descriptions, int apiVersion);

    // The outline of the document (a deep copy) and the elements of the objects and the scope
    // at the cursor, resolved from the elements they replace.
    void setDocumentElement(const QDomNode& node);
    void setObjectPath(const QString& path);
    void setScopePath(const QString& path);

    const QSet<QString>& keywords() const { return mKeywords; }
    const QHash<QString, QSciAPIsJEXClassInfo>& classInfos() const { return mClassInfos; }
    const QHash<QString, QString>& classAliases() const { return mClassAliases; }
    const QSet<QString>& usingClasses() const { return mUsingClasses; }
    const QSet<QString>& usingNamespaces() const { return mUsingNamespaces; }
    const QHash<QString, QSciAPIsJEXNamespaceInfo>& namespaces() const { return mNamespaces; }
    const QDomElement& documentElement() const { return mDocumentElement; }
    const QDomElement& objectsElement() const { return mObjectsElement; }
    const QDomElement& scopeElement() const { return mScopeElement; }

    // Context resolution over the outline and the class records.
    QString resolveClassName(const QString& name) const;
    QString displayClassName(const QString& qualifiedName) const;
    QDomElement findElementByPath(const QString& path, bool inScope) const;
    QDomElement resolvePath(const QStringList& words, const QDomElement& start, bool withFunctions) const;
    QDomElement descendPath(const QDomElement& start, const QStringList& words, bool withFunctions) const;
    QDomElement findClassDefinitionObject(const QString& name, const QDomElement& object) const;
    QString classOfMember(const QString& qualifiedName, const QString& word) const;
    QString classOfChain(const QStringList& words, const QDomElement& objects) const;
    QString classOfLocalChain(const QStringList& words, const QDomElement& scope) const;
    // What the chain's last word names where the cursor stands, as the description store keys
    // it: the qualified class ("JEX::Common::UI::Label"), or the class that declares the member,
    // a dot and the member ("JEX::Common::UI::DisplayObject.title"; an event also by its
    // handler's name). `typeName`: the word stands where a type does. A member of a known
    // class that no class of its chain declares comes back as that class, a dot and the word.
    // Empty when it names nothing known; a qualified name that no record holds comes back as
    // written.
    QString helpKey(const QStringList& chain, bool typeName) const;

signals:
    QString getDebugLocalVariable(QString name);
    QString getDebugCurrentScope();

private:
    // The class and then its super classes, nearest first.
    QStringList classChain(const QString& qualifiedName) const;
    // The class whose members an outline element offers.
    QString classOfElement(const QDomElement& element) const;
    // A class name, short or qualified in any case, as its record is keyed; empty when none.
    QString qualifiedClassName(const QString& name) const;
    // The key of the member of that name in the class or the nearest super class declaring it.
    QString memberHelpKey(const QString& qualifiedName, const QString& word) const;
    void addPhaseA(QStringList& list) const;
    void addPhaseB(const QString& word, QStringList& list) const;
    QString addPhaseC(const QStringList& context, const QString& word, QStringList& list) const;
    void addPhaseD(const QString& cls, const QString& word, QStringList& list) const;

    QSet<QString> mKeywords;
    QHash<QString, QSciAPIsJEXClassInfo> mClassInfos;
    QHash<QString, QString> mClassAliases;
    QSet<QString> mUsingClasses;
    QSet<QString> mUsingNamespaces;
    QHash<QString, QSciAPIsJEXNamespaceInfo> mNamespaces;
    QDomElement mDocumentElement;
    QDomElement mObjectsElement;
    QDomElement mScopeElement;
};

} // namespace jex
