// The order of texts in a sheet: the collation of the locale (QCollator), case ignored and
// accents counted, so that "ä" comes before "b" and "apple" beside "Apple", as readers and the
// peers sort; texts that collate level keep their places in a stable sort.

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

} // namespace jex::objects::spread
