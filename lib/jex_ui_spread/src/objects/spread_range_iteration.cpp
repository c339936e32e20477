// How a range walks over its cells, and the script iterator over its addresses.

#include <jex_ui_spread/objects/spread_range_iterator_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>

#include <jex_ui_spread/objects/spread_object.h>

#include "spread_valid_walk.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/variant.h>

#include <algorithm>
#include <utility>

namespace jex::objects::spread {
namespace {

// The loop range, except that a single cell stays a single cell for the row and column walks.
SpreadRange walkedRange(const SpreadSheet& sheet, const SpreadRange& range) {
    return range.isIndex() ? range : sheet.loopRange(range);
}

} // namespace

void SpreadRangeObject::each(const IndexVisitor& visit) const {
    walkedRange(spread()->sheet(), mRange).each(visit);
}

void SpreadRangeObject::eachRow(const IndexVisitor& visit) const {
    walkedRange(spread()->sheet(), mRange).eachRow(visit);
}

void SpreadRangeObject::eachColumn(const IndexVisitor& visit) const {
    walkedRange(spread()->sheet(), mRange).eachColumn(visit);
}

void SpreadRangeObject::eachCell(const CellVisitor& visit) const {
    const Reference::Local<SpreadObject> s = spread();
    SpreadSheet& sheet = s->sheet();
    walkedRange(sheet, mRange).each([&](const SpreadIndex& index) {
        if (SpreadCell* cell = sheet.cell(index))
            visit(index, cell);
    });
}

void SpreadRangeObject::eachStoredCell(const CellVisitor& visit, const std::function<void(std::int64_t)>& blanks) const {
    const Reference::Local<SpreadObject> s = spread();
    SpreadSheet& sheet = s->sheet();
    // The positions eachCell visits, numbered in walk order.
    const SpreadRange walked = walkedRange(sheet, mRange);
    const std::int64_t r1 = std::max<std::int64_t>(walked.row1(), 1), c1 = std::max<std::int64_t>(walked.column1(), 1);
    const std::int64_t r2 = std::min(walked.isIndex() ? walked.row1() : walked.row2(), sheet.maxRows());
    const std::int64_t c2 = std::min(walked.isIndex() ? walked.column1() : walked.column2(), sheet.maxColumns());
    if (r2 < r1 || c2 < c1)
        return;
    const std::int64_t width = c2 - c1 + 1;
    std::int64_t next = 0;
    const auto skip = [&](std::int64_t to) {
        if (blanks && to > next)
            blanks(to - next);
        next = to + 1;
    };
    sheet.eachStoredCell(SpreadRange(r1, c1, r2, c2), [&](const SpreadIndex& index, SpreadCell& cell) {
        skip((index.row() - r1) * width + index.column() - c1);
        visit(index, &cell);
    });
    skip((r2 - r1 + 1) * width);
}

// The merged areas are copied once, at the start.
void SpreadRangeObject::eachValid(const IndexVisitor& visit) const {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadSheet& sheet = s->sheet();
    SpreadValidWalk walk(walkedRange(sheet, mRange), sheet.maxRows(), sheet.maxColumns(), sheet.getMerges());
    for (SpreadIndex position; walk.next(position);)
        visit(position);
}

std::int64_t SpreadRangeObject::length() const {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadSheet& sheet = s->sheet();
    return SpreadValidWalk(walkedRange(sheet, mRange), sheet.maxRows(), sheet.maxColumns(), sheet.getMerges()).count();
}

Variant SpreadRangeObject::fncCreateIterator(std::vector<Variant>&&) const {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadSheet& sheet = s->sheet();
    auto walk = std::make_unique<SpreadValidWalk>(walkedRange(sheet, mRange), sheet.maxRows(), sheet.maxColumns(),
                                                  sheet.getMerges());
    ActorContext& actor = context();
    const Class& cls = actor.classManager().get(SpreadRangeIteratorObject::spec());
    return Variant(Reference::Local<SpreadRangeIteratorObject>::make(actor, cls, symbol_t(), std::move(walk)));
}

// --- the iterator

SpreadRangeIteratorObject::SpreadRangeIteratorObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                                     std::unique_ptr<SpreadValidWalk> walk)
    : IteratorObject(context, cls, name), mWalk(std::move(walk)) {
    mHasNext = mWalk->next(mNext);
}

SpreadRangeIteratorObject::~SpreadRangeIteratorObject() = default;

Variant SpreadRangeIteratorObject::fncNext(std::vector<Variant>&&) {
    if (!mHasNext)
        throw exceptions::SYS::IteratorAccess_InvalidState();
    const string_t address = mNext.text();
    mHasNext = mWalk->next(mNext);
    return Variant(Primitive::String(address));
}

const ClassSpec& SpreadRangeIteratorObject::spec() {
    static const ClassSpec spec = declareIteratorClass(u"JEX::Common::Spread::__SpreadRangeIterator",
                                                       u"__builtin::__Iterator", ClassFeature::Indirect);
    return spec;
}

std::unique_ptr<Class> SpreadRangeIteratorObject::makeClass(ActorContext& context) {
    return makeIteratorClass(context, spec());
}

} // namespace jex::objects::spread
