// The IDE's XML documents with the parser's positions written into every element.

#include <jexrt/runtime/xml_manager.h>

#include <jex/xml/dom_tree_walker.h>

namespace jex {

XmlManager::~XmlManager() = default;

bool XmlManager::parse() {
    mDocument.clear();
    mDocument = QDomDocument();
    // The result is not looked at: what was built before an error stays.
    mDocument.setContent(mXml);
    addPositionAttributes();
    return true;
}

void XmlManager::addPositionAttributes() {
    QDomTreeWalker walker(mDocument);
    for (QDomNode node = walker.nextNode(); !node.isNull(); node = walker.nextNode())
        if (node.isElement()) {
            QDomElement element = node.toElement();
            element.setAttribute(QStringLiteral("line"), qlonglong(node.lineNumber()));
            element.setAttribute(QStringLiteral("column"), qlonglong(node.columnNumber()));
        }
}

} // namespace jex
