#pragma once

// The insertions that the XML node members refuse before Qt's DOM sees them: Qt's DOM loops
// for ever on a node put into itself or into one of its descendants, and takes a second
// document element, which no reader takes back once the document is written.

#include <QDomNode>
#include <QString>

namespace jex::objects::core::xml {

// Why `child` may not become a child of `parent` (in the place of `replaced`, when that is
// given); the empty text when it may.
QString insertionRefusal(const QDomNode& parent, const QDomNode& child, const QDomNode& replaced = QDomNode());

} // namespace jex::objects::core::xml
