#include <jex_ui_spread/extras/spread_lines.h>

#include <algorithm>
#include <vector>

namespace jex::objects::spread {

SpreadLines::SpreadLines(const SpreadLines& other) : mTail(other.mTail), mCount(other.mCount) {
    mPages.reserve(other.mPages.size());
    for (const std::unique_ptr<Page>& page : other.mPages)
        mPages.push_back(page ? std::make_unique<Page>(*page) : nullptr);
}

SpreadLines& SpreadLines::operator=(const SpreadLines& other) {
    if (this != &other)
        *this = SpreadLines(other);
    return *this;
}

SpreadLines::Page& SpreadLines::makePage(std::size_t p) {
    mPages[p] = std::make_unique<Page>();
    mPages[p]->fill(mTail);
    return *mPages[p];
}

void SpreadLines::storeTailBefore(std::int64_t end) {
    end = std::min(end, mCount);
    for (std::size_t p = 0; p < pagesFor(end); ++p)
        if (!mPages[p])
            makePage(p);
}

void SpreadLines::assignTail(std::int64_t first, std::int64_t end) {
    for (std::int64_t i = first; i < end;) {
        const std::size_t p = pageOf(i);
        const std::int64_t pageEnd = std::int64_t(p + 1) * kPageLines;
        if (mPages[p] && i == pageEnd - kPageLines && pageEnd <= end) {
            mPages[p].reset();
        } else if (mPages[p]) {
            for (std::int64_t j = i; j < std::min(end, pageEnd); ++j)
                (*mPages[p])[slotOf(j)] = mTail;
        }
        i = pageEnd;
    }
}

void SpreadLines::assign(std::int64_t first, std::int64_t end, const SpreadLine& line) {
    if (line == mTail) {
        assignTail(first, end);
        return;
    }
    for (std::int64_t i = first; i < end; ++i)
        edit(i) = line;
}

void SpreadLines::move(std::int64_t first, std::int64_t end, std::int64_t to) {
    const std::int64_t shift = to - first;
    if (shift == 0 || first >= end)
        return;
    // A run of the lines of one page at a time, which lands on one page or across the edge of
    // two: from the last run down when the lines move on, so that no line is written over
    // before it has moved, and from the first one up otherwise. Making a page moves no other.
    const auto moveRun = [&](std::int64_t runFirst, std::int64_t runEnd) {
        Page* source = mPages[pageOf(runFirst)].get();
        if (!source) {
            assignTail(runFirst + shift, runEnd + shift);
            return;
        }
        const std::int64_t target = runFirst + shift, targetEnd = runEnd + shift;
        const std::int64_t edge = std::min(targetEnd, (target | (kPageLines - 1)) + 1);
        SpreadLine* const from = source->data() + slotOf(runFirst);
        SpreadLine* const split = from + (edge - target);
        SpreadLine* const fromEnd = from + (runEnd - runFirst);
        SpreadLine* const low = pageToEdit(pageOf(target)).data() + slotOf(target);
        SpreadLine* const high = edge < targetEnd ? pageToEdit(pageOf(edge)).data() : nullptr;
        if (shift > 0) {
            if (high)
                std::move_backward(split, fromEnd, high + (fromEnd - split));
            std::move_backward(from, split, low + (split - from));
        } else {
            std::move(from, split, low);
            if (high)
                std::move(split, fromEnd, high);
        }
    };
    if (shift > 0) {
        for (std::int64_t runEnd = end; runEnd > first;) {
            const std::int64_t runFirst = std::max(first, (runEnd - 1) & ~(kPageLines - 1));
            moveRun(runFirst, runEnd);
            runEnd = runFirst;
        }
    } else {
        for (std::int64_t runFirst = first; runFirst < end;) {
            const std::int64_t runEnd = std::min(end, (runFirst | (kPageLines - 1)) + 1);
            moveRun(runFirst, runEnd);
            runFirst = runEnd;
        }
    }
}

void SpreadLines::resize(std::int64_t count, const SpreadLine& fresh) {
    count = std::max<std::int64_t>(count, 0);
    if (count <= mCount) {
        mCount = count;
        mPages.resize(pagesFor(count));
        return;
    }
    // The lines there keep the record they have.
    if (!(mTail == fresh))
        storeTailBefore(mCount);
    const std::int64_t before = mCount;
    mCount = count;
    mPages.resize(pagesFor(count));
    mTail = fresh;
    assignTail(before, count);
}

void SpreadLines::insert(std::int64_t at, std::int64_t count, const SpreadLine& fresh) {
    if (count <= 0)
        return;
    at = std::clamp<std::int64_t>(at, 0, mCount);
    const std::int64_t before = mCount;
    mCount += count;
    mPages.resize(pagesFor(mCount));
    move(at, before, at + count);
    assign(at, at + count, fresh);
}

void SpreadLines::erase(std::int64_t first, std::int64_t end) {
    first = std::max<std::int64_t>(first, 0);
    end = std::min(end, mCount);
    if (first >= end)
        return;
    move(end, mCount, first);
    mCount -= end - first;
    mPages.resize(pagesFor(mCount));
}

void SpreadLines::reset(std::int64_t first, std::int64_t last, const SpreadLine& fresh) {
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, mCount - 1);
    if (first > last)
        return;
    if (!(mTail == fresh) && last + 1 == mCount) {
        // The tail becomes the fresh record, once the lines before the range that it stood for
        // are stored.
        storeTailBefore(first);
        mTail = fresh;
    }
    assign(first, last + 1, fresh);
}

void SpreadLines::reset(std::int64_t first, std::int64_t last, const SpreadLine& fresh,
                        const std::unordered_set<std::int64_t>& kept) {
    std::vector<std::int64_t> within;
    for (const std::int64_t number : kept)
        if (number - 1 >= first && number - 1 <= last)
            within.push_back(number - 1);
    std::sort(within.begin(), within.end());
    for (const std::int64_t line : within) {
        reset(first, line - 1, fresh);
        first = line + 1;
    }
    reset(first, last, fresh);
}

} // namespace jex::objects::spread
