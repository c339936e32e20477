// How a range walks over its cells, and the script iterator over its addresses.

#include <jex_ui_spread/objects/spread_range_iterator_object.h>
#include <jex_ui_spread/objects/spread_range_object.h>

#include <jex_ui_spread/objects/spread_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/variant.h>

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

void SpreadRangeObject::eachValid(const IndexVisitor& visit) const {
    const Reference::Local<SpreadObject> s = spread();
    const SpreadSheet& sheet = s->sheet();
    const SpreadMerge& merges = sheet.getMerges();
    const std::int64_t rows = sheet.maxRows(), columns = sheet.maxColumns();
    walkedRange(sheet, mRange).each([&](const SpreadIndex& index) {
        if (index.row() > rows || index.column() > columns)
            return;
        if (merges.getTopRow(index) + 1 != index.row() || merges.getLeftColumn(index) + 1 != index.column())
            return;
        visit(index);
    });
}

Variant SpreadRangeObject::fncCreateIterator(std::vector<Variant>&&) const {
    std::vector<SpreadIndex> positions;
    eachValid([&positions](const SpreadIndex& index) { positions.push_back(index); });
    ActorContext& actor = context();
    const Class& cls = actor.classManager().get(SpreadRangeIteratorObject::spec());
    return Variant(Reference::Local<SpreadRangeIteratorObject>::make(actor, cls, symbol_t(), std::move(positions)));
}

// --- the iterator

SpreadRangeIteratorObject::SpreadRangeIteratorObject(ActorContext& context, const Class& cls, const symbol_t& name,
                                                     std::vector<SpreadIndex>&& positions)
    : IteratorObject(context, cls, name), mPositions(std::move(positions)) {}

SpreadRangeIteratorObject::~SpreadRangeIteratorObject() = default;

Variant SpreadRangeIteratorObject::fncNext(std::vector<Variant>&&) {
    if (!hasNext())
        throw exceptions::SYS::IteratorAccess_InvalidState();
    return Variant(Primitive::String(mPositions[mCursor++].text()));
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
