#pragma once

#include <jexc/common/source_holder.h>
#include <jexc/common/source_location.h>
#include <jexc/jex5/annotation.h>
#include <jexc/jex5/exception_info.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/instruction.h>
#include <jexc/jex5/symbol_table.h>
#include <jexc/jex5/type_info.h>
#include <jexc/jex5/visible_variable_sets.h>

#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QUuid>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace jex::compiler::jex5 {

// The try table entry of one try statement: the instructions it protects and its catch
// clauses. When an instruction throws, the interpreter tests the frames of the section from
// the last to the first, so inner frames are stored after the outer ones.
struct TryFrame {
    // One catch clause (one per exception filter of the clause).
    struct CatchScope {
        CatchScope(ExceptionInfo info, std::uint32_t catchBegin, variable_id_t expVarId, std::uint32_t stackDepth,
                   std::uint32_t thisDepth) noexcept
            : info(std::move(info)), catchBegin(catchBegin), expVarId(expVarId), stackDepth(stackDepth),
              thisDepth(thisDepth) {}

        ExceptionInfo info;         // which exceptions it takes
        std::uint32_t catchBegin;   // index of the handler's first instruction
        variable_id_t expVarId;     // receives the exception object
        std::uint32_t stackDepth;   // evaluation-stack depth at the handler
        std::uint32_t thisDepth;    // target-object-stack depth at the handler
    };

    std::uint32_t tryBegin = 0; // protected: tryBegin <= index < tryEnd
    std::uint32_t tryEnd = 0;
    std::vector<CatchScope> catches; // in source order
};

// A place where the debugger may stop: one per _D_BP instruction of a section.
struct BreakablePoint {
    BreakablePoint() = default;
    BreakablePoint(std::uint32_t pc, common::SourceRange range, std::int64_t line,
                   std::pair<std::int64_t, std::int64_t> hitLines, std::int64_t level) noexcept
        : pc(pc), range(range), line(line), hitLines(hitLines), level(level) {}

    std::uint32_t pc = 0xFFFFFFFFu; // index of its _D_BP instruction
    common::SourceRange range;      // the statement
    std::int64_t line = 0;          // line of the statement's start
    // Lines [first, last) for which a breakpoint set on a line selects this point.
    std::pair<std::int64_t, std::int64_t> hitLines{0, 0};
    std::int64_t level = 0; // break level given by the code generator
};

// The compiled form of one script source. The compilation fills it once and hands it out as
// a shared pointer to const (bytecode_ptr_t); from then on every holder only reads it, from
// any thread, without locks. It is movable but not copyable: its id names one unit.
struct Bytecode {
    enum class SectionType : std::int32_t {
        Main = 0,
        Namespace = 1,
        Class = 2, // a class body
        Method = 3,
        PropertyInit = 4,
        Getter = 5,
        Setter = 6,
        Function = 7,
        Lambda = 8,
        Constant = 9, // a constant's initialiser
        RefInit = 10, // dependency collection of a reflection
        RefEval = 11, // value computation of a reflection
    };

    enum class ClassType : std::int32_t {
        Normal = 0,
        Mixin = 1,
    };

    // How a declared name is suffixed.
    enum class NodeType : std::int32_t {
        Single = 0,
        Spread = 1, // name[...]
        Array = 2,  // name[]
    };

    // Values of VariableInfo::kind.
    static constexpr std::uint32_t kCapturedVariable = 0;
    static constexpr std::uint32_t kParameter = 1;
    static constexpr std::uint32_t kLocalVariable = 2;
    static constexpr std::uint32_t kThisVariable = 128;

    // The source with the tables its instructions refer to.
    struct SourceSection : common::SourceHolder {
        SourceSection() = default;
        explicit SourceSection(const common::SourceHolder& holder) : common::SourceHolder(holder) {}
        void setSource(const common::SourceHolder& holder) { common::SourceHolder::operator=(holder); }

        string_t resourceId;
        SymbolTable symbols;               // every symbol id of the unit refers to it
        string_t extResPath;               // external-resource path; empty: none
        std::vector<Primitive> constants;  // PUSH operands and constant inputs index it
    };

    struct VariableInfo {
        variable_id_t varId; // its index in all_vars
        std::uint32_t kind = kCapturedVariable;
        symbol_t name;
        TypeInfo type;
        common::SourceLocation position;
        std::vector<annotation_id_t> annotationIds;
    };

    struct CodeSection {
        common::SourceRange range;
        SectionType type = SectionType::Main;
        std::vector<annotation_id_t> annotationIds;
        string_t name; // caption
        bool pure = false;
        std::vector<Instruction> instructions; // a program counter indexes it
        // all_vars holds the captured variables, then the parameters, then the locals.
        std::uint32_t captured_start = 0;
        std::uint32_t captured_num = 0;
        std::uint32_t param_start = 0;
        std::uint32_t param_num = 0;
        std::uint32_t variable_start = 0;
        std::uint32_t variable_num = 0;
        TypeInfo returnType;
        std::vector<VariableInfo> all_vars;
        VisibleVariableSets visibleVarSets; // selected by _D_VV
        std::vector<TryFrame> tryFrames;
        std::vector<BreakablePoint> breakablePoints; // indexed by the operand of _D_BP
    };

    struct ConstantInfo {
        common::SourceRange range;
        std::vector<annotation_id_t> annotationIds;
        symbol_t name;
        code_section_id_t section; // the initialiser
    };

    struct MethodInfo {
        common::SourceRange range;
        std::vector<annotation_id_t> annotationIds;
        symbol_t name;
        NodeType nodeType = NodeType::Single;
        code_section_id_t section; // the body
        bool isStatic = false;
    };

    struct PropertyInfo {
        common::SourceRange range;
        std::vector<annotation_id_t> annotationIds;
        symbol_t name;
        NodeType nodeType = NodeType::Single;
        TypeInfo type;
        code_section_id_t getter;
        code_section_id_t setter; // 0: no setter
        bool isStatic = false;
        // A static property's own variables: their initial values, run once when the class
        // is prepared. 0: none.
        code_section_id_t init;
    };

    struct NamespaceSection {
        common::SourceRange range;
        std::vector<annotation_id_t> annotationIds;
        namespace_t name;
        bool implicitUsing = false;
        code_section_id_t section; // the namespace body
        std::vector<ConstantInfo> constants;
    };

    struct ClassSection {
        common::SourceRange range;
        std::vector<annotation_id_t> annotationIds;
        ClassType classType = ClassType::Normal;
        qname_t name;
        qname_t super; // empty: the runtime's default base
        bool superAmbiguous = false;
        std::vector<std::pair<qname_t, bool>> mixins; // name and whether it is ambiguous
        ns_section_id_t nsSection;
        code_section_id_t section; // the class body
        symbol_t defProp;
        symbol_t baseSymbol;
        std::vector<ConstantInfo> constants;
        std::vector<PropertyInfo> properties;
        std::vector<MethodInfo> methods;
    };

    // A fresh random id and one code section, the main one, named "main".
    Bytecode();
    Bytecode(const Bytecode&) = delete;
    Bytecode& operator=(const Bytecode&) = delete;
    Bytecode(Bytecode&&) = default;
    Bytecode& operator=(Bytecode&&) = default;
    ~Bytecode() = default;

    // The section of the id; an id not below the section count is a broken invariant.
    CodeSection& code(code_section_id_t secId);
    const CodeSection& code(code_section_id_t secId) const;

    // Copies of the annotations of the ids, in their order; every id must index annotations.
    std::vector<Annotation> to_annotations(const std::vector<annotation_id_t>& ids) const;

    QUuid id;
    SourceSection src;
    bool encrypted = false;
    std::vector<Annotation> annotations;      // indexed by annotation id
    std::vector<NamespaceSection> namespaces; // indexed by namespace-section id
    std::vector<ClassSection> classes;        // in declaration order; PREP_PROP indexes it
    OperandPool operandPool;                  // operands of the compiled code; outlives `codes`
    std::vector<CodeSection> codes;           // indexed by code-section id
};

// How every holder keeps a finished unit.
using bytecode_ptr_t = std::shared_ptr<const Bytecode>;

} // namespace jex::compiler::jex5
