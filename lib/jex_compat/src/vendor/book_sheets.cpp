// A grid window's sheet and a sheet of the older Excel format: each kind of cell as a value and
// a number format there ("#,##0.00", "0.00%", "yyyy\/mm\/dd", ...), and each number format as a
// kind again, with the day numbers of dates and the day fractions of times.

#include "book_sheets.h"

#include "cell_values.h"
#include "formula_engine.h"
#include "locale_table.h"

#include <jex_compat/vendor/cell_alignment.h>

#include <QRegularExpression>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace jex::vendor {

namespace {

constexpr std::int16_t kOptionProtect = 0;

QString escaped(const QString& separator) {
    QString out;
    for (const QChar c : separator)
        out += QLatin1Char('\\') + QString(c);
    return out;
}
QString zeros(int n) {
    return n > 0 ? QLatin1Char('.') + QString(std::min(n, 30), u'0') : QString();
}
template <std::size_t N>
QString ownOr(const char16_t (&field)[N], std::int32_t id) {
    const QString own = QString::fromUtf16(field);
    const char16_t* fallback = localeValue(id);
    return own.isEmpty() && fallback ? QString::fromUtf16(fallback) : own;
}

// The Excel number format of a kind; empty for General.
QString numberFormatOf(const SS_CELLTYPE& t) {
    const bool red = t.style & 0x10000000;
    switch (t.type) {
    case SS_TYPE_NUMBER_CODE: {
        const QString n = (t.number.showSep ? QStringLiteral("#,##0") : QStringLiteral("0")) + zeros(t.number.decPlaces);
        return red ? n + QStringLiteral(";[Red]-") + n : n;
    }
    case SS_TYPE_CURRENCY_CODE: {
        const QString n = (t.number.showSep ? QStringLiteral("#,##0") : QStringLiteral("0")) + zeros(t.number.decPlaces);
        const QString symbol = t.number.showSymbol ? ownOr(t.number.symbol, SS_LOCALE_SCURRENCY) : QString();
        const QString quoted = symbol.isEmpty() ? QString() : QLatin1Char('"') + symbol + QLatin1Char('"');
        const int style = t.number.posStyle ? t.number.posStyle : 1;
        const QString shown = style == 2 ? n + quoted : style == 3 ? quoted + QStringLiteral("\\ ") + n
                            : style == 4 ? n + QStringLiteral("\\ ") + quoted : quoted + n;
        return red ? shown + QStringLiteral(";[Red]-") + shown : shown;
    }
    case SS_TYPE_PERCENT_CODE:
        return QLatin1Char('0') + zeros(t.number.decPlaces) + QLatin1Char('%');
    case SS_TYPE_SCIENTIFIC_CODE:
        return QLatin1Char('0') + zeros(t.number.decPlaces) + QStringLiteral("E+00");
    case SS_TYPE_DATE_CODE: {
        const char16_t own = char16_t(t.date.format.separator);
        const QString sep = escaped(own ? QString(QChar(own)) : ownOr(u"", SS_LOCALE_SDATE));
        const QString y = t.date.format.century ? QStringLiteral("yyyy") : QStringLiteral("yy");
        switch (t.date.format.format) {
        case 100: return QStringLiteral("dd") + sep + QStringLiteral("mmm") + sep + y;
        case 101: return QStringLiteral("dd") + sep + QStringLiteral("mm") + sep + y;
        case 102: return QStringLiteral("mm") + sep + QStringLiteral("dd") + sep + y;
        case 104: return y + sep + QStringLiteral("mm");
        case 105: return QStringLiteral("mm") + sep + QStringLiteral("dd");
        case 106: return QStringLiteral("[$-411]ge") + sep + QStringLiteral("mm") + sep + QStringLiteral("dd");
        case 107: return QStringLiteral("[$-411]gge") + sep + QStringLiteral("mm") + sep + QStringLiteral("dd");
        case 108: return QStringLiteral("[$-411]ggge") + sep + QStringLiteral("mm") + sep + QStringLiteral("dd");
        default: return y + sep + QStringLiteral("mm") + sep + QStringLiteral("dd");
        }
    }
    case SS_TYPE_TIME_CODE: {
        const char16_t own = char16_t(t.time.format.separator);
        const QString sep = escaped(own ? QString(QChar(own)) : ownOr(u"", SS_LOCALE_STIME));
        const bool clock12 = t.time.format.hour24 != 1;
        QString f = (clock12 ? QStringLiteral("h") : QStringLiteral("hh")) + sep + QStringLiteral("mm");
        if (t.time.format.seconds)
            f += sep + QStringLiteral("ss");
        return clock12 ? f + QStringLiteral(" AM/PM") : f;
    }
    default:
        return QString();
    }
}

// A number format's first section without its quoted texts, escaped characters and colours.
QString formatCore(const QString& format) {
    QString core;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u';')
            break;
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') {
            const int end = format.indexOf(u']', i);
            if (end < 0)
                break;
            // A currency's bracket names its symbol: keep it as a mark.
            if (format.midRef(i, 2) == QLatin1String("[$") && format.midRef(i + 2, 1) != QLatin1String("-"))
                core += u'$';
            i = end;
            continue;
        }
        core += c;
    }
    return core;
}
// The decimal places of a number format's core: the digit places after its point.
int decimalsOf(const QString& core) {
    const int point = core.indexOf(u'.');
    if (point < 0)
        return 0;
    int n = 0;
    for (int i = point + 1; i < core.size() && (core[i] == u'0' || core[i] == u'#' || core[i] == u'?'); ++i)
        ++n;
    return n;
}
// The currency symbol a format shows: a bracket's, or a quoted symbol, or one of the signs.
QString currencySymbolOf(const QString& format) {
    static const QRegularExpression bracket(QStringLiteral("\\[\\$([^\\]\\-]+)"));
    if (const QRegularExpressionMatch m = bracket.match(format); m.hasMatch())
        return m.captured(1);
    for (const QChar c : {QChar(u'$'), QChar(u'\u00A5'), QChar(u'\u20AC'), QChar(u'\u00A3')})
        if (format.contains(c))
            return QString(c);
    return QString();
}

// The kind a number format stands for; false for General, a text format and what the library's
// kinds cannot show.
bool kindOfNumberFormat(GridWindow& g, const QString& format, SS_CELLTYPE& type) {
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    const QString core = formatCore(format);
    const QString lower = core.toLower();
    const bool dateLetters = lower.contains(u'y') || lower.contains(u'd') || lower.contains(u'g');
    const bool timeLetters = lower.contains(u'h') || lower.contains(u's');
    if (dateLetters || (lower.contains(u'm') && !timeLetters)) {
        const int y = int(lower.indexOf(u'y')), m = int(lower.indexOf(u'm')), d = int(lower.indexOf(u'd'));
        std::int32_t code = 103;
        if (lower.contains(u'g'))
            code = lower.count(u'g') >= 3 ? 108 : lower.count(u'g') == 2 ? 107 : 106;
        else if (d < 0)
            code = 104;
        else if (y < 0)
            code = 105;
        else if (d < m && m < y)
            code = lower.count(u'm') > 2 ? 100 : 101;
        else if (m < d && d < y)
            code = 102;
        QChar separator = u'/';
        for (const QChar c : core)
            if (!c.isLetter() && !c.isSpace() && c != u'$') {
                separator = c;
                break;
            }
        const SS_DATEFORMAT settings{lower.count(u'y') >= 3 || y < 0 ? 1 : 0, code, separator.unicode(), 0};
        const SS_DATE low{1, 1, 1}, high{31, 12, 9999};
        return SSSetTypeDate(&g, &type, 4, &settings, &low, &high) != nullptr;
    }
    if (timeLetters) {
        const SS_TIMEFORMAT settings{lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p")) ? 0 : 1,
                                     lower.contains(u's') ? 1 : 0, u':', 0};
        const SS_TIME low{0, 0, 0}, high{23, 59, 59};
        return SSSetTypeTime(&g, &type, 0, &settings, &low, &high) != nullptr;
    }
    if (!core.contains(u'0') && !core.contains(u'#'))
        return false;
    const std::int16_t decimals = std::int16_t(decimalsOf(core));
    const bool red = format.contains(QLatin1String("[Red]"), Qt::CaseInsensitive);
    const std::int32_t style = red ? 0x10000000 : 0;
    const int grouped = core.contains(u',') ? 1 : 0;
    if (core.contains(u'%'))
        return SSSetTypePercentEx(&g, &type, style, decimals, -DBL_MAX, DBL_MAX, u"", 0, 0, 0, 0, 1.1) != nullptr;
    if (lower.contains(u'e'))
        return SSSetTypeScientific(&g, &type, style, decimals, -DBL_MAX, DBL_MAX, u"") != nullptr;
    const QString symbol = currencySymbolOf(format);
    if (!symbol.isEmpty()) {
        const std::uint8_t position = format.indexOf(symbol) > format.indexOf(QRegularExpression(QStringLiteral("[0#]"))) ? 2 : 1;
        return SSSetTypeCurrencyEx(&g, &type, style, decimals, -DBL_MAX, DBL_MAX, grouped, 1, u"", u"",
                                   reinterpret_cast<const char16_t*>(symbol.utf16()), 0, 0, position, 0, 0, 1.1) != nullptr;
    }
    return SSSetTypeNumberEx(&g, &type, style, decimals, -DBL_MAX, DBL_MAX, grouped, u"", u"", 0, 0, 0, 0, 1.1) != nullptr;
}

// A plain value as a value of the book: a number written as a cell keeps numbers, a boolean's
// word, or a text.
void plainValue(const QString& value, XlsCell& x) {
    double n = 0;
    if (valueNumber(value, n) && numberText(n) == value.trimmed()) {
        x.kind = XlsCell::Kind::Number;
        x.number = n;
    } else if (value == QLatin1String("TRUE") || value == QLatin1String("FALSE")) {
        x.kind = XlsCell::Kind::Boolean;
        x.number = value == QLatin1String("TRUE") ? 1 : 0;
    } else {
        x.kind = XlsCell::Kind::Text;
        x.text = value;
    }
}

// A formula's result: a number, an error of the formulas, or a text.
void resultValue(const QString& value, XlsCell& x) {
    double n = 0;
    static const QStringList errors = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};
    if (valueNumber(value, n)) {
        x.kind = XlsCell::Kind::Number;
        x.number = n;
    } else if (errors.contains(value)) {
        x.kind = XlsCell::Kind::Error;
        x.text = value;
    } else {
        x.kind = XlsCell::Kind::Text;
        x.text = value;
    }
}

// Whether a number format shows a date or a time.
bool datedFormat(const QString& format) {
    const QString lower = formatCore(format).toLower();
    return lower.contains(u'y') || lower.contains(u'd') || lower.contains(u'm') || lower.contains(u'h') ||
           lower.contains(u's') || lower.contains(u'g');
}

} // namespace

void useDates1900(XlsBook& book) {
    if (!book.dates1904)
        return;
    // 1 January 1904 is day 1462 from 1900.
    constexpr double kShift = 1462;
    for (XlsSheet& s : book.sheets)
        for (XlsCell& c : s.cells)
            if (c.kind == XlsCell::Kind::Number && datedFormat(c.numberFormat) && std::fabs(c.number) >= 1)
                c.number += kShift;
    book.dates1904 = false;
}

XlsSheet xlsSheetOfGrid(const GridWindow& g, const QString& name, bool valuesOnly, bool exported) {
    XlsSheet s;
    s.name = name;
    std::vector<std::uint64_t> keys;
    keys.reserve(std::size_t(g.cells().size()));
    for (auto it = g.cells().constBegin(); it != g.cells().constEnd(); ++it)
        if (!it->text.isEmpty() || !it->formula.isEmpty())
            keys.push_back(it.key());
    // The keys hold the row in their high half: their order is the rows', then the columns'.
    std::sort(keys.begin(), keys.end());
    for (const std::uint64_t key : keys) {
        const auto col = std::int32_t(key & 0xFFFFFFFFu), row = std::int32_t(key >> 32);
        if (col < 1 || row < 1 || col > g.maxCols || row > g.maxRows)
            continue;
        const GridWindow::Cell& c = g.cells()[key];
        const SS_CELLTYPE type = g.lookOf(col, row).type;
        XlsCell x;
        x.col = col;
        x.row = row;
        x.locked = c.locked;
        x.numberFormat = numberFormatOf(type);
        if (!valuesOnly)
            x.formula = c.formula;
        double n = 0;
        if (exported && passwordCell(type)) {
            x.kind = XlsCell::Kind::Text;
            x.text = passwordMask(c.text);
            x.formula.clear();
        } else if (serialOfValue(type, c.text, n)) {
            x.kind = XlsCell::Kind::Number;
            x.number = n;
        } else if (isNumericCellType(type.type) && valueNumber(c.text, n)) {
            x.kind = XlsCell::Kind::Number;
            x.number = n;
        } else if (type.type == SS_TYPE_CHECKBOX_CODE && (c.text == QLatin1String("0") || c.text == QLatin1String("1"))) {
            x.kind = XlsCell::Kind::Boolean;
            x.number = c.text == QLatin1String("1") ? 1 : 0;
        } else if (type.type == SS_TYPE_COMBOBOX) {
            x.kind = XlsCell::Kind::Text;
            x.text = shownText(type, c.text, c.comboSel);
        } else if (!c.formula.isEmpty()) {
            resultValue(c.text, x);
        } else {
            plainValue(c.text, x);
        }
        if (x.kind == XlsCell::Kind::Text && x.text.isEmpty() && x.formula.isEmpty())
            continue;
        // A boolean shows its word where it stands for itself.
        if (x.kind == XlsCell::Kind::Boolean && x.numberFormat.isEmpty())
            x.numberFormat = QStringLiteral("\"TRUE\";\"TRUE\";\"FALSE\"");
        s.cells.push_back(std::move(x));
    }
    for (auto it = g.colWidths.constBegin(); it != g.colWidths.constEnd(); ++it)
        if (it.key() >= 1)
            s.colWidths.insert(it.key(), g.colWidthPx(it.key()));
    for (auto it = g.rowHeights.constBegin(); it != g.rowHeights.constEnd(); ++it)
        if (it.key() >= 1)
            s.rowHeights.insert(it.key(), int(std::lround(*it)));
    s.hiddenCols = g.hiddenCols;
    s.hiddenRows = g.hiddenRows;
    for (auto it = g.spans.constBegin(); it != g.spans.constEnd(); ++it)
        s.spans.push_back({std::int32_t(it.key() & 0xFFFFFFFFu), std::int32_t(it.key() >> 32), it->first, it->second});
    std::sort(s.spans.begin(), s.spans.end(),
              [](const XlsSpan& a, const XlsSpan& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    s.protectedSheet = g.options.value(kOptionProtect) != 0;
    return s;
}

void showXlsSheet(GridWindow& g, const XlsSheet& s) {
    g.clearCells();
    g.spans.clear();
    g.hiddenCols.clear();
    g.hiddenRows.clear();
    const double defaultHeight = g.rowHeights.value(-1);
    const int defaultWidth = g.colWidths.value(-1);
    g.rowHeights.clear();
    g.rowHeights.insert(-1, defaultHeight);
    g.colWidths.clear();
    g.colWidths.insert(-1, defaultWidth);
    std::int32_t lastCol = 0, lastRow = 0;
    for (const XlsCell& x : s.cells) {
        lastCol = std::max(lastCol, x.col);
        lastRow = std::max(lastRow, x.row);
    }
    g.maxCols = std::max(g.maxCols, lastCol);
    g.maxRows = std::max(g.maxRows, lastRow);
    // Each distinct number format's kind is made once.
    QHash<QString, std::optional<SS_CELLTYPE>> kinds;
    for (const XlsCell& x : s.cells) {
        GridWindow::Cell& c = g.cell(x.col, x.row);
        c.locked = x.locked;
        c.formula = x.formula;
        auto kind = kinds.find(x.numberFormat);
        if (kind == kinds.end()) {
            SS_CELLTYPE type{};
            kind = kinds.insert(x.numberFormat, kindOfNumberFormat(g, x.numberFormat, type)
                                                    ? std::optional<SS_CELLTYPE>(type)
                                                    : std::nullopt);
        }
        // Numbers take their format's kind; booleans, errors and texts stay plain cells.
        if (x.kind == XlsCell::Kind::Number && kind->has_value()) {
            c.type = **kind;
            c.ownType = true;
            if (!valueOfSerial(c.type, x.number, c.text))
                c.text = numberText(x.number);
            continue;
        }
        switch (x.kind) {
        case XlsCell::Kind::Number: c.text = numberText(x.number); break;
        case XlsCell::Kind::Boolean: c.text = x.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); break;
        default: c.text = x.text; break;
        }
    }
    for (auto it = s.colWidths.constBegin(); it != s.colWidths.constEnd(); ++it)
        g.setLineSize(false, it.key(), *it);
    for (auto it = s.rowHeights.constBegin(); it != s.rowHeights.constEnd(); ++it)
        g.setLineSize(true, it.key(), *it);
    g.hiddenCols = s.hiddenCols;
    g.hiddenRows = s.hiddenRows;
    for (const XlsSpan& span : s.spans)
        g.spans.insert(GridWindow::cellKey(span.col, span.row), qMakePair(span.cols, span.rows));
    g.options.insert(kOptionProtect, s.protectedSheet ? 1 : 0);
    g.formulasWritten();
    recalculateSheet(g);
    g.update();
}

} // namespace jex::vendor
