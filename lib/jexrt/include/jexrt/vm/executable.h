#pragma once

// The compiled form of one source, shared by every frame, function object, breakpoint and
// prepared class made from it. Besides the bytecode it keeps each code section decoded for
// the interpreter: the operands that the interpreter's own handlers read are checked and
// turned into indexes once, when the unit is made, instead of at every step; and again in the
// compact form that the dispatch loop reads (register_instruction.h).

#include <jexrt/vm/register_instruction.h>

#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/instruction.h>
#include <jexc/jex5/opcode.h>

#include <jex/types/assert.h>
#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QDomDocument>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace jex::vm {

// A name operand of a name instruction (a path of symbol ids, a symbol id, or the parts of a
// qualified name), its symbols looked up in the unit's symbol table once. The pointers stay
// valid as long as the unit: the table never moves its symbols.
struct NamePath {
    std::vector<const symbol_t*> symbols;
    // GET_NS: the symbols as a qualified name and as a namespace, and whether they are
    // resolved from the frame's namespace (operand 0).
    qname_t qname;
    namespace_t ns;
    bool relative = false;

    std::size_t size() const noexcept { return symbols.size(); }
    // An index beyond the path is a broken invariant.
    const symbol_t& operator[](std::size_t index) const {
        JEX_ASSERT(index < symbols.size());
        return *symbols[index];
    }
    const symbol_t& first() const { return (*this)[0]; }
    // The symbols joined with ".".
    string_t toString() const;
};

// One instruction as the interpreter's handlers read it.
struct DecodedInstruction {
    // Side-effect class of an opcode that the instruction set does not define.
    static constexpr std::uint8_t kUndefinedOpCode = 0xFF;

    const compiler::jex5::Instruction* ins = nullptr;
    // The constant that PUSH pushes, or operand 0 read as a constant ("0c").
    const Primitive* constant = nullptr;
    // The variable that LOAD reads and STO writes.
    std::uint32_t var = 0;
    // Operand 0 read as a variable ("0v"); for CALL, its number of argument groups.
    std::uint32_t var0 = 0;
    // Operand 1 read as a variable ("1v") or a constant ("1c"), for the two-operand operators
    // and SUBSC.
    std::uint32_t var1 = 0;
    // The counter past the instruction: its index in the section plus one.
    std::uint32_t next = 0;
    const Primitive* constant1 = nullptr;
    // The offset of a relative jump (JUMP, JT, JF, JNN, JESC, JSR).
    std::int32_t offset = 0;
    // The name operand of GET_ANY, GET_PROP, GET_NS, GET_SUPER, GET_DCONST, GET_ECONST and of
    // SET with a symbol path; their result variable ("Rv") is in `var`.
    const NamePath* path = nullptr;
    // GET_ANY and GET_PROP: the index of the first of the unit's name sites (one per name of
    // the path) where the actor remembers what the names resolved to (NameCache); GET_NS: of
    // its one site, for the whole path. NEW_OBJ, NEW_ARR and ISOF: the index of the unit's type
    // site where the actor remembers the class the operand names.
    std::uint32_t site = 0;
    compiler::jex5::OpCode opc = compiler::jex5::OpCode::NOP;
    compiler::jex5::OpFlags flags = compiler::jex5::OpFlags::None;
    std::uint8_t sideEffect = 0;
    // The compound or increment kind of COMP_STO, COMP_SET, INCR_STO and INCR_SET (operand 0).
    std::uint8_t kind = 0;
    // False when an operand that the handler reads is missing, of another kind than an
    // integer, or outside the constant table or the section's variables.
    bool wellFormed = true;
};

using DecodedSection = std::vector<DecodedInstruction>;
using RegisterSection = std::vector<RegisterInstruction>;

// One code section of a unit: its bytecode and its decoded instructions in both forms, found
// together by every frame that runs it. The two forms of an instruction share its index.
struct ExecutableSection {
    const compiler::jex5::Bytecode::CodeSection* code;
    DecodedSection decoded;
    RegisterSection registers;
    // What making a frame asks of the section at every call, found once: its variable count;
    // whether its parameters lie among its variables (a malformed unit's may not) and the last
    // of them collects the surplus arguments; whether they lie among them and none declares a
    // type nor collects; and whether the section declares no result type.
    std::size_t variableCount = 0;
    // How many instructions the section has: the counter of a frame that ran past its end.
    std::size_t instructionCount = 0;
    bool variadic = false;
    bool untypedParams = false;
    // Whether the parameters are untyped and the first variables (no captured ones before
    // them): a call in place then makes its caller's argument cells the parameters.
    bool paramsAreArguments = false;
    bool untypedResult = false;
    // The variables that declare a type, in ascending order, whose writes take the frame's
    // converting road: their cells are marked so when a frame opens, and the others are read
    // and written in place.
    std::vector<std::uint32_t> typedVariables;
    // The first of the unit's type sites (NameCache) that are the section's: one per typed
    // variable in their order, then one for the declared result type if there is one; the
    // sites of its class name operands follow.
    std::uint32_t typeSite = 0;
};

class Executable {
public:
    // A null bytecode is a broken invariant.
    explicit Executable(compiler::jex5::bytecode_ptr_t bytecode);
    Executable(compiler::jex5::bytecode_ptr_t bytecode, QDomDocument codeCompletionInfo);
    Executable(const Executable&) = delete;
    Executable& operator=(const Executable&) = delete;

    // A section with its decoded instructions; an id beyond the unit's sections is a broken
    // invariant.
    const ExecutableSection& section(compiler::jex5::code_section_id_t sectionId) const {
        if (sectionId.id() >= mSections.size())
            sectionOutOfRange(sectionId);
        return mSections[sectionId.id()];
    }
    const DecodedSection& decoded(compiler::jex5::code_section_id_t sectionId) const {
        return section(sectionId).decoded;
    }
    // How many name sites the unit's GET_ANY, GET_PROP and GET_NS instructions have together.
    std::size_t nameSiteCount() const noexcept { return mNameSiteCount; }
    // How many type sites the unit's sections and class name operands have together.
    std::size_t typeSiteCount() const noexcept { return mTypeSiteCount; }

    const compiler::jex5::bytecode_ptr_t bytecode;
    // The unit's declarations for code completion; a null document outside IDE design mode.
    const QDomDocument codeCompletionInfo;

private:
    [[noreturn]] void sectionOutOfRange(compiler::jex5::code_section_id_t sectionId) const;

    std::vector<ExecutableSection> mSections;
    // The name operands that decoded instructions point to; a deque keeps them in place.
    std::deque<NamePath> mNamePaths;
    std::size_t mNameSiteCount = 0;
    std::size_t mTypeSiteCount = 0;
};

} // namespace jex::vm
