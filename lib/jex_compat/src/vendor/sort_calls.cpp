// The library's sort of a block: its rows or columns reordered by the texts of key lines, each
// line's spans along.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;

namespace {

// Numbers compare by value and come before other texts.
int compareTexts(const QString& a, const QString& b) {
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber), y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x < y ? -1 : x > y ? 1 : 0;
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    return a.compare(b);
}

} // namespace

namespace jex::vendor {

bool GridWindow::sortBlock(std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2, bool byRows,
                           const SS_SORTKEY* keys, int count) {
    if (!validCol(col) || !validCol(col2) || !validRow(row) || !validRow(row2) || count < 0 || (count > 0 && !keys))
        return false;
    if (col == -1 || col2 == -1) {
        col = 1;
        col2 = maxCols;
    }
    if (row == -1 || row2 == -1) {
        row = 1;
        row2 = maxRows;
    }
    if (col > col2)
        std::swap(col, col2);
    if (row > row2)
        std::swap(row, row2);
    if (col < 1 || row < 1)
        return false;
    std::vector<SS_SORTKEY> used;
    for (int i = 0; i < count; ++i) {
        if (keys[i].order == 0)
            continue;
        const std::int32_t k = keys[i].key;
        if (byRows ? (k < 1 || k > maxCols) : (k < 1 || k > maxRows))
            return false;
        used.push_back(keys[i]);
    }
    // Lines past the data hold no text: they sort last and keep their places.
    std::int32_t dataCols = 0, dataRows = 0;
    dataExtent(dataCols, dataRows);
    const std::int32_t first = byRows ? row : col;
    const std::int32_t last = std::min(byRows ? row2 : col2, byRows ? dataRows : dataCols);
    if (used.empty() || last <= first)
        return true;
    // A span lying in one line of those sorted moves with the line; one joining several of
    // them, or reaching past the block beside them, would leave its cells' texts under another
    // line's span, so such a block is not sorted.
    const std::int32_t acrossFirst = byRows ? col : row, acrossLast = byRows ? col2 : row2;
    std::vector<std::uint64_t> carried;
    for (auto it = spans.constBegin(); it != spans.constEnd(); ++it) {
        const auto c = std::int32_t(it.key() & 0xFFFFFFFFu), r = std::int32_t(it.key() >> 32);
        const std::int32_t along = byRows ? r : c, alongCount = byRows ? it->second : it->first;
        const std::int32_t across = byRows ? c : r, acrossCount = byRows ? it->first : it->second;
        if (along > last || along + alongCount - 1 < first || across > acrossLast ||
            across + acrossCount - 1 < acrossFirst)
            continue;
        if (alongCount != 1 || across < acrossFirst || across + acrossCount - 1 > acrossLast)
            return false;
        carried.push_back(it.key());
    }
    const auto textAt = [&](std::int32_t line, std::int32_t keyLine) {
        const Cell* c = byRows ? findCell(keyLine, line) : findCell(line, keyLine);
        return c ? c->text : QString();
    };
    std::vector<std::int32_t> order(std::size_t(last - first + 1));
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        for (const SS_SORTKEY& k : used) {
            const QString x = textAt(a, k.key), y = textAt(b, k.key);
            // Empty texts go last in either order.
            if (x.isEmpty() != y.isEmpty())
                return y.isEmpty();
            const int c = compareTexts(x, y);
            if (c != 0)
                return k.order == 2 ? c > 0 : c < 0;
        }
        return false;
    });
    // Each line's cells inside the block move to the line's new place.
    std::vector<std::int32_t> target(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        target[std::size_t(order[i] - first)] = first + std::int32_t(i);
    QHash<std::uint64_t, Cell> moved;
    for (auto it = mCells.begin(); it != mCells.end();) {
        const auto c = std::int32_t(it.key() & 0xFFFFFFFFu), r = std::int32_t(it.key() >> 32);
        const std::int32_t line = byRows ? r : c, across = byRows ? c : r;
        const bool inside = line >= first && line <= last && across >= (byRows ? col : row) &&
                            across <= (byRows ? col2 : row2);
        if (!inside) {
            ++it;
            continue;
        }
        const std::int32_t to = target[std::size_t(line - first)];
        moved.insert(byRows ? key(c, to) : key(to, r), std::move(*it));
        it = mCells.erase(it);
    }
    for (auto it = moved.begin(); it != moved.end(); ++it)
        mCells.insert(it.key(), std::move(*it));
    QHash<std::uint64_t, QPair<std::int32_t, std::int32_t>> movedSpans;
    for (const std::uint64_t k : carried) {
        const auto c = std::int32_t(k & 0xFFFFFFFFu), r = std::int32_t(k >> 32);
        const std::int32_t to = target[std::size_t((byRows ? r : c) - first)];
        movedSpans.insert(byRows ? key(c, to) : key(to, r), spans.take(k));
    }
    for (auto it = movedSpans.constBegin(); it != movedSpans.constEnd(); ++it)
        spans.insert(it.key(), *it);
    update();
    return true;
}

} // namespace jex::vendor

extern "C" {

Q_DECL_EXPORT int SSSortEx(SS_HWND hwnd, std::int32_t col, std::int32_t row, std::int32_t col2, std::int32_t row2,
                           std::int16_t sortBy, const SS_SORTKEY* keys, std::int16_t count) {
    logCall("SSSortEx", col, row, col2, row2, sortBy, count);
    GridWindow* g = gridOf(hwnd);
    if (!g || (sortBy != 0 && sortBy != 1))
        return 0;
    return g->sortBlock(col, row, col2, row2, sortBy == 0, keys, count) ? 1 : 0;
}

} // extern "C"
