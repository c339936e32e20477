#include <jexrt/interfaces/table_interface.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace jex {

namespace {

using Timing = IJEXTableObject::KeyBreakTiming;

struct BreakKey {
    std::int64_t column;
    std::int64_t level;
    Timing timing;
};

// The destination's break keys: every column with a timing, and the columns that open the
// first group and close the last one (the highest level of their timing, first on ties).
struct BreakPlan {
    std::vector<BreakKey> keys;
    std::int64_t beginColumn = -1;
    std::int64_t endColumn = -1;
};

BreakPlan collectBreakKeys(const IJEXTableObject& destination, std::int64_t columns) {
    BreakPlan plan;
    std::int64_t beginLevel = 0;
    std::int64_t endLevel = 0;
    for (std::int64_t c = 0; c < columns; ++c) {
        std::int64_t level = 0;
        Timing timing = Timing::NoBreak;
        if (!destination.getBreakKey(c, level, timing) || timing == Timing::NoBreak)
            continue;
        plan.keys.push_back({c, level, timing});
        // Strictly greater: the first column wins a tie, and a level of 0 or less never wins.
        if (timing == Timing::Trailing && level > endLevel) {
            endLevel = level;
            plan.endColumn = c;
        } else if (timing == Timing::Leading && level > beginLevel) {
            beginLevel = level;
            plan.beginColumn = c;
        }
    }
    return plan;
}

// The columns in which the destination reads numbers, asked once for the whole copy.
using ValueColumns = std::vector<bool>;

ValueColumns valueColumns(const IJEXTableObject& destination, std::int64_t columns) {
    ValueColumns values(static_cast<std::size_t>(std::max<std::int64_t>(columns, 0)));
    for (std::int64_t c = 0; c < columns; ++c)
        values[static_cast<std::size_t>(c)] = destination.takesCellValue(c);
    return values;
}

bool readCell(const ValueColumns& values, const IJEXTableObject& source, std::int64_t row, std::int64_t column,
              string_t& value) {
    return values[static_cast<std::size_t>(column)] ? source.getCellValue(row, column, value)
                                                    : source.getCell(row, column, value);
}

void copyPlain(IJEXTableObject& destination, const IJEXTableObject& source, std::int64_t rows,
               std::int64_t columns, const ValueColumns& values) {
    std::int64_t r = 0;
    string_t value;
    for (std::int64_t i = 0; i < rows; ++i) {
        source.beginGetCellRow(i, columns);
        destination.beginSetCellRow(r, columns);
        for (std::int64_t j = 0; j < columns; ++j) {
            value = string_t();
            // A cell the source does not give is left as the destination has it.
            if (readCell(values, source, i, j, value))
                destination.setCell(r, j, value);
        }
        source.endGetCellRow(i, columns);
        destination.endSetCellRow(r, columns);
        ++r;
    }
}

// The key of highest level whose value differs between the two rows (first on ties, only
// levels above 0), or nullptr.
const BreakKey* changedKey(const BreakPlan& plan, const std::vector<string_t>& previous,
                           const std::vector<string_t>& current) {
    const BreakKey* found = nullptr;
    std::int64_t foundLevel = 0;
    for (const BreakKey& key : plan.keys) {
        if (key.level > foundLevel && current[key.column] != previous[key.column]) {
            found = &key;
            foundLevel = key.level;
        }
    }
    return found;
}

void copyWithBreaks(IJEXTableObject& destination, const IJEXTableObject& source, std::int64_t rows,
                    std::int64_t columns, const ValueColumns& values, const BreakPlan& plan) {
    std::int64_t r = 0;
    if (plan.beginColumn >= 0)
        destination.sendBeginBreak(r, plan.beginColumn);

    // Keys exist only among the source's columns, so the count is positive here.
    const auto width = static_cast<std::size_t>(columns);
    std::vector<string_t> previous(width);
    std::vector<string_t> current(width);
    for (std::int64_t i = 0; i < rows; ++i) {
        // A whole row is read before it is written, so that the break can precede it.
        source.beginGetCellRow(i, columns);
        for (std::int64_t j = 0; j < columns; ++j) {
            string_t& value = current[static_cast<std::size_t>(j)];
            value = string_t();
            // A missing cell counts (and is written) as an empty text.
            if (!readCell(values, source, i, j, value))
                value = string_t();
        }
        source.endGetCellRow(i, columns);

        const BreakKey* key = i > 0 ? changedKey(plan, previous, current) : nullptr;
        if (key != nullptr && key->timing == Timing::Trailing) {
            // Reported on the last row of the group that ended.
            --r;
            destination.sendKeyBreak(r, key->column);
            ++r;
        }

        destination.beginSetCellRow(r, columns);
        for (std::int64_t j = 0; j < columns; ++j)
            destination.setCell(r, j, current[static_cast<std::size_t>(j)]);
        destination.endSetCellRow(r, columns);

        if (key != nullptr && key->timing == Timing::Leading)
            destination.sendKeyBreak(r, key->column);

        std::swap(previous, current);
        ++r;
    }

    if (plan.endColumn >= 0) {
        // Reported on the last row written.
        --r;
        destination.sendEndBreak(r, plan.endColumn);
        ++r;
    }
}

} // namespace

void IJEXTableObject::copyTable(IJEXTableObject* destination, const IJEXTableObject* source) {
    if (destination == nullptr || source == nullptr || destination == source)
        return;

    source->beginGetCell();
    destination->beginSetCell();

    const std::int64_t rows = source->getRows();
    const std::int64_t columns = source->getColumns();
    destination->initialize(rows, columns);

    // Reading a column name does not change the table; the reader is not const only because
    // implementations may fill caches on the way.
    auto& names = const_cast<IJEXTableObject&>(*source);
    for (std::int64_t c = 0; c < columns; ++c)
        destination->setColumnName(c, names.getColumnName(c));

    const BreakPlan plan = collectBreakKeys(*destination, columns);
    const ValueColumns values = valueColumns(*destination, columns);
    if (plan.keys.empty())
        copyPlain(*destination, *source, rows, columns, values);
    else
        copyWithBreaks(*destination, *source, rows, columns, values, plan);

    source->endGetCell();
    destination->endSetCell();
}

} // namespace jex
