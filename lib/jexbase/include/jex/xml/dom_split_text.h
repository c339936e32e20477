#pragma once

#include <QDomText>

namespace jex {

// QDomText::splitText with the public DOM, as Qt's own never frees the node it makes: the text
// from the offset on becomes a new text node after this one, which keeps the text before it.
// Null, and nothing changed, for a null node or one without a parent.
QDomText splitDomText(QDomText& text, int offset);

} // namespace jex
