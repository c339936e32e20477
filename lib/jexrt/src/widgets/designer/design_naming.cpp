// Free names and paste positions for new design objects.

#include <jexrt/widgets/design_naming.h>

#include <jexrt/interfaces/display_interface.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>
#include <set>

namespace jex::design_naming {

QPoint scaledCorner(const Reference::Local<IJEXObject>& object, const ScaleFactor& scale) {
    const auto read = [&](const char16_t* name) { return object->property(symbol_t(string_t(name)), -1).get().toNumber(); };
    return QPoint(int(std::round(read(u"x") * scale.horizontal)), int(std::round(read(u"y") * scale.vertical)));
}

symbol_t freeObjectName(const Reference::Local<IJEXObject>& parent, const symbol_t& name, symbol_t base,
                        const std::unordered_set<symbol_t>& usedNames, int startNumber, int digits) {
    JEX_ASSERT(parent);
    if (!name.empty() && base.empty())
        base = symbol_t(string_t(QString(name.str().q_str()).remove(QRegularExpression(QStringLiteral("\\d+$")))));
    const std::uint64_t limit = parent->getChildrenCount(IJEXObject::EnumChildrenMode::WithArrayElements) +
                                usedNames.size() + std::uint64_t(startNumber);
    const auto isFree = [&](const symbol_t& candidate) {
        return !candidate.empty() && !parent->getChild(candidate) && usedNames.count(candidate) == 0;
    };
    if (isFree(name))
        return name;
    for (std::uint64_t n = std::uint64_t(startNumber); n <= limit + 1; ++n) {
        const symbol_t candidate(string_t(base.str().q_str() + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'))));
        if (isFree(candidate))
            return candidate;
    }
    Log::w(LogType::Other, string_t(QStringLiteral("Could not find object name: prefix=") + base.str().q_str()));
    return symbol_t();
}

QPoint freePastePosition(const Reference::Local<IJEXObject>& parent, int dx, int dy, const std::vector<QPoint>& topLefts) {
    if (dx == 0 && dy == 0)
        return QPoint();
    const auto* display = dynamic_cast<const IJEXDisplayObject*>(parent.get());
    if (!display || !display->widget())
        return QPoint(dx, dy);
    const ScaleFactor scale = display->totalGeometryScale();
    const auto byXThenY = [](const QPoint& a, const QPoint& b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); };
    std::set<QPoint, decltype(byXThenY)> occupied(byXThenY);
    for (const Reference::Local<IJEXObject>& child : parent->getChildren(IJEXObject::EnumChildrenMode::WithArrayElements))
        if (dynamic_cast<const IJEXDisplayObject*>(child.get()))
            occupied.insert(scaledCorner(child, scale));
    QPoint offset;
    const std::size_t moves = topLefts.size() * occupied.size() + 1;
    for (std::size_t made = 0; made < moves; ++made) {
        const bool hit = std::any_of(topLefts.begin(), topLefts.end(),
                                     [&](const QPoint& p) { return occupied.count(p + offset) != 0; });
        if (!hit)
            break;
        offset += QPoint(dx, dy);
    }
    return offset;
}

} // namespace jex::design_naming
