#include <jex_ui_spread/extras/spread_scroll_geometry.h>

#include <QHeaderView>

#include <algorithm>

namespace jex::objects::spread {

int sectionsExtent(const QHeaderView& header, int start, int end) {
    int sum = 0;
    for (int section = std::max(start, 0); section < std::min(end, header.count()); ++section)
        sum += header.isSectionHidden(section) ? 0 : header.sectionSize(section);
    return sum;
}

int itemsExtent(const QHeaderView& header, int lock, int n) {
    int sum = 0;
    for (int section = std::max(lock, 0), added = 0; section < header.count() && added < n; ++section) {
        const int size = header.sectionSize(section);
        if (size > 0) {
            sum += size;
            ++added;
        }
    }
    return sum;
}

namespace {
// Walks the non-empty sections from `lock`, counting those `passed` says the offset is past.
template <typename Passed>
int spreadScrollCountSections(const QHeaderView& header, int lock, const Passed& passed) {
    int sum = 0, n = 0;
    for (int section = std::max(lock, 0); section < header.count(); ++section) {
        const int size = header.sectionSize(section);
        if (size <= 0)
            continue;
        if (!passed(sum, size))
            break;
        ++n;
        sum += size;
    }
    return n;
}
} // namespace

int nearestItemPosition(const QHeaderView& header, int lock, int pixel) {
    return spreadScrollCountSections(header, lock, [pixel](int sum, int size) { return pixel >= sum + size / 2; });
}

int itemPositionBeginningBefore(const QHeaderView& header, int lock, int pixel) {
    return spreadScrollCountSections(header, lock, [pixel](int sum, int) { return sum < pixel; });
}

SpreadItemScrollRange itemScrollRange(const QHeaderView& header, int viewport, int lock) {
    const int count = header.count();
    const int frozen = std::clamp(lock, 0, count);
    int frozenSize = 0;
    for (int section = 0; section < frozen; ++section)
        frozenSize += header.sectionSize(section);
    const int room = std::max(viewport - frozenSize, 1);
    const int length = std::max(std::max(header.length(), 1) - frozenSize, 1);
    int sections = 0;
    for (int section = frozen; section < count; ++section)
        sections += header.sectionSize(section) > 0;
    int fitting = 0, left = room;
    for (int section = count - 1; section >= frozen; --section) {
        const int size = header.sectionSize(section);
        left -= size;
        if (left < 0)
            break;
        fitting += size > 0;
    }
    SpreadItemScrollRange range;
    range.maximum = std::max(sections - std::max(fitting, 1), 0);
    range.pageStep = std::max(int(static_cast<long long>(sections) * room / length), 1);
    return range;
}

} // namespace jex::objects::spread
