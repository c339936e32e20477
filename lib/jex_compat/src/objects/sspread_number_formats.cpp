// Workbook number formats as the spreadsheet library's cell types: the format is respelled for
// the library and read by the sheet's formatter, whose first section decides the kind of cell.

#include <jex_compat/objects/sspread_base_object.h>

#include "widgets/spread_library.h"

#include <jex/logging/log.h>

#include <jex_ui_spread/extras/spread_formatter.h>
#include <jex_ui_spread/extras/spread_number_format_spelling.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace jex::objects::compatible {

namespace {

using spread::SpreadFormatter;
using Kind = SpreadFormatter::FormatTokenKind;
using Tokens = std::vector<SpreadFormatter::FormatToken>;

bool isDatePart(Kind k) {
    return k == Kind::Year || k == Kind::Month || k == Kind::Day || k == Kind::Era || k == Kind::EraYear ||
           k == Kind::Weekday;
}

bool isTimePart(Kind k) {
    return k == Kind::Hour || k == Kind::ElapsedHours || k == Kind::Minute || k == Kind::ElapsedMinutes ||
           k == Kind::Second || k == Kind::ElapsedSeconds || k == Kind::AmPm;
}

// The first character of the first literal, an escape mark skipped; `fallback` for none.
char16_t separatorOf(const Tokens& tokens, char16_t fallback) {
    for (const auto& t : tokens) {
        if (t.kind != Kind::Literal)
            continue;
        QString text = t.text.q_str();
        if (text.size() > 1 && (text[0] == QLatin1Char('!') || text[0] == QLatin1Char('\\')))
            text.remove(0, 1);
        if (!text.isEmpty())
            return text[0].unicode();
    }
    return fallback;
}

bool followedBy(const Tokens& tokens, std::size_t from, Kind kind) {
    for (std::size_t i = from + 1; i < tokens.size(); ++i)
        if (tokens[i].kind == kind)
            return true;
    return false;
}

// The library's date format code from the order of the date letters.
std::int32_t dateCode(const Tokens& tokens) {
    std::int32_t code = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        switch (tokens[i].kind) {
        case Kind::Day:
            for (std::size_t j = i + 1; j < tokens.size(); ++j)
                if (tokens[j].kind == Kind::Month && followedBy(tokens, j, Kind::Year))
                    code = tokens[j].text.q_str().size() > 2 ? 100 : 101;
            break;
        case Kind::Month:
            for (std::size_t j = i + 1; j < tokens.size(); ++j) {
                if (tokens[j].kind != Kind::Day)
                    continue;
                if (followedBy(tokens, j, Kind::Year)) {
                    code = 102;
                } else if (code == 0) {
                    code = 105;
                    break;
                }
            }
            break;
        case Kind::Year:
            for (std::size_t j = i + 1; j < tokens.size(); ++j) {
                if (tokens[j].kind != Kind::Month)
                    continue;
                if (followedBy(tokens, j, Kind::Day)) {
                    code = 103;
                } else if (code == 0) {
                    code = 104;
                    break;
                }
            }
            break;
        case Kind::Era: {
            const int length = tokens[i].text.q_str().size();
            for (std::size_t e = i + 1; e < tokens.size(); ++e) {
                if (tokens[e].kind != Kind::EraYear)
                    continue;
                for (std::size_t m = e + 1; m < tokens.size(); ++m) {
                    if (tokens[m].kind != Kind::Month || !followedBy(tokens, m, Kind::Day))
                        continue;
                    if (length >= 1 && length <= 3)
                        code = 105 + length;
                }
            }
            break;
        }
        default: break;
        }
    }
    return code == 0 ? 103 : code;
}

} // namespace

// Each piece the scan passes over is logged, as the diagnostics of workbook formats read.
string_t SSpreadBaseObject::getSpreadNumberFormat(const string_t& excelFormat) {
    return string_t(spread::spreadNumberFormat(excelFormat.q_str(), [](const QString& piece, bool quoted) {
        Log::w(LogType::Other, string_t((quoted ? QStringLiteral("Quoted: ") : QStringLiteral("Not quoted: ")) + piece));
    }));
}

SS_CELLTYPE SSpreadBaseObject::cellTypeOfNumberFormat(const string_t& excelFormat) const {
    SS_CELLTYPE record{};
    const SpreadLibrary* l = lib();
    if (!l)
        return record;
    SS_HWND w = window();
    const QString code = getSpreadNumberFormat(excelFormat).q_str();
    if (!code.isEmpty()) {
        const SpreadFormatter formatter{string_t(code)};
        const auto& sections = formatter.getFormatParameters();
        if (!sections.empty() && sections[0].type == SpreadFormatter::FormatType::Number) {
            const auto& s = sections[0];
            const double limit = std::pow(10.0, s.integerDigits);
            const auto has = [&s](Kind kind) {
                return std::any_of(s.tokens.begin(), s.tokens.end(), [kind](const auto& t) { return t.kind == kind; });
            };
            // A percent and a scientific number are kinds of their own, whose ranges are their
            // kinds' (a percent's value is a hundredth of what it shows).
            if (has(Kind::Percent))
                l->SSSetTypePercentEx(w, &record, 0, s.decimalDigits, -9999.99, 9999.99, u".", 0, 0, 0, 0, 1.1);
            else if (has(Kind::Exponent))
                l->SSSetTypeScientific(w, &record, 0, s.decimalDigits, -1.7e308, 1.7e308, u".");
            else if (code.contains(QChar(0x00A5)))
                l->SSSetTypeCurrencyEx(w, &record, 0, s.decimalDigits, 1 - limit, limit - 1, s.thousandsSeparator, 1,
                                       u".", u",", u"\u00A5", 0, 0, 0, 0, 0, 1.1);
            else
                l->SSSetTypeNumberEx(w, &record, 0, s.decimalDigits, 1 - limit, limit - 1, s.thousandsSeparator, u".",
                                     u",", 0, 0, 0, 0, 1.1);
            return record;
        }
        if (!sections.empty() && sections[0].type == SpreadFormatter::FormatType::DateTime) {
            const Tokens& tokens = sections[0].tokens;
            bool date = false, time = false;
            for (const auto& t : tokens) {
                date = date || isDatePart(t.kind);
                time = time || isTimePart(t.kind);
            }
            if (time && !date) {
                SS_TIMEFORMAT settings{};
                settings.hour24 = 1;
                settings.seconds = 1;
                settings.separator = separatorOf(tokens, u':');
                const SS_TIME min{0, 0, 0}, max{23, 59, 59};
                l->SSSetTypeTime(w, &record, 0, &settings, &min, &max);
            } else {
                SS_DATEFORMAT settings{};
                settings.century = 1;
                settings.separator = separatorOf(tokens, u'/');
                settings.format = dateCode(tokens);
                const SS_DATE min{1, 1, 1900}, max{31, 12, 2099};
                l->SSSetTypeDate(w, &record, 4, &settings, &min, &max);
            }
            return record;
        }
    }
    l->SSSetTypeEdit(w, &record, 128, 32000, 0, 1);
    return record;
}

} // namespace jex::objects::compatible
