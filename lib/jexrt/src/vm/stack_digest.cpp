#include <jexrt/vm/stack_digest.h>

#include <QString>

namespace jex::vm {

StackDigest::StackDigest()
    : executable(std::make_shared<const Executable>(std::make_shared<const compiler::jex5::Bytecode>())) {}

const compiler::jex5::Bytecode::CodeSection& StackDigest::code() const {
    return executable->bytecode->code(compiler::jex5::code_section_id_t(sectionId));
}

string_t StackDigest::toString(bool withSection) const {
    if (!executable)
        return string_t();
    QString text;
    if (!caption.empty())
        text += caption.q_str() + QStringLiteral(" - ");
    text += url().toString();
    text += QStringLiteral(" [%1, %2]").arg(position.line()).arg(position.col());
    if (withSection)
        text += QStringLiteral("(Section=%1, PC=%2)").arg(sectionId).arg(pc);
    return string_t(text);
}

} // namespace jex::vm
