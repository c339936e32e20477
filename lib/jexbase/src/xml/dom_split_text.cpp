#include <jex/xml/dom_split_text.h>

namespace jex {

QDomText splitDomText(QDomText& text, int offset) {
    QDomNode parent = text.parentNode();
    if (text.isNull() || parent.isNull())
        return QDomText();
    QString head = text.data();
    QDomText rest = text.ownerDocument().createTextNode(head.mid(offset));
    head.truncate(offset);
    text.setData(head);
    parent.insertAfter(rest, text);
    return rest;
}

} // namespace jex
