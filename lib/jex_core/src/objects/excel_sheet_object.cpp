// The declaration of "JEX::Common::Core::ExcelSheet", its runtime class and its script members
// (the exchange interfaces and operators are in excel_sheet_exchange.cpp).

#include <jex_core/objects/excel_sheet_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex::objects::core {

namespace {

using MM = MethodModifier;
constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;

ExcelSheetObject& excelSheetOf(IJEXObject* object) { return *static_cast<ExcelSheetObject*>(object); }

template <std::size_t N, std::size_t T>
PropertySpec checkedProperty(const char16_t (&name)[N], const char16_t (&type)[T], const Validator& validator,
                             std::vector<CandidateInfo> candidates = {}) {
    return PropertySpec(ApiInfo(1), sym(name), RW, TypeInfo::fromStringLiteral(type, T - 1), validator,
                        std::move(candidates));
}

template <std::size_t N>
PropertySpec marginProperty(const char16_t (&name)[N]) {
    return checkedProperty(name, u"num", Validator::GreaterEqual(0.0));
}

template <std::size_t N>
std::vector<CandidateInfo> candidates(const char16_t (&text)[N]) {
    return CandidateInfo::fromStringLiteral(text, N - 1);
}

// A 1-based row or column argument.
int index(const Variant& argument) {
    const std::int64_t value = argument.toInteger();
    if (value <= 0)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return static_cast<int>(value);
}

} // namespace

ExcelSheetObject::ExcelSheetObject(ActorContext& context, const Class& cls, const symbol_t& name, ExcelSheet* sheet)
    : Object(context, cls, name), mSheet(sheet) {
    JEX_ASSERT(sheet != nullptr);
}

ExcelSheetObject::~ExcelSheetObject() { delete mSheet.data(); }

ExcelSheet& ExcelSheetObject::sheet() const {
    if (mSheet.isNull())
        throw exceptions::Core::ExcelDocument::General_InvalidAccessor();
    return *mSheet;
}

const ClassSpec& ExcelSheetObject::spec() {
    const ApiInfo v1(1);
    static const ClassSpec spec(
        v1, qname_t::fromString(string_t(u"JEX::Common::Core::ExcelSheet")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {},
        ClassFeature::Volatile | ClassFeature::Indirect,
        {EnumSpec(v1, sym(u"PrintOrientation"), EnumType::Enum,
                  {constant(u"ORIENTATION_DEFAULT", OrientationDefault), constant(u"ORIENTATION_PORTRAIT", OrientationPortrait),
                   constant(u"ORIENTATION_LANDSCAPE", OrientationLandscape)}),
         EnumSpec(v1, sym(u"PrintPaperSize"), EnumType::Enum,
                  {constant(u"PAPERSIZE_A3", PaperSizeA3), constant(u"PAPERSIZE_A4", PaperSizeA4),
                   constant(u"PAPERSIZE_B4", PaperSizeB4)})},
        {}, {},
        {
            declareProperty(v1, u"title", RW, u"str"),
            declareProperty(v1, u"gridVisible", RW, u"bool"),
            declareProperty(v1, u"headerVisible", RW, u"bool"),
            declareProperty(v1, u"protect", RW, u"bool"),
            declareProperty(v1, u"columns", PropertyModifier::Readable, u"int"),
            declareProperty(v1, u"rows", PropertyModifier::Readable, u"int"),
            declareProperty(v1, u"printBlackAndWhite", RW, u"bool"),
            checkedProperty(u"printOrientation", u"int", Validator::Range(Primitive::Integer(0), Primitive::Integer(2)),
                            candidates(u"enum:PrintOrientation")),
            checkedProperty(u"printPaperSize", u"int", Validator::Range(Primitive::Integer(8), Primitive::Integer(12)),
                            candidates(u"enum:PrintPaperSize")),
            checkedProperty(u"printScale", u"int", Validator::Range(std::int64_t(10), std::int64_t(400))),
            marginProperty(u"printMarginLeft"),
            marginProperty(u"printMarginRight"),
            marginProperty(u"printMarginTop"),
            marginProperty(u"printMarginBottom"),
            marginProperty(u"printMarginHeader"),
            marginProperty(u"printMarginFooter"),
        },
        {
            declareMethod(v1, u"getRowHidden", MM::None, signature(u"bool (int index)")),
            declareMethod(v1, u"setRowHidden", MM::None, signature(u"void (int index, bool v)")),
            declareMethod(v1, u"getColumnHidden", MM::None, signature(u"bool (int index)")),
            declareMethod(v1, u"setColumnHidden", MM::None, signature(u"void (int index, bool v)")),
            declareMethod(v1, u"getRowHeight", MM::None, signature(u"num (int index)")),
            declareMethod(v1, u"setRowHeight", MM::None, signature(u"void (int index, num height)")),
            declareMethod(v1, u"getColumnWidth", MM::None, signature(u"num (int index)")),
            declareMethod(v1, u"setColumnWidth", MM::None, signature(u"void (int index, num width)")),
            declareMethod(v1, u"getCell", MM::None, signature(u"_any (int row, int column)")),
            declareMethod(v1, u"setCell", MM::None, signature(u"void (int row, int column, _any value)")),
            declareMethod(v1, u"clear", MM::None, signature(u"void ()")),
            declareMethod(v1, u"getPrintRowBreaks", MM::None, signature(u"Number[] ()")),
            declareMethod(v1, u"setPrintRowBreaks", MM::None, signature(u"void ([Number[] indexArray])")),
            declareMethod(v1, u"getPrintColumnBreaks", MM::None, signature(u"Number[] ()")),
            declareMethod(v1, u"setPrintColumnBreaks", MM::None, signature(u"void ([Number[] indexArray])")),
            declareMethod(v1, u"<<", MM::Operator | MM::DisablePropagation, signature(u"? (? ref)")),
            declareMethod(v1, u">>", MM::Operator | MM::DisablePropagation | MM::Constant, signature(u"? (? ref)")),
        },
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ExcelSheetObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    using Getter = Variant (*)(ExcelSheet&);
    using Setter = void (*)(ExcelSheet&, Variant&&);
    // Every accessor finds the wrapper live before it looks at the value.
    const auto property = [&cls](const symbol_t& name, Getter get, Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(
            name, 1, [get](IJEXObject* o) { return get(excelSheetOf(o).sheet()); },
            set ? Property::Setter([set](IJEXObject* o, Variant&& v) { set(excelSheetOf(o).sheet(), std::move(v)); })
                : Property::Setter(),
            type, N);
    };
    property(sym(u"title"), [](ExcelSheet& s) { return Variant(Primitive::String(string_t(s.getTitle()))); },
             [](ExcelSheet& s, Variant&& v) {
                 if (!s.setTitle(v.toQString()))
                     throw exceptions::SYS::PropertyAccess_InvalidValue(spec().name(), sym(u"setTitle"));
             },
             TypeInfo::String(false));
    property(sym(u"gridVisible"), [](ExcelSheet& s) { return Variant(Primitive::Boolean(s.getGridLineVisible())); },
             [](ExcelSheet& s, Variant&& v) { s.setGridLineVisible(v.toBoolean()); }, TypeInfo::Boolean(false));
    property(sym(u"headerVisible"), [](ExcelSheet& s) { return Variant(Primitive::Boolean(s.getHeaderVisible())); },
             [](ExcelSheet& s, Variant&& v) { s.setHeaderVisible(v.toBoolean()); }, TypeInfo::Boolean(false));
    property(sym(u"protect"), [](ExcelSheet& s) { return Variant(Primitive::Boolean(s.getProtected())); },
             [](ExcelSheet& s, Variant&& v) { s.setProtected(v.toBoolean()); }, TypeInfo::Boolean(false));
    property(sym(u"columns"), [](ExcelSheet& s) { return Variant(Primitive::Integer(s.columns())); }, nullptr,
             TypeInfo::Integer(false));
    property(sym(u"rows"), [](ExcelSheet& s) { return Variant(Primitive::Integer(s.rows())); }, nullptr,
             TypeInfo::Integer(false));
    property(sym(u"printBlackAndWhite"), [](ExcelSheet& s) { return Variant(Primitive::Boolean(s.getPrintBlackAndWhite())); },
             [](ExcelSheet& s, Variant&& v) { s.setPrintBlackAndWhite(v.toBoolean()); }, TypeInfo::Boolean(false));
    property(sym(u"printOrientation"), [](ExcelSheet& s) { return Variant(Primitive::Integer(s.getPrintOrientation())); },
             [](ExcelSheet& s, Variant&& v) { s.setPrintOrientation(PrintOrientation(v.toPrimitive().toInteger())); },
             TypeInfo::Integer(false));
    property(sym(u"printPaperSize"), [](ExcelSheet& s) { return Variant(Primitive::Integer(s.getPrintPaperSize())); },
             [](ExcelSheet& s, Variant&& v) { s.setPrintPaperSize(PrintPaperSize(v.toPrimitive().toInteger())); },
             TypeInfo::Integer(false));
    property(sym(u"printScale"), [](ExcelSheet& s) { return Variant(Primitive::Integer(s.getPrintScale())); },
             [](ExcelSheet& s, Variant&& v) { s.setPrintScale(v.toInteger()); }, TypeInfo::Integer(false));
    property(sym(u"printMarginLeft"), [](ExcelSheet& s) { return Variant(Primitive::Number(s.getPrintMarginLeft())); },
             [](ExcelSheet& s, Variant&& v) { s.setPrintMarginLeft(v.toNumber()); }, TypeInfo::Number(false));
    property(sym(u"printMarginRight"), [](ExcelSheet& s) { return Variant(Primitive::Number(s.getPrintMarginRight())); },
             [](ExcelSheet& s, Variant&& v) { s.setPrintMarginRight(v.toNumber()); }, TypeInfo::Number(false));
    property(sym(u"printMarginTop"), [](ExcelSheet& s) { return Variant(Primitive::Number(s.getPrintMarginTop())); },
             [](ExcelSheet& s, Variant&& v) { s.setPrintMarginTop(v.toNumber()); }, TypeInfo::Number(false));
    property(sym(u"printMarginBottom"), [](ExcelSheet& s) { return Variant(Primitive::Number(s.getPrintMarginBottom())); },
             [](ExcelSheet& s, Variant&& v) { s.setPrintMarginBottom(v.toNumber()); }, TypeInfo::Number(false));
    property(sym(u"printMarginHeader"), [](ExcelSheet& s) { return Variant(Primitive::Number(s.getPrintMarginHeader())); },
             [](ExcelSheet& s, Variant&& v) { s.setPrintMarginHeader(v.toNumber()); }, TypeInfo::Number(false));
    property(sym(u"printMarginFooter"), [](ExcelSheet& s) { return Variant(Primitive::Number(s.getPrintMarginFooter())); },
             [](ExcelSheet& s, Variant&& v) { s.setPrintMarginFooter(v.toNumber()); }, TypeInfo::Number(false));

    using Member = Variant (ExcelSheetObject::*)(std::vector<Variant>&&);
    const auto bind = [&cls](const symbol_t& name, Member member) {
        cls->registerMemberMethod(
            name, 1, [member](IJEXObject* o, std::vector<Variant>&& args) { return (excelSheetOf(o).*member)(std::move(args)); },
            N);
    };
    bind(sym(u"getRowHidden"), &ExcelSheetObject::fncGetRowHidden);
    bind(sym(u"setRowHidden"), &ExcelSheetObject::fncSetRowHidden);
    bind(sym(u"getColumnHidden"), &ExcelSheetObject::fncGetColumnHidden);
    bind(sym(u"setColumnHidden"), &ExcelSheetObject::fncSetColumnHidden);
    bind(sym(u"getRowHeight"), &ExcelSheetObject::fncGetRowHeight);
    bind(sym(u"setRowHeight"), &ExcelSheetObject::fncSetRowHeight);
    bind(sym(u"getColumnWidth"), &ExcelSheetObject::fncGetColumnWidth);
    bind(sym(u"setColumnWidth"), &ExcelSheetObject::fncSetColumnWidth);
    bind(sym(u"getCell"), &ExcelSheetObject::fncGetCell);
    bind(sym(u"setCell"), &ExcelSheetObject::fncSetCell);
    bind(sym(u"clear"), &ExcelSheetObject::fncClear);
    bind(sym(u"getPrintRowBreaks"), &ExcelSheetObject::fncGetPrintRowBreaks);
    bind(sym(u"setPrintRowBreaks"), &ExcelSheetObject::fncSetPrintRowBreaks);
    bind(sym(u"getPrintColumnBreaks"), &ExcelSheetObject::fncGetPrintColumnBreaks);
    bind(sym(u"setPrintColumnBreaks"), &ExcelSheetObject::fncSetPrintColumnBreaks);
    bindStreamOperators(*cls);
    return cls;
}

Reference::Local<ExcelSheetObject> ExcelSheetObject::fromExcelSheet(ActorContext& context, ExcelSheet* sheet) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<ExcelSheetObject>::make(context, cls, symbol_t(), sheet);
}

Variant ExcelSheetObject::fncGetRowHidden(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    return Variant(Primitive::Boolean(s.getRowHidden(index(args[0]))));
}

Variant ExcelSheetObject::fncSetRowHidden(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    s.setRowHidden(index(args[0]), args[1].toBoolean());
    return Variant();
}

Variant ExcelSheetObject::fncGetColumnHidden(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    return Variant(Primitive::Boolean(s.getColumnHidden(index(args[0]))));
}

Variant ExcelSheetObject::fncSetColumnHidden(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    s.setColumnHidden(index(args[0]), args[1].toBoolean());
    return Variant();
}

Variant ExcelSheetObject::fncGetRowHeight(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    return Variant(Primitive::Number(s.getRowHeight(index(args[0]))));
}

Variant ExcelSheetObject::fncSetRowHeight(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    s.setRowHeight(index(args[0]), args[1].toNumber());
    return Variant();
}

Variant ExcelSheetObject::fncGetColumnWidth(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    return Variant(Primitive::Number(s.getColumnWidth(index(args[0]))));
}

Variant ExcelSheetObject::fncSetColumnWidth(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    s.setColumnWidth(index(args[0]), args[1].toNumber());
    return Variant();
}

Variant ExcelSheetObject::fncGetCell(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    const int row = index(args[0]);
    const int column = index(args[1]);
    return Variant(ExcelSheet::qvariantToPrimitive(s.getCell(row, column)));
}

Variant ExcelSheetObject::fncSetCell(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    const int row = index(args[0]);
    const int column = index(args[1]);
    s.setCell(row, column, ExcelSheet::primitiveToQVariant(args[2].toPrimitive()));
    return Variant();
}

Variant ExcelSheetObject::fncClear(std::vector<Variant>&&) {
    sheet().clearContents();
    return Variant();
}

Variant ExcelSheetObject::breaksArray(const QList<int>& breaks) {
    Reference::Local<IJEXArrayHolder> array = context().makeNumberArrayObject(static_cast<std::uint64_t>(breaks.size()));
    JEX_ASSERT(array);
    for (int i = 0; i < breaks.size(); ++i) {
        const Reference::Local<IJEXObject> element = array->getArrayItemAt(static_cast<std::uint64_t>(i));
        element->property(sym(u"value"), -1).set(Variant(Primitive::Number(breaks[i])), false);
    }
    return Variant(Reference::Local<IJEXObject>(array));
}

QList<int> ExcelSheetObject::breaksFrom(const std::vector<Variant>& args) {
    QList<int> breaks;
    if (args.empty())
        return breaks;
    if (!args[0].isReference())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const Reference::Local<IJEXObject> list = args[0].toReference(context(), TypeInfo());
    if (!list || !IJEXObject::isIterableObject(list))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    IJEXObject::forEach(list, [&breaks](Variant&&, Variant&& value) {
        breaks.push_back(static_cast<std::int32_t>(value.toInteger()));
    });
    return breaks;
}

Variant ExcelSheetObject::fncGetPrintRowBreaks(std::vector<Variant>&&) { return breaksArray(sheet().getPrintRowBreaks()); }

Variant ExcelSheetObject::fncSetPrintRowBreaks(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    s.setPrintRowBreaks(breaksFrom(args));
    return Variant();
}

Variant ExcelSheetObject::fncGetPrintColumnBreaks(std::vector<Variant>&&) {
    return breaksArray(sheet().getPrintColBreaks());
}

Variant ExcelSheetObject::fncSetPrintColumnBreaks(std::vector<Variant>&& args) {
    ExcelSheet& s = sheet();
    s.setPrintColBreaks(breaksFrom(args));
    return Variant();
}

} // namespace jex::objects::core
