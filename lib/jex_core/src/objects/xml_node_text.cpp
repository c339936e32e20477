// The compact text form of a node (its "xml"): nothing escaped, no declaration, CR LF after a
// comment and after the end tag of an element with children, followed by as many spaces as
// that element's depth. A document is Qt's own text, indented by 1.

#include <jex_core/objects/xml_document_object.h>
#include <jex_core/xml_declared_encoding.h>

#include <vector>

namespace jex::objects::core {

namespace {

void appendAttribute(QString& out, const QDomNode& attribute) {
    out += attribute.nodeName();
    out += QLatin1String("=\"");
    out += attribute.nodeValue();
    out += QLatin1Char('"');
}

// One step of the walk: a node to write at a depth, or the end tag of an element.
struct TextStep {
    QDomNode node;
    std::int64_t depth;
    bool endTag;
};

} // namespace

QString XmlNodeObject::getXML(const QDomNode& node, std::int64_t depth) const {
    if (node.isDocument())
        return xml::declaredText(node.toDocument());
    QString out;
    if (node.isAttr()) {
        appendAttribute(out, node);
        return out;
    }
    // A list of pending steps instead of native recursion, so that any depth is written.
    std::vector<TextStep> pending{{node, depth, false}};
    while (!pending.empty()) {
        const TextStep step = std::move(pending.back());
        pending.pop_back();
        const QDomNode& n = step.node;
        if (step.endTag) {
            out += QLatin1String("</");
            out += n.nodeName();
            out += QLatin1String(">\r\n");
            out += QString(static_cast<int>(step.depth), QLatin1Char(' '));
            continue;
        }
        if (n.isElement()) {
            out += QLatin1Char('<');
            out += n.nodeName();
            const QDomNamedNodeMap attributes = n.attributes();
            for (int i = 0; i < attributes.length(); ++i) {
                out += QLatin1Char(' ');
                appendAttribute(out, attributes.item(i));
            }
            if (!n.hasChildNodes()) {
                out += QLatin1String("/>");
                continue;
            }
            out += QLatin1Char('>');
            pending.push_back({n, step.depth, true});
        } else if (n.isComment()) {
            out += QLatin1String("<!--");
            out += n.toComment().data();
            out += QLatin1String("-->\r\n");
        } else if (n.isCDATASection()) {
            out += QLatin1String("<![CDATA[");
            out += n.toCDATASection().data();
            out += QLatin1String("]]>");
        } else if (n.isText()) {
            out += n.toText().data();
        } else if (n.isProcessingInstruction()) {
            const QDomProcessingInstruction pi = n.toProcessingInstruction();
            out += QLatin1String("<?");
            out += pi.target();
            out += QLatin1Char(' ');
            out += pi.data();
            out += QLatin1String("?>");
        }
        // The children in document order: pushed last first.
        for (QDomNode child = n.lastChild(); !child.isNull(); child = child.previousSibling())
            pending.push_back({child, step.depth + 1, false});
    }
    return out;
}

} // namespace jex::objects::core
