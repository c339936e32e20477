#pragma once

#include <QDomElement>
#include <QVector>

// Visits every element below root, an element before its children and children in document
// order, without recursion, so that deeply nested pages cannot exhaust the stack. The visitor
// returns false to skip an element's children.
template <typename Visit>
void walkElements(const QDomElement& root, Visit visit)
{
    QVector<QDomElement> pending;
    for (QDomElement c = root.lastChildElement(); !c.isNull(); c = c.previousSiblingElement())
        pending.append(c);
    while (!pending.isEmpty()) {
        QDomElement e = pending.takeLast();
        if (!visit(e))
            continue;
        for (QDomElement c = e.lastChildElement(); !c.isNull(); c = c.previousSiblingElement())
            pending.append(c);
    }
}
