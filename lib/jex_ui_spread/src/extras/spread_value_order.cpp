// The order of texts in a sheet: the collation of the locale (QCollator), case ignored and
// accents counted, so that "ä" comes before "b" and "apple" beside "Apple", as readers and the
// peers sort; texts that collate level keep their places in a stable sort. And the worksheet's
// comparison of two values, which orders texts so.

#include <jex_ui_spread/extras/spread_cell.h>

#include <QCollator>
#include <QLocale>

namespace jex::objects::spread {
namespace {

// The collator of a locale, case ignored. The C locale has none of its own (Qt compares its
// texts by code, "Zebra" before "apple"): it takes the common collation of Unicode, which is
// the English one, as the peers do under it.
QCollator collatorOf(const QLocale& locale) {
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Made once per thread and again when the application's locale changes: a collator is costly
// to make and is asked once for every pair of texts a sort compares.
const QCollator& textCollator() {
    struct Held {
        QLocale locale;
        QCollator collator;
    };
    thread_local Held held{QLocale(), collatorOf(QLocale())};
    const QLocale now;
    if (!(now == held.locale)) {
        held.locale = now;
        held.collator = collatorOf(now);
    }
    return held.collator;
}

} // namespace

int SpreadCell::compareTexts(const QString& a, const QString& b) {
    const int order = textCollator().compare(a, b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

QCollatorSortKey SpreadCell::textSortKey(const QString& text) {
    return textCollator().sortKey(text);
}

namespace {

bool within(std::int64_t type, std::int64_t other) {
    return type == constants::DATATYPE_EMPTY || type == other;
}

} // namespace

bool SpreadCell::equalOperands(const Primitive& left, const Primitive& right) {
    const std::int64_t l = dataTypeOfPrimitive(left), r = dataTypeOfPrimitive(right);
    if (l == constants::DATATYPE_EMPTY && r == constants::DATATYPE_EMPTY)
        return true;
    if (within(l, constants::DATATYPE_NUMBER) && within(r, constants::DATATYPE_NUMBER))
        return toExcelNumber(left) == toExcelNumber(right);
    if (within(l, constants::DATATYPE_STRING) && within(r, constants::DATATYPE_STRING))
        return string_t::equals_nocase(toExcelString(left), toExcelString(right));
    if (within(l, constants::DATATYPE_BOOLEAN) && within(r, constants::DATATYPE_BOOLEAN))
        return left.toBoolean() == right.toBoolean();
    return false;
}

int SpreadCell::compareOperands(const Primitive& left, const Primitive& right) {
    const std::int64_t l = dataTypeOfPrimitive(left), r = dataTypeOfPrimitive(right);
    if (l == constants::DATATYPE_EMPTY && r == constants::DATATYPE_EMPTY)
        return 0;
    if (within(l, constants::DATATYPE_NUMBER) && within(r, constants::DATATYPE_NUMBER)) {
        const double d = toExcelNumber(left).toNumber() - toExcelNumber(right).toNumber();
        return d > 0 ? 1 : d < 0 ? -1 : 0;
    }
    if (within(l, constants::DATATYPE_STRING) && within(r, constants::DATATYPE_STRING))
        return compareTexts(toExcelString(left).q_str(), toExcelString(right).q_str());
    if (within(l, constants::DATATYPE_BOOLEAN) && within(r, constants::DATATYPE_BOOLEAN))
        return int(left.toBoolean()) - int(right.toBoolean());
    return int(l - r);
}

bool SpreadCell::orderHolds(int order, const string_t& op) {
    if (op == string_t(u">"))
        return order > 0;
    if (op == string_t(u">="))
        return order >= 0;
    if (op == string_t(u"<"))
        return order < 0;
    if (op == string_t(u"<="))
        return order <= 0;
    return false;
}

} // namespace jex::objects::spread
