// The workbook number format of a spreadsheet control cell type: dates and times from their
// codes and separators, Japanese unit characters for the separator "?", numbers, currencies,
// percents and scientific cells from their settings, each setting left to the locale completed
// from the user's number settings. Texts grow as needed: no length limit applies.

#include <jex_compat/objects/sspread_cell_style.h>

#include <QLocale>

#include <initializer_list>
#include <mutex>

namespace jex::objects::compatible {

namespace {

using StyleRecord = SSpreadBaseObject::SSCellType;
using NumFormat = SSpreadBaseObject::SSNUM_FORMAT;
using Intl = SSpreadBaseObject::SSNUM_INTLSETTINGS;

constexpr std::uint32_t kRedNegative = 0x10000000;

// The template with each "%s" or "%c" taking the next argument and "%%" a percent sign.
QString fillIn(const char* pattern, std::initializer_list<QString> args) {
    QString out;
    auto next = args.begin();
    for (const char* p = pattern; *p; ++p) {
        if (*p == '%' && (p[1] == 's' || p[1] == 'c')) {
            if (next != args.end())
                out += *next++;
            ++p;
        } else if (*p == '%' && p[1] == '%') {
            out += QLatin1Char('%');
            ++p;
        } else {
            out += QLatin1Char(*p);
        }
    }
    return out;
}

QString quotedUnit(char16_t unit) {
    return QLatin1Char('"') + QChar(unit) + QLatin1Char('"');
}

QString styleText(const char16_t* chars, int size) {
    int n = 0;
    while (n < size && chars[n])
        ++n;
    return QString::fromUtf16(chars, n);
}

// "." and the zeros of the decimal places, nothing for none.
QString excelDecimals(std::int16_t places) {
    return places != 0 ? QLatin1Char('.') + QString(std::max<int>(places, 0), QLatin1Char('0')) : QString();
}

// The digit before the decimal point: the display's leading zero decides mode 0.
QString leadingDigit(std::uint8_t mode, std::uint8_t displayLeadingZero) {
    switch (mode) {
    case 0: return displayLeadingZero ? QStringLiteral("0") : QStringLiteral("#");
    case 1: return QStringLiteral("#");
    case 2: return QStringLiteral("0");
    default: return QString();
    }
}

QString dateFormat(const SS_TYPE_DATE& date) {
    const char16_t separator = char16_t(date.format.separator);
    const bool units = separator == u'?';
    const bool century = date.format.century != 0;
    const QString c(QChar(separator == 0 ? u'/' : separator));
    const QString day = quotedUnit(u'日'), month = quotedUnit(u'月'), year = quotedUnit(u'年');
    switch (date.format.format) {
    case 100:
        return units ? fillIn(century ? "dd%smmm%syyyy%s" : "dd%smmm%syy%s", {day, month, year})
                     : fillIn(century ? "dd\\%cmmm\\%cyyyy" : "dd\\%cmmm\\%cyy", {c, c});
    case 101:
        return units ? fillIn(century ? "dd%smm%syyyy%s" : "dd%smm%syy%s", {day, month, year})
                     : fillIn(century ? "dd\\%cmm\\%cyyyy" : "dd\\%cmm\\%cyy", {c, c});
    case 102:
        return units ? fillIn(century ? "mm%sdd%syyyy%s" : "mm%sdd%syy%s", {month, day, year})
                     : fillIn(century ? "mm\\%cdd\\%cyyyy" : "mm\\%cdd\\%cyy", {c, c});
    case 103: {
        const QString t = units ? fillIn("yy%smm%sdd%s", {year, month, day}) : fillIn("yy\\%cmm\\%cdd", {c, c});
        return century ? QStringLiteral("yy") + t : t;
    }
    case 104: {
        const QString t = units ? fillIn("yy%smm%s", {year, month}) : fillIn("yy\\%cmm", {c});
        return century ? QStringLiteral("yy") + t : t;
    }
    case 105: return units ? fillIn("mm%sdd%s", {month, day}) : fillIn("mm\\%cdd", {c});
    case 106:
    case 107:
    case 108: {
        const QString t = units ? fillIn("gee%smm%sdd%s", {year, month, day}) : fillIn("gee\\%cmm\\%cdd", {c, c});
        return (date.format.format == 107 ? QStringLiteral("g") : date.format.format == 108 ? QStringLiteral("ggg")
                                                                                         : QString()) +
               t;
    }
    default: return QString();
    }
}

QString timeFormat(const SS_TYPE_TIME& time) {
    const char16_t separator = char16_t(time.format.separator);
    const bool units = separator == u'?';
    const QString c(QChar(separator == 0 ? u':' : separator));
    QString t = units ? fillIn("hh%smm%s", {quotedUnit(u'時'), quotedUnit(u'分')}) : fillIn("hh\\%cmm", {c});
    if (time.format.seconds)
        t = units ? fillIn("%sss%s", {t, quotedUnit(u'秒')}) : fillIn("%s\\%css", {t, c});
    switch (time.format.hour24) {
    case 0:
    case 2: return t + QStringLiteral("\\ AM/PM");
    case 3: return fillIn("\\ AM/PM %s", {t});
    default: return t;
    }
}

QString excelNumberSections(StyleRecord& record, bool red) {
    SS_TYPE_NUMBER& n = record.type.number;
    NumFormat f, d;
    SSpreadBaseObject::createNumberFormatStruct(record, f);
    SSpreadBaseObject::numGetDisplayFormat(f, d);
    const QString body = QStringLiteral("#") + (n.showSep ? QStringLiteral(",##") : QStringLiteral("##")) +
                         leadingDigit(n.leadingZero, d.leadingZero) + excelDecimals(d.decPlaces);
    if (n.negStyle == 0)
        n.negStyle = std::uint8_t(d.negStyle + 1);
    static const char* const plain[] = {";(%s)", ";-%s", ";-_*%s", ";%s-", ";%s_*-"};
    static const char* const redded[] = {";[Red](%s)", ";[Red]-%s", ";[Red]-_*%s", ";[Red]%s-", ";[Red]%s_*-"};
    if (n.negStyle >= 1 && n.negStyle <= 5)
        return body + fillIn((red ? redded : plain)[n.negStyle - 1], {body});
    return red ? body + fillIn(";[Red]%s", {body}) : body;
}

QString percentFormat(StyleRecord& record, bool red) {
    SS_TYPE_NUMBER& n = record.type.number;
    NumFormat f, d;
    SSpreadBaseObject::createPercentFormatStruct(record, f);
    SSpreadBaseObject::numGetDisplayFormat(f, d);
    const QString body = leadingDigit(n.leadingZero, d.leadingZero) + excelDecimals(n.decPlaces);
    if (n.negStyle == 0) {
        const std::uint8_t system = SSpreadBaseObject::numGetSystemIntlSettings().negNumber;
        n.negStyle = system == 0 ? 1 : system <= 2 ? 2 : system <= 4 ? 3 : 0;
    }
    static const char* const redded[] = {"%%;[Red](%s%%)", "%%;[Red]-%s%%", "%%;[Red]%s-%%", "%%;[Red]%s%%-",
                                         "%%;[Red]-%s_*%%", "%%;[Red]%s_*%%-", "%%;[Red]%s-_*%%", "%%;[Red](%s_*%%)"};
    static const char* const plain[] = {"%%;(%s%%)", "%%;-%s%%", "%%;%s-%%", "%%;%s%%-",
                                        "%%;-%s_*%%", "%%;%s_*%%-", "%%;%s-_*%%", "%%;(%s_*%%)"};
    if (n.negStyle >= 1 && n.negStyle <= 8)
        return body + fillIn((red ? redded : plain)[n.negStyle - 1], {body});
    return body + (red ? fillIn("%%;[Red]%s%%", {body}) : QStringLiteral("%"));
}

// Two decimals without red have the same sections as every other count (a format left out
// there would show such cells as plain numbers).
QString scientificFormat(const StyleRecord& record, bool red) {
    const QString m = QStringLiteral("0") + excelDecimals(record.type.number.decPlaces);
    if (red)
        return fillIn("%sE+00;[Red]-%sE+00", {m, m});
    if (m == QLatin1String("0.0"))
        return fillIn("%sE+00;-%sE+00", {m, m});
    return fillIn("%sE+00", {m});
}

QString currencyFormat(StyleRecord& record, bool red) {
    SS_TYPE_NUMBER& n = record.type.number;
    NumFormat f, d;
    SSpreadBaseObject::createCurrencyFormatStruct(record, f);
    SSpreadBaseObject::numGetDisplayFormat(f, d);
    QString symbol = d.symbol;
    if (n.posStyle == 0)
        n.posStyle = std::uint8_t(d.currencyPosStyle + 1);
    const QString body = (n.showSep ? QStringLiteral("#,##") : QStringLiteral("###")) +
                         leadingDigit(n.leadingZero, d.leadingZero) + excelDecimals(d.decPlaces);
    const QString own = styleText(n.symbol, 8);
    const QString backslash(QLatin1Char('\\'));
    if (n.showSymbol) {
        if (!own.isEmpty()) {
            if (own == backslash)
                symbol = fillIn("[$%s-2]", {own});
            else if (d.symbol == backslash)
                symbol = QStringLiteral("\"\\\"");
            else
                symbol = fillIn("[$%s]", {own});
        } else if (SSpreadBaseObject::numGetSystemIntlSettings().currencySymbol == backslash) {
            symbol = QStringLiteral("\"\\\"");
        }
    }
    if (symbol.startsWith(backslash))
        symbol = QStringLiteral("\\\\");
    const bool shown = n.showSymbol != 0;
    QString positive;
    switch (n.posStyle) {
    case 1: positive = shown ? symbol + body : body; break;
    case 2: positive = shown ? body + symbol : body; break;
    case 3: positive = shown ? fillIn("%s_*%s", {symbol, body}) : fillIn("_*%s", {body}); break;
    case 4: positive = shown ? fillIn("%s_*%s", {body, symbol}) : fillIn("%s_*", {body}); break;
    default: break;
    }
    if (n.negStyle == 0)
        n.negStyle = std::uint8_t(d.currencyNegStyle + 1);
    // Per style: the template with the symbol, whether the symbol comes first, the one without.
    static const struct {
        const char* withSymbol;
        bool symbolFirst;
        const char* without;
    } negatives[] = {{"(%s%s)", true, "(%s)"},     {"-%s%s", true, "-%s"},       {"%s-%s", true, "-%s"},
                     {"%s%s-", true, "%s-"},       {"(%s%s)", false, "(%s)"},    {"-%s%s", false, "-%s"},
                     {"%s-%s", false, "%s-"},      {"%s%s-", false, "%s-"},      {"-%s_*%s", false, "-%s_*"},
                     {"-%s_*%s", true, "-_*%s"},   {"%s_*%s-", false, "%s_*-"},  {"%s_*%s-", true, "_*%s-"},
                     {"%s_*-%s", true, "_*-%s"},   {"%s-_*%s", false, "%s-_*"},  {"(%s_*%s)", true, "(_*%s)"},
                     {"(%s_*%s)", false, "(%s_*)"}};
    QString negative;
    if (n.negStyle >= 1 && n.negStyle <= 16) {
        const auto& t = negatives[n.negStyle - 1];
        const QString q = shown ? (t.symbolFirst ? fillIn(t.withSymbol, {symbol, body}) : fillIn(t.withSymbol, {body, symbol}))
                                : fillIn(t.without, {body});
        negative = fillIn(red ? ";[Red]%s" : ";%s", {q});
    } else if (red) {
        negative = fillIn(";[Red]%s", {body});
    }
    if (!positive.isEmpty())
        return positive + negative;
    return negative.isEmpty() ? body : negative;
}

// The locale's settings, as the workbook's number orders count them.
Intl readIntlSettings() {
    const QLocale locale = QLocale::system();
    Intl s;
    s.decimal = locale.decimalPoint();
    s.thousands = locale.groupSeparator();
    s.grouping = QStringLiteral("3;0");
    s.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    s.monDecimal = s.decimal;
    s.monThousands = s.thousands;
    s.monGrouping = s.grouping;
    s.positiveSign = locale.positiveSign();
    s.negativeSign = locale.negativeSign();
    s.leadingZero = 1;
    s.negNumber = 1;
    // Where the symbol and the sign go, read from how the locale writes -1 and 1.
    const QString positive = locale.toCurrencyString(1.0), negative = locale.toCurrencyString(-1.0);
    const int symbolAt = positive.indexOf(s.currencySymbol), digitAt = positive.indexOf(locale.toString(1));
    const bool spaced = positive.contains(QChar(u' ')) || positive.contains(QChar(0xA0));
    s.currencyPosition = std::uint16_t((symbolAt > digitAt ? 1 : 0) + (spaced ? 2 : 0));
    s.currencyDigits = std::uint8_t(std::clamp(locale.toCurrencyString(1.5).section(s.decimal, 1).count(QChar(u'0')) + 1, 0, 9));
    s.negCurrency = negative.startsWith(QLatin1Char('(')) ? 0 : negative.startsWith(s.negativeSign) ? 1 : 5;
    return s;
}

} // namespace

SSpreadBaseObject::SSNUM_INTLSETTINGS SSpreadBaseObject::numGetSystemIntlSettings() {
    static Intl settings;
    static std::once_flag once;
    std::call_once(once, [] { settings = readIntlSettings(); });
    return settings;
}

void SSpreadBaseObject::createCurrencyFormatStruct(const SSCellType& record, SSNUM_FORMAT& f) {
    const SS_TYPE_NUMBER& n = record.type.number;
    f = SSNUM_FORMAT();
    f.decimal = styleText(n.decimal, 4);
    f.separator = styleText(n.separator, 4);
    f.symbol = styleText(n.symbol, 8);
    f.leadingZero = n.leadingZero;
    f.decPlaces = n.decPlaces;
    f.currencyNegStyle = n.negStyle;
    f.currencyPosStyle = n.posStyle;
    f.showSeparator = n.showSep != 0;
    f.showSymbol = n.showSymbol != 0;
    f.flag1 = n.flag1;
    f.flag2 = n.flag2;
    f.increment = n.increment;
    f.currency = true;
}

void SSpreadBaseObject::createNumberFormatStruct(const SSCellType& record, SSNUM_FORMAT& f) {
    const SS_TYPE_NUMBER& n = record.type.number;
    f = SSNUM_FORMAT();
    f.decimal = styleText(n.decimal, 4);
    f.separator = styleText(n.separator, 4);
    f.leadingZero = n.leadingZero;
    f.decPlaces = n.decPlaces;
    f.negStyle = n.negStyle;
    f.showSeparator = n.showSep != 0;
    f.flag1 = n.flag1;
    f.flag2 = n.flag2;
    f.increment = n.increment;
}

// A percent is a currency whose symbol is "%": its negative style gives the symbol's place.
void SSpreadBaseObject::createPercentFormatStruct(const SSCellType& record, SSNUM_FORMAT& f) {
    const SS_TYPE_NUMBER& n = record.type.number;
    f = SSNUM_FORMAT();
    f.decimal = styleText(n.decimal, 4);
    if (f.decimal.isEmpty())
        f.decimal = numGetSystemIntlSettings().decimal;
    f.symbol = QStringLiteral("%");
    f.leadingZero = n.leadingZero;
    f.decPlaces = n.decPlaces;
    f.currency = f.showSymbol = true;
    f.flag1 = n.flag1;
    f.flag2 = n.flag2;
    f.increment = n.increment;
    f.currencyPosStyle = 2;
    switch (n.negStyle) {
    case 0: {
        const std::uint8_t system = numGetSystemIntlSettings().negNumber;
        f.currencyNegStyle = system == 0 ? 5 : system <= 2 ? 6 : system <= 4 ? 7 : 0;
        break;
    }
    case 1: case 2: case 3: case 4: f.currencyNegStyle = std::uint8_t(n.negStyle + 4); break;
    case 5: f.currencyNegStyle = 9; f.currencyPosStyle = 4; break;
    case 6: f.currencyNegStyle = 11; f.currencyPosStyle = 4; break;
    case 7: f.currencyNegStyle = 14; f.currencyPosStyle = 4; break;
    case 8: f.currencyNegStyle = 16; f.currencyPosStyle = 4; break;
    default: f.currencyNegStyle = 6; break;
    }
}

void SSpreadBaseObject::numGetDisplayFormat(const SSNUM_FORMAT& in, SSNUM_FORMAT& out) {
    const Intl s = numGetSystemIntlSettings();
    out = in;
    if (in.currency) {
        if (out.decimal.isEmpty())
            out.decimal = s.monDecimal;
        if (out.separator.isEmpty())
            out.separator = s.monThousands;
        if (out.symbol.isEmpty())
            out.symbol = s.currencySymbol;
        if (out.decPlaces == -1)
            out.decPlaces = s.currencyDigits;
    } else {
        if (out.decimal.isEmpty())
            out.decimal = s.decimal;
        if (out.separator.isEmpty())
            out.separator = s.thousands;
        out.symbol.clear();
        if (out.decPlaces == -1)
            out.decPlaces = 0;
    }
    const auto fromZero = [](std::uint8_t v, std::uint8_t system) { return v ? std::uint8_t(v - 1) : system; };
    out.leadingZero = fromZero(in.leadingZero, s.leadingZero);
    out.negStyle = fromZero(in.negStyle, s.negNumber);
    out.currencyNegStyle = fromZero(in.currencyNegStyle, s.negCurrency);
    out.currencyPosStyle = fromZero(in.currencyPosStyle, std::uint8_t(s.currencyPosition));
}

std::uint16_t SSpreadBaseObject::parsePicFormat(const QString& mask, QString& out) {
    out.clear();
    for (const QChar c : mask) {
        if (c == QLatin1Char('9'))
            out += QLatin1Char('0');
        else if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else
            return 1;
    }
    return 0;
}

QString SSpreadBaseObject::getExcelNumberFormat(SSCellType& record) {
    const bool red = (std::uint32_t(record.type.style) & kRedNegative) != 0;
    switch (record.type.type) {
    case SS_TYPE_DATE_CODE: return dateFormat(record.type.date);
    case SS_TYPE_TIME_CODE: return timeFormat(record.type.time);
    case SS_TYPE_PIC_CODE: {
        // The mask is the text before its default text; a mask of other characters gives none.
        const QString mask = record.type.text.text ? QString::fromUtf16(record.type.text.text).section(QLatin1Char('\n'), 0, 0)
                                                   : QString();
        QString out;
        return !mask.isEmpty() && parsePicFormat(mask, out) == 0 ? out : QString();
    }
    case SS_TYPE_NUMBER_CODE: return excelNumberSections(record, red);
    case SS_TYPE_PERCENT_CODE: return percentFormat(record, red);
    case SS_TYPE_SCIENTIFIC_CODE: return scientificFormat(record, red);
    case SS_TYPE_CURRENCY_CODE: return currencyFormat(record, red);
    default: return QString();
    }
}

} // namespace jex::objects::compatible
