// The compact text form of a node (its "xml"): nothing escaped, no declaration, CR LF after a
// comment and after the end tag of an element with children, followed by as many spaces as
// that element's depth. A document is Qt's own text, indented by 1. Written as a text excerpt:
// whole, or (for a dump) only as far as it shows.

#include <jex_core/objects/xml_document_object.h>
#include <jex_core/xml_declared_encoding.h>

#include <jex/types/text_excerpt.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace jex::objects::core {

namespace {

// The whole text, where the walk appends to a text as it is.
struct WholeText {
    QString text;
    void append(QStringView part) { text.append(part.data(), int(part.size())); }
    static bool full() { return false; }
    static int room() { return std::numeric_limits<int>::max(); }
};

template <typename Out>
void appendAttribute(Out& out, const QDomNode& attribute) {
    out.append(attribute.nodeName());
    out.append(u"=\"");
    out.append(attribute.nodeValue());
    out.append(u"\"");
}

// One step of the walk: a node to write at a depth, or the end tag of an element.
struct TextStep {
    QDomNode node;
    std::int64_t depth;
    bool endTag;
};

// The walk of the node's subtree from `depth` on; with `cut`, the elements kDeepestShown levels
// below the node are shown by their tags alone. True when it wrote everything.
template <typename Out>
bool writeXml(Out& out, const QDomNode& node, std::int64_t depth, bool cut) {
    if (node.isAttr()) {
        appendAttribute(out, node);
        return true;
    }
    // A list of pending steps instead of native recursion, so that any depth is written.
    std::vector<TextStep> pending{{node, depth, false}};
    while (!pending.empty() && !out.full()) {
        const TextStep step = std::move(pending.back());
        pending.pop_back();
        const QDomNode& n = step.node;
        if (step.endTag) {
            out.append(u"</");
            out.append(n.nodeName());
            out.append(u">\r\n");
            out.append(QString(static_cast<int>(std::min<std::int64_t>(step.depth, out.room())), QLatin1Char(' ')));
            continue;
        }
        if (n.isElement()) {
            out.append(u"<");
            out.append(n.nodeName());
            const QDomNamedNodeMap attributes = n.attributes();
            for (int i = 0; i < attributes.length() && !out.full(); ++i) {
                out.append(u" ");
                appendAttribute(out, attributes.item(i));
            }
            if (!n.hasChildNodes()) {
                out.append(u"/>");
                continue;
            }
            out.append(u">");
            pending.push_back({n, step.depth, true});
            if (cut && step.depth - depth >= ExcerptLevel::kDeepestShown) {
                out.append(u"...");
                continue;
            }
        } else if (n.isComment()) {
            out.append(u"<!--");
            out.append(n.toComment().data());
            out.append(u"-->\r\n");
        } else if (n.isCDATASection()) {
            out.append(u"<![CDATA[");
            out.append(n.toCDATASection().data());
            out.append(u"]]>");
        } else if (n.isText()) {
            out.append(n.toText().data());
        } else if (n.isProcessingInstruction()) {
            const QDomProcessingInstruction pi = n.toProcessingInstruction();
            out.append(u"<?");
            out.append(pi.target());
            out.append(u" ");
            out.append(pi.data());
            out.append(u"?>");
        }
        // The children in document order: pushed last first.
        for (QDomNode child = n.lastChild(); !child.isNull(); child = child.previousSibling())
            pending.push_back({child, step.depth + 1, false});
    }
    return pending.empty();
}

} // namespace

QString XmlNodeObject::getXML(const QDomNode& node, std::int64_t depth, int characters) const {
    if (characters == TextExcerpt::kWhole) {
        if (node.isDocument())
            return xml::declaredText(node.toDocument());
        WholeText out;
        writeXml(out, node, depth, false);
        return out.text;
    }
    TextExcerpt out(characters);
    if (!writeXml(out, node, depth, true))
        out.leaveOut();
    return out.text();
}

} // namespace jex::objects::core
