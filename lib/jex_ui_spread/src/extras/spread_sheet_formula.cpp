// Formulas on the sheet: setting one parses and links it; the edits that move cells re-base the
// parsed formulas and their links; and the order in which changed cells are to be recalculated.

#include <jex_ui_spread/extras/spread_sheet.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <algorithm>
#include <unordered_set>

namespace jex::objects::spread {

namespace {

struct FormulaIndexHash {
    std::size_t operator()(const SpreadIndex& i) const {
        return std::hash<std::int64_t>()(i.row() * 16411 + i.column());
    }
};

} // namespace

SpreadRange SpreadSheet::coveredRange(const SpreadRange& reference) const {
    std::int64_t r1 = reference.row1(), c1 = reference.column1(), r2 = reference.row2(), c2 = reference.column2();
    if (reference.isIndex()) {
        r2 = r1;
        c2 = c1;
    }
    // 0 names no row (a whole column) or no column (a whole row).
    if (r1 == 0 && r2 == 0) {
        r1 = 1;
        r2 = mMaxRows;
    }
    if (c1 == 0 && c2 == 0) {
        c1 = 1;
        c2 = mMaxColumns;
    }
    r2 = std::min(r2, mMaxRows);
    c2 = std::min(c2, mMaxColumns);
    if (r1 < 1 || c1 < 1 || r2 < r1 || c2 < c1)
        return SpreadRange();
    return SpreadRange(r1, c1, r2, c2);
}

bool SpreadSheet::isWideReference(const SpreadRange& reference) const {
    const SpreadRange area = coveredRange(reference);
    return area.row1() >= 1 && area.rowsCount() * area.columnsCount() > kListedReferenceCells;
}

void SpreadSheet::eachStoredCell(const SpreadRange& range,
                                 const std::function<void(const SpreadIndex&, SpreadCell&)>& visit) {
    const SpreadRange area = coveredRange(range);
    if (area.row1() < 1)
        return;
    for (auto it = mCells.lower_bound(area.row1() - 1); it != mCells.end() && it->first < area.row2(); ++it)
        it->second.each(area.column1() - 1, area.column2() - 1, [&visit, row = it->first](std::int64_t c, SpreadCell& cell) {
            visit(SpreadIndex(row + 1, c + 1), cell);
        });
}

void SpreadSheet::eachMadeCellIn(const SpreadRange& range,
                                 const std::function<void(const SpreadIndex&, const SpreadCell&)>& visit) const {
    const SpreadRange area = coveredRange(range);
    if (area.row1() < 1)
        return;
    for (auto it = mCells.lower_bound(area.row1() - 1); it != mCells.end() && it->first < area.row2(); ++it)
        it->second.each(area.column1() - 1, area.column2() - 1,
                        [&visit, row = it->first](std::int64_t c, const SpreadCell& cell) {
                            visit(SpreadIndex(row + 1, c + 1), cell);
                        });
}

void SpreadSheet::eachWideDependent(const SpreadRange& zone, const std::function<void(const SpreadIndex&)>& visit) const {
    if (!mHasWideReferences)
        return;
    for (const auto& [row, cells] : mCells) {
        cells.each([&, row = row](std::int64_t c, const SpreadCell& cell) {
            const SpreadRangeArray& references = cell.referRanges();
            const bool covers = std::any_of(references.begin(), references.end(), [&](const SpreadRange& reference) {
                return isWideReference(reference) && coveredRange(reference).intersect(zone);
            });
            if (covers)
                visit(SpreadIndex(row + 1, c + 1));
        });
    }
}

std::vector<SpreadRange> SpreadSheet::wideReferencesMeeting(const SpreadRange& zone) const {
    std::vector<SpreadRange> met;
    if (!mHasWideReferences)
        return met;
    for (const auto& [row, cells] : mCells) {
        cells.each([&](std::int64_t, const SpreadCell& cell) {
            for (const SpreadRange& reference : cell.referRanges()) {
                if (!isWideReference(reference))
                    continue;
                const SpreadRange covered = coveredRange(reference);
                if (covered.intersect(zone))
                    met.push_back(covered);
            }
        });
    }
    return met;
}

bool SpreadSheet::hasWideDependent(const SpreadIndex& at) const {
    // Most sheets have no wide reference: asked for every written cell.
    if (!mHasWideReferences)
        return false;
    bool found = false;
    eachWideDependent(SpreadRange(at.row(), at.column(), at.row(), at.column()),
                      [&found](const SpreadIndex&) { found = true; });
    return found;
}

void SpreadSheet::linkCell(std::int64_t row, std::int64_t column) {
    const SpreadCell* formulaCell = cellRef(row, column);
    if (!formulaCell || formulaCell->referRanges().empty())
        return;
    const SpreadIndex self(row + 1, column + 1);
    // A copy: making the referred cells may move nothing, but the formula's cell itself can be one.
    const SpreadRangeArray ranges = formulaCell->referRanges();
    for (const SpreadRange& reference : ranges) {
        const SpreadRange area = coveredRange(reference);
        if (area.row1() < 1)
            continue;
        if (isWideReference(reference)) {
            mHasWideReferences = true;
            continue;
        }
        for (std::int64_t r = area.row1() - 1; r < area.row2(); ++r) {
            for (std::int64_t c = area.column1() - 1; c < area.column2(); ++c)
                cell(r, c)->makeLinks().affectTo.insert(self);
        }
    }
}

void SpreadSheet::unlinkCell(std::int64_t row, std::int64_t column) {
    const SpreadCell* formulaCell = cellRef(row, column);
    if (!formulaCell || formulaCell->referRanges().empty())
        return;
    const SpreadIndex self(row + 1, column + 1);
    eachReferredLinks(formulaCell->referRanges(), [&self](SpreadCellLinks& links) { links.affectTo.erase(self); });
}

void SpreadSheet::eachReferredLinks(const SpreadRangeArray& ranges, const std::function<void(SpreadCellLinks&)>& visit) {
    for (const SpreadRange& reference : ranges) {
        eachStoredCell(reference, [&visit](const SpreadIndex&, SpreadCell& cell) {
            if (SpreadCellLinks* links = cell.links())
                visit(*links);
        });
    }
}

void SpreadSheet::refreshFormula(SpreadCell& target) {
    SpreadCellLinks* links = target.links();
    if (!links || !links->parsed.valid()) {
        if (links)
            links->clearFormula();
        return;
    }
    // A formula that names the same cells in the same style keeps its text as written (its
    // blanks, "5%"): only what a change moved is written anew.
    SpreadRangeArray named;
    links->parsed.collectReferences(named);
    const bool same = static_cast<const std::vector<SpreadRange>&>(named) ==
                          static_cast<const std::vector<SpreadRange>&>(links->referRanges) &&
                      target.isFormulaR1C1() == !links->parsed.a1Style && !target.formula().empty();
    if (!same)
        target.formulaTextChanged();
    links->script = string_t();
    links->scriptStale = true;
    links->referRanges = std::move(named);
    mFormulaPool.share(links->parsed);
}

void SpreadSheet::placeFormula(std::int64_t row, std::int64_t column, const string_t& text, bool r1c1,
                               std::int64_t originRow, std::int64_t originColumn, bool sheetStyle) {
    SpreadCell* target = cell(row, column);
    if (!target)
        return;
    unlinkCell(row, column);
    target->setFormula(text, r1c1);
    if (text.empty()) {
        if (SpreadCellLinks* links = target->links())
            links->clearFormula();
        return;
    }
    SpreadCellLinks& made = target->makeLinks();
    made.clearFormula();
    auto tokens = std::make_shared<SpreadFormulaTokenizer>();
    if (!tokens->tokenize(text.q_str(), !r1c1) ||
        !made.parsed.parse(tokens, originRow + 1, originColumn + 1, !r1c1)) {
        made.parsed = SpreadFormula();
        target->setErrorType(SpreadCell::REFUSED_FORMULA_ERROR);
        return;
    }
    const bool a1 = referenceStyle() == constants::REFERENCESTYLE_A1;
    if (sheetStyle && (originRow != row || originColumn != column || a1 == r1c1)) {
        made.parsed.a1Style = a1;
        made.parsed.moveTo(row + 1, column + 1);
        refreshFormula(*target);
    } else {
        made.scriptStale = true;
        made.parsed.collectReferences(made.referRanges);
        mFormulaPool.share(made.parsed);
    }
    linkCell(row, column);
}

bool SpreadSheet::exchangeCell(std::int64_t row, std::int64_t column, SpreadCell& other) {
    SpreadCell* target = cell(row, column);
    if (!target)
        return false;
    unlinkCell(row, column);
    SpreadCell former(*target);
    const string_t text = other.formula();
    const bool r1c1 = other.isFormulaR1C1();
    *target = other;
    installFormula(row, column, text, r1c1);
    other = std::move(former);
    return true;
}

void SpreadSheet::copyFormula(const SpreadCell& origin, std::int64_t row, std::int64_t column) {
    SpreadCell* target = cell(row, column);
    if (!target)
        return;
    unlinkCell(row, column);
    target->setFormula(origin.formula(), origin.isFormulaR1C1());
    if (const SpreadFormula* parsed = origin.parsedFormula()) {
        target->makeLinks().parsed = *parsed;
        updateCopiedCellFormula(row, column);
    } else {
        if (SpreadCellLinks* links = target->links())
            links->clearFormula();
        if (origin.refusedFormula())
            target->setErrorType(SpreadCell::REFUSED_FORMULA_ERROR);
    }
}

void SpreadSheet::resetCell(std::int64_t row, std::int64_t column) {
    SpreadCell* target = cell(row, column);
    if (!target)
        return;
    unlinkCell(row, column);
    const SpreadCell fresh(mDefaultLock);
    *target = fresh;
}

bool SpreadSheet::setFormula(std::int64_t row, std::int64_t column, const string_t& given,
                             std::function<void()> invalid) {
    QString text = given.q_str();
    if (text.startsWith(u'='))
        text.remove(0, 1);
    SpreadCell* target = cell(row, column);
    if (!target)
        return false;
    invalidateCellContentSize(row, column);
    if (isAutoMergeRowOrColumn(row, column))
        invalidateAutoMergeCache();
    const std::int64_t style = referenceStyle();
    JEX_ASSERT(style == constants::REFERENCESTYLE_A1 || style == constants::REFERENCESTYLE_R1C1);
    const bool a1 = style == constants::REFERENCESTYLE_A1;
    if (target->formula().empty() && text.isEmpty())
        return false;
    if (const SpreadFormula* parsed = target->parsedFormula()) {
        const QString current = a1 ? parsed->toA1Text() : parsed->toR1C1Text();
        if (!current.isEmpty() && current == text)
            return false;
    }
    target->clearHtml();
    installFormula(row, column, string_t(text), !a1);
    if (!text.isEmpty() && !target->parsedFormula()) {
        // The reason tells a formula that does not read from one refused only for what follows
        // its end, which a script's setter lets pass (the beginning once computed alone).
        Log::w(LogType::ClsLib, [&](QTextStream& s) {
            s << "Spread.setFormula: invalid: " << text << ": " << SpreadFormula::refusal(text, a1);
        });
        if (invalid)
            invalid();
    }
    return true;
}

void SpreadSheet::setArrayFormula(std::int64_t row, std::int64_t column, const string_t& text,
                                  const SpreadArrayPlace& place) {
    setFormula(row, column, text);
    SpreadCell* target = cell(row, column);
    SpreadCellLinks* links = target ? target->links() : nullptr;
    if (!links || !links->parsed.valid())
        return;
    // The text stays as written: only the script changes.
    links->parsed.array = place;
    links->script = string_t();
    links->scriptStale = true;
}

void SpreadSheet::rebaseFormula(std::int64_t row, std::int64_t column,
                                const std::function<void(SpreadFormula&)>& change, bool link) {
    SpreadCell* target = cell(row, column);
    if (!target || !target->parsedFormula())
        return;
    change(target->links()->parsed);
    refreshFormula(*target);
    if (link)
        linkCell(row, column);
}

void SpreadSheet::updateCellFormula(std::int64_t row, std::int64_t column, std::int64_t srcTop, std::int64_t srcLeft,
                                    std::int64_t srcBottom, std::int64_t srcRight, std::int64_t dstTop,
                                    std::int64_t dstLeft, bool sync) {
    rebaseFormula(
        row, column,
        [&](SpreadFormula& parsed) { parsed.moveBlock(srcTop, srcLeft, srcBottom, srcRight, dstTop, dstLeft); }, sync);
}

void SpreadSheet::updateSwappedCellFormula(std::int64_t row, std::int64_t column, std::int64_t srcTop,
                                           std::int64_t srcLeft, std::int64_t srcBottom, std::int64_t srcRight,
                                           std::int64_t dstTop, std::int64_t dstLeft) {
    rebaseFormula(
        row, column,
        [&](SpreadFormula& parsed) {
            parsed.swapBlocks(srcTop, srcLeft, srcBottom, srcRight, dstTop, dstLeft, row + 1, column + 1);
        },
        true);
}

void SpreadSheet::updateCopiedCellFormula(std::int64_t row, std::int64_t column) {
    rebaseFormula(row, column, [&](SpreadFormula& parsed) { parsed.moveTo(row + 1, column + 1); }, true);
}

void SpreadSheet::updateReferredCellAffectTo(std::int64_t row, std::int64_t column) {
    SpreadCell* target = cell(row, column);
    if (!target || !target->parsedFormula())
        return;
    SpreadCellLinks* links = target->links();
    links->referRanges.clear();
    links->parsed.collectReferences(links->referRanges);
    linkCell(row, column);
}

void SpreadSheet::aggregateReferAffect(std::int64_t row, std::int64_t column, SpreadRangeArray& ranges,
                                       std::set<SpreadIndex>& dependents) const {
    if (!isMaterialised(row, column))
        return;
    const SpreadCell* source = cellRef(row, column);
    for (const SpreadRange& reference : source->referRanges())
        ranges.push_back(reference);
    dependents.insert(source->affectTo().begin(), source->affectTo().end());
}

void SpreadSheet::removeMovingAffectToFromRefer(const SpreadRangeArray& ranges,
                                                const std::function<bool(const SpreadIndex&)>& isMoving) {
    eachReferredLinks(ranges, [&isMoving](SpreadCellLinks& links) {
        for (auto it = links.affectTo.begin(); it != links.affectTo.end();)
            it = isMoving(*it) ? links.affectTo.erase(it) : std::next(it);
    });
}

// A depth-first walk with its own stack, so that a chain of any length fits; the marks live in
// the cells' link records, so a walk allocates nothing per cell. The walk also finds the cells
// that lie on circles, as the strongly connected parts of the formulas' graph (Tarjan's way: a
// cell whose earliest reachable open cell is itself closes a part, which is a circle when it
// holds more than that cell, or the cell refers to itself).
void SpreadSheet::updateDependency(const std::vector<SpreadIndex>& cells, const DependencyCallback& callback) const {
    if (cells.empty())
        return;
    const std::uint64_t walk = ++mDependencyWalks;
    // The successors of a position: the formulas its affectTo lists, then those whose wide
    // references cover it (which only a sheet with such references has).
    struct Frame {
        SpreadIndex index;
        const SpreadCellLinks* links; // null for a position without a link record
        std::set<SpreadIndex>::const_iterator next, end;
        std::vector<SpreadIndex> wide;
        std::size_t nextWide = 0;
    };
    std::vector<std::pair<SpreadRange, SpreadIndex>> wideReferences;
    for (const auto& [row, stored] : mCells) {
        if (!mHasWideReferences)
            break;
        stored.each([&, row = row](std::int64_t c, const SpreadCell& cell) {
            for (const SpreadRange& reference : cell.referRanges())
                if (isWideReference(reference))
                    wideReferences.emplace_back(coveredRange(reference), SpreadIndex(row + 1, c + 1));
        });
    }
    static const std::set<SpreadIndex> none;
    std::vector<Frame> stack;
    // The finished cells, and the entered cells whose circle is still open.
    std::vector<std::pair<SpreadIndex, const SpreadCellLinks*>> finished;
    std::vector<const SpreadCellLinks*> open;
    std::uint32_t entered = 0;
    bool circles = false;
    // Positions without a link record are in no circle (no formula refers to them); only they
    // need a set of their own.
    std::unordered_set<SpreadIndex, FormulaIndexHash> plainSeen;
    SpreadIndex cycle(-1, -1);
    const auto enter = [&](const SpreadIndex& at) {
        // One look-up: a position without a made cell reads as a shared fresh cell, which has
        // no link record.
        const SpreadCell* found = cellRef(at);
        const SpreadCellLinks* links = found ? found->links() : nullptr;
        const SpreadCellLinks* from = stack.empty() ? nullptr : stack.back().links;
        std::vector<SpreadIndex> wide;
        for (const auto& [area, formula] : wideReferences)
            if (area.contain(at) && (wide.empty() || wide.back() != formula))
                wide.push_back(formula);
        if (!links) {
            if (!plainSeen.insert(at).second)
                return;
            if (wide.empty()) {
                finished.emplace_back(at, nullptr);
                return;
            }
            stack.push_back(Frame{at, nullptr, none.begin(), none.end(), std::move(wide)});
            return;
        }
        if (links->visitWalk == walk) {
            if (!links->visitDone)
                cycle = at;
            if (links == from)
                from->visitCircular = true;
            if (from && links->visitOpen)
                from->visitLow = std::min(from->visitLow, links->visitOrder);
            return;
        }
        links->visitWalk = walk;
        links->visitDone = false;
        links->visitOrder = links->visitLow = entered++;
        links->visitOpen = true;
        links->visitCircular = false;
        open.push_back(links);
        stack.push_back(Frame{at, links, links->affectTo.begin(), links->affectTo.end(), std::move(wide)});
    };
    for (const SpreadIndex& start : cells) {
        enter(start);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next != top.end) {
                const SpreadIndex child = *top.next++;
                enter(child);
                continue;
            }
            if (top.nextWide < top.wide.size()) {
                const SpreadIndex child = top.wide[top.nextWide++];
                enter(child);
                continue;
            }
            const SpreadIndex done = top.index;
            const SpreadCellLinks* links = top.links;
            stack.pop_back();
            finished.emplace_back(done, links);
            if (!links)
                continue;
            links->visitDone = true;
            if (links->visitLow == links->visitOrder) {
                // The cell closes its part: it and the open cells entered after it.
                const SpreadCellLinks* last = nullptr;
                const bool circle = open.back() != links || links->visitCircular;
                do {
                    last = open.back();
                    open.pop_back();
                    last->visitOpen = false;
                    last->visitCircular = circle;
                } while (last != links);
                circles = circles || circle;
            }
            if (!stack.empty() && stack.back().links)
                stack.back().links->visitLow = std::min(stack.back().links->visitLow, links->visitLow);
        }
    }
    if (!circles) {
        for (auto it = finished.rbegin(); it != finished.rend(); ++it)
            callback(it->first, Calculate);
        return;
    }
    // The statuses are taken before any callback runs: a callback may change the sheet's storage.
    std::vector<std::pair<SpreadIndex, UpdateDependencyCallbackStatus>> order;
    order.reserve(finished.size());
    for (auto it = finished.rbegin(); it != finished.rend(); ++it)
        order.emplace_back(it->first, it->second && it->second->visitCircular ? InCircle : Calculate);
    finished = {};
    callback(cycle, CircularReference);
    for (const auto& [index, status] : order)
        callback(index, status);
}

void SpreadSheet::updateDependency(const std::set<SpreadIndex>& cells, const DependencyCallback& callback) const {
    updateDependency(std::vector<SpreadIndex>(cells.begin(), cells.end()), callback);
}

void SpreadSheet::updateDependency(const SpreadRange& range, const DependencyCallback& callback) const {
    std::set<SpreadIndex> cells;
    loopRange(range).each([&cells](const SpreadIndex& i) { cells.insert(i); });
    updateDependency(cells, callback);
}

void SpreadSheet::updateDependency(std::int64_t row, std::int64_t column, const DependencyCallback& callback) const {
    updateDependency(std::vector<SpreadIndex>{SpreadIndex(row + 1, column + 1)}, callback);
}

} // namespace jex::objects::spread
