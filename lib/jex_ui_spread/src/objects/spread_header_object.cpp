// The header script class: the row or column header band's settings and its merged runs.

#include <jex_ui_spread/objects/spread_header_object.h>

#include <jex_ui_spread/extras/spread_header.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui/objects/color_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/assert.h>

#include <utility>

namespace jex::objects::spread {
namespace {

using core::constant;
using core::declareMethod;
using core::signature;
using core::sym;

constexpr const char16_t* kHeaderName = u"JEX::Common::Spread::SpreadHeader";
constexpr PropertyModifier kHeaderRW = PropertyModifier::Readable | PropertyModifier::Writable;
constexpr PropertyModifier kHeaderColor = kHeaderRW | PropertyModifier::DisableSetterTypeCast;

SpreadHeaderObject& headerOf(IJEXObject* object) {
    return *dynamic_cast<SpreadHeaderObject*>(object);
}

template <std::size_t N, std::size_t T>
PropertySpec headerProperty(ApiInfo api, const char16_t (&name)[N], PropertyModifier modifiers,
                            const char16_t (&type)[T], Validator validator, const char16_t* candidates) {
    return PropertySpec(api, sym(name), modifiers, TypeInfo::fromStringLiteral(type, T - 1), std::move(validator),
                        candidates ? CandidateInfo::fromStringLiteral(candidates, std::char_traits<char16_t>::length(candidates))
                                   : std::vector<CandidateInfo>());
}

[[noreturn]] void headerArgumentError(const char16_t* method) {
    throw exceptions::SYS::MethodAccess_InvalidArgs(qname_t::fromString(string_t(kHeaderName)),
                                                    symbol_t(string_t(method)));
}

} // namespace

SpreadHeaderObject::SpreadHeaderObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {}

SpreadHeaderObject::~SpreadHeaderObject() = default;

const ClassSpec& SpreadHeaderObject::spec() {
    static const ClassSpec spec = [] {
        const ApiInfo a1(1), a6(6);
        std::vector<PropertySpec> properties{
            headerProperty(a1, u"autoText", kHeaderRW, u"int", Validator::Range(std::int64_t(0), std::int64_t(2)), u"enum:AutoText"),
            headerProperty(a1, u"bgColor", kHeaderColor, u"Color", Validator(), nullptr),
            headerProperty(a1, u"fgColor", kHeaderColor, u"Color", Validator(), nullptr),
            headerProperty(a1, u"visible", kHeaderRW, u"bool", Validator(), nullptr),
            headerProperty(a1, u"width", kHeaderRW, u"int", Validator::GreaterEqual(std::int64_t(0)), nullptr),
            headerProperty(a1, u"height", kHeaderRW, u"int", Validator::GreaterEqual(std::int64_t(0)), nullptr),
            headerProperty(a6, u"verticalAlign", kHeaderRW, u"int", Validator::Range(std::int64_t(0), std::int64_t(4)), u"enum:VerticalAlign"),
        };
        const MethodModifier none = MethodModifier::None;
        std::vector<MethodSpec> methods{
            declareMethod(a1, u"merge", none, signature(u"void (int pos1, int pos2)")),
            declareMethod(a1, u"unMerge", none, signature(u"void (int pos)")),
            declareMethod(a1, u"getMergeIndex", none, signature(u"int (int pos)")),
            declareMethod(a1, u"getMergeCount", none, signature(u"int (int pos)")),
        };
        const auto since6 = [](const char16_t* name, std::int64_t value) {
            return ConstantSpec(ApiInfo(6), symbol_t(string_t(name)), Primitive::Integer(value));
        };
        std::vector<EnumSpec> enums{
            EnumSpec(a1, sym(u"AutoText"), EnumType::Enum,
                     {constant(u"AUTOTEXT_BLANK", 0), constant(u"AUTOTEXT_NUMBER", 1),
                      constant(u"AUTOTEXT_LETTERS", 2)}),
            EnumSpec(a6, sym(u"VerticalAlign"), EnumType::Enum,
                     {since6(u"ALIGN_STD", 0), since6(u"ALIGN_TOP", 1), since6(u"ALIGN_MIDDLE", 2),
                      since6(u"ALIGN_BOTTOM", 3)}),
        };
        return ClassSpec(a1, qname_t::fromString(string_t(kHeaderName)),
                         qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {},
                         ClassFeature::AccessorClass | ClassFeature::Indirect, enums, {}, {}, properties, methods, {},
                         symbol_t(), {});
    }();
    return spec;
}

std::unique_ptr<Class> SpreadHeaderObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<SpreadHeaderObject>::make(c, k, name));
        },
        {});
    using H = SpreadHeaderObject;
    const TypeInfo I = TypeInfo::Integer(false), B = TypeInfo::Boolean(false), U = TypeInfo::Unspecified();
    const auto integer = [&cls, I](const char16_t* name, ApiVersion since, std::int64_t (H::*get)() const,
                                   void (H::*set)(std::int64_t)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), since,
            [get](IJEXObject* o) { return Variant(Primitive::Integer((headerOf(o).*get)())); },
            [set](IJEXObject* o, Variant&& v) { (headerOf(o).*set)(v.toPrimitive().toInteger()); }, I, NodeType::Normal,
            -1);
    };
    const auto color = [&cls, U](const char16_t* name, QColor (H::*get)() const, void (H::*set)(const QColor&)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [get](IJEXObject* o) { return Variant(ui::ColorObject::fromQColor(o->context(), (headerOf(o).*get)())); },
            [set](IJEXObject* o, Variant&& v) { (headerOf(o).*set)(ui::ColorObject::convertToQColor(v)); }, U,
            NodeType::Normal, -1);
    };
    integer(u"autoText", 1, &H::autoText, &H::setAutoText);
    color(u"bgColor", &H::bgColor, &H::setBgColor);
    color(u"fgColor", &H::fgColor, &H::setFgColor);
    cls->registerMemberProperty(
        sym(u"visible"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(headerOf(o).visible())); },
        [](IJEXObject* o, Variant&& v) { headerOf(o).setVisible(v.toBoolean()); }, B, NodeType::Normal, -1);
    integer(u"width", 1, &H::width, &H::setWidth);
    integer(u"height", 1, &H::height, &H::setHeight);
    integer(u"verticalAlign", 6, &H::verticalAlign, &H::setVerticalAlign);
    cls->registerMemberMethod(
        sym(u"merge"), 1, [](IJEXObject* o, std::vector<Variant>&& a) { return headerOf(o).fncMerge(std::move(a)); },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"unMerge"), 1, [](IJEXObject* o, std::vector<Variant>&& a) { return headerOf(o).fncUnMerge(std::move(a)); },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"getMergeIndex"), 1,
        [](IJEXObject* o, std::vector<Variant>&& a) { return headerOf(o).fncGetMergeIndex(std::move(a)); },
        NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"getMergeCount"), 1,
        [](IJEXObject* o, std::vector<Variant>&& a) { return headerOf(o).fncGetMergeCount(std::move(a)); },
        NodeType::Normal, -1);
    return cls;
}

Reference::Local<SpreadHeaderObject> SpreadHeaderObject::make(const Reference::Local<SpreadObject>& spread,
                                                              Type type) {
    ActorContext& context = spread->context();
    Reference::Local<SpreadHeaderObject> header = Reference::Local<SpreadHeaderObject>::make(
        context, Class::getClassFromSpec(context, spec()), symbol_t());
    header->setSpread(spread);
    header->mType = type;
    return header;
}

void SpreadHeaderObject::setSpread(const Reference::Local<SpreadObject>& spread) {
    mSpread.assign(spread);
}

// A header object kept longer than its Spread reaches nothing: a script error, never a fault.
Reference::Local<SpreadObject> SpreadHeaderObject::spread() const {
    Reference::Local<SpreadObject> spread = mSpread.toLocal();
    if (!spread)
        throw exceptions::SYS::ObjectAccess_InvalidReference();
    return spread;
}

const SpreadHeader& SpreadHeaderObject::header() const {
    JEX_ASSERT_X(mType == Type::Row || mType == Type::Column, "mType == Type::Row || mType == Type::Column");
    const SpreadSheet& sheet = spread()->sheet();
    return mType == Type::Row ? sheet.rowHeader() : sheet.columnHeader();
}

SpreadHeader& SpreadHeaderObject::header() {
    update();
    return const_cast<SpreadHeader&>(std::as_const(*this).header());
}

void SpreadHeaderObject::update() {
    const Reference::Local<SpreadObject> s = spread();
    if (mType == Type::Row)
        s->regSyncUpdateRowHeader();
    else
        s->regSyncUpdateColumnHeader();
}

// --- properties: every setter empties the undo history, also when it ignores the value

std::int64_t SpreadHeaderObject::autoText() const {
    return header().autoText();
}

void SpreadHeaderObject::setAutoText(std::int64_t value) {
    SpreadHeader& band = header();
    band.setAutoText(value);
    const Reference::Local<SpreadObject> s = spread();
    if (mType == Type::Row)
        s->setRowHeaderWidth(std::int32_t(band.width()));
    else
        s->setColumnHeaderHeight(std::int32_t(band.height()));
    s->undoClear();
}

QColor SpreadHeaderObject::bgColor() const {
    return header().bgColor();
}

void SpreadHeaderObject::setBgColor(const QColor& value) {
    header().setBgColor(value);
    spread()->undoClear();
}

QColor SpreadHeaderObject::fgColor() const {
    return header().fgColor();
}

void SpreadHeaderObject::setFgColor(const QColor& value) {
    header().setFgColor(value);
    spread()->undoClear();
}

bool SpreadHeaderObject::visible() const {
    return header().visible();
}

void SpreadHeaderObject::setVisible(bool value) {
    header().setVisible(value);
    spread()->undoClear();
}

std::int64_t SpreadHeaderObject::width() const {
    return mType == Type::Row ? header().width() : 0;
}

void SpreadHeaderObject::setWidth(std::int64_t value) {
    const Reference::Local<SpreadObject> s = spread();
    if (mType == Type::Row) {
        header().setWidth(value);
        s->setRowHeaderWidth(std::int32_t(value));
    }
    s->undoClear();
}

std::int64_t SpreadHeaderObject::height() const {
    return mType == Type::Column ? header().height() : 0;
}

void SpreadHeaderObject::setHeight(std::int64_t value) {
    const Reference::Local<SpreadObject> s = spread();
    if (mType == Type::Column) {
        header().setHeight(value);
        s->setColumnHeaderHeight(std::int32_t(value));
    }
    s->undoClear();
}

std::int64_t SpreadHeaderObject::verticalAlign() const {
    return header().verticalAlignment();
}

void SpreadHeaderObject::setVerticalAlign(std::int64_t value) {
    header().setVerticalAlignment(std::uint8_t(value));
    spread()->undoClear();
}

// --- merged runs: positions count from 1 up to the band's line count

std::int64_t SpreadHeaderObject::mergeLine(const Variant& position, const char16_t* method) const {
    const Reference::Local<SpreadObject> s = spread();
    const std::int64_t lines = mType == Type::Row ? s->maxRows() : s->maxColumns();
    const std::int64_t p = position.toInteger();
    if (p < 1 || p > lines)
        headerArgumentError(method);
    return p - 1;
}

Variant SpreadHeaderObject::fncMerge(std::vector<Variant>&& args) {
    if (args.size() < 2)
        headerArgumentError(u"merge");
    const std::int64_t first = args[0].toInteger(), last = args[1].toInteger();
    const Reference::Local<SpreadObject> s = spread();
    const std::int64_t lines = mType == Type::Row ? s->maxRows() : s->maxColumns();
    if (first < 1 || first >= last || last > lines)
        headerArgumentError(u"merge");
    // A run that shares a line with another is refused before the band is marked for refresh.
    if (std::as_const(*this).header().merges().intersect(first - 1, last - 1) ||
        !header().merges().insert(first - 1, last - 1))
        headerArgumentError(u"merge");
    s->undoClear();
    return Variant();
}

Variant SpreadHeaderObject::fncUnMerge(std::vector<Variant>&& args) {
    if (args.empty())
        headerArgumentError(u"unMerge");
    const std::int64_t line = mergeLine(args[0], u"unMerge");
    if (std::as_const(*this).header().merges().getMergeCount(line) < 2 || !header().merges().erase(line))
        headerArgumentError(u"unMerge");
    spread()->undoClear();
    return Variant();
}

Variant SpreadHeaderObject::fncGetMergeIndex(std::vector<Variant>&& args) const {
    if (args.empty())
        headerArgumentError(u"getMergeIndex");
    return Variant(Primitive::Integer(header().merges().getMergeIndex(mergeLine(args[0], u"getMergeIndex")) + 1));
}

Variant SpreadHeaderObject::fncGetMergeCount(std::vector<Variant>&& args) const {
    if (args.empty())
        headerArgumentError(u"getMergeCount");
    return Variant(Primitive::Integer(header().merges().getMergeCount(mergeLine(args[0], u"getMergeCount"))));
}

} // namespace jex::objects::spread
