// Sorting the rows (or columns) of a range by key columns (or rows): a stable order of the
// visible lines, then each line's cells written to its new place. Only the lines that hold
// something are looked at: every other one (no cell made in the range or at a key, and the
// record the sheet's lines share) is like the others, so together they keep their order as one
// block among the sorted lines, and wherever one of them lands an empty line lands. What a sort
// costs, its undo record included, follows the lines that hold something, not the sheet's size.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>

namespace jex::objects::spread {
namespace {

// One key cell as the sort compares it. Integers, other numbers and texts are read once: for
// them equality and order are those of the cells' values, without the conversions a general
// comparison makes, a text by its key of the locale's collation; any other value (dates,
// booleans, errors, empty) compares as its cell.
class SortKey {
public:
    SortKey() = default;
    explicit SortKey(const SpreadCell* cell) : mCell(cell), mType(cell ? cell->dataType() : 0) {
        if (!cell || cell->isError())
            return;
        const Primitive& value = cell->value();
        if (value.isInteger()) {
            mForm = Form::Integer;
            mInteger = value.getInteger();
            mReal = double(mInteger);
        } else if (value.isNumber() && !std::isnan(value.getNumber())) {
            mForm = Form::Real;
            mReal = value.getNumber();
        } else if (value.isString()) {
            mForm = Form::Text;
            mText.emplace(SpreadCell::textSortKey(value.getString().q_str()));
        }
    }

    // Negative when this key's line goes first, 0 when the keys are level: the order of
    // SpreadCell::compareLessThan, empty cells last in both directions.
    int order(const SortKey& other, bool ascending) const {
        if (!mCell || !other.mCell)
            return 0;
        if (mType != other.mType) {
            if (mType == constants::DATATYPE_EMPTY)
                return 1;
            if (other.mType == constants::DATATYPE_EMPTY)
                return -1;
            return (mType < other.mType) == ascending ? -1 : 1;
        }
        int found = 0;
        if (mForm == Form::Integer && other.mForm == Form::Integer)
            found = mInteger < other.mInteger ? -1 : mInteger > other.mInteger ? 1 : 0;
        else if (numeric() && other.numeric())
            found = mReal < other.mReal ? -1 : mReal > other.mReal ? 1 : 0;
        else if (mForm == Form::Text && other.mForm == Form::Text)
            found = mText->compare(*other.mText);
        else
            found = mCell->compareOrder(*other.mCell);
        if (found == 0)
            return 0;
        return (found < 0) == ascending ? -1 : 1;
    }

private:
    enum class Form : std::uint8_t { Other, Integer, Real, Text };
    bool numeric() const { return mForm == Form::Integer || mForm == Form::Real; }

    const SpreadCell* mCell = nullptr;
    std::int64_t mType = 0;
    Form mForm = Form::Other;
    std::int64_t mInteger = 0;
    double mReal = 0;
    std::optional<QCollatorSortKey> mText;
};

// Negative when the line of keys `a` goes first, 0 when their keys are level.
int orderOf(const SortKey* a, const SortKey* b, const SpreadSheet::SortKeys& keys) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const int found = a[k].order(b[k], keys[k].second == constants::SORTORDER_ASCENDING);
        if (found != 0)
            return found;
    }
    return 0;
}

// The lines of `from` and `with` together, each once, in order.
std::vector<std::int64_t> joined(const std::vector<std::int64_t>& from, const std::vector<std::int64_t>& with) {
    std::vector<std::int64_t> both;
    both.reserve(from.size() + with.size());
    std::set_union(from.begin(), from.end(), with.begin(), with.end(), std::back_inserter(both));
    return both;
}

} // namespace

std::vector<std::int64_t> SpreadSheet::heldLines(bool byRow, std::int64_t first, std::int64_t last,
                                                 std::int64_t across1, std::int64_t across2,
                                                 const SortKeys& keys) const {
    const SpreadLines& lines = byRow ? mRows : mColumns;
    const SpreadLine& plain = lines.tail();
    std::vector<std::int64_t> own;
    const auto differs = [&plain](const SpreadLine& line) { return !(line == plain); };
    for (std::int64_t n = lines.find(first, 1, differs); n >= 0 && n <= last;
         n = n < last ? lines.find(n + 1, 1, differs) : -1)
        own.push_back(n);
    // A line counts when a cell is made in it from the first column (row) sorted or a key on.
    std::vector<std::int64_t> filled;
    if (byRow) {
        std::int64_t from = across1;
        for (const auto& key : keys)
            from = std::min(from, key.first);
        for (auto it = mCells.lower_bound(first); it != mCells.end() && it->first <= last; ++it)
            if (it->second.extent() > from)
                filled.push_back(it->first);
    } else {
        std::int64_t widest = 0;
        const auto widen = [&](std::int64_t top, std::int64_t bottom) {
            for (auto it = mCells.lower_bound(top); it != mCells.end() && it->first <= bottom; ++it)
                widest = std::max(widest, it->second.extent());
        };
        widen(across1, across2);
        for (const auto& key : keys)
            widen(key.first, key.first);
        for (std::int64_t n = first; n <= last && n < widest; ++n)
            filled.push_back(n);
    }
    return joined(own, filled);
}

void SpreadSheet::sort(const SpreadRange& range, constants::SortByType sortBy, const SortKeys& keys,
                       std::int64_t push) {
    const SpreadRange area = loopRange(range);
    if (area.row1() < 1 || area.row2() < area.row1() || area.column1() < 1 || area.column2() < area.column1())
        return;
    const bool byRow = sortBy == constants::SORTBY_ROW;
    const std::int64_t across1 = (byRow ? area.column1() : area.row1()) - 1;
    const std::int64_t across2 = (byRow ? area.column2() : area.row2()) - 1;
    const std::int64_t first = (byRow ? area.row1() : area.column1()) - 1;
    const std::int64_t last = (byRow ? area.row2() : area.column2()) - 1;
    const SpreadLines& lines = byRow ? mRows : mColumns;
    const SpreadLine plain = lines.tail();
    const bool wholeLines = range.row1() < 0 || range.column1() < 0;
    const SpreadSheet& reading = *this;
    const auto at = [byRow, &reading](std::int64_t line, std::int64_t across) {
        return byRow ? reading.cellRef(line, across) : reading.cellRef(across, line);
    };

    // The visible lines that hold something, where they stand among the visible lines, and
    // their keys read once into a form the comparison takes without a map or a conversion.
    // When the lines that hold nothing are hidden, only these are sorted.
    const bool plainShown = plain.shown();
    std::vector<std::int64_t> held, hidden;
    for (const std::int64_t n : heldLines(byRow, first, last, across1, across2, keys))
        (lines[n].shown() ? held : hidden).push_back(n);
    const std::int64_t count = plainShown ? last - first + 1 - std::int64_t(hidden.size()) : std::int64_t(held.size());
    const auto positionOf = [&](std::size_t i) {
        return plainShown ? held[i] - first - std::int64_t(std::lower_bound(hidden.begin(), hidden.end(), held[i]) -
                                                           hidden.begin())
                          : std::int64_t(i);
    };
    // The line at a visible position: the one whose count of hidden lines up to it puts it there.
    const auto lineAt = [&](std::int64_t position) {
        if (!plainShown)
            return held[std::size_t(position)];
        for (std::int64_t line = first + position;;) {
            const std::int64_t next =
                first + position + std::int64_t(std::upper_bound(hidden.begin(), hidden.end(), line) - hidden.begin());
            if (next == line)
                return line;
            line = next;
        }
    };
    const std::size_t keyCount = keys.size();
    std::vector<SortKey> keyCells(held.size() * keyCount);
    for (std::size_t i = 0; i < held.size(); ++i) {
        for (std::size_t k = 0; k < keyCount; ++k)
            keyCells[i * keyCount + k] = SortKey(at(held[i], keys[k].first));
    }
    const SpreadCell empty;
    const std::vector<SortKey> plainKeys(keyCount, SortKey(&empty));

    // A stable order: the lines whose keys go before the empty keys of the lines that hold
    // nothing, sorted; then those whose keys are level with them, in their order among them; then
    // the lines that go after, sorted.
    std::vector<std::size_t> before, after;
    std::vector<int> side(held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        side[i] = orderOf(keyCells.data() + i * keyCount, plainKeys.data(), keys);
        if (side[i] != 0)
            (side[i] < 0 ? before : after).push_back(i);
    }
    const auto sorted = [&](std::vector<std::size_t>& group) {
        std::stable_sort(group.begin(), group.end(), [&](std::size_t x, std::size_t y) {
            return orderOf(keyCells.data() + x * keyCount, keyCells.data() + y * keyCount, keys) < 0;
        });
    };
    sorted(before);
    sorted(after);
    std::vector<std::int64_t> target(held.size());
    for (std::size_t k = 0; k < before.size(); ++k)
        target[before[k]] = std::int64_t(k);
    for (std::size_t k = 0; k < after.size(); ++k)
        target[after[k]] = count - std::int64_t(after.size()) + std::int64_t(k);
    std::int64_t passed = 0;
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (side[i] == 0)
            target[i] = std::int64_t(before.size()) + positionOf(i) - passed;
        else
            ++passed;
    }

    // The lines that change: those that leave their place and those they land on. Every one of
    // them that no held line lands on gets what a line that holds nothing holds.
    std::vector<std::pair<std::int64_t, std::int64_t>> moves; // from, to
    for (std::size_t i = 0; i < held.size(); ++i) {
        const std::int64_t to = lineAt(target[i]);
        if (to != held[i])
            moves.emplace_back(held[i], to);
    }
    if (moves.empty()) {
        if (mUndoBuffer.pushStep(push, *this))
            mUndoBuffer.pushPlacedLines(SpreadUndoBuffer::continuing(push), *this, byRow, {}, across1, across2, {});
        return;
    }
    std::vector<std::int64_t> sources, landings;
    for (const auto& [from, to] : moves) {
        sources.push_back(from);
        landings.push_back(to);
    }
    std::sort(landings.begin(), landings.end());
    const std::vector<std::int64_t> changed = joined(sources, landings);
    // Which move lands on each changed line; none where a line that holds nothing does.
    const auto indexOf = [&changed](std::int64_t line) {
        return std::size_t(std::lower_bound(changed.begin(), changed.end(), line) - changed.begin());
    };
    std::vector<const std::pair<std::int64_t, std::int64_t>*> lands(changed.size(), nullptr);
    for (const auto& move : moves)
        lands[indexOf(move.second)] = &move;
    // The undo record holds the records of the lines that get another one.
    std::vector<std::int64_t> records;
    for (std::size_t c = 0; c < changed.size() && wholeLines; ++c)
        if (!(lines[changed[c]] == (lands[c] ? lines[lands[c]->first] : plain)))
            records.push_back(changed[c]);
    if (mUndoBuffer.pushStep(push, *this))
        mUndoBuffer.pushPlacedLines(SpreadUndoBuffer::continuing(push), *this, byRow, changed, across1, across2,
                                    records);

    // What a line holds in the range, taken out: its made cells (the place keeps the cells that
    // refer to it, and the formulas are unlinked at their old places) and its record.
    struct Content {
        SpreadLine record;
        std::vector<std::pair<std::int64_t, SpreadCell>> cells;
    };
    const auto place = [&](std::int64_t line, std::int64_t across) {
        return byRow ? cell(line, across) : cell(across, line);
    };
    const auto acrossLine = [byRow, this](std::int64_t n) { return byRow ? column(n) : row(n); };
    std::vector<Content> taken(moves.size());
    for (std::size_t m = 0; m < moves.size(); ++m) {
        const std::int64_t from = moves[m].first;
        taken[m].record = lines[from];
        std::vector<std::int64_t> made;
        eachMadeCellOfLine(byRow, from, across1, across2, [&made](std::int64_t across, const SpreadCell&) {
            made.push_back(across);
        });
        for (const std::int64_t across : made) {
            byRow ? unlinkCell(from, across) : unlinkCell(across, from);
            SpreadCell* source = place(from, across);
            taken[m].cells.emplace_back(across, std::move(*source));
            SpreadCell& moved = taken[m].cells.back().second;
            if (SpreadCellLinks* links = moved.links(); links && !links->affectTo.empty())
                source->makeLinks().affectTo.swap(links->affectTo);
        }
    }
    // Whole lines carry their records; a line left behind takes the shared one.
    const auto edited = [byRow, this](std::int64_t n) { return byRow ? editRow(n) : editColumn(n); };
    std::vector<Content*> landing(changed.size(), nullptr);
    for (std::size_t c = 0; c < changed.size(); ++c)
        if (lands[c])
            landing[c] = &taken[std::size_t(lands[c] - moves.data())];
    if (wholeLines) {
        for (std::size_t c = 0; c < changed.size(); ++c) {
            const SpreadLine& record = landing[c] ? landing[c]->record : plain;
            if (!(lines[changed[c]] == record))
                *edited(changed[c]) = record;
        }
    }
    // The cells land; where a line brings none, a fresh one takes the lock of the line it came
    // with, which a cell that was never made there would not have where the records differ.
    // Each place keeps the cells that refer to it.
    const auto refill = [&](std::int64_t line, std::int64_t across, SpreadCell&& content) {
        SpreadCell* target = place(line, across);
        std::set<SpreadIndex> referring;
        if (SpreadCellLinks* links = target->links())
            referring.swap(links->affectTo);
        *target = std::move(content);
        if (!referring.empty())
            target->makeLinks().affectTo.swap(referring);
        return target;
    };
    for (std::size_t c = 0; c < changed.size(); ++c) {
        const std::int64_t n = changed[c];
        const SpreadLine& brought = landing[c] ? landing[c]->record : plain;
        const auto lockOf = [&](std::int64_t across) {
            const SpreadLine* other = acrossLine(across);
            return brought.defaultLockValue() || (other && other->defaultLockValue());
        };
        std::vector<std::int64_t> husks;
        eachMadeCellOfLine(byRow, n, across1, across2,
                           [&husks](std::int64_t across, const SpreadCell&) { husks.push_back(across); });
        for (const std::int64_t across : husks)
            refill(n, across, SpreadCell(lockOf(across)));
        if (lines[n].defaultLockValue() != brought.defaultLockValue()) {
            for (std::int64_t across = across1; across <= across2; ++across)
                if (!(byRow ? isMaterialised(n, across) : isMaterialised(across, n)) &&
                    lockOf(across) != (byRow ? freshLock(n, across) : freshLock(across, n)))
                    refill(n, across, SpreadCell(lockOf(across)));
        }
        if (!landing[c])
            continue;
        for (auto& [across, content] : landing[c]->cells) {
            if (refill(n, across, std::move(content))->parsedFormula())
                byRow ? updateCopiedCellFormula(n, across) : updateCopiedCellFormula(across, n);
        }
    }
    emptyCaches();
}

} // namespace jex::objects::spread
