#include "objects/date_edit_eras.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/local_calendar.h>
#include <jexrt/runtime/locale_manager.h>

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <tuple>

namespace jex::objects::compatible {

namespace {

std::mutex& tableLock() {
    static std::mutex lock;
    return lock;
}

WarekiSpec sentinel() { return WarekiSpec{0, 1, 1, string_t(u"\uFF1F\uFF1F"), string_t(u"?")}; }

std::shared_ptr<const EraTable>& current() {
    static std::shared_ptr<const EraTable> table = [] {
        auto initial = std::make_shared<EraTable>();
        initial->eras.push_back(sentinel());
        return std::shared_ptr<const EraTable>(std::move(initial));
    }();
    return table;
}

std::atomic<int> sWeekdayWidth{0};

QString normalised(const string_t& symbol) {
    QString text = symbol.q_str();
    if (!text.isEmpty() && text[0] >= QLatin1Char('a') && text[0] <= QLatin1Char('z'))
        return text.left(1).toUpper();
    return text;
}

} // namespace

std::size_t EraTable::eraAt(std::int64_t year, std::int64_t month, std::int64_t day) const {
    std::size_t found = 0;
    for (std::size_t i = 0; i < eras.size(); ++i)
        if (std::tie(eras[i].startYear, eras[i].startMonth, eras[i].startDay) <= std::tie(year, month, day))
            found = i;
    return found;
}

std::size_t EraTable::bySymbol(const string_t& symbol) const {
    const QString wanted = normalised(symbol);
    for (std::size_t i = 1; i < eras.size(); ++i)
        if (normalised(eras[i].symbol) == wanted)
            return i;
    return 0;
}

std::size_t EraTable::byName(const string_t& name) const {
    for (std::size_t i = 1; i < eras.size(); ++i)
        if (eras[i].name.q_str().compare(name.q_str(), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

std::int64_t EraTable::westernYear(const string_t& era, std::int64_t n) const {
    if (era.empty())
        return 0;
    for (std::size_t i = 1; i < eras.size(); ++i)
        if (eras[i].symbol == era || eras[i].name == era)
            return eras[i].startYear + n - 1;
    return 0;
}

std::int64_t EraTable::lastYearNumber(std::size_t index) const {
    if (index + 1 >= eras.size())
        return 99;
    return eras[index + 1].startYear - eras[index].startYear + 1;
}

std::shared_ptr<const EraTable> eraTable() {
    const std::lock_guard<std::mutex> guard(tableLock());
    return current();
}

int weekdayNameWidth() { return sWeekdayWidth.load(); }

void rebuildEraTable(ActorContext& context) {
    auto table = std::make_shared<EraTable>();
    table->eras.push_back(sentinel());
    const LocaleManager& locales = context.localeManager();
    const string_t japanese(QLocale(QLocale::Japanese).name());
    for (const auto& [start, name, symbol] : locales.calendar().localCalendarTable(japanese))
        table->eras.push_back(WarekiSpec{start.year(), start.month(), start.day(), name, symbol});
    const QLocale locale = locales.locale();
    for (int i = 0; i < 7; ++i) {
        const QString name = locale.toString(QDate(2018, 10, 1 + i), QStringLiteral("ddd"));
        table->weekdayNames[static_cast<std::size_t>(i)] = string_t(name);
        int width = sWeekdayWidth.load();
        while (name.size() > width && !sWeekdayWidth.compare_exchange_weak(width, name.size())) {
        }
    }
    const std::lock_guard<std::mutex> guard(tableLock());
    current() = std::move(table);
}

void ensureEraTable(ActorContext& context) {
    static std::once_flag built;
    std::call_once(built, [&context] { rebuildEraTable(context); });
}

} // namespace jex::objects::compatible
