#pragma once

#include <jexc/jex5/bytecode.h>

#include <QLatin1String>
#include <QTextStream>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jex::compiler::jex5::dump {

// The listing of one unit in one stream. Sections are written by bytecode_serializer.cpp,
// instruction lines by instruction_dump.cpp.
class DumpWriter {
public:
    DumpWriter(const Bytecode& bytecode, QTextStream& stream) noexcept : bc(bytecode), s(stream) {}

    void writeAll();

private:
    void writeSource();
    void writeAnnotations();
    void writeNamespace(std::size_t index, const Bytecode::NamespaceSection& ns);
    void writeClass(std::size_t index, const Bytecode::ClassSection& cls);
    void writeConstants(const std::vector<Bytecode::ConstantInfo>& constants);
    void writeCode(std::size_t index, const Bytecode::CodeSection& code);
    void writeVariables(const Bytecode::CodeSection& code);
    void writeTryFrames(const Bytecode::CodeSection& code);
    void writeBreakablePoints(const Bytecode::CodeSection& code);

    // instruction_dump.cpp
    void writeInstruction(const Bytecode::CodeSection& code, std::size_t index, const Instruction& in);
    void writeOperand(const Bytecode::CodeSection& code, std::size_t index, const Instruction& in, std::size_t opIndex);
    void writeSymbol(const Primitive& operand);
    void writeSymbolPath(const Primitive& operand);
    void writeConstant(const Primitive& operand);
    void writeVariable(const Bytecode::CodeSection& code, const Primitive& operand);
    void writeAddress(std::size_t index, const Primitive& operand);
    void writeNamespaceName(const Primitive& operand);

    // --- small pieces ---
    void text(const char* latin1) { s << QLatin1String(latin1); }
    void eol() { s << '\n'; }
    // Right-aligned in `width` characters of `fill`; wider values are not cut.
    template <typename Int>
    void aligned(Int value, int width, char fill) {
        s.setPadChar(QLatin1Char(fill));
        s.setFieldWidth(width);
        s << value;
        s.setFieldWidth(0);
        s.setPadChar(QLatin1Char(' '));
    }
    void idList(const std::vector<annotation_id_t>& ids);

    // Named so that broken-invariant lines read as the checks they are.
    const Bytecode& bc;
    QTextStream& s;
};

// Kind label of a variable: "(captured)", "(param)", "(var)", "(this)", else empty.
const char* variableKindLabel(std::uint32_t kind) noexcept;

} // namespace jex::compiler::jex5::dump
