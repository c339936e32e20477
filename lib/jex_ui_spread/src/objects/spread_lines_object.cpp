// The common part of the row and column script classes: their declaration and binding, and the
// line settings read from the first line and written to every line.

#include <jex_ui_spread/objects/spread_lines_object.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_line.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_column_object.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_row_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include "spread_range_declaration.h"

#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/font_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/objects/builtin_integer_range_iterator_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <utility>

namespace jex::objects::spread {
namespace {

using core::declareMethod;
using core::signature;
using core::sym;

constexpr PropertyModifier kLineRO = PropertyModifier::Readable;
constexpr PropertyModifier kLineRW = PropertyModifier::Readable | PropertyModifier::Writable;
constexpr PropertyModifier kLineColor = kLineRW | PropertyModifier::DisableSetterTypeCast;

SpreadLinesObject& linesOf(IJEXObject* object) {
    return *dynamic_cast<SpreadLinesObject*>(object);
}

PropertySpec lineProperty(ApiInfo api, const char16_t* name, PropertyModifier modifiers, const char16_t* type,
                          Validator validator = Validator(), const char16_t* candidates = nullptr) {
    const auto length = [](const char16_t* text) { return std::char_traits<char16_t>::length(text); };
    return PropertySpec(api, symbol_t(string_t(name)), modifiers, TypeInfo::fromStringLiteral(type, length(type)),
                        std::move(validator),
                        candidates ? CandidateInfo::fromStringLiteral(candidates, length(candidates))
                                   : std::vector<CandidateInfo>());
}

ConstantSpec lineConstant(ApiInfo api, const char16_t* name, std::int64_t value) {
    return ConstantSpec(api, symbol_t(string_t(name)), Primitive::Integer(value));
}

// The line's own setting, or the fresh line's for none.
template <class T>
T lineSetting(const SpreadLine* line, T (*read)(const SpreadLine&), T fallback) {
    return line ? read(*line) : fallback;
}

} // namespace

SpreadLinesObject::SpreadLinesObject(ActorContext& context, const Class& cls, const symbol_t& name, bool rows)
    : SpreadRangeObject(context, cls, name), mRows(rows) {}

SpreadLinesObject::~SpreadLinesObject() = default;

// --- declaration and binding

ClassSpec SpreadLinesObject::lineClassSpec(const char16_t* name, bool rows) {
    const ApiInfo a1(1), a2(2), a5(5), a7(7);
    std::vector<PropertySpec> properties{
        lineProperty(a2, u"autoMerge", kLineRW, u"int", Validator::Range(std::int64_t(0), std::int64_t(2)), u"enum:AutoMerge"),
        lineProperty(a1, u"tag", kLineRW, u"_any"),
        lineProperty(a1, u"id", kLineRW, u"str"),
        lineProperty(a1, u"length", kLineRO, u"int"),
        lineProperty(ApiInfo(1, 7), u"lock", kLineRW, u"bool"),
        lineProperty(ApiInfo::hidden(7), u"lock", kLineRW, u"bool"),
        lineProperty(a7, u"defaultLock", kLineRW, u"bool"),
        lineProperty(a1, u"resizable", kLineRW, u"bool"),
        lineProperty(a1, u"style", kLineRW, u"JEX::Common::Spread::SpreadStyle ?"),
    };
    if (!rows)
        properties.push_back(lineProperty(a1, u"sortable", kLineRW, u"bool"));
    properties.push_back(lineProperty(a1, u"visible", kLineRW, u"bool"));
    properties.push_back(lineProperty(a1, rows ? u"height" : u"width", kLineRW, u"int", Validator::GreaterEqual(std::int64_t(0))));
    properties.push_back(lineProperty(a1, u"title", kLineRW, u"str"));
    properties.push_back(lineProperty(a2, u"titleFont", kLineRW, u"Font"));
    properties.push_back(lineProperty(a2, u"titleFgColor", kLineColor, u"Color"));
    properties.push_back(lineProperty(a7, u"displayStyle", kLineRW, u"int", Validator::Range(std::int64_t(0), std::int64_t(4)), u"enum:DisplayStyle"));
    if (rows)
        properties.push_back(lineProperty(a5, u"selected", kLineRW, u"bool"));
    const MethodModifier subscript = MethodModifier::Operator | MethodModifier::DisablePropagation | MethodModifier::Constant;
    std::vector<MethodSpec> methods{
        declareMethod(ApiInfo::hidden(1), u"<iterator>", MethodModifier::Constant, signature(u"iter ()")),
        rows ? declareMethod(a1, u"[]", subscript, signature(u"JEX::Common::Spread::SpreadRow? (int index)"))
             : declareMethod(a1, u"[]", subscript, signature(u"JEX::Common::Spread::SpreadColumn? (int index)")),
        rows ? declareMethod(a1, u"autoFit", MethodModifier::Constant, signature(u"void ([int maxHeight])"))
             : declareMethod(a1, u"autoFit", MethodModifier::Constant, signature(u"void ([int maxWidth])")),
    };
    std::vector<EnumSpec> enums{
        EnumSpec(a2, sym(u"AutoMerge"), EnumType::Enum,
                 {lineConstant(a2, u"AUTOMERGE_NONE", 0), lineConstant(a2, u"AUTOMERGE_ALWAYS", 1),
                  lineConstant(a2, u"AUTOMERGE_RESTRICTED", 2)}),
        EnumSpec(a7, sym(u"DisplayStyle"), EnumType::Enum,
                 {lineConstant(a7, u"DISPLAY_NORMAL", 0), lineConstant(a7, u"DISPLAY_MULTILINE", 3)}),
    };
    return ClassSpec(a1, qname_t::fromString(string_t(name)),
                     qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadRange")), {},
                     ClassFeature::AccessorClass | ClassFeature::Indirect, enums, {}, {}, properties, methods, {},
                     symbol_t(), {});
}

void SpreadLinesObject::bindLineMembers(Class& cls, bool rows) {
    using L = SpreadLinesObject;
    const TypeInfo I = TypeInfo::Integer(false), B = TypeInfo::Boolean(false), U = TypeInfo::Unspecified();
    const auto property = [&cls](const char16_t* name, ApiVersion since, Property::Getter get, Property::Setter set,
                                 TypeInfo type) {
        cls.registerMemberProperty(symbol_t(string_t(name)), since, std::move(get), std::move(set), type,
                                   NodeType::Normal, -1);
    };
    const auto integer = [&](const char16_t* name, ApiVersion since, std::int64_t (L::*get)() const,
                             void (L::*set)(std::int64_t)) {
        property(
            name, since, [get](IJEXObject* o) { return Variant(Primitive::Integer((linesOf(o).*get)())); },
            [set](IJEXObject* o, Variant&& v) { (linesOf(o).*set)(v.toPrimitive().toInteger()); }, I);
    };
    const auto boolean = [&](const char16_t* name, ApiVersion since, bool (L::*get)() const, void (L::*set)(bool)) {
        property(
            name, since, [get](IJEXObject* o) { return Variant(Primitive::Boolean((linesOf(o).*get)())); },
            [set](IJEXObject* o, Variant&& v) { (linesOf(o).*set)(v.toBoolean()); }, B);
    };
    const auto text = [&](const char16_t* name, string_t (L::*get)() const, void (L::*set)(const string_t&)) {
        property(
            name, 1, [get](IJEXObject* o) { return Variant(Primitive::String((linesOf(o).*get)())); },
            [set](IJEXObject* o, Variant&& v) { (linesOf(o).*set)(std::move(v).toString()); }, TypeInfo::String(false));
    };
    integer(u"autoMerge", 2, &L::autoMerge, &L::setAutoMerge);
    property(
        u"tag", 1, [](IJEXObject* o) { return Variant(linesOf(o).tag()); },
        [](IJEXObject* o, Variant&& v) { linesOf(o).setTag(v.toPrimitive()); }, U);
    text(u"id", &L::id, &L::setId);
    property(u"length", 1, [](IJEXObject* o) { return Variant(Primitive::Integer(linesOf(o).length())); }, {}, U);
    for (const ApiVersion since : {ApiVersion(1), ApiVersion(7)})
        boolean(u"lock", since, &L::lock, &L::setLock);
    boolean(u"defaultLock", 7, &L::defaultLockValue, &L::setDefaultLockValue);
    boolean(u"resizable", 1, &L::resizable, &L::setResizable);
    property(
        u"style", 1,
        [](IJEXObject* o) {
            L& lines = linesOf(o);
            // Reading the style may make one and marks the sheet: not while the stack is digested.
            if (lines.context().isStackDigestMode())
                return Variant();
            return SpreadStyleObject::toVariant(lines.style());
        },
        [](IJEXObject* o, Variant&& v) { linesOf(o).setStyle(SpreadStyleObject::referencedBy(v)); },
        U);
    if (!rows)
        boolean(u"sortable", 1, &L::sortable, &L::setSortable);
    boolean(u"visible", 1, &L::visible, &L::setVisible);
    property(
        rows ? u"height" : u"width", 1, [](IJEXObject* o) { return Variant(Primitive::Integer(linesOf(o).size())); },
        [](IJEXObject* o, Variant&& v) { linesOf(o).setSize(v.toInteger()); }, I);
    text(u"title", &L::title, &L::setTitle);
    property(
        u"titleFont", 2,
        [](IJEXObject* o) { return Variant(ui::FontObject::fromQFont(o->context(), linesOf(o).titleFont())); },
        [](IJEXObject* o, Variant&& v) { linesOf(o).setTitleFont(ui::FontObject::convertToQFont(v)); }, U);
    property(
        u"titleFgColor", 2,
        [](IJEXObject* o) { return Variant(ui::ColorObject::fromQColor(o->context(), linesOf(o).titleFgColor())); },
        [](IJEXObject* o, Variant&& v) { linesOf(o).setTitleFgColor(ui::ColorObject::convertToQColor(v)); }, U);
    if (rows)
        property(
            u"selected", 5,
            [](IJEXObject* o) {
                L& lines = linesOf(o);
                return Variant(Primitive::Boolean(lines.spread()->rangeSelected(lines.range())));
            },
            [](IJEXObject* o, Variant&& v) {
                L& lines = linesOf(o);
                const Reference::Local<SpreadObject> s = lines.spread();
                s->setRangeSelected(lines.range(), v.toBoolean());
                s->regSyncUpdate();
                s->undoClear();
            },
            B);
    integer(u"displayStyle", 7, &L::displayStyle, &L::setDisplayStyle);
    const auto method = [&cls](const char16_t* name, Method::Invoker invoke) {
        cls.registerMemberMethod(symbol_t(string_t(name)), 1, std::move(invoke), NodeType::Normal, -1);
    };
    method(u"<iterator>",
           [](IJEXObject* o, std::vector<Variant>&& a) { return linesOf(o).fncCreateIterator(std::move(a)); });
    method(u"[]", [](IJEXObject* o, std::vector<Variant>&& a) { return linesOf(o).fncSubscGet(std::move(a)); });
    method(u"autoFit", [](IJEXObject* o, std::vector<Variant>&& a) { return linesOf(o).fncAutoFit(std::move(a)); });
}

// --- the lines

SpreadLine* SpreadLinesObject::line(const SpreadObject& spread, const SpreadIndex& index) const {
    SpreadSheet& sheet = const_cast<SpreadSheet&>(spread.sheet());
    return mRows ? sheet.editRow(index.row() - 1) : sheet.editColumn(index.column() - 1);
}

const SpreadLine* SpreadLinesObject::typicalLine() const {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadSheet& sheet = s->sheet();
    const SpreadIndex first = sheet.loopRange(range()).topLeft();
    return mRows ? sheet.row(first.row() - 1) : sheet.column(first.column() - 1);
}

void SpreadLinesObject::eachLine(const LineVisitor& visit) const {
    const Reference::Local<SpreadObject> s = spread();
    const IndexVisitor each = [&](const SpreadIndex& index) {
        if (SpreadLine* found = line(*s, index))
            visit(index, found);
    };
    if (mRows)
        eachRow(each);
    else
        eachColumn(each);
}

void SpreadLinesObject::updateLineSizes(SpreadObject& spread) const {
    if (mRows)
        spread.updateRowHeight(row1() - 1, row2() - 1);
    else
        spread.updateColumnWidth(column1() - 1, column2() - 1);
}

void SpreadLinesObject::updateHeader(SpreadObject& spread) const {
    if (mRows)
        spread.regSyncUpdateRowHeader();
    else
        spread.regSyncUpdateColumnHeader();
}

void SpreadLinesObject::afterTitleChange(SpreadObject& spread) const {
    const SpreadSheet& sheet = spread.sheet();
    if ((mRows ? sheet.rowHeader().width() : sheet.columnHeader().height()) == 0)
        updateHeader(spread);
    spread.regSyncUpdate();
    spread.undoClear();
}

// --- getters: the first line, or a fresh line's setting

std::int64_t SpreadLinesObject::length() const {
    const SpreadRange loop = loopRange();
    if (loop.isIndex())
        return 1;
    return std::max<std::int64_t>(0, mRows ? loop.row2() - loop.row1() + 1 : loop.column2() - loop.column1() + 1);
}

bool SpreadLinesObject::lock() const {
    return lineSetting<bool>(typicalLine(), [](const SpreadLine& l) { return l.lock(); }, SpreadLine::defaultLock);
}

bool SpreadLinesObject::defaultLockValue() const {
    return lineSetting<bool>(typicalLine(), [](const SpreadLine& l) { return l.defaultLockValue(); },
                             SpreadLine::defaultDefaultLock);
}

std::int64_t SpreadLinesObject::autoMerge() const {
    return lineSetting<std::int64_t>(typicalLine(), [](const SpreadLine& l) { return l.autoMerge(); },
                                     SpreadLine::defaultAutoMerge);
}

std::int64_t SpreadLinesObject::displayStyle() const {
    return lineSetting<std::int64_t>(typicalLine(), [](const SpreadLine& l) { return std::int64_t(l.displayStyle()); },
                                     SpreadLine::defaultDisplayStyle);
}

string_t SpreadLinesObject::id() const {
    return lineSetting<string_t>(typicalLine(), [](const SpreadLine& l) { return l.id(); }, SpreadLine::defaultId);
}

Primitive SpreadLinesObject::tag() const {
    return lineSetting<Primitive>(typicalLine(), [](const SpreadLine& l) { return l.tag(); }, SpreadLine::defaultTag);
}

bool SpreadLinesObject::resizable() const {
    return lineSetting<bool>(typicalLine(), [](const SpreadLine& l) { return l.resizable(); },
                             SpreadLine::defaultResizable);
}

bool SpreadLinesObject::sortable() const {
    return lineSetting<bool>(typicalLine(), [](const SpreadLine& l) { return l.sortable(); },
                             SpreadLine::defaultSortable);
}

bool SpreadLinesObject::visible() const {
    return lineSetting<bool>(typicalLine(), [](const SpreadLine& l) { return l.visible(); }, SpreadLine::defaultVisible);
}

std::int64_t SpreadLinesObject::size() const {
    return lineSetting<std::int64_t>(typicalLine(), [](const SpreadLine& l) { return l.size(); },
                                     SpreadLine::defaultSize);
}

string_t SpreadLinesObject::title() const {
    return lineSetting<string_t>(typicalLine(), [](const SpreadLine& l) { return l.title(); },
                                 SpreadLine::defaultTitle);
}

QColor SpreadLinesObject::titleFgColor() const {
    return lineSetting<QColor>(typicalLine(), [](const SpreadLine& l) { return l.titleFgColor(); },
                               SpreadLine::defaultTitleFgColor);
}

QFont SpreadLinesObject::titleFont() const {
    const SpreadLine* first = typicalLine();
    if (first && first->titleFontAssigned())
        return first->titleFont();
    return spread()->font();
}

// The first line's style object, made on the first read; changes to it reach that line.
Reference::Local<SpreadStyleObject> SpreadLinesObject::style() const {
    const Reference::Local<SpreadObject> s = spread();
    SpreadSheet& sheet = s->sheet();
    const SpreadIndex first = sheet.loopRange(range()).topLeft();
    SpreadLine* typical = line(*s, first);
    if (!typical)
        return {};
    if (!typical->style())
        typical->setStyle(
            SpreadStyleObject::CStrongRef(*s, SpreadStyleObject::createObject(s->context(), constants::None, {})));
    if (mRows)
        sheet.invalidateCellStyleCache(first.row() - 1, -1);
    else
        sheet.invalidateCellStyleCache(-1, first.column() - 1);
    s->regSyncUpdate();
    return typical->style();
}

// --- setters: every line, then the sheet's refreshes

void SpreadLinesObject::setAutoMerge(std::int64_t value) {
    eachLine([value](const SpreadIndex&, SpreadLine* l) { l->setAutoMerge(value); });
    const Reference::Local<SpreadObject> s = spread();
    s->sheet().invalidateAutoMergeCache(-1, -1);
    s->regSyncUpdate();
    s->undoClear();
}

// The look changes; the undo history stays.
void SpreadLinesObject::setDisplayStyle(std::int64_t value) {
    eachLine([value](const SpreadIndex&, SpreadLine* l) { l->setDisplayStyle(std::uint8_t(value)); });
    spread()->regSyncUpdate();
}

void SpreadLinesObject::setId(const string_t& value) {
    eachLine([&value](const SpreadIndex&, SpreadLine* l) { l->setId(value); });
    undoClear();
}

void SpreadLinesObject::setTag(const Primitive& value) {
    eachLine([&value](const SpreadIndex&, SpreadLine* l) { l->setTag(value); });
    undoClear();
}

// The line's own flag only; the cells keep their locks.
void SpreadLinesObject::setLock(bool value) {
    eachLine([value](const SpreadIndex&, SpreadLine* l) { l->setLock(value); });
    const Reference::Local<SpreadObject> s = spread();
    s->checkEditLocked();
    s->undoClear();
}

// Every cell of the lines gets the lock; cells never used stay unstored, since a new cell takes
// its lock from its lines.
void SpreadLinesObject::setDefaultLockValue(bool value) {
    eachLine([value](const SpreadIndex&, SpreadLine* l) { l->setDefaultLockValue(value); });
    const Reference::Local<SpreadObject> s = spread();
    SpreadSheet& sheet = s->sheet();
    const SpreadRange loop = sheet.loopRange(range());
    if (loop.isIndex()) {
        if (SpreadCell* cell = sheet.cell(loop.topLeft()))
            cell->setLock(value);
    } else if (mRows) {
        sheet.setLinesDefaultLock(true, loop.row1() - 1, loop.row2() - 1, value);
    } else {
        sheet.setLinesDefaultLock(false, loop.column1() - 1, loop.column2() - 1, value);
    }
    s->checkEditLocked();
    s->undoClear();
}

void SpreadLinesObject::setResizable(bool value) {
    eachLine([value](const SpreadIndex&, SpreadLine* l) { l->setResizable(value); });
    const Reference::Local<SpreadObject> s = spread();
    updateHeader(*s);
    s->undoClear();
}

void SpreadLinesObject::setSortable(bool value) {
    eachLine([value](const SpreadIndex&, SpreadLine* l) { l->setSortable(value); });
    const Reference::Local<SpreadObject> s = spread();
    s->regSyncUpdate();
    s->undoClear();
}

void SpreadLinesObject::setTitle(const string_t& value) {
    eachLine([&value](const SpreadIndex&, SpreadLine* l) { l->setTitle(value); });
    afterTitleChange(*spread());
}

void SpreadLinesObject::setTitleFont(const QFont& value) {
    eachLine([&value](const SpreadIndex&, SpreadLine* l) {
        l->setTitleFont(value);
        l->setTitleFontAssigned(true);
    });
    afterTitleChange(*spread());
}

void SpreadLinesObject::setTitleFgColor(const QColor& value) {
    eachLine([&value](const SpreadIndex&, SpreadLine* l) { l->setTitleFgColor(value); });
    const Reference::Local<SpreadObject> s = spread();
    s->regSyncUpdate();
    s->undoClear();
}

void SpreadLinesObject::setSize(std::int64_t value) {
    eachLine([value](const SpreadIndex&, SpreadLine* l) { l->setSize(value); });
    const Reference::Local<SpreadObject> s = spread();
    updateLineSizes(*s);
    s->regSyncUpdate();
    s->undoClear();
}

void SpreadLinesObject::setVisible(bool value) {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadIndex active = s->sheet().activeCellIndex();
    const std::int64_t activeLine = mRows ? active.row() : active.column();
    bool activeHidden = false;
    eachLine([&](const SpreadIndex& index, SpreadLine* l) {
        l->setVisible(value);
        if (!value && (mRows ? index.row() : index.column()) == activeLine)
            activeHidden = true;
    });
    updateLineSizes(*s);
    if (activeHidden && !s->operationModeAllowNoSelection())
        moveActiveOffHiddenLine(*s, activeLine);
    s->regSyncUpdate();
    s->undoClear();
}

// Four passes, each ending at its first match: a visible line after the hidden one whose cell
// on the active line is selected, then one before it, then any visible line after it, then
// before it. With none, the active cell stays.
void SpreadLinesObject::moveActiveOffHiddenLine(SpreadObject& spread, std::int64_t hiddenLine) const {
    const SpreadSheet& sheet = spread.sheet();
    const SpreadIndex active = sheet.activeCellIndex();
    const std::int64_t count = mRows ? spread.maxRows() : spread.maxColumns();
    const auto at = [&](std::int64_t l) {
        return mRows ? SpreadIndex(l, active.column()) : SpreadIndex(active.row(), l);
    };
    const auto shown = [&](std::int64_t l) {
        const SpreadLine* found = mRows ? sheet.row(l - 1) : sheet.column(l - 1);
        return found && found->visible();
    };
    const auto selected = [&](std::int64_t l) { return shown(l) && sheet.selectedRanges().contain(at(l)); };
    std::int64_t found = -1;
    for (const bool needSelected : {true, false}) {
        for (std::int64_t l = hiddenLine + 1; found < 0 && l <= count; ++l)
            if (needSelected ? selected(l) : shown(l))
                found = l;
        for (std::int64_t l = hiddenLine - 1; found < 0 && l >= 1; --l)
            if (needSelected ? selected(l) : shown(l))
                found = l;
        if (found >= 0)
            break;
    }
    if (found >= 0)
        spread.activateCell(at(found));
}

// Each line gets a style object of its own, a copy of the given one; none clears them.
void SpreadLinesObject::setStyle(const Reference::Local<SpreadStyleObject>& style) {
    const Reference::Local<SpreadObject> s = spread();
    eachLine([&](const SpreadIndex&, SpreadLine* l) { l->setStyle(s->heldClone(style)); });
    s->sheet().invalidateCellStyleCache(loopRange());
    s->regSyncUpdate();
    s->undoClear();
}

// --- methods

Variant SpreadLinesObject::fncAutoFit(std::vector<Variant>&& args) const {
    const Reference::Local<SpreadObject> s = spread();
    std::int64_t maximum = mRows ? s->widget()->height() : s->widget()->width();
    if (args.size() == 1)
        maximum = args[0].toInteger();
    if (maximum < 0)
        return Variant();
    eachLine([&](const SpreadIndex& index, SpreadLine*) {
        if (mRows)
            s->autoFitRowHeight(index.row() - 1, maximum, 1);
        else
            s->autoFitColumnWidth(index.column() - 1, maximum, 1);
    });
    s->undoClear();
    return Variant();
}

// The offsets the subscript accepts, not line objects.
Variant SpreadLinesObject::fncCreateIterator(std::vector<Variant>&&) const {
    const std::int64_t end = length();
    return Variant(Reference::Local<IJEXObject>(
        Reference::Local<builtin::IntegerRangeIteratorObject>::make(context(), Reference::Local<IJEXObject>(self()), 0,
                                                                    end)));
}

// Read against the stored bounds, not cut to the sheet.
Variant SpreadLinesObject::fncSubscGet(std::vector<Variant>&& args) const {
    const std::int64_t index = args.empty() ? 0 : args[0].toInteger();
    const std::int64_t first = mRows ? row1() : column1(), last = mRows ? row2() : column2();
    const std::int64_t target = first + index;
    if (index < 0 || target > last)
        return Variant();
    const Reference::Local<SpreadObject> s = spread();
    if (mRows) {
        const Reference::Local<SpreadRowObject> row = s->createRangeRow();
        row->setRow(target, target);
        return Variant(row);
    }
    const Reference::Local<SpreadColumnObject> column = s->createRangeColumn();
    column->setColumn(target, target);
    return Variant(column);
}

} // namespace jex::objects::spread
