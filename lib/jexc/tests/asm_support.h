#pragma once

// Test support for the assembler: a parsed script with an assembly context over it, and a
// readable one-line form of instructions ("JT 12, 5, -").

#include "jex5_script.h"

#include <jexc/jex5/asm/assembler.h>
#include <jexc/jex5/asm/context.h>
#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/opcode.h>

#include <QString>
#include <QStringList>

#include <memory>

#include <ostream>

// Readable failure output for instruction texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace jex::test {

namespace assemble = jex::compiler::jex5::assemble;

// "MNEMONIC op, op, ..."; void operands read "-", binary ones "bin:<hex>".
inline QString instText(const jex5::Instruction& in) {
    QString text = QString::fromUtf16(jex5::opCode2str(in.opc()));
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Primitive& op = in.operands()[i];
        text += i == 0 ? QStringLiteral(" ") : QStringLiteral(", ");
        if (op.isVoid())
            text += u'-';
        else if (op.type() == Primitive::Type::Binary)
            text += QStringLiteral("bin:") + op.getBinary().hex_str().q_str();
        else
            text += op.toString().q_str();
    }
    return text;
}

inline QStringList instTexts(const assemble::inst_list_t& insts) {
    QStringList out;
    for (const jex5::Instruction& in : insts)
        out << instText(in);
    return out;
}

// A parsed script, the assembly context over it and one main section with its assembler.
class AsmFixture {
public:
    explicit AsmFixture(const QString& text = QStringLiteral("var a = 1;\n"),
                        assemble::AssembleMode mode = assemble::AssembleMode::Normal)
        : mScript(text) {
        mScript.parse();
        mAsmCtx = std::make_unique<assemble::Context>(mScript.context(), mode);
    }

    Script& script() { return mScript; }
    assemble::Context& asmCtx() { return *mAsmCtx; }

    std::shared_ptr<ast::VariableResolver> resolver() {
        return std::make_shared<ast::VariableResolver>(&mScript.context());
    }

    assemble::SectionInfo& newSection(jex5::Bytecode::SectionType type, const jex::string_t& name = u"sec",
                                      compiler::common::SourceRange range = compiler::common::SourceRange()) {
        return mAsmCtx->new_section(type, range, name, false, jex5::TypeInfo(), resolver());
    }

private:
    Script mScript;
    std::unique_ptr<assemble::Context> mAsmCtx;
};

} // namespace jex::test
