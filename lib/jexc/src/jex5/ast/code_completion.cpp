// The code-completion document and the comments attached to its records.

#include <jexc/jex5/ast/context.h>

#include <jex/types/assert.h>

#include <QDomElement>
#include <QDomProcessingInstruction>
#include <QDomText>
#include <QString>
#include <QTextStream>

#include <map>
#include <vector>

namespace jex::compiler::jex5::ast {

namespace {

using CommentMap = std::map<common::SourceLocation, std::size_t>;

// Children take their comments before their parent, so each comment lands in the innermost
// record that holds its begin.
void attachComments(Context& context, SourceMetaInfo* record, CommentMap& comments,
                    const std::vector<common::Token>& tokens) {
    for (const auto& child : record->children())
        attachComments(context, child.second, comments, tokens);

    const common::SourceRange r = record->range();
    auto it = comments.lower_bound(r.begin());
    while (it != comments.end() && it->first <= r.end()) {
        // Offered to this record whether or not it fits; one reaching past the end is lost.
        record->addChild(context.makeMetaInfoNoParent(tokens[it->second].range, sym(u"comment")));
        it = comments.erase(it);
    }
}

// Walks the records in document order and hands the sink the source text between element
// boundaries, so that all text handed over in order is the source itself.
template <class Sink>
class Exporter {
public:
    Exporter(const Context& context, Sink& sink) : mContext(context), mSink(sink) {}

    void writeRecord(const SourceMetaInfo* record) {
        const common::SourceRange r = record->range();
        if (!(mPosition <= r.begin()))
            overlapping(record);
        // Appended even when empty: the document keeps a text node before every element.
        mSink.text(text(r.begin()));
        mPosition = r.begin();

        mSink.open(*record);
        for (const auto& child : record->children())
            writeRecord(child.second);
        mSink.text(text(r.end()));
        mPosition = r.end();
        mSink.close(*record);
    }

private:
    // The source text from the position up to `to`.
    QString text(common::SourceLocation to) const {
        return mContext.src().substr_q(common::SourceRange(mPosition, to));
    }

    // Overlapping siblings: the record begins before text already written out.
    [[noreturn]] void overlapping(const SourceMetaInfo* record) const {
        std::vector<const SourceMetaInfo*> path;
        for (const SourceMetaInfo* r = record; r; r = r->parent())
            path.push_back(r);
        QString detail;
        QTextStream s(&detail);
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            s << (it == path.rbegin() ? "" : "/") << (*it)->tag();
        const common::SourceRange r = record->range();
        s << ", " << mPosition.pos() << "(L:" << mContext.location(mPosition).line() << "), [" << r.begin().pos()
          << "(L:" << mContext.location(r.begin()).line() << "):" << r.end().pos()
          << "(L:" << mContext.location(r.end()).line() << ")]";
        s.flush();
        assertion_failed(__FILE__, __LINE__, "p <= mi->range.begin()", detail.toUtf8().constData());
    }

    const Context& mContext;
    Sink& mSink;
    common::SourceLocation mPosition{0};
};

// Builds the DOM tree.
class DomSink {
public:
    explicit DomSink(QDomDocument& doc) : mDoc(doc), mCurrent(doc) {}

    void text(const QString& text) { mCurrent.appendChild(mDoc.createTextNode(text)); }
    void open(const SourceMetaInfo& record) {
        QDomElement element = mDoc.createElement(record.tag().str());
        mCurrent.appendChild(element);
        for (const auto& attribute : record.attributes())
            element.setAttribute(attribute.first.str(), attribute.second);
        mCurrent = element;
    }
    void close(const SourceMetaInfo&) { mCurrent = mCurrent.parentNode(); }

private:
    QDomDocument& mDoc;
    QDomNode mCurrent;
};

// Writes the markup as QDomDocument::toString(-1) does (same escapes, no added line breaks),
// but with each element's attributes in the record's order: the DOM keeps them in a hash,
// whose order changes from run to run.
class TextSink {
public:
    explicit TextSink(QString& out) : mOut(out) {}

    void text(const QString& text) {
        // Only the text before the root lies outside every element; there quotes are escaped.
        escape(text, mDepth == 0 ? Quotes | CarriageReturn : CarriageReturn);
    }
    void open(const SourceMetaInfo& record) {
        mOut += u'<';
        mOut += record.tag().str();
        for (const auto& attribute : record.attributes()) {
            mOut += u' ';
            mOut += attribute.first.str();
            mOut += QLatin1String("=\"");
            escape(attribute.second, Quotes | Whitespace);
            mOut += u'"';
        }
        mOut += u'>';
        ++mDepth;
    }
    void close(const SourceMetaInfo& record) {
        --mDepth;
        mOut += QLatin1String("</");
        mOut += record.tag().str();
        mOut += u'>';
    }

private:
    enum Escapes { Quotes = 1, CarriageReturn = 2, Whitespace = 4 };

    void escape(const QString& text, int escapes) {
        const int n = text.size();
        for (int i = 0; i < n; ++i) {
            const QChar c = text[i];
            switch (c.unicode()) {
            case u'<':
                mOut += QLatin1String("&lt;");
                break;
            case u'&':
                mOut += QLatin1String("&amp;");
                break;
            case u'>':
                // Only where it would close a CDATA section.
                if (i >= 2 && text[i - 1] == u']' && text[i - 2] == u']')
                    mOut += QLatin1String("&gt;");
                else
                    mOut += c;
                break;
            case u'"':
                if (escapes & Quotes)
                    mOut += QLatin1String("&quot;");
                else
                    mOut += c;
                break;
            case u'\t':
                if (escapes & Whitespace)
                    mOut += QLatin1String("&#x9;");
                else
                    mOut += c;
                break;
            case u'\n':
                if (escapes & Whitespace)
                    mOut += QLatin1String("&#xa;");
                else
                    mOut += c;
                break;
            case u'\r':
                if (escapes & (Whitespace | CarriageReturn))
                    mOut += QLatin1String("&#xd;");
                else
                    mOut += c;
                break;
            default:
                mOut += c;
                break;
            }
        }
    }

    QString& mOut;
    int mDepth = 0;
};

} // namespace

void Context::implementCommentInfo(const std::vector<common::Token>& tokens) {
    if (!mGenerateMetaInfo)
        return;
    JEX_ASSERT(!mMetaInfoList.empty());

    CommentMap unmappedComments;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].isComment())
            unmappedComments.emplace(tokens[i].range.begin(), i);
    }
    attachComments(*this, mMetaInfoList.front().get(), unmappedComments, tokens);
    JEX_ASSERT(unmappedComments.empty());
}

QDomDocument Context::exportCodeCompletionInfo() const {
    if (!mGenerateMetaInfo)
        return QDomDocument();
    JEX_ASSERT(!mMetaInfoList.empty());

    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'")));
    DomSink sink(doc);
    Exporter<DomSink>(*this, sink).writeRecord(mMetaInfoList.front().get());
    return doc;
}

QString Context::exportCodeCompletionText() const {
    if (!mGenerateMetaInfo)
        return QString();
    JEX_ASSERT(!mMetaInfoList.empty());

    QString out = QStringLiteral("<?xml version='1.0'?>\n");
    TextSink sink(out);
    Exporter<TextSink>(*this, sink).writeRecord(mMetaInfoList.front().get());
    return out;
}

} // namespace jex::compiler::jex5::ast
