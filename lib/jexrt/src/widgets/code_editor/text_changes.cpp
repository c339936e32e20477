// Line matching in two steps, each bounded: the shortest edit script of at most kMostEdits
// line edits (Myers' greedy walk), and, where the lines differ more, the lines that each text
// holds only once, taken as anchors in their longest common order (as patience diff does), with
// the short walk between each two anchors.

#include <jexrt/widgets/code_editor/text_changes.h>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace jex {
namespace {

// The line edits one walk may find; beyond them the walk gives up. Each walk costs at most
// this many times the lines it looks at.
constexpr int kMostEdits = 64;

struct Lines {
    std::vector<std::string_view> text; // each with its "\n"
    std::vector<std::size_t> hash;
    std::vector<std::size_t> start; // byte offset of each line, and the text's length last
};

Lines splitLines(std::string_view s) {
    Lines lines;
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t end = s.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? s.size() : end + 1;
        lines.text.push_back(s.substr(at, next - at));
        lines.hash.push_back(std::hash<std::string_view>()(lines.text.back()));
        lines.start.push_back(at);
        at = next;
    }
    lines.start.push_back(s.size());
    return lines;
}

// Old lines [a, a + n) are new lines [b, b + n).
struct Run {
    int a;
    int b;
    int n;
};

class Matcher {
public:
    Matcher(const Lines& before, const Lines& after) : mA(before), mB(after) {}

    // The runs of lines that old [a0, a1) and new [b0, b1) share, in order: the lines alike at
    // both ends, and between them the shortest edit script when it is short; else, with
    // `anchored`, the lines found once in each as anchors, the same between each two of them.
    // Lines still unmatched are replaced as they are.
    void match(int a0, int a1, int b0, int b1, bool anchored, std::vector<Run>& runs) const {
        int head = 0;
        while (a0 + head < a1 && b0 + head < b1 && same(a0 + head, b0 + head))
            ++head;
        int tail = 0;
        while (a1 - tail > a0 + head && b1 - tail > b0 + head && same(a1 - tail - 1, b1 - tail - 1))
            ++tail;
        if (head > 0)
            runs.push_back({a0, b0, head});
        const int x0 = a0 + head;
        const int x1 = a1 - tail;
        const int y0 = b0 + head;
        const int y1 = b1 - tail;
        if (x0 < x1 && y0 < y1 && !shortestScript(x0, x1 - x0, y0, y1 - y0, runs) && anchored) {
            int a = x0;
            int b = y0;
            for (const auto& [i, j] : uniqueAnchors(x0, x1, y0, y1)) {
                match(a, i, b, j, false, runs);
                runs.push_back({i, j, 1});
                a = i + 1;
                b = j + 1;
            }
            match(a, x1, b, y1, false, runs);
        }
        if (tail > 0)
            runs.push_back({a1 - tail, b1 - tail, tail});
    }

private:
    bool same(int i, int j) const { return mA.hash[i] == mB.hash[j] && mA.text[i] == mB.text[j]; }

    // The shortest edit script of old [x0, x0 + n) into new [y0, y0 + m), as runs; false (nothing
    // added) when it takes more than kMostEdits edits.
    bool shortestScript(int x0, int n, int y0, int m, std::vector<Run>& runs) const {
        const int most = std::min(n + m, kMostEdits);
        const int offset = most + 1;
        std::vector<int> v(std::size_t(2 * most + 3), 0);
        std::vector<std::vector<int>> trace;
        for (int d = 0; d <= most; ++d) {
            trace.push_back(v);
            for (int k = -d; k <= d; k += 2) {
                int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                      : v[offset + k - 1] + 1;
                int y = x - k;
                while (x < n && y < m && same(x0 + x, y0 + y)) {
                    ++x;
                    ++y;
                }
                v[offset + k] = x;
                if (x >= n && y >= m) {
                    backtrack(trace, offset, x0, n, y0, m, runs);
                    return true;
                }
            }
        }
        return false;
    }

    static void backtrack(const std::vector<std::vector<int>>& trace, int offset, int x0, int n, int y0, int m,
                          std::vector<Run>& runs) {
        std::vector<Run> reversed;
        int x = n;
        int y = m;
        for (int d = int(trace.size()) - 1; d >= 0; --d) {
            const std::vector<int>& v = trace[std::size_t(d)];
            const int k = x - y;
            const int previousK =
                (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? k + 1 : k - 1;
            const int previousX = d == 0 ? 0 : v[offset + previousK];
            const int previousY = d == 0 ? 0 : previousX - previousK;
            const int diagonal = std::min(x - previousX, y - previousY);
            if (diagonal > 0)
                reversed.push_back({x0 + x - diagonal, y0 + y - diagonal, diagonal});
            x = previousX;
            y = previousY;
        }
        runs.insert(runs.end(), reversed.rbegin(), reversed.rend());
    }

    // The lines found once in old [a0, a1) and once in new [b0, b1), as (old, new) pairs in the
    // longest order the two ranges share.
    std::vector<std::pair<int, int>> uniqueAnchors(int a0, int a1, int b0, int b1) const {
        struct Seen {
            int inA = 0;
            int inB = 0;
            int a = 0;
            int b = 0;
        };
        std::unordered_map<std::size_t, Seen> seen;
        seen.reserve(std::size_t(a1 - a0 + b1 - b0));
        for (int i = a0; i < a1; ++i) {
            Seen& s = seen[mA.hash[i]];
            ++s.inA;
            s.a = i;
        }
        for (int j = b0; j < b1; ++j) {
            const auto found = seen.find(mB.hash[j]);
            if (found == seen.end())
                continue;
            ++found->second.inB;
            found->second.b = j;
        }
        std::vector<std::pair<int, int>> pairs;
        for (int i = a0; i < a1; ++i) {
            const Seen& s = seen[mA.hash[i]];
            if (s.inA == 1 && s.inB == 1 && same(i, s.b))
                pairs.emplace_back(i, s.b);
        }
        // Longest increasing run of new positions (patience sorting): tails[l] is the pair
        // index ending the best run of length l + 1, previous links each pair to its run.
        std::vector<int> tails;
        std::vector<int> previous(pairs.size(), -1);
        for (int p = 0; p < int(pairs.size()); ++p) {
            const auto place = std::lower_bound(tails.begin(), tails.end(), pairs[std::size_t(p)].second,
                                                [&pairs](int t, int b) { return pairs[std::size_t(t)].second < b; });
            if (place != tails.begin())
                previous[std::size_t(p)] = *(place - 1);
            if (place == tails.end())
                tails.push_back(p);
            else
                *place = p;
        }
        std::vector<std::pair<int, int>> anchors;
        for (int p = tails.empty() ? -1 : tails.back(); p >= 0; p = previous[std::size_t(p)])
            anchors.push_back(pairs[std::size_t(p)]);
        std::reverse(anchors.begin(), anchors.end());
        return anchors;
    }

    const Lines& mA;
    const Lines& mB;
};

bool continuation(std::string_view s, std::size_t at) {
    return at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80;
}

// The change of old bytes [from, to) into new [insertFrom, insertTo), less the bytes at both
// ends that stay, cut at whole characters.
TextChange trimmed(std::string_view before, std::string_view after, TextChange c) {
    const std::size_t shorter = std::min(c.to - c.from, c.insertTo - c.insertFrom);
    std::size_t head = 0;
    while (head < shorter && before[c.from + head] == after[c.insertFrom + head])
        ++head;
    while (head > 0 && (continuation(before, c.from + head) || continuation(after, c.insertFrom + head)))
        --head;
    std::size_t tail = 0;
    while (tail < shorter - head && before[c.to - tail - 1] == after[c.insertTo - tail - 1])
        ++tail;
    while (tail > 0 && continuation(before, c.to - tail))
        --tail;
    return {c.from + head, c.to - tail, c.insertFrom + head, c.insertTo - tail};
}

} // namespace

std::vector<TextChange> textChanges(std::string_view before, std::string_view after) {
    std::vector<TextChange> changes;
    if (before == after)
        return changes;
    const Lines a = splitLines(before);
    const Lines b = splitLines(after);
    const int n = int(a.text.size());
    const int m = int(b.text.size());
    std::vector<Run> runs;
    Matcher(a, b).match(0, n, 0, m, true, runs);
    runs.push_back({n, m, 0});
    int i = 0;
    int j = 0;
    for (const Run& run : runs) {
        if (run.a > i || run.b > j)
            changes.push_back(trimmed(before, after, {a.start[std::size_t(i)], a.start[std::size_t(run.a)],
                                                      b.start[std::size_t(j)], b.start[std::size_t(run.b)]}));
        i = run.a + run.n;
        j = run.b + run.n;
    }
    return changes;
}

} // namespace jex
