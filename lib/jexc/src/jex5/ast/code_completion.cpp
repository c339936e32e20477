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

class Exporter {
public:
    Exporter(const Context& context, QDomDocument& doc) : mContext(context), mDoc(doc) {}

    void writeRecord(const SourceMetaInfo* record, QDomNode& current) {
        const common::SourceRange r = record->range();
        if (!(mPosition <= r.begin()))
            overlapping(record);
        current.appendChild(mDoc.createTextNode(text(r.begin())));
        mPosition = r.begin();

        QDomElement element = mDoc.createElement(record->tag().str());
        current.appendChild(element);
        for (const auto& attribute : record->attributes())
            element.setAttribute(attribute.first.str(), attribute.second);
        for (const auto& child : record->children())
            writeRecord(child.second, element);
        element.appendChild(mDoc.createTextNode(text(r.end())));
        mPosition = r.end();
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
    QDomDocument& mDoc;
    common::SourceLocation mPosition{0};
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
    Exporter exporter(*this, doc);
    exporter.writeRecord(mMetaInfoList.front().get(), doc);
    return doc;
}

} // namespace jex::compiler::jex5::ast
