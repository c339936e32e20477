// The range's operations on itself as a whole: clearing, merging, selecting, borders, the
// merged area and the first and last usable cell, delimited text in and out, table copies and
// cells by address. The cell, row and column classes inherit them, and their errors name the
// range class.

#include <jex_ui_spread/objects/spread_range_object.h>

#include "spread_text_arguments.h"

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_cell_object.h>
#include <jex_ui_spread/objects/spread_object.h>
#include <jex_ui_spread/objects/spread_style_object.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jex_ui/objects/color_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <jex/logging/log.h>

#include <QHeaderView>
#include <QTextStream>

namespace jex::objects::spread {

namespace {

constexpr std::int64_t kClearValue = 1, kClearStyle = 2;
constexpr std::int64_t kBorderTop = 1, kBorderBottom = 2, kBorderLeft = 4, kBorderRight = 8, kBorderHorizontal = 16,
                       kBorderVertical = 32, kBorderFrame = 15;
constexpr std::int64_t kSelectContain = 1, kSelectPartial = 2;

[[noreturn]] void refusedBy(const char16_t* member) {
    throw exceptions::SYS::MethodAccess_InvalidArgs(qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadRange")),
                                                    symbol_t(string_t(member)));
}

IJEXTableObject* tableOf(const std::vector<Variant>& args) {
    return !args.empty() && args[0].isReference() ? dynamic_cast<IJEXTableObject*>(args[0].object()) : nullptr;
}

// The style bits of one side: colour and line type.
enum Side { Top, Bottom, Left, Right };
constexpr SpreadStyleBit kColorBit[] = {STYLE_TOPBORDERCOLOR, STYLE_BOTTOMBORDERCOLOR, STYLE_LEFTBORDERCOLOR,
                                        STYLE_RIGHTBORDERCOLOR};
constexpr SpreadStyleBit kIndexBit[] = {STYLE_TOPBORDERINDEX, STYLE_BOTTOMBORDERINDEX, STYLE_LEFTBORDERINDEX,
                                        STYLE_RIGHTBORDERINDEX};

bool isOrDerivesFrom(const Class& cls, const Class& base) {
    for (const Class* k = &cls;; k = &k->super()) {
        if (k == &base)
            return true;
        if (!k->hasSuper())
            return false;
    }
}

// The sub-type a style names itself, empty when it names none.
symbol_t ownSubType(const SpreadStyleObject& style) {
    return style.isSpecifiedSubType() ? style.styleSubType() : symbol_t();
}

constants::CellType ownCellType(const SpreadStyleObject& style) {
    return style.isSpecifiedCellType() ? style.cellType() : constants::None;
}

// Whether the lines first..last (0-based) of a header can be seen past the frozen ones, whole
// or, with `partial`, in part.
bool linesInView(const QHeaderView& header, std::int64_t frozen, std::int64_t first, std::int64_t last,
                 std::int64_t viewport, bool partial) {
    if (last < frozen)
        return true;
    const auto span = [&header](std::int64_t from, std::int64_t to) {
        std::int64_t sum = 0;
        for (std::int64_t k = from; k < to; ++k)
            sum += header.sectionSize(int(k));
        return sum;
    };
    const std::int64_t x1 = span(frozen, std::max(first, frozen));
    const std::int64_t x2 = span(frozen, last);
    const std::int64_t w = header.sectionSize(int(last));
    const std::int64_t offset = header.offset();
    const std::int64_t room = viewport - span(0, frozen);
    const std::int64_t end = room < 0 ? offset : offset + room;
    if (partial)
        return !(x2 + w < offset || x1 > end);
    return x1 >= offset && x2 + w <= end;
}

} // namespace

Variant SpreadRangeObject::fncClear(std::vector<Variant>&& args) {
    const Reference::Local<SpreadObject> s = spread();
    undoClear();
    const std::int64_t flag = args.empty() ? kClearValue : std::int64_t(std::uint8_t(args[0].toInteger()));
    SpreadSheet& sheet = s->sheet();
    // A cell never made holds nothing to clear; the made ones are listed before any changes.
    std::vector<SpreadIndex> made;
    eachStoredCell([&made](const SpreadIndex& index, SpreadCell*) { made.push_back(index); });
    for (const SpreadIndex& index : made) {
        if (flag & kClearValue) {
            // A formula left behind would compute the value again.
            s->setFormula(index.row() - 1, index.column() - 1, string_t(), false);
            sheet.cell(index)->setValue(Primitive::Null());
        }
        if (flag & kClearStyle)
            sheet.cell(index)->setStyle(SpreadStyleObject::CStrongRef());
    }
    s->clearLastSort(UNDOPUSH_CLEAR);
    sheet.invalidateAutoMergeCache(loopRange());
    sheet.invalidateCellStyleCache(mRange);
    s->updateDependency(mRange, false);
    s->regSyncUpdate();
    return Variant();
}

// Each cell's own style takes the given one: a style of the same class or a base class lays its
// settings over it (in a new object when it brings another sub-type), a style of a derived class
// replaces it by a copy filled in from it; styles of unrelated classes leave the cell alone.
Variant SpreadRangeObject::fncAppendStyle(std::vector<Variant>&& args) {
    const Reference::Local<SpreadObject> s = spread();
    undoClear();
    if (args[0].isNull() || (args[0].isReference() && !args[0].object()))
        return Variant();
    auto* given = args[0].isReference() ? dynamic_cast<SpreadStyleObject*>(args[0].object()) : nullptr;
    if (!given)
        refusedBy(u"appendStyle");
    const Reference::Local<SpreadStyleObject> style(given->handleId());
    const symbol_t givenSubType = ownSubType(*given);
    SpreadSheet& sheet = s->sheet();
    each([&](const SpreadIndex& index) {
        const Reference::Local<SpreadStyleObject> current = s->style(index.row() - 1, index.column() - 1);
        if (!current)
            return;
        const symbol_t currentSubType = ownSubType(*current);
        Reference::Local<SpreadStyleObject> made;
        if (isOrDerivesFrom(current->cls(), given->cls())) {
            if (givenSubType.empty() || givenSubType == currentSubType) {
                current->assignSpecified(style);
                return;
            }
            made = SpreadStyleObject::createObject(s->context(), ownCellType(*current), givenSubType);
            made->assignSpecified(current);
            made->assignSpecified(style);
        } else if (isOrDerivesFrom(given->cls(), current->cls())) {
            if (givenSubType.empty() && !currentSubType.empty()) {
                made = SpreadStyleObject::createObject(s->context(), ownCellType(*given), currentSubType);
                made->assignSpecified(style);
            } else {
                made = given->clone().cast<SpreadStyleObject>();
            }
            made->assignUnspecified(current);
        } else {
            return;
        }
        sheet.cell(index.row() - 1, index.column() - 1)->setStyle(SpreadStyleObject::CStrongRef(*s, made));
    });
    sheet.invalidateCellStyleCache(mRange);
    s->regSyncUpdate();
    return Variant();
}

Variant SpreadRangeObject::fncIsVisible(std::vector<Variant>&& args) const {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadObject::View* view = s->view();
    if (!view)
        return Variant(Primitive::Boolean(false));
    if (mRange.row1() < 0 || mRange.column1() < 0)
        return Variant(Primitive::Boolean(true));
    const bool partial = args.empty() || args[0].toBoolean();
    const SpreadRange bounds = mRange.block();
    const SpreadSheet& sheet = s->sheet();
    const bool visible =
        linesInView(*view->horizontalHeader(), sheet.lockColumns(), bounds.column1() - 1, bounds.column2() - 1,
                    view->viewport()->width(), partial) &&
        linesInView(*view->verticalHeader(), sheet.lockRows(), bounds.row1() - 1, bounds.row2() - 1,
                    view->viewport()->height(), partial);
    return Variant(Primitive::Boolean(visible));
}

Variant SpreadRangeObject::fncMerge(std::vector<Variant>&&) {
    const Reference::Local<SpreadObject> s = spread();
    undoClear();
    if (!s->merge(loopRange()))
        refusedBy(u"merge");
    return Variant();
}

Variant SpreadRangeObject::fncUnMerge(std::vector<Variant>&&) {
    const Reference::Local<SpreadObject> s = spread();
    undoClear();
    if (!s->unMerge(loopRange()))
        refusedBy(u"unMerge");
    return Variant();
}

Variant SpreadRangeObject::fncGetMergeArea(std::vector<Variant>&&) const {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadMerge& merges = s->sheet().getMerges();
    const auto area = merges.contain(loopRange());
    if (area == merges.end())
        return Variant(Primitive::Null());
    const Reference::Local<SpreadRangeObject> range = s->createRange();
    range->setRange(*area);
    return Variant(range);
}

Variant SpreadRangeObject::fncGetFirstValidCell(std::vector<Variant>&&) const {
    const Variant cell = spread()->validCell(loopRange(), false);
    return cell.isVoid() ? Variant(Primitive::Null()) : cell;
}

Variant SpreadRangeObject::fncGetLastValidCell(std::vector<Variant>&&) const {
    const Variant cell = spread()->validCell(loopRange(), true);
    return cell.isVoid() ? Variant(Primitive::Null()) : cell;
}

Variant SpreadRangeObject::fncIsSelected(std::vector<Variant>&& args) const {
    const SpreadRangeArray& selected = spread()->sheet().selectedRanges();
    const std::int64_t type = args.empty() ? 0 : args[0].toInteger();
    bool answer = false;
    if (type == kSelectContain)
        answer = selected.contain(mRange);
    else if (type == kSelectPartial)
        answer = selected.intersect(mRange);
    else
        answer = selected.size() == 1 && selected.front() == mRange;
    return Variant(Primitive::Boolean(answer));
}

Variant SpreadRangeObject::fncSelect(std::vector<Variant>&&) {
    const Reference::Local<SpreadObject> s = spread();
    SpreadSheet& sheet = s->sheet();
    if (sheet.getMerges().cross(mRange))
        return Variant(Primitive::Boolean(false));
    sheet.setSelectedRanges(SpreadRangeArray(mRange));
    // Whole rows or columns start at their first cell inside the sheet.
    s->setActiveCellIndex(sheet.loopRange(mRange).topLeft());
    s->updateSelectionToWidget(true);
    s->updateActiveToWidget();
    return Variant(Primitive::Boolean(true));
}

Variant SpreadRangeObject::fncSetBorderColor(std::vector<Variant>&& args) {
    undoClear();
    const QColor color = ui::ColorObject::convertToQColor(args[0]);
    const std::int64_t flags = args.size() == 2 ? args[1].toInteger() : kBorderFrame;
    Log::v(LogType::ClsLib, [flags](QTextStream& s) { s << "fncSetBorderColor flags=" << flags; });
    const SpreadThemeColor theme(color);
    static void (SpreadStyle::*const setters[])(const SpreadThemeColor&) = {
        &SpreadStyle::setTopBorderColor, &SpreadStyle::setBottomBorderColor, &SpreadStyle::setLeftBorderColor,
        &SpreadStyle::setRightBorderColor};
    // The setter is read out of the table before the call: read in the call, gcc (with the
    // sanitizers' instrumentation) takes the side for one that may be uninitialized.
    setBorder(flags, [&theme](SpreadStyle& style, int side) {
        const auto setter = setters[side];
        (style.*setter)(theme);
    }, true);
    return Variant();
}

Variant SpreadRangeObject::fncSetBorderIndex(std::vector<Variant>&& args) {
    undoClear();
    const std::int64_t type = std::uint8_t(args[0].toInteger());
    const std::int64_t flags = args.size() == 2 ? args[1].toInteger() : kBorderFrame;
    if (flags == 0)
        return Variant();
    static void (SpreadStyle::*const setters[])(std::int64_t) = {
        &SpreadStyle::setTopBorderIndex, &SpreadStyle::setBottomBorderIndex, &SpreadStyle::setLeftBorderIndex,
        &SpreadStyle::setRightBorderIndex};
    setBorder(flags, [type](SpreadStyle& style, int side) {
        const auto setter = setters[side];
        (style.*setter)(type);
    }, false);
    return Variant();
}

// Each cell's sides chosen by the flags (the outer ones by their own flag, the inner ones by
// the horizontal or vertical flag) get the setting; the facing sides of the cells just outside
// the range give theirs up, so that the neighbour does not draw another line there.
void SpreadRangeObject::setBorder(std::int64_t flags, const std::function<void(SpreadStyle&, int)>& set,
                                  bool colors) const {
    const Reference::Local<SpreadObject> s = spread();
    SpreadSheet& sheet = s->sheet();
    const SpreadRange loop = sheet.loopRange(mRange);
    if (flags != 0) {
        loop.each([&](const SpreadIndex& i) {
            const std::int64_t r = i.row(), c = i.column();
            const bool sides[] = {
                (flags & (r == loop.row1() ? kBorderTop : kBorderHorizontal)) != 0,
                (flags & (r == loop.row2() ? kBorderBottom : kBorderHorizontal)) != 0,
                (flags & (c == loop.column1() ? kBorderLeft : kBorderVertical)) != 0,
                (flags & (c == loop.column2() ? kBorderRight : kBorderVertical)) != 0,
            };
            if (!(sides[Top] || sides[Bottom] || sides[Left] || sides[Right]))
                return;
            const Reference::Local<SpreadStyleObject> style = s->style(r - 1, c - 1);
            if (!style)
                return;
            for (int side = Top; side <= Right; ++side)
                if (sides[side])
                    set(style->style(), side);
        });
        const auto giveUp = [&](std::int64_t r, std::int64_t c, Side side) {
            if (const Reference::Local<SpreadStyleObject> style = sheet.styleRef(r - 1, c - 1))
                style->style().clearSpecified(styleMask(colors ? kColorBit[side] : kIndexBit[side]));
        };
        for (std::int64_t c = loop.column1(); c <= loop.column2(); ++c) {
            if ((flags & kBorderTop) && loop.row1() > 1)
                giveUp(loop.row1() - 1, c, Bottom);
            if ((flags & kBorderBottom) && loop.row2() < s->maxRows())
                giveUp(loop.row2() + 1, c, Top);
        }
        for (std::int64_t r = loop.row1(); r <= loop.row2(); ++r) {
            if ((flags & kBorderLeft) && loop.column1() > 1)
                giveUp(r, loop.column1() - 1, Right);
            if ((flags & kBorderRight) && loop.column2() < s->maxColumns())
                giveUp(r, loop.column2() + 1, Left);
        }
    }
    sheet.invalidateCellStyleCache(mRange);
    s->regSyncUpdate();
}

Variant SpreadRangeObject::fncLoadText(std::vector<Variant>&& args) {
    const Reference::Local<SpreadObject> s = spread();
    undoClear();
    const TextArguments a = textArguments(context(), args);
    const string_t text = SpreadSheet::getStringFromReader(a.object);
    const SpreadSheet::LoadResult result =
        s->sheet().loadText(loopRange(), text, a.delimiters, a.flags & 1, a.flags & 2, a.flags & 4, false, false,
                            UNDOPUSH_CLEAR, std::int64_t(std::uint8_t(context().apiVersion())));
    raiseTextLoadRefusal(result);
    if (result.loaded) {
        s->updateDependency(result.range, false);
        s->calculateNow();
    }
    s->regSyncUpdateLines();
    s->regSyncUpdate();
    s->clearLastSort(UNDOPUSH_CLEAR);
    return Variant();
}

Variant SpreadRangeObject::fncSaveText(std::vector<Variant>&& args) const {
    const Reference::Local<SpreadObject> s = spread();
    const TextArguments a = textArguments(context(), args);
    s->sheet().saveText(context(), loopRange(), a.object, a.delimiters, a.flags & 4, a.flags & 8, a.flags & 16,
                        a.flags & 32);
    return Variant();
}

Variant SpreadRangeObject::fncInputOperator(std::vector<Variant>&& args) {
    undoClear();
    if (IJEXTableObject* table = tableOf(args)) {
        IJEXTableObject::copyTable(this, table);
        return Variant(LocalReference(self()));
    }
    return core::Object::fncInputOperator(std::move(args));
}

Variant SpreadRangeObject::fncOutputOperator(std::vector<Variant>&& args) const {
    if (IJEXTableObject* table = tableOf(args)) {
        IJEXTableObject::copyTable(table, this);
        return Variant(LocalReference(self()));
    }
    return core::Object::fncOutputOperator(std::move(args));
}

Variant SpreadRangeObject::fncSubscGet(std::vector<Variant>&& args) const {
    std::int64_t row = -1, column = -1;
    if (!SpreadIndex::columnRowToNumber(&row, &column, args[0].toString()) || row < mRange.row1() ||
        row > mRange.row2() || column < mRange.column1() || column > mRange.column2())
        return Variant(Primitive::Null());
    const Reference::Local<SpreadCellObject> cell = spread()->createRangeCell();
    cell->setRange(row, column);
    return Variant(cell);
}

} // namespace jex::objects::spread
