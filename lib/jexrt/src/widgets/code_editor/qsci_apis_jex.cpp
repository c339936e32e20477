#include <jexrt/widgets/code_editor/qsci_apis_jex.h>

#include <Qsci/qscilexer.h>

namespace jex {

QsciAPIsJEX::QsciAPIsJEX(QsciLexer* lexer) : QsciContextAPIs(lexer) {
    const char* words = lexer->keywords(1);
    for (const QString& word : QString::fromLatin1(words ? words : "").split(QLatin1Char(' '), Qt::SkipEmptyParts))
        mKeywords.insert(word);
    // Primitive type words of display texts resolve to classes as class names do.
    mClassAliases.insert(QStringLiteral("boolean"), QStringLiteral("JEX::Common::Core::Number"));
    mClassAliases.insert(QStringLiteral("integer"), QStringLiteral("JEX::Common::Core::Number"));
    mClassAliases.insert(QStringLiteral("binary"), QStringLiteral("JEX::Common::Core::ByteArray"));
}

QsciAPIsJEX::~QsciAPIsJEX() = default;

void QsciAPIsJEX::autoCompletionSelected(const QString&) {}

void QsciAPIsJEX::addClassInfo(const QSciAPIsJEXClassInfo& info) {
    mClassInfos.insert(info.qualifiedName, info);
    mClassAliases.insert(info.name.toLower(), info.qualifiedName);
}

void QsciAPIsJEX::completeBaseClasses() {
    for (QSciAPIsJEXClassInfo& info : mClassInfos) {
        QStringList& chain = info.superClasses;
        bool cycle = false;
        while (!chain.isEmpty() && !cycle) {
            const auto next = mClassInfos.constFind(chain.last());
            if (next == mClassInfos.constEnd() || next->superClasses.isEmpty())
                break;
            // A name already in the chain would lead round a cycle: the chain ends before it.
            for (const QString& ancestor : next->superClasses) {
                cycle = ancestor == info.qualifiedName || chain.contains(ancestor);
                if (cycle)
                    break;
                chain.append(ancestor);
            }
        }
    }
}

void QsciAPIsJEX::addUsingClass(const QString& qualifiedName) { mUsingClasses.insert(qualifiedName); }

void QsciAPIsJEX::addUsingNamespace(const QString& path) { mUsingNamespaces.insert(path.toLower()); }

void QsciAPIsJEX::addNamespace(const QSciAPIsJEXNamespaceInfo& info) { mNamespaces.insert(info.name.toLower(), info); }

void QsciAPIsJEX::applyClassDescriptions(const QHash<QString, QString>& descriptions, int apiVersion) {
    for (QSciAPIsJEXClassInfo& info : mClassInfos)
        info.applyDescriptions(descriptions, apiVersion);
}

void QsciAPIsJEX::setDocumentElement(const QDomNode& node) { mDocumentElement = node.cloneNode(true).toElement(); }

void QsciAPIsJEX::setObjectPath(const QString& path) { mObjectsElement = findElementByPath(path, false); }

void QsciAPIsJEX::setScopePath(const QString& path) { mScopeElement = findElementByPath(path, true); }

} // namespace jex
