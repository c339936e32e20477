// The text form of a store's document, written from the node records as they are walked: the
// text Qt's DOM of the document gives for toString(1) where it declares UTF-8 (documentText of
// it for any other encoding), without making that DOM, whose nodes hold many times the
// document's text.

#include <jex_core/xml_store.h>

#include <jex_core/xml_bounded_reader.h>

#include <jexrt/exceptions/sys_errors.h>

#include <jex/logging/log.h>

#include <QMultiHash>
#include <QStringView>

#include <algorithm>
#include <utility>
#include <vector>

namespace jex::objects::core::xml {

namespace {

constexpr int kChunk = 1 << 16;

// Pieces of text gathered into chunks for the sink, a text longer than a chunk (a long text
// node or value) cut across several; a chunk never ends inside a surrogate pair, since each
// is turned into bytes alone.
class TextOut {
public:
    explicit TextOut(const std::function<void(QString&&)>& sink) : mSink(sink) { mText.reserve(kChunk + 64); }
    // A QStringView or a QLatin1String.
    template <typename Text>
    void add(Text text) {
        while (!text.isEmpty()) {
            const Text part = text.left(std::min<int>(text.size(), kChunk - mText.size()));
            mText.append(part);
            text = text.mid(part.size());
            if (mText.size() >= kChunk)
                flush(false);
        }
    }
    void add(QLatin1Char c) {
        mText.append(c);
        if (mText.size() >= kChunk)
            flush(false);
    }
    void spaces(int count) {
        for (int i = 0; i < count; ++i)
            add(QLatin1Char(' '));
    }
    void end() { flush(true); }

private:
    void flush(bool last) {
        QString kept;
        if (!last && QChar(mText.back()).isHighSurrogate()) {
            kept = mText.right(1);
            mText.chop(1);
        }
        if (!mText.isEmpty())
            mSink(std::move(mText));
        mText = std::move(kept);
        mText.reserve(kChunk + 64);
    }

    const std::function<void(QString&&)>& mSink;
    QString mText;
};

// Qt's escaping of the texts it writes for UTF-8: "<", "&" and the ">" of "]]>" always,
// quotation marks where asked, and the line ends that normalisation would change. What another
// declared encoding cannot hold is left to DeclaredEncoding.
class Escaper {
public:
    void write(TextOut& out, QStringView text, bool quotes, bool attribute, bool lineEnds) {
        int start = 0;
        const auto replace = [&](int at, QLatin1String by) {
            out.add(text.mid(start, at - start));
            out.add(by);
            start = at + 1;
        };
        for (int at = 0; at < text.size(); ++at) {
            switch (text[at].unicode()) {
            case u'<': replace(at, QLatin1String("&lt;")); break;
            case u'&': replace(at, QLatin1String("&amp;")); break;
            case u'"':
                if (quotes)
                    replace(at, QLatin1String("&quot;"));
                break;
            case u'>':
                if (at >= 2 && text[at - 1] == u']' && text[at - 2] == u']')
                    replace(at, QLatin1String("&gt;"));
                break;
            case u'\r':
                if (attribute || lineEnds)
                    replace(at, QLatin1String("&#xd;"));
                break;
            case u'\n':
                if (attribute)
                    replace(at, QLatin1String("&#xa;"));
                break;
            case u'\t':
                if (attribute)
                    replace(at, QLatin1String("&#x9;"));
                break;
            default:
                break;
            }
        }
        out.add(text.mid(start));
    }
};

} // namespace

QString XmlStore::declarationData() const {
    const std::uint32_t first = firstChild(0);
    if (first != kNoNode && kind(first) == StoreKind::ProcessingInstruction &&
        mNames[node(first).name].qName == QLatin1String("xml"))
        return nodeValue(first);
    return QString();
}

bool XmlStore::nestsDeeperThan(int levels) const {
    std::uint32_t n = firstChild(0);
    int depth = 1;
    while (n != kNoNode) {
        if (depth > levels)
            return true;
        if (node(n).firstChild != kNoNode) {
            n = node(n).firstChild;
            ++depth;
            continue;
        }
        while (node(n).next == kNoNode && node(n).parent != 0) {
            n = node(n).parent;
            --depth;
        }
        n = node(n).next;
    }
    return false;
}

void XmlStore::writeText(const std::function<void(QString&&)>& sink) {
    // Its text would not be read back, and the indentation alone of a deeper one costs the
    // square of its depth: refused before anything is written.
    if (nestsDeeperThan(kMaxXmlDepth)) {
        Log::w(LogType::ClsLib, [](QTextStream& s) {
            s << "XmlDocument: nodes nested deeper than " << kMaxXmlDepth
              << " levels are not written as text, as they would not be read back";
        });
        throw exceptions::SYS::Script_StackOverFlow();
    }
    ++mWriting;
    struct Written {
        XmlStore& store;
        ~Written() {
            if (--store.mWriting == 0 && store.mTurned)
                store.releaseRecords();
        }
    } written{*this};
    const std::uint32_t first = firstChild(0);
    TextOut out(sink);
    Escaper escape;
    const auto isText = [this](std::uint32_t n) {
        return n != kNoNode && (kind(n) == StoreKind::Text || kind(n) == StoreKind::CDataSection);
    };
    const auto textOf = [this](const Node& n) {
        return QStringView(mText.data() + n.value, static_cast<qsizetype>(n.length));
    };
    std::vector<const QString*> closing; // the end tag of each open element, innermost last

    // Nodes in document order, with Qt's rules for the line ends and indentation around them.
    std::uint32_t n = first;
    int depth = 0;
    while (n != kNoNode) {
        const Node& record = node(n);
        const bool afterText = isText(record.previous);
        const bool beforeText = isText(record.next);
        bool descend = false;
        switch (record.kind) {
        case StoreKind::Element: {
            if (!afterText)
                out.spaces(depth);
            // Qt writes the name its node holds, with the prefix only in a namespace, which it
            // declares on every element.
            const Name& element = mNames[record.name];
            const bool namespaced = mNamespaces && !element.uri.isNull();
            const QString& tag = namespaced && !element.heldPrefix.isEmpty() ? element.qName : element.heldName;
            out.add(QLatin1Char('<'));
            out.add(QStringView(tag));
            if (namespaced) {
                out.add(element.heldPrefix.isEmpty() ? QLatin1String(" xmlns") : QLatin1String(" xmlns:"));
                out.add(QStringView(element.heldPrefix));
                out.add(QLatin1String("=\""));
                escape.write(out, element.uri, true, false, false);
                out.add(QLatin1Char('"'));
            }
            // In the order of Qt's attribute map: a hash keyed by the name Qt's node holds (the
            // local part of a namespaced one), equal keys kept, filled in the document's order.
            std::vector<std::uint32_t> order;
            if (record.length == 1) {
                order.push_back(record.value);
            } else if (record.length > 1) {
                QMultiHash<QString, std::uint32_t> map;
                for (std::uint32_t a = record.value; a < record.value + record.length; ++a)
                    map.insert(mNames[mAttributes[a].name].heldName, a);
                for (auto it = map.constBegin(); it != map.constEnd(); ++it)
                    order.push_back(it.value());
            }
            std::vector<const QString*> declared;
            for (const std::uint32_t a : order) {
                const Attribute& attribute = mAttributes[a];
                const Name& held = mNames[attribute.name];
                const bool inNamespace = mNamespaces && !held.uri.isNull();
                const QStringView value(mText.data() + attribute.value, static_cast<qsizetype>(attribute.length));
                out.add(QLatin1Char(' '));
                if (inNamespace) {
                    out.add(QStringView(held.heldPrefix));
                    out.add(QLatin1Char(':'));
                }
                out.add(QStringView(held.heldName));
                out.add(QLatin1String("=\""));
                escape.write(out, value, true, true, false);
                out.add(QLatin1Char('"'));
                // Qt declares an attribute's namespace where the prefix is not the element's,
                // once for each prefix.
                if (!inNamespace || element.heldPrefix == held.heldPrefix)
                    continue;
                bool seen = false;
                for (const QString* prefix : declared)
                    seen = seen || *prefix == held.heldPrefix;
                if (seen)
                    continue;
                declared.push_back(&held.heldPrefix);
                out.add(QLatin1String(" xmlns:"));
                out.add(QStringView(held.heldPrefix));
                out.add(QLatin1String("=\""));
                escape.write(out, held.uri, true, true, false);
                out.add(QLatin1Char('"'));
            }
            if (record.firstChild == kNoNode) {
                out.add(QLatin1String("/>"));
                if (!beforeText)
                    out.add(QLatin1Char('\n'));
                break;
            }
            out.add(QLatin1Char('>'));
            if (!isText(record.firstChild))
                out.add(QLatin1Char('\n'));
            closing.push_back(&tag);
            descend = true;
            break;
        }
        case StoreKind::Text:
            escape.write(out, textOf(record), false, false, true);
            break;
        case StoreKind::CDataSection: {
            // A "]]>" would end the section: it is written as sections one after the other,
            // cut after its "]]", as the DOM's text writes it.
            QStringView rest = textOf(record);
            out.add(QLatin1String("<![CDATA["));
            for (int end = rest.indexOf(QLatin1String("]]>")); end >= 0; end = rest.indexOf(QLatin1String("]]>"))) {
                out.add(rest.left(end + 2));
                out.add(QLatin1String("]]><![CDATA["));
                rest = rest.mid(end + 2);
            }
            out.add(rest);
            out.add(QLatin1String("]]>"));
            break;
        }
        case StoreKind::Comment:
            if (!afterText)
                out.spaces(depth);
            out.add(QLatin1String("<!--"));
            out.add(textOf(record));
            if (record.length > 0 && textOf(record).back() == u'-')
                out.add(QLatin1Char(' '));
            out.add(QLatin1String("-->"));
            if (!beforeText)
                out.add(QLatin1Char('\n'));
            break;
        case StoreKind::ProcessingInstruction:
            out.add(QLatin1String("<?"));
            out.add(QStringView(mNames[record.name].qName));
            out.add(QLatin1Char(' '));
            out.add(textOf(record));
            // Qt ends the line after every instruction, a text after it too, which then reads
            // back with a line feed more: the line ends only before markup.
            out.add(QLatin1String("?>"));
            if (!beforeText)
                out.add(QLatin1Char('\n'));
            break;
        case StoreKind::Document:
            break;
        }
        if (descend) {
            ++depth;
            n = record.firstChild;
            continue;
        }
        // Up through the elements whose last child this was, closing each.
        while (node(n).next == kNoNode && node(n).parent != 0) {
            n = node(n).parent;
            --depth;
            const Node& element = node(n);
            if (!isText(element.lastChild))
                out.spaces(depth);
            out.add(QLatin1String("</"));
            out.add(QStringView(*closing.back()));
            out.add(QLatin1Char('>'));
            closing.pop_back();
            if (!isText(element.next))
                out.add(QLatin1Char('\n'));
        }
        n = node(n).next;
    }
    out.end();
}

} // namespace jex::objects::core::xml
