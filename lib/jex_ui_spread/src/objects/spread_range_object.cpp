// The range script class: its declaration and binding, the bounds resolved against the sheet,
// and the properties that read the first cell of the range and write every cell of it.

#include <jex_ui_spread/objects/spread_range_object.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/objects/spread_error_object.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include "spread_range_declaration.h"

#include <jex_core/declaration_text.h>

#include <jex/logging/log.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method.h>

#include <QTextStream>

#include <utility>

namespace jex::objects::spread {
namespace {

using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;

constexpr const char16_t* kRangeName = u"JEX::Common::Spread::SpreadRange";
constexpr PropertyModifier kRangeRO = PropertyModifier::Readable;
constexpr PropertyModifier kRangeRW = PropertyModifier::Readable | PropertyModifier::Writable;
constexpr MethodModifier kRangeOperator = MethodModifier::Operator | MethodModifier::DisablePropagation;

SpreadRangeObject& rangeOf(IJEXObject* object) {
    return *dynamic_cast<SpreadRangeObject*>(object);
}

// The methods bound to their members.
struct RangeMethodRow {
    ApiInfo api;
    const char16_t* name;
    Method::Invoker invoke;
};

template <Variant (SpreadRangeObject::*member)(std::vector<Variant>&&)>
Variant rangeCall(IJEXObject* o, std::vector<Variant>&& args) {
    return (rangeOf(o).*member)(std::move(args));
}

template <Variant (SpreadRangeObject::*member)(std::vector<Variant>&&) const>
Variant rangeConstCall(IJEXObject* o, std::vector<Variant>&& args) {
    return (rangeOf(o).*member)(std::move(args));
}

std::vector<EnumSpec> rangeEnums() {
    using core::constant;
    const ApiInfo a1(1);
    return {
        EnumSpec(a1, sym(u"ClearFlag"), EnumType::Enum, {constant(u"CLEAR_VALUE", 1), constant(u"CLEAR_STYLE", 2)}),
        EnumSpec(a1, sym(u"BorderFlag"), EnumType::Flag,
                 {constant(u"BORDER_TOP", 1), constant(u"BORDER_BOTTOM", 2), constant(u"BORDER_LEFT", 4),
                  constant(u"BORDER_RIGHT", 8), constant(u"BORDER_HORIZONTAL", 16), constant(u"BORDER_VERTICAL", 32)}),
        EnumSpec(a1, sym(u"SelectedType"), EnumType::Enum,
                 {constant(u"SELECT_SAME", 0), constant(u"SELECT_CONTAIN", 1), constant(u"SELECT_PARTIAL", 2)}),
    };
}

// An error cell reads as the error value object of its type.
Variant rangeCellValue(const SpreadObject& spread, const SpreadCell* cell) {
    if (!cell)
        return Variant();
    if (cell->isError())
        return spread.spreadError(cell->errorType());
    return Variant(cell->value());
}

// A check box (its states 0, 1 and, with three states, 2) or a toggle button (0 and 1).
std::int64_t rangeButtonState(std::int64_t value, bool threeState) {
    if (!threeState)
        return value != 0 ? 1 : 0;
    return value == 0 || value == 1 ? value : 2;
}

} // namespace

SpreadRangeObject::SpreadRangeObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name), mRange(-1, -1, -1, -1) {}

SpreadRangeObject::~SpreadRangeObject() = default;

const ClassSpec& SpreadRangeObject::spec() {
    static const ClassSpec spec = [] {
        const ApiInfo a1(1);
        std::vector<PropertySpec> properties{
            declareProperty(a1, u"column", kRangeRO, u"int"),
            declareProperty(a1, u"columnsCount", kRangeRO, u"int"),
            declareProperty(a1, u"isValid", kRangeRO, u"bool"),
            declareProperty(a1, u"length", kRangeRO, u"int"),
            declareProperty(a1, u"lock", kRangeRW, u"bool"),
            declareProperty(a1, u"row", kRangeRO, u"int"),
            declareProperty(a1, u"rowsCount", kRangeRO, u"int"),
            declareProperty(a1, u"style", kRangeRW, u"JEX::Common::Spread::SpreadStyle ?"),
            declareProperty(a1, u"text", kRangeRO, u"str"),
            declareProperty(a1, u"value", kRangeRW, u"_any"),
            declareProperty(ApiInfo::hidden(1), u"cellValue", kRangeRO, u"_any"),
        };
        const MethodModifier none = MethodModifier::None;
        std::vector<MethodSpec> methods{
            declareMethod(a1, u"appendStyle", none, signature(u"void (JEX::Common::Spread::SpreadStyle? style)")),
            declareMethod(a1, u"clear", none, signature(u"void ([int clearFlag])")),
            declareMethod(a1, u"getFirstValidCell", none, signature(u"JEX::Common::Spread::SpreadCell? ()")),
            declareMethod(a1, u"getLastValidCell", none, signature(u"JEX::Common::Spread::SpreadCell? ()")),
            declareMethod(a1, u"getMergeArea", none, signature(u"JEX::Common::Spread::SpreadRange ? ()")),
            declareMethod(a1, u"isSelected", none, signature(u"bool ([int selectedType])")),
            declareMethod(a1, u"isVisible", none, signature(u"bool ([bool partial])")),
            declareMethod(ApiInfo(1, 2), u"loadText", none,
                          signature(u"void (readable reader, str cellDelim, str colDelim, str rowDelim, int flags)")),
            declareMethod(ApiInfo(2), u"loadText", none,
                          signature(u"void (readable reader, str cellDelim, str colDelim, str rowDelim, int flags)")),
            declareMethod(a1, u"merge", none, signature(u"void ()")),
            declareMethod(a1, u"saveText", none,
                          signature(u"void (writable writer, str cellDelim, str colDelim, str rowDelim, int flags)")),
            declareMethod(a1, u"select", none, signature(u"bool ()")),
            declareMethod(a1, u"setBorderColor", none, signature(u"void (_any borderColor[, int borderFlags])")),
            declareMethod(a1, u"setBorderIndex", none, signature(u"void (int borderType[, int borderFlags])")),
            declareMethod(a1, u"unMerge", none, signature(u"void ()")),
            declareMethod(ApiInfo(1, 2), u"<<", kRangeOperator, signature(u"? (? ref)")),
            declareMethod(ApiInfo(2), u"<<", kRangeOperator, signature(u"? (? ref)")),
            declareMethod(a1, u">>", kRangeOperator | MethodModifier::Constant, signature(u"? (? ref)")),
            declareMethod(ApiInfo::hidden(1), u"<iterator>", MethodModifier::Constant, signature(u"iter ()")),
            declareMethod(a1, u"[]", kRangeOperator | MethodModifier::Constant,
                          signature(u"JEX::Common::Spread::SpreadCell? (str index)")),
        };
        return ClassSpec(a1, qname_t::fromString(string_t(kRangeName)),
                         qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {},
                         ClassFeature::AccessorClass | ClassFeature::Indirect, rangeEnums(), {}, {}, properties,
                         methods, {}, sym(u"isValid"), {});
    }();
    return spec;
}

std::unique_ptr<Class> SpreadRangeObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), rangeFactory<SpreadRangeObject>(), {});
    using R = SpreadRangeObject;
    const auto integer = [](std::int64_t v) { return Variant(Primitive::Integer(v)); };
    const auto boolean = [](bool v) { return Variant(Primitive::Boolean(v)); };
    const TypeInfo B = TypeInfo::Boolean(false), U = TypeInfo::Unspecified();
    const auto get = [&cls](const char16_t* name, Property::Getter getter, Property::Setter setter = {},
                            TypeInfo type = TypeInfo::Unspecified()) {
        cls->registerMemberProperty(symbol_t(string_t(name)), 1, std::move(getter), std::move(setter), type,
                                    NodeType::Normal, -1);
    };
    get(u"column", [integer](IJEXObject* o) { return integer(rangeOf(o).column()); });
    get(u"columnsCount", [integer](IJEXObject* o) { return integer(rangeOf(o).columnsCount()); });
    get(u"isValid", [boolean](IJEXObject* o) { return boolean(rangeOf(o).isValid()); });
    get(u"length", [integer](IJEXObject* o) { return integer(rangeOf(o).length()); });
    get(
        u"lock", [boolean](IJEXObject* o) { return boolean(rangeOf(o).lock()); },
        [](IJEXObject* o, Variant&& v) { rangeOf(o).setLock(v.toBoolean()); }, B);
    get(u"row", [integer](IJEXObject* o) { return integer(rangeOf(o).row()); });
    get(u"rowsCount", [integer](IJEXObject* o) { return integer(rangeOf(o).rowsCount()); });
    get(
        u"style",
        [](IJEXObject* o) {
            R& range = rangeOf(o);
            if (range.context().isStackDigestMode())
                return Variant();
            return SpreadStyleObject::toVariant(range.style());
        },
        [](IJEXObject* o, Variant&& v) {
            R& range = rangeOf(o);
            range.setStyle(SpreadStyleObject::referencedBy(v));
            range.undoClear();
        },
        U);
    get(u"text", [](IJEXObject* o) { return Variant(Primitive::String(rangeOf(o).text())); });
    get(
        u"value", [](IJEXObject* o) { return rangeOf(o).value(); },
        [](IJEXObject* o, Variant&& v) {
            rangeOf(o).setValue(v);
            rangeOf(o).undoClear();
        },
        U);
    get(u"cellValue", [](IJEXObject* o) { return rangeOf(o).cellValue(); });

    const RangeMethodRow methods[] = {
        {ApiInfo(1), u"appendStyle", &rangeCall<&R::fncAppendStyle>},
        {ApiInfo(1), u"clear", &rangeCall<&R::fncClear>},
        {ApiInfo(1), u"getFirstValidCell", &rangeConstCall<&R::fncGetFirstValidCell>},
        {ApiInfo(1), u"getLastValidCell", &rangeConstCall<&R::fncGetLastValidCell>},
        {ApiInfo(1), u"getMergeArea", &rangeConstCall<&R::fncGetMergeArea>},
        {ApiInfo(1), u"isSelected", &rangeConstCall<&R::fncIsSelected>},
        {ApiInfo(1), u"isVisible", &rangeConstCall<&R::fncIsVisible>},
        {ApiInfo(1, 2), u"loadText", &rangeCall<&R::fncLoadText>},
        {ApiInfo(2), u"loadText", &rangeCall<&R::fncLoadText>},
        {ApiInfo(1), u"merge", &rangeCall<&R::fncMerge>},
        {ApiInfo(1), u"saveText", &rangeConstCall<&R::fncSaveText>},
        {ApiInfo(1), u"select", &rangeCall<&R::fncSelect>},
        {ApiInfo(1), u"setBorderColor", &rangeCall<&R::fncSetBorderColor>},
        {ApiInfo(1), u"setBorderIndex", &rangeCall<&R::fncSetBorderIndex>},
        {ApiInfo(1), u"unMerge", &rangeCall<&R::fncUnMerge>},
        {ApiInfo(1), u"[]", &rangeConstCall<&R::fncSubscGet>},
        {ApiInfo(1, 2), u"<<", &rangeCall<&R::fncInputOperator>},
        {ApiInfo(2), u"<<", &rangeCall<&R::fncInputOperator>},
        {ApiInfo(1), u">>", &rangeConstCall<&R::fncOutputOperator>},
    };
    for (const RangeMethodRow& row : methods)
        cls->registerMemberMethod(symbol_t(string_t(row.name)), row.api.avail, row.invoke, NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"<iterator>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return rangeOf(o).fncCreateIterator(std::move(args)); },
        NodeType::Normal, -1);
    return cls;
}

void SpreadRangeObject::setSpread(const Reference::Local<SpreadObject>& spread) {
    mSpread.assign(spread);
}

Reference::Local<SpreadObject> SpreadRangeObject::spread() const {
    Reference::Local<SpreadObject> spread = mSpread.toLocal();
    if (!spread)
        throw exceptions::SYS::ObjectAccess_InvalidReference();
    return spread;
}

SpreadRange SpreadRangeObject::loopRange() const {
    return spread()->sheet().loopRange(mRange);
}

SpreadCell* SpreadRangeObject::typicalCell() const {
    const Reference::Local<SpreadObject> s = spread();
    return s->sheet().cell(s->sheet().loopRange(mRange).topLeft());
}

void SpreadRangeObject::undoClear() const {
    spread()->undoClear();
}

void SpreadRangeObject::warnPastTheSheet(const char* what) const {
    const Reference::Local<SpreadObject> s = spread();
    const std::int64_t lastRow = mRange.isIndex() ? mRange.row1() : mRange.row2();
    const std::int64_t lastColumn = mRange.isIndex() ? mRange.column1() : mRange.column2();
    if (lastRow <= s->maxRows() && lastColumn <= s->maxColumns())
        return;
    Log::w(LogType::ClsLib, [&](QTextStream& out) {
        out << "Spread: the " << what << " a script writes to " << mRange.text().q_str()
            << " is left out past the sheet's " << s->maxRows() << (s->maxRows() == 1 ? " row and " : " rows and ")
            << s->maxColumns() << (s->maxColumns() == 1 ? " column" : " columns");
    });
}

// --- properties

std::int64_t SpreadRangeObject::column() const {
    return loopRange().column1();
}

std::int64_t SpreadRangeObject::row() const {
    return loopRange().row1();
}

std::int64_t SpreadRangeObject::rowsCount() const {
    return loopRange().rowsCount();
}

std::int64_t SpreadRangeObject::columnsCount() const {
    return loopRange().columnsCount();
}

bool SpreadRangeObject::isValid() const {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadRange loop = s->sheet().loopRange(mRange);
    return s->maxRows() >= loop.row1() && s->maxColumns() >= loop.column1();
}

bool SpreadRangeObject::lock() const {
    const SpreadCell* cell = typicalCell();
    return cell && cell->lock();
}

// Whole rows or columns lock as a line setting: cells never used stay unstored and take the
// lock from their lines when they are made.
void SpreadRangeObject::setLock(bool lock) {
    const Reference::Local<SpreadObject> s = spread();
    SpreadSheet& sheet = s->sheet();
    const SpreadRange loop = sheet.loopRange(mRange);
    if (mRange.isRows())
        sheet.setLinesDefaultLock(true, loop.row1() - 1, loop.row2() - 1, lock);
    else if (mRange.isColumns())
        sheet.setLinesDefaultLock(false, loop.column1() - 1, loop.column2() - 1, lock);
    else
        eachCell([lock](const SpreadIndex&, SpreadCell* cell) { cell->setLock(lock); });
    s->checkEditLocked();
}

Reference::Local<SpreadStyleObject> SpreadRangeObject::style() const {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadIndex first = s->sheet().loopRange(mRange).topLeft();
    s->sheet().invalidateCellStyleCache(first);
    s->regSyncUpdate();
    return s->style(first.row() - 1, first.column() - 1);
}

void SpreadRangeObject::setStyle(const Reference::Local<SpreadStyleObject>& style) {
    const Reference::Local<SpreadObject> s = spread();
    SpreadSheet& sheet = s->sheet();
    eachCell([&](const SpreadIndex& index, SpreadCell*) {
        sheet.setCellStyle(index.row() - 1, index.column() - 1, s->heldClone(style));
    });
    sheet.invalidateCellStyleCache(mRange);
    s->regSyncUpdate();
}

string_t SpreadRangeObject::text() const {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadIndex first = s->sheet().loopRange(mRange).topLeft();
    return s->sheet().text(first.row() - 1, first.column() - 1, s->context());
}

Variant SpreadRangeObject::value() const {
    const SpreadCell* cell = typicalCell();
    return rangeCellValue(*spread(), cell);
}

void SpreadRangeObject::setValue(const Variant& value) const {
    const Reference::Local<SpreadObject> s = spread();
    warnPastTheSheet("value");
    SpreadSheet& sheet = s->sheet();
    const auto* error = dynamic_cast<const SpreadErrorObject*>(value.object());
    const std::int64_t errorType = error ? error->errorType() : 0;
    const Primitive primitive = errorType != 0 ? Primitive() : value.toPrimitive();
    eachCell([&](const SpreadIndex& index, SpreadCell* cell) {
        const std::int64_t before = cell->value().toInteger();
        s->setFormula(index.row() - 1, index.column() - 1, string_t(), false);
        cell->setHtml(string_t());
        if (errorType != 0) {
            cell->setErrorType(errorType);
            return;
        }
        cell->setValue(primitive);
        // Only a check box or a button can raise an event; an unmerged cell's type is known
        // without combining (and caching) its whole style.
        if (sheet.getMerges().getInfo(index) == 0) {
            const constants::CellType type = sheet.cellStyleCellType(index);
            if (type != constants::CheckBox && type != constants::Button)
                return;
        }
        if (sheet.isLocked(index, true))
            return;
        const SpreadStyle& look = sheet.cellStyle(index.row() - 1, index.column() - 1);
        const bool checkBox = look.cellType == constants::CheckBox;
        if (!checkBox && !(look.cellType == constants::Button && look.toggle))
            return;
        const bool threeState = checkBox && look.threeState;
        const std::int64_t after = cell->value().toInteger();
        if (rangeButtonState(before, threeState) != rangeButtonState(after, threeState))
            s->jexButtonEvent(checkBox ? sym(u"CheckChanged") : sym(u"Pushed"), index.row() - 1, index.column() - 1,
                              cell->value());
    });
    s->clearLastSort(1);
    sheet.invalidateAutoMergeCache(sheet.loopRange(mRange));
    s->updateDependency(mRange, false);
    s->regSyncUpdate();
}

Variant SpreadRangeObject::cellValue() const {
    return spread()->spreadError(constants::ERROR_VALUE);
}

// --- the table interface

void SpreadRangeObject::initialize(std::int64_t rows, std::int64_t columns) {
    const Reference::Local<SpreadObject> s = spread();
    s->undoClear();
    s->initialize(mRange, rows, columns);
}

void SpreadRangeObject::setColumnName(std::int64_t, const string_t&) {}

void SpreadRangeObject::setCell(std::int64_t row, std::int64_t column, const string_t& value) {
    const Reference::Local<SpreadObject> s = spread();
    s->undoClear();
    s->setCell(mRange, row, column, value);
}

std::int64_t SpreadRangeObject::appendRow() {
    const Reference::Local<SpreadObject> s = spread();
    s->undoClear();
    return s->appendRow(mRange);
}

std::int64_t SpreadRangeObject::getRows() const {
    return spread()->sheet().getRows(mRange);
}

std::int64_t SpreadRangeObject::getColumns() const {
    return spread()->sheet().getColumns(mRange);
}

string_t SpreadRangeObject::getColumnName(std::int64_t) {
    return string_t();
}

bool SpreadRangeObject::getCell(std::int64_t row, std::int64_t column, string_t& value) const {
    const Reference::Local<SpreadObject> s = spread();
    return s->sheet().getCell(mRange, row, column, value, s->context());
}

bool SpreadRangeObject::getCellValue(std::int64_t row, std::int64_t column, string_t& value) const {
    const Reference::Local<SpreadObject> s = spread();
    return s->sheet().getCell(mRange, row, column, value, s->context(), true);
}

// --- the object's own hooks

void SpreadRangeObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    (void)dynamic_cast<SpreadRangeObject&>(target);
}

} // namespace jex::objects::spread
