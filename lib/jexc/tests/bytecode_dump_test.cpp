#include <jexc/jex5/bytecode_serializer.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using jex::binary_t;
using jex::namespace_t;
using jex::Primitive;
using jex::qname_t;
using jex::string_t;
using jex::symbol_t;
using jex::compiler::common::SourceHolder;
using jex::compiler::common::SourceLocation;
using jex::compiler::common::SourceRange;
using namespace jex::compiler::jex5;

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }
namespace_t ns(const char16_t* text) { return namespace_t::fromString(string_t(text)); }
qname_t qn(const char16_t* text) { return qname_t::fromString(string_t(text)); }
Primitive I(long long v) { return Primitive::Integer(v); }
Primitive S(const char16_t* text) { return Primitive::String(string_t(text)); }
Primitive B(QByteArray bytes) { return Primitive::Binary(binary_t(std::move(bytes))); }
SourceLocation at(std::int64_t offset) { return SourceLocation(offset); }
std::vector<annotation_id_t> ids(std::initializer_list<std::uint32_t> list) {
    std::vector<annotation_id_t> out;
    for (std::uint32_t id : list)
        out.emplace_back(id);
    return out;
}

// 20 lines of ten letters: offset = (line - 1) * 11 + (column - 1).
SourceHolder twentyLines() {
    string_t code;
    for (int i = 0; i < 20; ++i)
        code.append(u"abcdefghij\n");
    return SourceHolder(QUrl(QStringLiteral("file:///scripts/demo.jex")), std::move(code));
}

QString dumpOf(const bytecode_ptr_t& bc) {
    QString out;
    QTextStream s(&out);
    BytecodeSerializer(bc).dump(s);
    s.flush();
    return out;
}

QString withId(const char* text, const Bytecode& bc) {
    return QString::fromUtf8(text).replace(QStringLiteral("{ID}"), bc.id.toString());
}

Bytecode::VariableInfo var(std::int64_t id, std::uint32_t kind, const char16_t* name, TypeInfo type = TypeInfo(),
                           std::vector<annotation_id_t> annotationIds = {}) {
    Bytecode::VariableInfo v;
    v.varId = variable_id_t(id);
    v.kind = kind;
    v.name = sym(name);
    v.type = std::move(type);
    v.annotationIds = std::move(annotationIds);
    return v;
}

// Appends an instruction stamped with a position that depends on its index, so that the
// listing shows lines 1 to 20 and columns 1 to 7.
void put(Bytecode::CodeSection& code, OpCode op, std::uint8_t flags, std::vector<Primitive> operands) {
    const std::size_t i = code.instructions.size();
    const std::int64_t offset = static_cast<std::int64_t>((i % 20) * 11 + i % 7);
    code.instructions.emplace_back(op, static_cast<OpFlags>(flags), at(offset), std::move(operands));
}

// A unit that uses every section form and every operand display of the listing.
std::shared_ptr<Bytecode> everyForm() {
    auto bc = std::make_shared<Bytecode>();
    bc->src.setSource(twentyLines());
    bc->src.resourceId = string_t(u"res-1");
    bc->src.extResPath = string_t(u"res/demo.ext");
    SymbolTable& symbols = bc->src.symbols;
    for (const char16_t* s : {u"Foo", u"bar", u"x", u"Obj", u"allow_indirect", u"csv"})
        symbols.add(sym(s));
    bc->src.constants = {Primitive(), I(42), S(u"hi"), Primitive::Boolean(true)};

    Annotation meta(sym(u"meta"));
    meta.addParam(sym(u"name"), S(u"a"));
    meta.addParam(sym(u"size"), I(3));
    bc->annotations = {meta, Annotation(sym(u"deprecated"))};

    Bytecode::NamespaceSection app;
    app.name = ns(u"App::Ui");
    app.implicitUsing = true;
    app.annotationIds = ids({1});
    app.section = code_section_id_t(1);
    app.constants.push_back({SourceRange(), ids({0}), sym(u"MAX"), code_section_id_t(2)});
    app.constants.push_back({SourceRange(), {}, sym(u"MIN"), code_section_id_t(3)});
    Bytecode::NamespaceSection other;
    other.name = ns(u"Other");
    bc->namespaces = {app, other};

    Bytecode::ClassSection button;
    button.name = qn(u"App::Ui::Button");
    button.super = qn(u"JEX::Common::Core::Object");
    button.mixins = {{qn(u"Clickable"), true}, {qn(u"App::Hoverable"), false}};
    button.annotationIds = ids({0, 1});
    button.defProp = sym(u"text");
    button.section = code_section_id_t(4);
    button.constants.push_back({SourceRange(), {}, sym(u"C"), code_section_id_t(5)});
    Bytecode::PropertyInfo text;
    text.name = sym(u"text");
    text.annotationIds = ids({1});
    Bytecode::PropertyInfo size;
    size.name = sym(u"size");
    button.properties = {text, size};
    Bytecode::MethodInfo click;
    click.name = sym(u"click");
    click.annotationIds = ids({0});
    Bytecode::MethodInfo draw;
    draw.name = sym(u"draw");
    button.methods = {click, draw};
    Bytecode::ClassSection plain;
    plain.name = qn(u"App::Plain");
    plain.nsSection = ns_section_id_t(1);
    bc->classes = {button, plain};

    const binary_t ambiguousName = qname_id_t({sym(u"Foo"), sym(u"bar")}, true).to_binary(symbols);
    const binary_t absoluteName = qname_id_t({sym(u"Foo"), sym(u"bar")}, false).to_binary(symbols);
    const QByteArray fooBar = QByteArray::fromHex("0100000002000000");
    const QByteArray foo = QByteArray::fromHex("01000000");

    Bytecode::CodeSection& main = bc->codes[0];
    main.range = SourceRange(at(0), at(218));
    main.annotationIds = ids({0});
    main.returnType = TypeInfo(qname_id_t({sym(u"Obj")}, false), true);
    main.all_vars = {
        var(0, Bytecode::kCapturedVariable, u"cap", TypeInfo(qname_id_t({sym(u"Foo"), sym(u"bar")}, true), false),
            ids({0, 1})),
        var(1, Bytecode::kParameter, u"p", TypeInfo(varargs_type_info_tag())),
        var(2, Bytecode::kLocalVariable, u"x"),
        var(3, Bytecode::kThisVariable, u"this"),
        var(4, 7, u"odd", TypeInfo(qname_id_t({sym(u"Obj")}, true), true)),
    };
    main.captured_num = 1;
    main.param_start = 1;
    main.param_num = 1;
    main.variable_start = 2;
    main.variable_num = 3;
    main.visibleVarSets = {{}, {variable_id_t(0), variable_id_t(2)}};
    TryFrame outer;
    outer.tryBegin = 2;
    outer.tryEnd = 5;
    outer.catches.emplace_back(ExceptionInfo(), 6, variable_id_t(2), 0, 1);
    outer.catches.emplace_back(ExceptionInfo(ns(u"SYS"), 5, 2), 7, variable_id_t(3), 1, 1);
    TryFrame empty;
    empty.tryBegin = 8;
    empty.tryEnd = 8;
    main.tryFrames = {outer, empty};
    main.breakablePoints = {BreakablePoint(39, SourceRange(at(125), at(130)), 12, {12, 13}, 1), BreakablePoint()};

    const Primitive v;
    put(main, OpCode::PREP_SRC, 0, {});
    put(main, OpCode::PREP_NS, 0, {I(0)});
    put(main, OpCode::PREP_NS, 0, {I(9)});
    put(main, OpCode::PREP_PROP, 0, {I(0), I(1)});
    put(main, OpCode::USING_NS, 0, {I(1), I(2)});
    put(main, OpCode::USING_CONST, 0, {I(1), I(2)});
    put(main, OpCode::PUSH, 0, {I(1)});
    put(main, OpCode::LOAD, 0, {I(2)});
    put(main, OpCode::LOAD, 0, {I(99)});
    put(main, OpCode::ADD, 0x04, {I(2), v});
    put(main, OpCode::SUB, 0x29, {I(2), I(3)});
    put(main, OpCode::SUBSC, 0x16, {I(0), I(1), I(2)});
    put(main, OpCode::ISOF, 0, {Primitive::Binary(ambiguousName)});
    put(main, OpCode::ISOF, 0, {Primitive::Binary(absoluteName)});
    put(main, OpCode::REFLECT, 0, {I(2), I(3)});
    put(main, OpCode::COMP_STO, 0, {I(1), I(2), v});
    put(main, OpCode::COMP_SET, 0x08, {I(7), I(0)});
    put(main, OpCode::INCR_STO, 0x02, {I(1), I(2), I(3)});
    put(main, OpCode::INCR_SET, 0, {I(3), v});
    put(main, OpCode::GET_NS, 0, {Primitive::Boolean(true), I(1), I(2)});
    put(main, OpCode::GET_ANY, 0, {B(fooBar), v});
    put(main, OpCode::GET_PROP, 0, {B(QByteArray()), v, v});
    put(main, OpCode::NEW_FUNC, 0xC2, {I(3), I(4), I(2), I(2)});
    put(main, OpCode::NEW_OBJ, 0x40, {I(4), Primitive::Binary(ambiguousName), I(0), I(5), I(2), v});
    put(main, OpCode::NEW_ARR, 0x80, {I(4), Primitive::Binary(absoluteName), I(0), I(0), v});
    put(main, OpCode::NEW_CCONST, 0, {I(6), S(u"a,b"), I(1), S(u"x")});
    put(main, OpCode::SET, 0x40, {v, B(foo), v});
    put(main, OpCode::SET, 0xC0, {v, v, v});
    put(main, OpCode::POP_THIS, 0, {v});
    put(main, OpCode::CALL, 0x02, {I(2), I(2)});
    put(main, OpCode::JUMP, 0, {I(-31)});
    put(main, OpCode::JUMP, 0, {I(0)});
    put(main, OpCode::JT, 0x04, {I(3), I(2)});
    put(main, OpCode::JESC, 0, {I(1), I(0), I(1)});
    put(main, OpCode::JSR, 0, {I(2), I(1)});
    put(main, OpCode::SWITCH, 0, {I(1), I(-36), I(2)});
    put(main, OpCode::D_ST_MK, 0, {I(0)});
    put(main, OpCode::D_ST_CH, 0, {I(1)});
    put(main, OpCode::D_ASSERT, 0, {});
    put(main, OpCode::D_BP, 0, {I(0)});
    put(main, OpCode::LABEL, 0, {I(5), I(1)});
    put(main, OpCode::STO, 0x08, {I(2), I(1)});
    put(main, OpCode::RET, 0x04, {I(2)});
    put(main, OpCode::NOP, 0, {});
    put(main, OpCode::GET_SUPER, 0, {I(1)});
    put(main, OpCode::EXPAND, 0, {v});
    put(main, OpCode::LOAD, 0, {I(4)});
    put(main, OpCode::JF, 0, {I(-2), v});
    put(main, OpCode::NEG, 0x04, {I(-1)});
    put(main, OpCode::GET_DCONST, 0, {I(1)});

    Bytecode::CodeSection unnamed;
    unnamed.annotationIds = ids({1});
    unnamed.returnType = TypeInfo(varargs_type_info_tag());
    for (OpCode op : {OpCode::NOP, OpCode::NOP, OpCode::NOP})
        unnamed.instructions.push_back(Instruction::make(op, SourceLocation()));
    unnamed.instructions.push_back(Instruction::make(OpCode::JUMP, SourceLocation(), I(-4)));
    unnamed.instructions.push_back(Instruction::make(OpCode::JUMP, SourceLocation(), I(0)));
    unnamed.instructions.emplace_back(OpCode::ADD, OpFlags::In0Variable, SourceLocation(),
                                      std::vector<Primitive>{I(2), Primitive()});
    bc->codes.push_back(std::move(unnamed));
    return bc;
}

const char kEveryForm[] =
    "---Bytecode Dump---\n"
    "# Section Source&Meta\n"
    "  id : {ID}\n"
    "  source URL : file:///scripts/demo.jex\n"
    "  extResPath : res/demo.ext\n"
    "  cstTable : 4 constants\n"
    "    [0] (void)\n"
    "    [1] (integer)'42'\n"
    "    [2] (string)'hi'\n"
    "    [3] (boolean)'true'\n"
    "  namespace section num : 2\n"
    "  class section num : 2\n"
    "  code section num : 2\n"
    "# Section Annotation \n"
    "    0 meta(name='a', size='3')\n"
    "    1 deprecated\n"
    "# Section Namespace 0\n"
    "    name : App::Ui\n"
    "    implicit using : true\n"
    "    annotationIds : 1\n"
    "    section : 1\n"
    "    constants : 2 constants\n"
    "      MAX = section:2 annotationIds : 0\n"
    "      MIN = section:3\n"
    "# Section Namespace 1\n"
    "    name : Other\n"
    "    implicit using : false\n"
    "    section : 0\n"
    "    constants : 0 constants\n"
    "# Section Class 0\n"
    "    name : App::Ui::Button\n"
    "    super : JEX::Common::Core::Object\n"
    "    mixin : Clickable, App::Hoverable\n"
    "    annotationIds : 0 1\n"
    "    defProp : text\n"
    "    ns-section : 0\n"
    "    section : 4\n"
    "    constants : 1 constants\n"
    "      C = section:5\n"
    "    properties : 2 props\n"
    "      property text\n"
    "        annotationIds : 1\n"
    "      property size\n"
    "    methods : 2 methods\n"
    "      click\n"
    "        annotationIds : 0\n"
    "      draw\n"
    "# Section Class 1\n"
    "    name : App::Plain\n"
    "    ns-section : 1\n"
    "    section : 0\n"
    "    constants : 0 constants\n"
    "    properties : 0 props\n"
    "    methods : 0 methods\n"
    "# Section Code 0 : main\n"
    "    range : 1:1 - 20:10\n"
    "    annotationIds : 0\n"
    "    returnType : ::Obj[]\n"
    "    vars : 5\n"
    "      [0](captured) cap : Foo::bar {0 1}\n"
    "      [1](param) p\n"
    "      [2](var) x\n"
    "      [3](this) this\n"
    "      [4] odd : Obj[]\n"
    "    visible var sets : 2\n"
    "      [0] \n"
    "      [1] 0 2 \n"
    "    frames : 2\n"
    "      2 <= pc < 5\n"
    "         => 6 target=* exp=[2]\n"
    "         => 7 target=SYS-5:2 exp=[3]\n"
    "      8 <= pc < 8\n"
    "    breakable points : 2\n"
    "      [0] 0039 Lv.1  @ 12:  5 (hit line : 12-13)\n"
    "      [1] 4294967295 Lv.0  @  0:  0 (hit line : 0-0)\n"
    "    instructions : 50\n"
        "         1:  1 | 0000 PREP_SRC  \n"
        "         2:  2 | 0001 PREP_NS    (ns)App::Ui\n"
        "         3:  3 | 0002 PREP_NS    (ns)(unknown ns id)[9]\n"
        "         4:  4 | 0003 PREP_PROP  (section)0 (integer)'1'\n"
        "         5:  5 | 0004 USING_NS   (sym)'Foo' (sym)'bar'\n"
        "         6:  6 | 0005 USING_CONST (integer)'1' (integer)'2'\n"
        "         7:  7 | 0006 PUSH       (const)(integer)'42'\n"
        "         8:  1 | 0007 LOAD       (var)'x'[2]\n"
        "         9:  2 | 0008 LOAD       (unknown var id)[99]\n"
        "        10:  3 | 0009 ADD[0v]    (var)'x'[2] ()\n"
        "        11:  4 | 0010 SUB[N0c1c] (const)(string)'hi' (const)(boolean)'true'\n"
        "        12:  5 | 0011 SUBSC[Rv0v1v] (captured)'cap'[0] (param)'p'[1] (var)'x'[2]\n"
        "        13:  6 | 0012 ISOF       (qname)'Foo::bar'\n"
        "        14:  7 | 0013 ISOF       (qname)'::Foo::bar'\n"
        "        15:  1 | 0014 REFLECT    (section)2 (section)3\n"
        "        16:  2 | 0015 COMP_STO   '-=' (var)'x'[2] ()\n"
        "        17:  3 | 0016 COMP_SET[0c]  (const)(void)\n"
        "        18:  4 | 0017 INCR_STO[Rv] 'v++' (var)'x'[2] (this)'this'[3]\n"
        "        19:  5 | 0018 INCR_SET   'v--' ()\n"
        "        20:  6 | 0019 GET_NS     (boolean)'true' (sym)'Foo' (sym)'bar'\n"
        "         1:  7 | 0020 GET_ANY    (syms)'Foo' 'bar' ()\n"
        "         2:  1 | 0021 GET_PROP   (syms)'' () ()\n"
        "         3:  2 | 0022 NEW_FUNC[RvSdSt] (sym)'x' (section)4 (integer)'2' (var)'x'[2]\n"
        "         4:  3 | 0023 NEW_OBJ[Sd] (sym)'Obj' (qname)'Foo::bar' (sym)'' (sym)'allow_indirect' (arg_groups)2 ()\n"
        "         5:  4 | 0024 NEW_ARR[St] (sym)'Obj' (qname)'::Foo::bar' (sym)'' (sym)'' ()\n"
        "         6:  5 | 0025 NEW_CCONST (sym)'csv' (string)'a,b' (integer)'1' (string)'x'\n"
        "         7:  6 | 0026 SET[Sa]    () (syms)'Foo' ()\n"
        "         8:  7 | 0027 SET        () () ()\n"
        "         9:  1 | 0028 POP_THIS   ()\n"
        "        10:  2 | 0029 CALL[Rv]   (arg_groups)2 (var)'x'[2]\n"
        "        11:  3 | 0030 JUMP       (addr)-31:0000\n"
        "        12:  4 | 0031 JUMP       (addr)+0:0032\n"
        "        13:  5 | 0032 JT[0v]     (addr)+3:0036 (var)'x'[2]\n"
        "        14:  6 | 0033 JESC       (addr)+1:0035 (integer)'0' (integer)'1'\n"
        "        15:  7 | 0034 JSR        (addr)+2:0037 (param)'p'[1]\n"
        "        16:  1 | 0035 SWITCH     (addr)+1:0037 (addr)-36:0000 (addr)+2:0038\n"
        "        17:  2 | 0036 <StMk:0>\n"
        "        18:  3 | 0037 <StCh:1>\n"
        "        19:  4 | 0038 <Assert>\n"
        "        20:  5 | 0039 _D_BP      (integer)'0'\n"
        "         1:  6 | 0040 __LABEL__  (integer)'5' (integer)'1'\n"
        "         2:  7 | 0041 STO[0c]    (var)'x'[2] (const)(integer)'42'\n"
        "         3:  1 | 0042 RET[0v]    (var)'x'[2]\n"
        "         4:  2 | 0043 NOP       \n"
        "         5:  3 | 0044 GET_SUPER  (sym)'Foo'\n"
        "         6:  4 | 0045 EXPAND     ()\n"
        "         7:  5 | 0046 LOAD       'odd'[4]\n"
        "         8:  6 | 0047 JF         (addr)-2:0046 ()\n"
        "         9:  7 | 0048 NEG[0v]    (unknown var id)[-1]\n"
        "        10:  1 | 0049 GET_DCONST (integer)'1'\n"
    "# Section Code 1\n"
    "    range : 0:0 - 0:0\n"
    "    annotationIds : 1\n"
    "    vars : 0\n"
    "    visible var sets : 0\n"
    "    frames : 0\n"
    "    breakable points : 0\n"
    "    instructions : 6\n"
    "         0:  0 | 0000 NOP       \n"
    "         0:  0 | 0001 NOP       \n"
    "         0:  0 | 0002 NOP       \n"
    "         0:  0 | 0003 JUMP       (addr)-4:0000\n"
    "         0:  0 | 0004 JUMP       (addr)+0:0005\n"
    "         0:  0 | 0005 ADD[0v]    (unknown var id)[2] ()\n"
    "\n";

TEST(BytecodeDump, EveryForm) {
    const std::shared_ptr<Bytecode> bc = everyForm();
    EXPECT_EQ(dumpOf(bc).toStdString(), withId(kEveryForm, *bc).toStdString());
}

TEST(BytecodeDump, NewUnit) {
    const auto bc = std::make_shared<const Bytecode>();
    EXPECT_EQ(dumpOf(bc).toStdString(), withId("---Bytecode Dump---\n"
                                               "# Section Source&Meta\n"
                                               "  id : {ID}\n"
                                               "  source URL : \n"
                                               "  extResPath : \n"
                                               "  cstTable : 0 constants\n"
                                               "  namespace section num : 0\n"
                                               "  class section num : 0\n"
                                               "  code section num : 1\n"
                                               "# Section Code 0 : main\n"
                                               "    range : 0:0 - 0:0\n"
                                               "    vars : 0\n"
                                               "    visible var sets : 0\n"
                                               "    frames : 0\n"
                                               "    breakable points : 0\n"
                                               "    instructions : 0\n"
                                               "\n",
                                               *bc)
                                            .toStdString());
}

// The single lines of a unit whose main section holds just the given instructions.
std::vector<std::string> instructionLines(std::vector<Instruction> instructions,
                                          std::vector<Bytecode::VariableInfo> vars = {}) {
    auto bc = std::make_shared<Bytecode>();
    bc->src.setSource(twentyLines());
    bc->codes[0].instructions = std::move(instructions);
    bc->codes[0].all_vars = std::move(vars);
    const QStringList lines = dumpOf(bc).split(QLatin1Char('\n'));
    std::vector<std::string> out;
    const int first = lines.indexOf(QRegularExpression(QStringLiteral("    instructions : \\d+")));
    for (int i = first + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        out.push_back(lines[i].toStdString());
    return out;
}

TEST(BytecodeDump, JumpTargetsCountFromTheNextInstruction) {
    std::vector<Instruction> code(3, Instruction::make(OpCode::NOP, SourceLocation()));
    code.push_back(Instruction::make(OpCode::JUMP, SourceLocation(), I(-4)));
    code.push_back(Instruction::make(OpCode::JUMP, SourceLocation(), I(0)));
    const std::vector<std::string> lines = instructionLines(std::move(code));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "         0:  0 | 0003 JUMP       (addr)-4:0000");
    EXPECT_EQ(lines[4], "         0:  0 | 0004 JUMP       (addr)+0:0005");

    std::vector<Instruction> three(3, Instruction::make(OpCode::NOP, SourceLocation()));
    three.push_back(Instruction::make(OpCode::JUMP, SourceLocation(), I(0)));
    EXPECT_EQ(instructionLines(std::move(three)).back(), "         0:  0 | 0003 JUMP       (addr)+0:0004");
}

TEST(BytecodeDump, InstructionPrefixAndPaddedMnemonic) {
    std::vector<Instruction> code(7, Instruction::make(OpCode::NOP, SourceLocation()));
    // Line 12, column 5.
    code.emplace_back(OpCode::ADD, OpFlags::In0Variable, at(11 * 11 + 4), std::vector<Primitive>{I(2), Primitive()});
    const std::vector<std::string> lines =
        instructionLines(std::move(code), {var(0, 2, u"a"), var(1, 2, u"b"), var(2, 2, u"x")});
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7], "        12:  5 | 0007 ADD[0v]    (var)'x'[2] ()");
}

TEST(BytecodeDump, AddressesOfExtremeOffsetsDoNotOverflow) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    std::vector<Instruction> code;
    code.push_back(Instruction::make(OpCode::JUMP, SourceLocation(), I(kMax)));
    code.push_back(Instruction::make(OpCode::JUMP, SourceLocation(), I(kMin)));
    code.push_back(Instruction::make(OpCode::JUMP, SourceLocation(), I(-10)));
    const std::vector<std::string> lines = instructionLines(std::move(code));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "         0:  0 | 0000 JUMP       (addr)+9223372036854775807:9223372036854775808");
    EXPECT_EQ(lines[1], "         0:  0 | 0001 JUMP       (addr)-9223372036854775808:-9223372036854775806");
    // A target before the section start keeps its sign in front of the zero fill.
    EXPECT_EQ(lines[2], "         0:  0 | 0002 JUMP       (addr)-10:-007");
}

TEST(BytecodeDump, VariableIdsOutsideTheSectionAreNamedUnknown) {
    std::vector<Instruction> code;
    for (long long id : {-1LL, 1LL, std::numeric_limits<long long>::min(), 4294967296LL})
        code.push_back(Instruction::make(OpCode::LOAD, SourceLocation(), I(id)));
    const std::vector<std::string> lines = instructionLines(std::move(code), {var(0, 2, u"only")});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "         0:  0 | 0000 LOAD       (unknown var id)[-1]");
    EXPECT_EQ(lines[1], "         0:  0 | 0001 LOAD       (unknown var id)[1]");
    EXPECT_EQ(lines[2], "         0:  0 | 0002 LOAD       (unknown var id)[-9223372036854775808]");
    EXPECT_EQ(lines[3], "         0:  0 | 0003 LOAD       (unknown var id)[4294967296]");
}

TEST(BytecodeDump, NamespaceIdsOutsideTheTableAreNamedUnknown) {
    std::vector<Instruction> code;
    for (long long id : {-1LL, 0LL, 4294967296LL})
        code.push_back(Instruction::make(OpCode::PREP_NS, SourceLocation(), I(id)));
    const std::vector<std::string> lines = instructionLines(std::move(code));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "         0:  0 | 0000 PREP_NS    (ns)(unknown ns id)[-1]");
    EXPECT_EQ(lines[1], "         0:  0 | 0001 PREP_NS    (ns)(unknown ns id)[0]");
    EXPECT_EQ(lines[2], "         0:  0 | 0002 PREP_NS    (ns)(unknown ns id)[4294967296]");
}

TEST(BytecodeDump, StreamSettingsOfTheCallerAreKeptOutAndRestored) {
    const std::shared_ptr<Bytecode> bc = everyForm();
    QString out;
    QTextStream s(&out);
    s.setIntegerBase(16);
    s.setNumberFlags(QTextStream::ShowBase | QTextStream::ForceSign);
    s.setFieldWidth(12);
    s.setPadChar(QLatin1Char('*'));
    s.setFieldAlignment(QTextStream::AlignLeft);
    BytecodeSerializer(bc).dump(s);
    s.flush();
    EXPECT_EQ(out.toStdString(), withId(kEveryForm, *bc).toStdString());
    EXPECT_EQ(s.integerBase(), 16);
    EXPECT_EQ(s.numberFlags(), QTextStream::ShowBase | QTextStream::ForceSign);
    EXPECT_EQ(s.fieldWidth(), 12);
    EXPECT_EQ(s.padChar(), QLatin1Char('*'));
    EXPECT_EQ(s.fieldAlignment(), QTextStream::AlignLeft);
}

TEST(BytecodeDump, ConcurrentDumpsOfOneSharedUnitAgree) {
    const bytecode_ptr_t bc = everyForm();
    const QString expected = withId(kEveryForm, *bc);
    std::vector<std::future<QString>> dumps;
    for (int i = 0; i < 4; ++i)
        dumps.push_back(std::async(std::launch::async, [bc] { return dumpOf(bc); }));
    for (auto& f : dumps) {
        ASSERT_EQ(f.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(f.get().toStdString(), expected.toStdString());
    }
}

TEST(BytecodeDump, CopiesOfTheSerializerShareTheUnit) {
    const bytecode_ptr_t bc = everyForm();
    const BytecodeSerializer first(bc);
    const BytecodeSerializer copy = first;
    EXPECT_EQ(bc.use_count(), 3);
    QString a;
    QString b;
    QTextStream sa(&a);
    QTextStream sb(&b);
    first.dump(sa);
    copy.dump(sb);
    sa.flush();
    sb.flush();
    EXPECT_EQ(a, b);
}

// ---------------------------------------------------------------------------
// Broken units end in a checked failure, never a read outside a table.

void dumpOne(Instruction in, std::size_t symbols = 1, std::size_t constants = 0) {
    jex::test::routeFatalLogToStderr();
    auto bc = std::make_shared<Bytecode>();
    for (std::size_t i = 1; i < symbols; ++i)
        bc->src.symbols.add(sym(u"s"));
    bc->src.constants.resize(constants);
    bc->codes[0].instructions.push_back(std::move(in));
    dumpOf(bc);
}

TEST(BytecodeDumpDeathTest, SymbolIdsOutsideTheTable) {
    // 2^32 + 1 would name symbol 1 if it were cut to 32 bits.
    for (long long id : {2LL, -1LL, 4294967297LL}) {
        EXPECT_DEATH(dumpOne(Instruction::make(OpCode::GET_SUPER, SourceLocation(), I(id)), 2),
                     "assert\\(symId.id\\(\\) < bc.src.symbols.count\\(\\)\\) failed\\.")
            << id;
    }
    EXPECT_DEATH(dumpOne(Instruction::make(OpCode::GET_ANY, SourceLocation(),
                                           B(QByteArray::fromHex("0100000007000000")), Primitive()),
                         2),
                 "assert\\(symId.id\\(\\) < bc.src.symbols.count\\(\\)\\) failed\\.");
}

TEST(BytecodeDumpDeathTest, ConstantIndexesOutsideTheTable) {
    for (long long id : {1LL, -1LL, std::numeric_limits<long long>::min()}) {
        EXPECT_DEATH(dumpOne(Instruction::make(OpCode::PUSH, SourceLocation(), I(id)), 1, 1),
                     "assert\\(cstId < bc.src.constants.size\\(\\)\\) failed\\.")
            << id;
    }
    EXPECT_DEATH(dumpOne(Instruction(OpCode::ADD, OpFlags::In1Constant, SourceLocation(),
                                     std::vector<Primitive>{Primitive(), I(3)}),
                         1, 3),
                 "assert\\(cstId < bc.src.constants.size\\(\\)\\) failed\\.");
}

TEST(BytecodeDumpDeathTest, SymbolPathWithAnIncompleteId) {
    EXPECT_DEATH(dumpOne(Instruction::make(OpCode::GET_ANY, SourceLocation(),
                                           B(QByteArray::fromHex("010000000100")), Primitive()),
                         2),
                 "assert\\(offset\\+sizeof\\(T\\) <= size\\(\\)\\) failed\\.");
}

TEST(BytecodeDumpDeathTest, QualifiedNameShorterThanOneId) {
    EXPECT_DEATH(dumpOne(Instruction::make(OpCode::ISOF, SourceLocation(), B(QByteArray::fromHex("0100")))),
                 "failed");
}

TEST(BytecodeDumpDeathTest, DebugMarkWithoutItsOperand) {
    EXPECT_DEATH(dumpOne(Instruction::make(OpCode::D_ST_CH, SourceLocation())),
                 "assert\\(idx < mOpr.size\\(\\)\\) failed \\[_D_ST_CH\\]\\.");
}

TEST(BytecodeDumpDeathTest, NullUnit) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            BytecodeSerializer serializer{bytecode_ptr_t()};
        },
        "assert\\(mBytecode != nullptr\\) failed\\.");
}

} // namespace
