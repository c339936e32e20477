// The tables of functions that take cell references: the built-in one and each actor's own.

#include <jex_ui_spread/extras/spread_reference_functions.h>

#include <jexrt/runtime/actor_context.h>

#include <algorithm>
#include <any>
#include <memory>

namespace jex::objects::spread {

const SpreadReferenceFunctions& SpreadReferenceFunctions::builtIn() {
    static const SpreadReferenceFunctions table = [] {
        SpreadReferenceFunctions t;
        t.mPositions = {{QStringLiteral("isblank"), {}}, {QStringLiteral("isref"), {}},     {QStringLiteral("rank"), {1}},
                        {QStringLiteral("countif"), {0}}, {QStringLiteral("sumif"), {0, 2}}, {QStringLiteral("product"), {}},
                        {QStringLiteral("sum"), {}},      {QStringLiteral("sumsq"), {}},     {QStringLiteral("average"), {}},
                        {QStringLiteral("count"), {}},    {QStringLiteral("counta"), {}},    {QStringLiteral("max"), {}},
                        {QStringLiteral("median"), {}},   {QStringLiteral("min"), {}},       {QStringLiteral("mode"), {}}};
        return t;
    }();
    return table;
}

SpreadReferenceFunctions& SpreadReferenceFunctions::of(ActorContext& context) {
    static const qname_t key = qname_t::fromString(string_t(u"spread.referenceFunctions"));
    std::any& slot = context.ideProperty()[key];
    if (auto* held = std::any_cast<std::shared_ptr<SpreadReferenceFunctions>>(&slot))
        return **held;
    auto made = std::make_shared<SpreadReferenceFunctions>(builtIn());
    slot = made;
    return *made;
}

const std::vector<std::int64_t>* SpreadReferenceFunctions::positions(const QString& lowerName) const {
    const auto found = mPositions.constFind(lowerName);
    return found == mPositions.cend() ? nullptr : &found.value();
}

void SpreadReferenceFunctions::add(const QString& name, const std::vector<std::int64_t>& positions) {
    const QString key = name.toLower();
    auto it = mPositions.find(key);
    if (it == mPositions.end())
        it = mPositions.insert(key, {});
    else if (positions.empty())
        return;
    std::vector<std::int64_t>& list = it.value();
    list.insert(list.end(), positions.begin(), positions.end());
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

} // namespace jex::objects::spread
