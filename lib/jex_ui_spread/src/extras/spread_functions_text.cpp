// Text worksheet functions. LEN, MID, FIND, REPLACE, CODE, CHAR and SUBSTITUTE count UTF-16
// units, LEFT and RIGHT code points, and the functions ending in B bytes of the process's ANSI
// code page.

#include "spread_worksheet_families.h"
#include "spread_worksheet_frame_access.h"

#include <jex_ui_spread/base/dbcs_string.h>
#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/objects/spread_error_object.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace jex::objects::spread {

using TextSize = string_t::size_type;

namespace {

// The longest text REPT and SUBSTITUTE build, as a worksheet cell holds at most: a longer result
// is a value error rather than an allocation the process may not survive.
constexpr TextSize kTextLimit = 32767;

} // namespace

// The worksheet's integer argument: its number truncated toward zero. A number outside the 64-bit
// range is invalid, like a text that reads as no number, rather than wrapping to a negative count.
static std::int64_t textInteger(Variant&& value, bool* ok) {
    bool converted = false;
    const Primitive number = SpreadCell::toExcelNumber(WorksheetFrame::argumentValue(std::move(value)), &converted);
    if (converted && !number.isInteger()) {
        const double x = std::trunc(number.toNumber());
        converted = x >= -0x1p63 && x < 0x1p63;
        *ok = converted;
        return converted ? static_cast<std::int64_t>(x) : 0;
    }
    *ok = converted;
    return converted ? number.toInteger() : 0;
}

// An optional count (LEFT, RIGHT and their byte forms): 1 when absent.
static std::int64_t textOptionalCount(std::vector<Variant>& args, bool* ok) {
    if (args.size() < 2) {
        *ok = true;
        return 1;
    }
    return textInteger(std::move(args[1]), ok);
}

static Variant textResult(string_t&& text) {
    return Variant(Primitive::String(std::move(text)));
}

static Variant textIntegerResult(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

Variant SpreadWorksheetFunction::spread_CHAR(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    bool ok = false;
    const std::int64_t code = textInteger(std::move(args[0]), &ok);
    if (!ok) {
        warn("CHAR parameter invalid");
        errorValue();
    }
    if (code <= 0) {
        warn("CHAR parameter is zero or minus");
        errorValue();
    }
    return textResult(string_t(1, char16_t(code & 0xFFFF)));
}

Variant SpreadWorksheetFunction::spread_CLEAN(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    const QString text = toExcelString(std::move(args[0])).q_str();
    QString kept;
    kept.reserve(text.size());
    for (const QChar unit : text) {
        if (unit.unicode() >= 0x20)
            kept.append(unit);
    }
    return textResult(std::move(kept));
}

Variant SpreadWorksheetFunction::spread_CODE(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    const string_t text = toExcelString(std::move(args[0]));
    if (text.empty()) {
        warn("CODE parameter empty");
        return Variant();
    }
    return textIntegerResult(text[0]);
}

Variant SpreadWorksheetFunction::spread_CONCAT(std::vector<Variant>&& args) {
    string_t joined;
    for (Variant& arg : args)
        joined += toExcelString(std::move(arg));
    return textResult(std::move(joined));
}

Variant SpreadWorksheetFunction::spread_CONCATENATE(std::vector<Variant>&& args) {
    return spread_CONCAT(std::move(args));
}

Variant SpreadWorksheetFunction::spread_EXACT(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2);
    const string_t x = toExcelString(std::move(args[0]));
    const string_t y = toExcelString(std::move(args[1]));
    return Variant(Primitive::Boolean(x.q_str() == y.q_str()));
}

Variant SpreadWorksheetFunction::spread_FIND(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2 || args.size() == 3);
    const string_t x = toExcelString(std::move(args[0]));
    const string_t y = toExcelString(std::move(args[1]));
    std::int64_t start = 1;
    if (args.size() == 3) {
        bool ok = false;
        start = textInteger(std::move(args[2]), &ok);
        if (!ok) {
            warn("FIND parameter z invalid");
            errorValue();
        }
        if (start <= 0) {
            warn("FIND parameter z is less than 1");
            errorValue();
        }
    }
    // An empty text is found at the start itself, while that lies within the searched text.
    const TextSize from = TextSize(start - 1);
    const int found = from > y.size() ? -1 : x.empty() ? int(from) : y.q_str().indexOf(x.q_str(), int(from));
    if (found < 0) {
        warn("FIND return npos");
        errorValue();
    }
    return textIntegerResult(std::int64_t(found) + 1);
}

Variant SpreadWorksheetFunction::spread_FINDB(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2 || args.size() == 3);
    const string_t x = toExcelString(std::move(args[0]));
    const dbcs_string_t y(toExcelString(std::move(args[1])));
    std::int64_t start = 1;
    if (args.size() == 3) {
        bool ok = false;
        start = textInteger(std::move(args[2]), &ok);
        if (!ok) {
            warn("FINDB parameter z invalid");
            errorValue();
        }
        if (start <= 0) {
            warn("FINDB parameter z less than 1");
            errorValue();
        }
    }
    const dbcs_string_t::size_type found = y.findB(x, dbcs_string_t::size_type(start - 1));
    if (found == dbcs_string_t::npos) {
        warn("FINDB return npos");
        errorValue();
    }
    return textIntegerResult(std::int64_t(found) + 1);
}

Variant SpreadWorksheetFunction::spread_LEFT(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1 || args.size() == 2);
    string_t x = toExcelString(std::move(args[0]));
    bool ok = false;
    const std::int64_t n = textOptionalCount(args, &ok);
    if (!ok) {
        warn("LEFT parameter y invalid");
        errorValue();
    }
    if (n < 0) {
        warn("LEFT parameter y is less than 1");
        errorValue();
    }
    return textResult(dbcs_string_t(std::move(x)).left(TextSize(n)));
}

Variant SpreadWorksheetFunction::spread_LEFTB(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1 || args.size() == 2);
    string_t x = toExcelString(std::move(args[0]));
    bool ok = false;
    const std::int64_t n = textOptionalCount(args, &ok);
    if (!ok) {
        warn("LEFTB parameter y invalid");
        errorValue();
    }
    if (n < 0) {
        warn("LEFTB parameter y is less than 1");
        errorValue();
    }
    return textResult(dbcs_string_t(std::move(x)).leftB(TextSize(n)));
}

Variant SpreadWorksheetFunction::spread_RIGHT(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1 || args.size() == 2);
    string_t x = toExcelString(std::move(args[0]));
    bool ok = false;
    const std::int64_t n = textOptionalCount(args, &ok);
    if (!ok) {
        warn("RIGHT parameter y invalid");
        errorValue();
    }
    if (n < 0) {
        warn("RIGHT parameter y is minus");
        errorValue();
    }
    return textResult(dbcs_string_t(std::move(x)).right(TextSize(n)));
}

Variant SpreadWorksheetFunction::spread_RIGHTB(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1 || args.size() == 2);
    string_t x = toExcelString(std::move(args[0]));
    bool ok = false;
    const std::int64_t n = textOptionalCount(args, &ok);
    if (!ok) {
        warn("RIGHTB parameter y invalid");
        errorValue();
    }
    if (n < 0) {
        warn("RIGHTB parameter y is minus");
        errorValue();
    }
    return textResult(dbcs_string_t(std::move(x)).rightB(TextSize(n)));
}

Variant SpreadWorksheetFunction::spread_LEN(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return textIntegerResult(std::int64_t(argumentValue(std::move(args[0])).toString().size()));
}

Variant SpreadWorksheetFunction::spread_LENB(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return textIntegerResult(std::int64_t(dbcs_string_t(argumentValue(std::move(args[0])).toString()).lenB()));
}

Variant SpreadWorksheetFunction::spread_LOWER(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return textResult(toExcelString(std::move(args[0])).q_str().toLower());
}

Variant SpreadWorksheetFunction::spread_UPPER(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return textResult(toExcelString(std::move(args[0])).q_str().toUpper());
}

// MID, MIDB, REPLACE and REPLACEB read a start and a count, both before either is tested.
struct TextStartAndCount {
    std::int64_t start = 0;
    std::int64_t count = 0;
    bool startOk = false;
    bool countOk = false;
};

static TextStartAndCount textStartAndCount(std::vector<Variant>& args) {
    TextStartAndCount s;
    s.start = textInteger(std::move(args[1]), &s.startOk);
    s.count = textInteger(std::move(args[2]), &s.countOk);
    return s;
}

// The first of the failed checks, in the order a function tests them; -1 when none failed.
static int textFirstFailure(std::initializer_list<bool> failed) {
    int i = 0;
    for (const bool f : failed) {
        if (f)
            return i;
        ++i;
    }
    return -1;
}

Variant SpreadWorksheetFunction::spread_MID(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 3);
    const string_t x = toExcelString(std::move(args[0]));
    static const char* const warnings[4] = {"MID parameter y invalid", "MID parameter z invalid",
                                            "MID parameter y is zero or minus", "MID parameter z is minus"};
    const TextStartAndCount m = textStartAndCount(args);
    if (const int failed = textFirstFailure({!m.startOk, !m.countOk, m.start <= 0, m.count < 0}); failed >= 0) {
        warn(warnings[failed]);
        errorValue();
    }
    const TextSize from = TextSize(m.start - 1);
    if (from >= x.size())
        return textResult(string_t());
    return textResult(x.q_str().mid(int(from), int(std::min(TextSize(m.count), x.size() - from))));
}

Variant SpreadWorksheetFunction::spread_MIDB(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 3);
    string_t x = toExcelString(std::move(args[0]));
    static const char* const warnings[4] = {"MIDB parameter y invalid", "MIDB parameter z invalid",
                                            "MIDB parameter y is zero or minus", "MIDB parameter z is minus"};
    const TextStartAndCount m = textStartAndCount(args);
    if (const int failed = textFirstFailure({!m.startOk, !m.countOk, m.start <= 0, m.count < 0}); failed >= 0) {
        warn(warnings[failed]);
        errorValue();
    }
    return textResult(dbcs_string_t(std::move(x)).midB(TextSize(m.start - 1), TextSize(m.count)));
}

Variant SpreadWorksheetFunction::spread_PROPER(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    QString text = toExcelString(std::move(args[0])).q_str();
    bool wordStart = true;
    for (QChar& unit : text) {
        if (!unit.isLetter()) {
            wordStart = true;
            continue;
        }
        unit = wordStart ? unit.toUpper() : unit.toLower();
        wordStart = false;
    }
    return textResult(std::move(text));
}

Variant SpreadWorksheetFunction::spread_REPLACE(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 4);
    QString x = toExcelString(std::move(args[0])).q_str();
    const string_t w = toExcelString(std::move(args[3]));
    static const char* const warnings[4] = {"REPLACE parameter y invalid", "REPLACE parameter y is zero or minus",
                                            "REPLACE parameter z invalid", "REPLACE parameter z is minus"};
    const TextStartAndCount m = textStartAndCount(args);
    if (const int failed = textFirstFailure({!m.startOk, m.start <= 0, !m.countOk, m.count < 0}); failed >= 0) {
        warn(warnings[failed]);
        errorValue();
    }
    const TextSize from = TextSize(m.start - 1);
    const TextSize length = TextSize(x.size());
    if (from > length)
        return textResult(std::move(x));
    x.replace(int(from), int(std::min(TextSize(m.count), length - from)), w.q_str());
    return textResult(std::move(x));
}

Variant SpreadWorksheetFunction::spread_REPLACEB(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 4);
    string_t x = toExcelString(std::move(args[0]));
    const string_t w = toExcelString(std::move(args[3]));
    static const char* const warnings[4] = {"REPLACEB parameter y invalid", "REPLACEB parameter y is zero or minus",
                                            "REPLACEB parameter z invalid", "REPLACEB parameter z is minus"};
    const TextStartAndCount m = textStartAndCount(args);
    if (const int failed = textFirstFailure({!m.startOk, m.start <= 0, !m.countOk, m.count < 0}); failed >= 0) {
        warn(warnings[failed]);
        errorValue();
    }
    return textResult(dbcs_string_t(std::move(x)).replaceB(TextSize(m.start - 1), TextSize(m.count), w));
}

Variant SpreadWorksheetFunction::spread_REPT(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 2);
    const string_t x = toExcelString(std::move(args[0]));
    bool ok = false;
    const std::int64_t times = textInteger(std::move(args[1]), &ok);
    if (!ok) {
        warn("REPT parameter y invalid");
        errorValue();
    }
    if (times < 0) {
        warn("REPT parameter y is minus");
        errorValue();
    }
    if (x.empty() || times == 0)
        return textResult(string_t());
    if (TextSize(times) > kTextLimit / x.size()) {
        warn("REPT return too long");
        errorValue();
    }
    return textResult(x.q_str().repeated(int(times)));
}

Variant SpreadWorksheetFunction::spread_SUBSTITUTE(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 3 || args.size() == 4);
    QString x = toExcelString(std::move(args[0])).q_str();
    const QString y = toExcelString(std::move(args[1])).q_str();
    const QString z = toExcelString(std::move(args[2])).q_str();
    std::int64_t instance = 0;
    if (args.size() == 4) {
        bool ok = false;
        instance = textInteger(std::move(args[3]), &ok);
        if (!ok) {
            warn("SUBSTITUTE parameter z invalid");
            errorValue();
        }
        if (instance <= 0) {
            warn("SUBSTITUTE parameter z is zero or minus");
            errorValue();
        }
    }
    if (y.isEmpty())
        return textResult(std::move(x));
    if (instance > 0) {
        int at = -1;
        for (std::int64_t seen = 0; seen < instance; ++seen) {
            at = x.indexOf(y, at < 0 ? 0 : at + y.size());
            if (at < 0)
                return textResult(std::move(x));
        }
        x.replace(at, y.size(), z);
        return textResult(std::move(x));
    }
    // Each replacement grows the text by the same amount: a result past the limit is refused
    // before it is built, unless it grows nothing.
    const TextSize limit = std::max(kTextLimit, TextSize(x.size()));
    QString result;
    int from = 0;
    for (int at = x.indexOf(y); at >= 0; at = x.indexOf(y, from)) {
        if (TextSize(result.size()) + TextSize(at - from) + TextSize(z.size()) > limit) {
            warn("SUBSTITUTE return too long");
            errorValue();
        }
        result.append(x.midRef(from, at - from)).append(z);
        from = at + y.size();
    }
    if (TextSize(result.size()) + TextSize(x.size() - from) > limit) {
        warn("SUBSTITUTE return too long");
        errorValue();
    }
    result.append(x.midRef(from));
    return textResult(std::move(result));
}

Variant SpreadWorksheetFunction::spread_TRIM(std::vector<Variant>&& args) {
    JEX_ASSERT(args.size() == 1);
    return textResult(toExcelString(std::move(args[0])).q_str().simplified());
}

const std::vector<SpreadWorksheetFunction::BodyEntry>& textWorksheetFunctions() {
    using F = SpreadWorksheetFunction;
    static const std::vector<F::BodyEntry> bodies{
        {u"spread_char", &F::spread_CHAR},
        {u"spread_lower", &F::spread_LOWER},
        {u"spread_upper", &F::spread_UPPER},
        {u"spread_len", &F::spread_LEN},
        {u"spread_lenb", &F::spread_LENB},
        {u"spread_exact", &F::spread_EXACT},
        {u"spread_rept", &F::spread_REPT},
        {u"spread_find", &F::spread_FIND},
        {u"spread_findb", &F::spread_FINDB},
        {u"spread_left", &F::spread_LEFT},
        {u"spread_leftb", &F::spread_LEFTB},
        {u"spread_mid", &F::spread_MID},
        {u"spread_midb", &F::spread_MIDB},
        {u"spread_concatenate", &F::spread_CONCATENATE},
        {u"spread_concat", &F::spread_CONCAT},
        {u"spread_right", &F::spread_RIGHT},
        {u"spread_rightb", &F::spread_RIGHTB},
        {u"spread_trim", &F::spread_TRIM},
        {u"spread_replace", &F::spread_REPLACE},
        {u"spread_replaceb", &F::spread_REPLACEB},
        {u"spread_code", &F::spread_CODE},
        {u"spread_clean", &F::spread_CLEAN},
        {u"spread_substitute", &F::spread_SUBSTITUTE},
        {u"spread_proper", &F::spread_PROPER},
    };
    return bodies;
}

} // namespace jex::objects::spread
