#include <jexc/jex5/ast/node.h>

#include <jexc/jex5/annotation.h>
#include <jexc/jex5/ast/context.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QTextStream>

namespace jex::compiler::jex5::ast {

namespace {

// One indentation unit: two blanks, an ideographic space, a blank.
constexpr char16_t kIndentUnit[] = u"  \u3000 ";

} // namespace

ASTNode::ASTNode(Context& context, const common::SourceRange& range)
    : mContext(context), mRange(context.adjustRange(range)) {}

ASTNode::~ASTNode() = default;

void ASTNode::setRange(const common::SourceRange& range) {
    mRange = mContext.adjustRange(range);
}

common::LinePosition ASTNode::location() const {
    return mContext.location(mRange.begin());
}

string_t ASTNode::combine(const qname_id_t& name) const {
    return mContext.combine(name);
}

QTextStream& ASTNode::indent(QTextStream& s, int level) const {
    const common::LinePosition b = mContext.location(mRange.begin());
    const common::LinePosition e = mContext.location(mRange.end());
    s << setw(4) << b.line() << resetw << ':' << setw(3) << b.col() << resetw << " , " << setw(4) << e.line()
      << resetw << ':' << setw(3) << e.col() << resetw << " | ";
    for (int i = 0; i < level; ++i)
        s << kIndentUnit;
    return s;
}

QTextStream& ASTNode::dumpAnnotation(QTextStream& s, int level, const annotation_ids_t& ids) const {
    const std::vector<Annotation>& annotations = mContext.annotations();
    for (const annotation_id_t id : ids) {
        JEX_ASSERT(id.id() < annotations.size());
        dumpAnnotation(s, level, annotations[id.id()]);
    }
    return s;
}

QTextStream& ASTNode::dumpAnnotation(QTextStream& s, int level, const Annotation& annotation) const {
    indent(s, level) << annotation.toString() << '\n';
    s.flush();
    return s;
}

IDirectNodePart::~IDirectNodePart() = default;

} // namespace jex::compiler::jex5::ast
