// The cell script class: one cell's texts, formula, activation, scrolling and style type.

#include <jex_ui_spread/objects/spread_cell_object.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include "spread_range_declaration.h"

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex::objects::spread {
namespace {

using core::constant;
using core::declareMethod;
using core::declareProperty;
using core::signature;
using core::sym;

constexpr const char16_t* kCellName = u"JEX::Common::Spread::SpreadCell";
constexpr PropertyModifier kCellRW = PropertyModifier::Readable | PropertyModifier::Writable;

SpreadCellObject& cellOf(IJEXObject* object) {
    return *dynamic_cast<SpreadCellObject*>(object);
}

Variant cellText(const string_t& text) {
    return Variant(Primitive::String(text));
}

// The script names of the style classes, by cell type.
const char16_t* cellStyleTypeName(constants::CellType type) {
    switch (type) {
    case constants::Text: return u"SpreadStyleText";
    case constants::Label: return u"SpreadStyleLabel";
    case constants::ComboBox: return u"SpreadStyleComboBox";
    case constants::CheckBox: return u"SpreadStyleCheckBox";
    case constants::Button: return u"SpreadStyleButton";
    default: return u"";
    }
}

} // namespace

SpreadCellObject::SpreadCellObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : SpreadRangeObject(context, cls, name) {}

SpreadCellObject::~SpreadCellObject() = default;

const ClassSpec& SpreadCellObject::spec() {
    static const ClassSpec spec = [] {
        const ApiInfo a1(1);
        std::vector<PropertySpec> properties{
            declareProperty(a1, u"tag", kCellRW, u"str"),
            declareProperty(a1, u"comment", kCellRW, u"str"),
            declareProperty(a1, u"formula", kCellRW, u"str"),
            declareProperty(a1, u"html", kCellRW, u"str"),
        };
        std::vector<MethodSpec> methods{
            declareMethod(a1, u"activate", MethodModifier::None, signature(u"void ()")),
            declareMethod(a1, u"ensureVisible", MethodModifier::None, signature(u"void ([int position])")),
            declareMethod(ApiInfo(7), u"getStyleType", MethodModifier::Constant, signature(u"str ()")),
            declareMethod(a1, u"reCalc", MethodModifier::None, signature(u"void ()")),
        };
        std::vector<EnumSpec> enums{EnumSpec(
            a1, sym(u"Position"), EnumType::Enum,
            {constant(u"POSITION_NEAREST", 0), constant(u"POSITION_UPPERLEFT", 1), constant(u"POSITION_UPPERCENTER", 2),
             constant(u"POSITION_UPPERRIGHT", 3), constant(u"POSITION_CENTERLEFT", 4), constant(u"POSITION_CENTER", 5),
             constant(u"POSITION_CENTERRIGHT", 6), constant(u"POSITION_BOTTOMLEFT", 7),
             constant(u"POSITION_BOTTOMCENTER", 8), constant(u"POSITION_BOTTOMRIGHT", 9)})};
        return ClassSpec(a1, qname_t::fromString(string_t(kCellName)),
                         qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadRange")), {},
                         ClassFeature::AccessorClass | ClassFeature::Indirect, enums, {}, {}, properties, methods, {},
                         sym(u"value"), {});
    }();
    return spec;
}

std::unique_ptr<Class> SpreadCellObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), rangeFactory<SpreadCellObject>(), {});
    using C = SpreadCellObject;
    const TypeInfo S = TypeInfo::String(false);
    const auto text = [&cls, S](const char16_t* name, string_t (C::*get)() const, void (C::*set)(const string_t&)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1, [get](IJEXObject* o) { return cellText((cellOf(o).*get)()); },
            [set](IJEXObject* o, Variant&& v) {
                C& cell = cellOf(o);
                (cell.*set)(std::move(v).toString());
                cell.undoClear();
            },
            S, NodeType::Normal, -1);
    };
    text(u"tag", &C::tag, &C::setTag);
    text(u"comment", &C::comment, &C::setComment);
    text(u"formula", &C::formula, &C::setFormula);
    text(u"html", &C::html, &C::setHtml);
    const auto method = [&cls](const char16_t* name, ApiVersion since, Method::Invoker invoke) {
        cls->registerMemberMethod(symbol_t(string_t(name)), since, std::move(invoke), NodeType::Normal, -1);
    };
    method(u"activate", 1, [](IJEXObject* o, std::vector<Variant>&& a) { return cellOf(o).fncActivate(std::move(a)); });
    method(u"ensureVisible", 1,
           [](IJEXObject* o, std::vector<Variant>&& a) { return cellOf(o).fncEnsureVisible(std::move(a)); });
    method(u"getStyleType", 7,
           [](IJEXObject* o, std::vector<Variant>&& a) { return cellOf(o).fncGetStyleType(std::move(a)); });
    method(u"reCalc", 1, [](IJEXObject* o, std::vector<Variant>&& a) { return cellOf(o).fncReCalc(std::move(a)); });
    return cls;
}

std::int64_t SpreadCellObject::sheetRow() const {
    JEX_ASSERT_X(range().isIndexOrInvalid(), "r.isIndexOrInvalid()");
    return row1() - 1;
}

std::int64_t SpreadCellObject::sheetColumn() const {
    JEX_ASSERT_X(range().isIndexOrInvalid(), "r.isIndexOrInvalid()");
    return column1() - 1;
}

const SpreadCell* SpreadCellObject::cellRef() const {
    const std::int64_t r = sheetRow(), c = sheetColumn();
    if (r < 0 || c < 0)
        return nullptr;
    const Reference::Local<SpreadObject> s = spread();
    return std::as_const(s->sheet()).cellRef(r, c);
}

SpreadCell* SpreadCellObject::cell() const {
    const std::int64_t r = sheetRow(), c = sheetColumn();
    if (r < 0 || c < 0)
        return nullptr;
    return spread()->sheet().cell(r, c);
}

string_t SpreadCellObject::tag() const {
    const SpreadCell* c = cellRef();
    return c ? c->tag() : string_t();
}

string_t SpreadCellObject::comment() const {
    const SpreadCell* c = cellRef();
    return c ? c->comment() : string_t();
}

string_t SpreadCellObject::html() const {
    const SpreadCell* c = cellRef();
    return c ? c->html() : string_t();
}

string_t SpreadCellObject::formula() const {
    const SpreadCell* c = cellRef();
    if (!c)
        return string_t();
    if (spread()->referenceStyle() != constants::REFERENCESTYLE_R1C1)
        return c->formula();
    const SpreadFormula* parsed = c->parsedFormula();
    return parsed ? string_t(parsed->toR1C1Text()) : string_t();
}

// A text written to a cell that was never stored is kept: the cell is made for it.
void SpreadCellObject::setTag(const string_t& text) {
    if (SpreadCell* c = cell())
        c->setTag(text);
}

void SpreadCellObject::setComment(const string_t& text) {
    SpreadCell* c = cell();
    if (!c)
        return;
    c->setComment(text);
    spread()->regSyncUpdate();
}

void SpreadCellObject::setFormula(const string_t& text) {
    const Reference::Local<SpreadObject> s = spread();
    warnPastTheSheet("formula");
    const std::int64_t r = sheetRow(), c = sheetColumn();
    s->setFormula(r, c, text, false);
    s->updateFormulaValue(r, c, true);
    s->updateDependency(r, c, false);
}

void SpreadCellObject::setHtml(const string_t& text) {
    SpreadCell* c = cell();
    if (!c)
        return;
    const Reference::Local<SpreadObject> s = spread();
    s->setFormula(sheetRow(), sheetColumn(), string_t(), false);
    c->setHtml(text);
    s->updateDependency(sheetRow(), sheetColumn(), false);
}

Variant SpreadCellObject::cellValue() const {
    const SpreadCell* c = typicalCell();
    return c ? Variant(c->cellValue()) : Variant();
}

std::int64_t SpreadCellObject::dataType() const {
    const SpreadCell* c = cellRef();
    return c ? c->dataType() : 0;
}

std::int64_t SpreadCellObject::errorType() const {
    const SpreadCell* c = cellRef();
    return c ? c->errorType() : 0;
}

bool SpreadCellObject::isError() const {
    const SpreadCell* c = cellRef();
    return c && c->isError();
}

void SpreadCellObject::onCloning(IJEXObject& target) const {
    SpreadRangeObject::onCloning(target);
    (void)dynamic_cast<SpreadCellObject&>(target);
}

Variant SpreadCellObject::fncActivate(std::vector<Variant>&&) {
    spread()->activateCell(range().topLeft());
    return Variant();
}

Variant SpreadCellObject::fncEnsureVisible(std::vector<Variant>&& args) {
    const Reference::Local<SpreadObject> s = spread();
    const std::int64_t position = args.empty() ? 0 : args[0].toInteger();
    const std::int64_t r = sheetRow(), c = sheetColumn();
    JEXSpreadView* view = s->view();
    if (!view || r < 0 || c < 0 || position < 0 || position > 9)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    s->doSync();
    if (position == 0) {
        view->scrollToIndex(s->model()->index(int(r), int(c)), QAbstractItemView::EnsureVisible, false);
        return Variant();
    }
    const bool top = position <= 3, bottom = position >= 7;
    const bool left = position % 3 == 1, right = position % 3 == 0;
    view->ensureVisible(int(r), int(c), top, bottom, left, right);
    return Variant();
}

Variant SpreadCellObject::fncGetStyleType(std::vector<Variant>&&) const {
    const Reference::Local<SpreadObject> s = spread();
    const std::int64_t r = sheetRow(), c = sheetColumn();
    if (r < 0 || c < 0)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    constants::CellType type = constants::Text;
    symbol_t subType;
    s->sheet().cellStyleCellTypeSubType(r, c, type, subType);
    string_t name(cellStyleTypeName(type));
    if (!subType.str().empty())
        name += string_t(u":") + subType.str();
    return cellText(name);
}

Variant SpreadCellObject::fncReCalc(std::vector<Variant>&&) {
    const Reference::Local<SpreadObject> s = spread();
    s->updateFormulaValue(sheetRow(), sheetColumn(), true);
    return Variant();
}

} // namespace jex::objects::spread
