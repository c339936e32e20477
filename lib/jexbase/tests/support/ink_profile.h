#pragma once

// How alike two drawings of the same words are, read as ink profiles: the ink of each column
// from left to right, compared by their correlation.

#include <cmath>
#include <numeric>
#include <vector>

namespace jex::test {

// The correlation of two profiles of one length, from -1 to 1; -1 for profiles of different
// lengths, empty ones and flat ones.
inline double profileCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size() || a.empty())
        return -1;
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / double(a.size());
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / double(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : -1;
}

} // namespace jex::test
