#pragma once

// The records of a sheet's rows or of its columns, in pages of 16 lines. A page is made when one
// of its lines is changed; the lines of the pages not made are all one record, the tail, kept
// once. A sheet of a million rows of which a few hold anything of their own costs the pages of
// those few, to make, to load and to read, and reading a line is one index into the pages
// whatever the count (the view reads every line it draws or sizes). A line keeps its place in
// memory until lines come or go.

#include <jex_ui_spread/extras/spread_line.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace jex::objects::spread {

class SpreadLines {
public:
    SpreadLines() = default;
    SpreadLines(const SpreadLines& other);
    SpreadLines& operator=(const SpreadLines& other);
    SpreadLines(SpreadLines&&) = default;
    SpreadLines& operator=(SpreadLines&&) = default;

    std::int64_t size() const { return mCount; }
    // The record of every line of the pages not made.
    const SpreadLine& tail() const { return mTail; }

    // Line i (0 <= i < size()).
    const SpreadLine& operator[](std::int64_t i) const {
        const Page* page = mPages[pageOf(i)].get();
        return page ? (*page)[slotOf(i)] : mTail;
    }
    // Line i (0 <= i < size()) to change: its page is made from now on.
    SpreadLine& edit(std::int64_t i) { return pageToEdit(pageOf(i))[slotOf(i)]; }

    // New lines at the end are the fresh record; lines past the count go.
    void resize(std::int64_t count, const SpreadLine& fresh);
    // Count fresh lines before line `at` (0 <= at <= size()); the lines from there move on.
    void insert(std::int64_t at, std::int64_t count, const SpreadLine& fresh);
    // The lines from `first` to before `end`; the lines after them move up.
    void erase(std::int64_t first, std::int64_t end);
    // Makes the lines from `first` to `last` the fresh record, but those whose one-based
    // numbers are kept.
    void reset(std::int64_t first, std::int64_t last, const SpreadLine& fresh);
    void reset(std::int64_t first, std::int64_t last, const SpreadLine& fresh,
               const std::unordered_set<std::int64_t>& kept);

    // Calls the function once with every record kept: each line of the pages made, then the
    // tail (which stands for all the others).
    template <typename Change>
    void forEach(Change change) {
        for (std::size_t p = 0; p < mPages.size(); ++p)
            if (mPages[p])
                for (std::size_t s = 0, n = slotsIn(p); s < n; ++s)
                    change((*mPages[p])[s]);
        change(mTail);
    }

    // The first line from `from` on, in steps of 1 or -1, for which the test holds; -1 when
    // none does. The lines of a page not made are tested once, as the tail.
    template <typename Test>
    std::int64_t find(std::int64_t from, int step, Test test) const;
    // Whether the test holds for a line from `first` to `last`.
    template <typename Test>
    bool any(std::int64_t first, std::int64_t last, Test test) const;

private:
    static constexpr int kPageBits = 4;
    static constexpr std::int64_t kPageLines = std::int64_t(1) << kPageBits;
    using Page = std::array<SpreadLine, std::size_t(kPageLines)>;

    static std::size_t pageOf(std::int64_t line) { return std::size_t(line >> kPageBits); }
    static std::size_t slotOf(std::int64_t line) { return std::size_t(line & (kPageLines - 1)); }
    static std::size_t pagesFor(std::int64_t count) { return std::size_t((count + kPageLines - 1) >> kPageBits); }
    // The lines of page p that lie within the count.
    std::size_t slotsIn(std::size_t p) const {
        return std::size_t(std::min<std::int64_t>(kPageLines, mCount - std::int64_t(p) * kPageLines));
    }
    Page& pageToEdit(std::size_t p) { return mPages[p] ? *mPages[p] : makePage(p); }
    // Page p made, every line of it as the tail has it.
    Page& makePage(std::size_t p);
    // Makes every page with a line before `end` that is not made yet, as the tail has it.
    void storeTailBefore(std::int64_t end);
    // The lines from `first` to before `end` become the tail: those of pages made are set, and
    // pages that lie wholly among them go.
    void assignTail(std::int64_t first, std::int64_t end);
    // The lines from `first` to before `end` become `line`.
    void assign(std::int64_t first, std::int64_t end, const SpreadLine& line);
    // The lines from `first` to before `end` go to `to` on, as memmove moves bytes.
    void move(std::int64_t first, std::int64_t end, std::int64_t to);

    // One entry for each kPageLines lines of the count; the lines of the last page past the
    // count are left as they were and set again when the count grows over them.
    std::vector<std::unique_ptr<Page>> mPages;
    SpreadLine mTail;
    std::int64_t mCount = 0;
};

template <typename Test>
std::int64_t SpreadLines::find(std::int64_t from, int step, Test test) const {
    if (from < 0 || from >= mCount)
        return -1;
    const bool tail = test(mTail);
    for (std::int64_t i = from; i >= 0 && i < mCount;) {
        if (const Page* page = mPages[pageOf(i)].get()) {
            if (test((*page)[slotOf(i)]))
                return i;
            i += step;
        } else if (tail) {
            return i;
        } else {
            // Past the page, to the first line of the next one or the last of the one before.
            i = step > 0 ? (i | (kPageLines - 1)) + 1 : (i & ~(kPageLines - 1)) - 1;
        }
    }
    return -1;
}

template <typename Test>
bool SpreadLines::any(std::int64_t first, std::int64_t last, Test test) const {
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, mCount - 1);
    bool tailMet = false;
    for (std::int64_t i = first; i <= last;) {
        if (const Page* page = mPages[pageOf(i)].get()) {
            if (test((*page)[slotOf(i)]))
                return true;
            ++i;
        } else {
            tailMet = true;
            i = (i | (kPageLines - 1)) + 1;
        }
    }
    return tailMet && test(mTail);
}

} // namespace jex::objects::spread
