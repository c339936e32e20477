#include <jexc/jex5/bytecode_serializer.h>

#include "jex5/asm/dump_writer.h"

#include <jex/types/assert.h>

#include <utility>

namespace jex::compiler::jex5 {

namespace dump {

namespace {

// The listing fixes its own number and field formats; the caller's are put back afterwards.
class StreamFormatGuard {
public:
    explicit StreamFormatGuard(QTextStream& s)
        : mStream(s), mWidth(s.fieldWidth()), mPad(s.padChar()), mAlign(s.fieldAlignment()),
          mBase(s.integerBase()), mFlags(s.numberFlags()) {
        s.setFieldWidth(0);
        s.setPadChar(QLatin1Char(' '));
        // Padded numbers are right-aligned; a negative one keeps its sign before the fill.
        s.setFieldAlignment(QTextStream::AlignAccountingStyle);
        s.setIntegerBase(10);
        s.setNumberFlags(QTextStream::NumberFlags());
    }
    ~StreamFormatGuard() {
        mStream.setFieldWidth(mWidth);
        mStream.setPadChar(mPad);
        mStream.setFieldAlignment(mAlign);
        mStream.setIntegerBase(mBase);
        mStream.setNumberFlags(mFlags);
    }
    StreamFormatGuard(const StreamFormatGuard&) = delete;
    StreamFormatGuard& operator=(const StreamFormatGuard&) = delete;

private:
    QTextStream& mStream;
    int mWidth;
    QChar mPad;
    QTextStream::FieldAlignment mAlign;
    int mBase;
    QTextStream::NumberFlags mFlags;
};

} // namespace

const char* variableKindLabel(std::uint32_t kind) noexcept {
    switch (kind) {
    case Bytecode::kCapturedVariable:
        return "(captured)";
    case Bytecode::kParameter:
        return "(param)";
    case Bytecode::kLocalVariable:
        return "(var)";
    case Bytecode::kThisVariable:
        return "(this)";
    default:
        return "";
    }
}

void DumpWriter::idList(const std::vector<annotation_id_t>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            s << ' ';
        s << ids[i].id();
    }
}

void DumpWriter::writeAll() {
    text("---Bytecode Dump---");
    eol();
    writeSource();
    writeAnnotations();
    for (std::size_t i = 0; i < bc.namespaces.size(); ++i)
        writeNamespace(i, bc.namespaces[i]);
    for (std::size_t i = 0; i < bc.classes.size(); ++i)
        writeClass(i, bc.classes[i]);
    for (std::size_t i = 0; i < bc.codes.size(); ++i)
        writeCode(i, bc.codes[i]);
    eol();
}

void DumpWriter::writeSource() {
    text("# Section Source&Meta");
    eol();
    text("  id : ");
    s << bc.id.toString();
    eol();
    text("  source URL : ");
    s << bc.src.url().toString();
    eol();
    text("  extResPath : ");
    s << bc.src.extResPath;
    eol();
    const std::vector<Primitive>& constants = bc.src.constants;
    text("  cstTable : ");
    s << constants.size();
    text(" constants");
    eol();
    for (std::size_t i = 0; i < constants.size(); ++i) {
        text("    [");
        s << i;
        text("] ");
        s << constants[i];
        eol();
    }
    text("  namespace section num : ");
    s << bc.namespaces.size();
    eol();
    text("  class section num : ");
    s << bc.classes.size();
    eol();
    text("  code section num : ");
    s << bc.codes.size();
    eol();
}

void DumpWriter::writeAnnotations() {
    if (bc.annotations.empty())
        return;
    text("# Section Annotation ");
    eol();
    for (std::size_t i = 0; i < bc.annotations.size(); ++i) {
        text("    ");
        s << i << ' ' << bc.annotations[i].toString();
        eol();
    }
}

void DumpWriter::writeNamespace(std::size_t index, const Bytecode::NamespaceSection& ns) {
    text("# Section Namespace ");
    s << index;
    eol();
    text("    name : ");
    s << ns.name;
    eol();
    text("    implicit using : ");
    text(ns.implicitUsing ? "true" : "false");
    eol();
    if (!ns.annotationIds.empty()) {
        text("    annotationIds : ");
        idList(ns.annotationIds);
        eol();
    }
    text("    section : ");
    s << ns.section.id();
    eol();
    text("    constants : ");
    writeConstants(ns.constants);
}

void DumpWriter::writeConstants(const std::vector<Bytecode::ConstantInfo>& constants) {
    s << constants.size();
    text(" constants");
    eol();
    for (const Bytecode::ConstantInfo& c : constants) {
        text("      ");
        s << c.name;
        text(" = section:");
        s << c.section.id();
        if (!c.annotationIds.empty()) {
            text(" annotationIds : ");
            idList(c.annotationIds);
        }
        eol();
    }
}

void DumpWriter::writeClass(std::size_t index, const Bytecode::ClassSection& cls) {
    text("# Section Class ");
    s << index;
    eol();
    text("    name : ");
    s << cls.name;
    eol();
    if (!cls.super.empty()) {
        text("    super : ");
        s << cls.super;
        eol();
    }
    if (!cls.mixins.empty()) {
        text("    mixin : ");
        for (std::size_t i = 0; i < cls.mixins.size(); ++i) {
            if (i > 0)
                text(", ");
            s << cls.mixins[i].first;
        }
        eol();
    }
    if (!cls.annotationIds.empty()) {
        text("    annotationIds : ");
        idList(cls.annotationIds);
        eol();
    }
    if (!cls.defProp.empty()) {
        text("    defProp : ");
        s << cls.defProp;
        eol();
    }
    text("    ns-section : ");
    s << cls.nsSection.id();
    eol();
    text("    section : ");
    s << cls.section.id();
    eol();
    text("    constants : ");
    writeConstants(cls.constants);
    text("    properties : ");
    s << cls.properties.size();
    text(" props");
    eol();
    for (const Bytecode::PropertyInfo& p : cls.properties) {
        text("      property ");
        s << p.name;
        eol();
        if (!p.annotationIds.empty()) {
            text("        annotationIds : ");
            idList(p.annotationIds);
            eol();
        }
    }
    text("    methods : ");
    s << cls.methods.size();
    text(" methods");
    eol();
    for (const Bytecode::MethodInfo& m : cls.methods) {
        text("      ");
        s << m.name;
        eol();
        if (!m.annotationIds.empty()) {
            text("        annotationIds : ");
            idList(m.annotationIds);
            eol();
        }
    }
}

void DumpWriter::writeCode(std::size_t index, const Bytecode::CodeSection& code) {
    text("# Section Code ");
    s << index;
    if (!code.name.empty()) {
        text(" : ");
        s << code.name;
    }
    eol();
    const common::LinePosition begin = bc.src.location(code.range.begin());
    const common::LinePosition end = bc.src.location(code.range.end());
    text("    range : ");
    s << begin.line() << ':' << begin.col();
    text(" - ");
    s << end.line() << ':' << end.col();
    eol();
    if (!code.annotationIds.empty()) {
        text("    annotationIds : ");
        idList(code.annotationIds);
        eol();
    }
    if (!code.returnType.empty()) {
        text("    returnType : ");
        s << code.returnType.str();
        eol();
    }
    writeVariables(code);
    text("    visible var sets : ");
    s << code.visibleVarSets.size();
    eol();
    for (std::size_t i = 0; i < code.visibleVarSets.size(); ++i) {
        text("      [");
        s << i;
        text("] ");
        for (const variable_id_t v : code.visibleVarSets.at(i))
            s << v.id() << ' ';
        eol();
    }
    writeTryFrames(code);
    writeBreakablePoints(code);
    text("    instructions : ");
    s << code.instructions.size();
    eol();
    for (std::size_t i = 0; i < code.instructions.size(); ++i)
        writeInstruction(code, i, code.instructions[i]);
}

void DumpWriter::writeVariables(const Bytecode::CodeSection& code) {
    text("    vars : ");
    s << code.all_vars.size();
    eol();
    for (const Bytecode::VariableInfo& v : code.all_vars) {
        text("      [");
        s << v.varId.id();
        s << ']';
        text(variableKindLabel(v.kind));
        s << ' ' << v.name;
        if (!v.type.empty()) {
            text(" : ");
            s << v.type.str();
        }
        if (!v.annotationIds.empty()) {
            text(" {");
            idList(v.annotationIds);
            s << '}';
        }
        eol();
    }
}

void DumpWriter::writeTryFrames(const Bytecode::CodeSection& code) {
    text("    frames : ");
    s << code.tryFrames.size();
    eol();
    for (const TryFrame& frame : code.tryFrames) {
        text("      ");
        s << frame.tryBegin;
        text(" <= pc < ");
        s << frame.tryEnd;
        eol();
        for (const TryFrame::CatchScope& c : frame.catches) {
            text("         => ");
            s << c.catchBegin;
            text(" target=");
            s << c.info.str();
            text(" exp=[");
            s << c.expVarId.id();
            s << ']';
            eol();
        }
    }
}

void DumpWriter::writeBreakablePoints(const Bytecode::CodeSection& code) {
    text("    breakable points : ");
    s << code.breakablePoints.size();
    eol();
    for (std::size_t i = 0; i < code.breakablePoints.size(); ++i) {
        const BreakablePoint& bp = code.breakablePoints[i];
        const common::LinePosition at = bc.src.location(bp.range.begin());
        text("      [");
        s << i;
        text("] ");
        aligned(bp.pc, 4, '0');
        text(" Lv.");
        s << bp.level;
        text("  @");
        aligned(at.line(), 3, ' ');
        s << ':';
        aligned(at.col(), 3, ' ');
        text(" (hit line : ");
        s << bp.hitLines.first << '-' << bp.hitLines.second << ')';
        eol();
    }
}

} // namespace dump

BytecodeSerializer::BytecodeSerializer(bytecode_ptr_t bytecode) : mBytecode(std::move(bytecode)) {
    JEX_ASSERT(mBytecode != nullptr);
}

void BytecodeSerializer::dump(QTextStream& s) const {
    const dump::StreamFormatGuard guard(s);
    dump::DumpWriter(*mBytecode, s).writeAll();
}

} // namespace jex::compiler::jex5
