#pragma once

// The element and attribute names of the script model that its sources share.

#include <QDomElement>
#include <QDomText>
#include <QString>

namespace jex::script_model {

inline const QString kObject = QStringLiteral("object");
inline const QString kSetprop = QStringLiteral("setprop");
inline const QString kFunction = QStringLiteral("function");
inline const QString kComment = QStringLiteral("comment");
inline const QString kName = QStringLiteral("name");
inline const QString kClass = QStringLiteral("class");
inline const QString kDefpos = QStringLiteral("defpos");
inline const QString kHasExpr = QStringLiteral("hasExpr");

// The text at the start of an element: the whole declaration, or its part before the first
// member.
inline QDomText headText(const QDomElement& element) {
    return element.firstChild().toText();
}

} // namespace jex::script_model
