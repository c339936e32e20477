// The declaration the designer's copy buffer takes of an object. The compiler's declaration
// ranges leave the ";" that ends a declaration outside the object's element, and an object of
// a comma declaration ("Button a, b;") holds only its part of it; the copy is made a
// declaration of its own, so that it pastes as one whether or not the paste makes it a block.

#include <jexrt/runtime/script_manager.h>
#include "script_model_tags.h"

namespace jex {

using namespace script_model;

namespace {

// The class a part of a comma declaration is declared with: the one written before its first part.
QString commaDeclarationClass(const QDomElement& part) {
    QDomElement first = part;
    while (!first.isNull() && first.attribute(kDefpos) != QLatin1String("first"))
        first = first.previousSiblingElement(kObject);
    return first.isNull() ? part.attribute(kClass) : first.attribute(kClass);
}

} // namespace

QDomElement ScriptManager::copyObjectNode(const Object& object) const {
    const QDomElement element = findObjectNode(object, true);
    if (element.isNull())
        return element;
    QDomElement copy = element.cloneNode(true).toElement();
    if (copy.tagName() != kObject)
        return copy;
    const QString defpos = copy.attribute(kDefpos);
    if (defpos == QLatin1String("first") || defpos == QLatin1String("mid") || defpos == QLatin1String("last")) {
        QDomText comma = copy.lastChild().toText();
        if (!comma.isNull() && comma.data().endsWith(u','))
            comma.setData(comma.data().chopped(1));
        QDomText head = headText(copy);
        if (defpos != QLatin1String("first") && !head.isNull()) {
            const QString cls = commaDeclarationClass(element);
            head.setData(cls + u' ' + head.data());
            copy.setAttribute(kClass, cls);
        }
        copy.setAttribute(kDefpos, QStringLiteral("single"));
    }
    // In the text that ends the declaration, as a new declaration holds it ("Button b;").
    if (copy.attribute(kHasExpr) != QLatin1String("block") && !copy.text().endsWith(u';')) {
        QDomText tail = copy.lastChild().toText();
        if (tail.isNull())
            copy.appendChild(copy.ownerDocument().createTextNode(QStringLiteral(";")));
        else
            tail.setData(tail.data() + u';');
    }
    return copy;
}

} // namespace jex
