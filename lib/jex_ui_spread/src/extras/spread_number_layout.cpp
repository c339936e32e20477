// The number layout of a format section: the decimal text of a number placed under the
// section's digit placeholders, with scaling, rounding half up on the decimal digits,
// thousands separators, scientific notation and fractions. All work is done in fixed buffers
// on the stack; the only allocation is the result.

#include <jex_ui_spread/extras/spread_formatter.h>

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace jex::objects::spread {

namespace {

using Kind = SpreadFormatter::FormatTokenKind;

// The numerator's placeholders: the last digit run before the slash.
const SpreadFormatter::FormatToken* numeratorRun(const SpreadFormatter::FormatParameter& section) {
    const SpreadFormatter::FormatToken* run = nullptr;
    for (const SpreadFormatter::FormatToken& token : section.tokens) {
        if (token.kind == Kind::Slash)
            break;
        if (token.kind == Kind::Digits)
            run = &token;
    }
    return run;
}

bool runHolds(const SpreadFormatter::FormatToken* run, char placeholder) {
    return run && run->text.q_str().contains(QLatin1Char(placeholder));
}

// Whether the numerator's placeholders hold a "0", which writes its zero.
bool numeratorForcesZero(const SpreadFormatter::FormatParameter& section) {
    return runHolds(numeratorRun(section), '0');
}

// Whether the whole number's placeholders, the digit runs before the numerator, are "#" alone.
bool wholeOfSignsOnly(const SpreadFormatter::FormatParameter& section, const SpreadFormatter::FormatToken* numerator) {
    for (const SpreadFormatter::FormatToken* t = section.tokens.data(); t < numerator; ++t) {
        if (t->kind == Kind::Digits && (runHolds(t, '0') || runHolds(t, '?')))
            return false;
    }
    return true;
}

// Whether a "?" of the denominator follows the slash.
bool denominatorQuestioned(const SpreadFormatter::FormatParameter& section) {
    bool afterSlash = false;
    for (const SpreadFormatter::FormatToken& token : section.tokens) {
        if (token.kind == Kind::Slash)
            afterSlash = true;
        else if (afterSlash && token.kind == Kind::Digits)
            return runHolds(&token, '?');
    }
    return false;
}

// Whether the section writes a fraction: "?" after its slash, or a fixed denominator.
bool fraction(const SpreadFormatter::FormatParameter& section) {
    return section.denominatorDigits > 0 || section.fixedDenominator > 0;
}

// The fraction digits taken exactly (10^18 fits 64 bits), and the most denominator places
// searched: a longer run of "?" is laid out, and its fraction is exact by then.
constexpr int kMaxFractionDigits = 18;

// A decimal digit string with room for the longest number text (309 integer digits) widened
// by the largest scale in either direction and a carry.
class DigitString {
public:
    static constexpr int kCapacity = 1024;

    int size() const { return mSize; }
    const char* data() const { return mDigits + mStart; }
    char operator[](int i) const { return mDigits[mStart + i]; }
    char& operator[](int i) { return mDigits[mStart + i]; }

    void assign(const char* digits, int count) {
        mStart = kCapacity / 2 > count ? kCapacity / 4 : 0;
        mSize = std::min(count, kCapacity - mStart);
        std::memcpy(mDigits + mStart, digits, std::size_t(mSize));
    }
    void append(char digit) {
        if (mStart + mSize < kCapacity)
            mDigits[mStart + mSize++] = digit;
    }
    void appendZeros(int count) {
        for (int n = 0; n < count; ++n)
            append('0');
    }
    void prependZeros(int count) {
        count = std::min(count, kCapacity - mSize);
        if (count > mStart) {
            std::memmove(mDigits + count, mDigits + mStart, std::size_t(mSize));
            mStart = count;
        }
        mStart -= count;
        mSize += count;
        std::memset(mDigits + mStart, '0', std::size_t(count));
    }
    void dropFront(int count) {
        count = std::min(count, mSize);
        mStart += count;
        mSize -= count;
    }
    void truncate(int count) { mSize = std::clamp(count, 0, mSize); }
    void assignNumber(std::uint64_t value) {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        assign(buffer, int(end - buffer));
    }
    // Leading zeros before the digit at `keep` (exclusive) dropped.
    int stripLeadingZeros(int keep) {
        int zeros = 0;
        while (zeros < keep && (*this)[zeros] == '0')
            ++zeros;
        dropFront(zeros);
        return zeros;
    }

private:
    char mDigits[kCapacity];
    int mStart = 0;
    int mSize = 0;
};

// The fraction of the digits after the point as the section writes it: over its fixed
// denominator, the nearest numerator; with "?" denominators, the nearest fraction whose
// denominator the placeholders hold, in lowest terms, 0/1 for none. Of two equally near, the
// smaller one. `whole` tells that the fraction rounds up to the next whole number, which then
// carries it: the numerator is 0.
struct Fraction {
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 1;
    bool whole = false;
};

using Wide = unsigned __int128;

// The distance of p/q from x = f/d, as a number to compare.
long double distanceOf(std::uint64_t f, std::uint64_t d, std::uint64_t p, std::uint64_t q) {
    const Wide a = Wide(f) * q, b = Wide(p) * d;
    return (long double)(a > b ? a - b : b - a) / ((long double)d * (long double)q);
}

// The nearest fraction to f/d (below 1) whose denominator is at most `most`: the last
// convergent of its continued fraction within the bound, or the semiconvergent after it when
// that is nearer.
Fraction nearestFraction(std::uint64_t f, std::uint64_t d, std::uint64_t most) {
    std::uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    std::uint64_t num = f, den = d;
    while (den != 0) {
        const std::uint64_t a = num / den;
        const Wide q2 = Wide(a) * q1 + q0;
        if (q2 > most) {
            const std::uint64_t k = (most - q0) / q1;
            const std::uint64_t p = k * p1 + p0, q = k * q1 + q0;
            if (k > 0 && distanceOf(f, d, p, q) < distanceOf(f, d, p1, q1))
                return Fraction{p, q, false};
            break;
        }
        const std::uint64_t p2 = a * p1 + p0;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = std::uint64_t(q2);
        const std::uint64_t r = num - a * den;
        num = den;
        den = r;
    }
    return Fraction{p1, q1, false};
}

Fraction fractionOf(const char* fraction, int length, const SpreadFormatter::FormatParameter& section) {
    length = std::min(length, kMaxFractionDigits);
    while (length > 0 && fraction[length - 1] == '0')
        --length;
    Fraction result;
    if (section.fixedDenominator > 0)
        result.denominator = std::uint64_t(section.fixedDenominator);
    if (length == 0)
        return result;
    std::uint64_t f = 0, d = 1;
    for (int i = 0; i < length; ++i) {
        f = f * 10 + std::uint64_t(fraction[i] - '0');
        d *= 10;
    }
    if (section.fixedDenominator > 0) {
        const Wide scaled = Wide(f) * result.denominator;
        const std::uint64_t below = std::uint64_t(scaled / d), rest = std::uint64_t(scaled % d);
        result.numerator = Wide(rest) * 2 > d ? below + 1 : below;
    } else {
        std::uint64_t most = 1;
        for (int i = 0; i < std::min<int>(section.denominatorDigits, kMaxFractionDigits); ++i)
            most *= 10;
        result = nearestFraction(f, d, most - 1);
    }
    if (result.numerator == result.denominator) {
        result.whole = true;
        result.numerator = 0;
    }
    if (section.fixedDenominator > 0)
        return result;
    if (result.numerator == 0)
        result.denominator = 1;
    return result;
}

// Whether the whole number of the first `integer` digits passes 4,294,967,295, the largest
// that the peers lay out beside a fraction.
bool tooLargeForFraction(const DigitString& digits, int integer) {
    static constexpr char kLargest[] = "4294967295";
    constexpr int kLength = int(sizeof kLargest) - 1;
    int first = 0;
    while (first < integer && first < digits.size() && digits[first] == '0')
        ++first;
    const int length = std::min(integer, digits.size()) - first;
    if (length != kLength)
        return length > kLength;
    return std::memcmp(digits.data() + first, kLargest, std::size_t(kLength)) > 0;
}

// The whole number of `count` digits one larger, a carry widening it.
void addOne(DigitString& whole, int& count) {
    int j = count - 1;
    while (j >= 0 && whole[j] == '9')
        whole[j--] = '0';
    if (j >= 0) {
        ++whole[j];
        return;
    }
    whole.prependZeros(1);
    whole[0] = '1';
    ++count;
}

// whole × multiplier + addend, in decimal digits.
void multiplyAdd(DigitString& whole, std::uint64_t multiplier, std::uint64_t addend) {
    char buffer[DigitString::kCapacity];
    int at = DigitString::kCapacity;
    std::uint64_t carry = addend;
    for (int i = whole.size() - 1; i >= 0; --i) {
        const std::uint64_t v = std::uint64_t(whole[i] - '0') * multiplier + carry;
        buffer[--at] = char('0' + v % 10);
        carry = v / 10;
    }
    while (carry > 0 && at > 0) {
        buffer[--at] = char('0' + carry % 10);
        carry /= 10;
    }
    DigitString result;
    result.assign(buffer + at, DigitString::kCapacity - at);
    result.stripLeadingZeros(result.size() - 1);
    whole = result;
}

// The exponent that leaves `integer` digits before the point, rounded down to a multiple of the
// section's integer placeholders (engineering notation for "##0.0E+0").
int exponentFor(int integer, int integerDigits) {
    int f = integer - 1;
    if (integerDigits > 0)
        f = (f >= 0 ? f / integerDigits : -((-f + integerDigits - 1) / integerDigits)) * integerDigits;
    return f;
}

// The text being written, on the stack while it is short.
class Output {
public:
    void put(char c) { mUnits.append(char16_t(c)); }
    void put(QChar c) { mUnits.append(c.unicode()); }
    void put(const QString& text) { mUnits.append(reinterpret_cast<const char16_t*>(text.utf16()), text.size()); }
    string_t text() const { return string_t(QString(reinterpret_cast<const QChar*>(mUnits.constData()), mUnits.size())); }

private:
    QVarLengthArray<char16_t, 128> mUnits;
};

class Assembler {
public:
    Assembler(const SpreadFormatter::FormatParameter& section, Output& out) : s(section), out(out) {}

    void run(const DigitString& mantissa, int point, const DigitString& numerator, const DigitString& denominator,
             const DigitString& exponent) {
        whole = &mantissa;
        use(mantissa, point - s.integerDigits, s.integerDigits);
        bool percent = false;
        for (const SpreadFormatter::FormatToken& token : s.tokens) {
            const QString& text = token.text.q_str();
            const bool denominatorLiteral = std::exchange(afterSlash, false);
            switch (token.kind) {
            case Kind::Digits:
                if (c == 0 && fraction(s))
                    use(numerator, numerator.size() - s.numeratorDigits, -1);
                if (blankFraction && cur != &mantissa) {
                    // A fraction of nothing is blanks, as the peers show it: one for each "?",
                    // none for "#".
                    for (const QChar placeholder : text) {
                        if (placeholder == QLatin1Char('?')) {
                            out.put(' ');
                            questioned = true;
                        }
                    }
                    break;
                }
                leadingDigits();
                for (int k = 0; k < text.size(); ++k) {
                    const QChar placeholder = text[k];
                    if (i >= 0 && i < cur->size() && placeholder == QLatin1Char('?') && zero && cur == &mantissa)
                        blank();
                    else if (i >= 0 && i < cur->size()) {
                        // The zero whole number of a fraction has no digit of "#".
                        if (!(placeholder == QLatin1Char('#') && noWhole && cur == &mantissa))
                            digit((*cur)[i]);
                    }
                    else if (placeholder == QLatin1Char('0') ||
                             (placeholder == QLatin1Char('#') && inFraction && placesAfter(text, k)))
                        digit('0');
                    else if (placeholder == QLatin1Char('?'))
                        blank();
                    ++i;
                    --c;
                }
                break;
            case Kind::DecimalPoint:
                inFraction = cur == &mantissa && !s.exponentDigits;
                leadingDigits();
                out.put(text);
                break;
            case Kind::Slash:
                // A fixed denominator is the literal after the slash.
                if (fraction(s) && !blankFraction)
                    out.put(text[0]);
                else if (blankFraction && (questioned || questionedAfter(&token)))
                    out.put(' ');
                afterSlash = blankFraction;
                if (s.denominatorDigits > 0)
                    use(denominator, denominator.size() - s.denominatorDigits, -1);
                break;
            case Kind::Exponent:
                out.put(text[0]);
                if (negativeExponent)
                    out.put('-');
                else if (text.size() > 1 && text[1] == QLatin1Char('+'))
                    out.put('+');
                use(exponent, exponent.size() - s.exponentDigits, -1);
                break;
            case Kind::Literal:
                // What stands between the whole number and the numerator goes with either.
                if (noSeparator && &token > wholeRun && &token < numeratorToken)
                    break;
                // The digits of a fixed denominator of no fraction are not written.
                if (denominatorLiteral) {
                    int digits = 0;
                    while (digits < text.size() && text[digits].isDigit())
                        ++digits;
                    out.put(text.mid(digits));
                } else {
                    out.put(text);
                }
                break;
            case Kind::Spacer: out.put(' '); break;
            case Kind::Percent:
                if (!percent)
                    out.put('%');
                percent = true;
                break;
            default: break;
            }
        }
    }

    bool negativeExponent = false;
    // The number shows as zero outside scientific notation: a "?" writes a blank for its zero
    // digit, as the zero section of an accounting format ("-"??) wants.
    bool zero = false;
    // The fraction is nothing beside a whole number's digits.
    bool blankFraction = false;
    // The whole number is zero beside a fraction: a "#" writes no digit for it.
    bool noWhole = false;
    // The literals between the whole number's digits and the numerator's are left out, as the
    // peers leave them out where "#" or "0" placeholders show one of the two alone.
    bool noSeparator = false;
    const SpreadFormatter::FormatToken* wholeRun = nullptr;
    const SpreadFormatter::FormatToken* numeratorToken = nullptr;

private:
    // A "#" of the fraction shows a zero when a "0" or "?" comes after it in the fraction, which
    // keeps the places of the digits after it: "0.#0" of 1 is 1.00.
    bool placesAfter(const QString& run, int k) const {
        for (int j = k + 1; j < run.size(); ++j) {
            if (run[j] != QLatin1Char('#'))
                return true;
        }
        return false;
    }

    // Whether a "?" of the denominator follows the slash.
    bool questionedAfter(const SpreadFormatter::FormatToken* slash) const {
        for (const SpreadFormatter::FormatToken* t = slash + 1; t < s.tokens.data() + s.tokens.size(); ++t) {
            if (t->kind == Kind::Digits)
                return t->text.q_str().contains(QLatin1Char('?'));
        }
        return false;
    }

    void use(const DigitString& digits, int cursor, int count) {
        cur = &digits;
        i = cursor;
        c = count;
        leading = true;
    }
    // A digit with `c - 1` integer positions to its right.
    void digit(char d) {
        out.put(d);
        if (s.thousandsSeparator && c - 1 > 0 && (c - 1) % 3 == 0)
            out.put(',');
    }
    // The blank of a "?" without its digit: a thousands separator after it is a blank too, as
    // the peers keep its place ("?,???" of 5 is four blanks and 5).
    void blank() {
        out.put(' ');
        if (cur == whole && s.thousandsSeparator && c - 1 > 0 && (c - 1) % 3 == 0)
            out.put(' ');
    }
    // The digits left of the cursor, which have no placeholder of their own.
    void leadingDigits() {
        if (!leading)
            return;
        leading = false;
        const int count = std::min(i, cur->size());
        const int cursor = i;
        const int counter = c;
        for (int j = 0; j < count; ++j) {
            c = counter + cursor - j;
            digit((*cur)[j]);
        }
        c = counter;
    }

    const SpreadFormatter::FormatParameter& s;
    Output& out;
    const DigitString* cur = nullptr;
    const DigitString* whole = nullptr;
    bool inFraction = false;
    bool questioned = false;
    bool afterSlash = false;
    int i = 0;
    int c = 0;
    bool leading = true;
};

} // namespace

string_t SpreadFormatter::layoutNumber(const FormatParameter& section, const string_t& number) {
    const QString& t = number.q_str();
    // 1. The digits and the place of the point.
    char raw[DigitString::kCapacity];
    int count = 0;
    int point = -1;
    bool negative = false;
    for (int k = 0; k < t.size() && count < DigitString::kCapacity; ++k) {
        const char16_t u = t[k].unicode();
        if (u == u'-' && k == 0)
            negative = true;
        else if (u == u'.')
            point = count;
        else if (u >= u'0' && u <= u'9')
            raw[count++] = char(u);
    }
    if (count == 0)
        raw[count++] = '0';
    DigitString d;
    d.assign(raw, count);
    int p = point < 0 ? count : point;

    // 2. Scaling.
    const int k = section.scale;
    if (k > 0) {
        if (k >= p) {
            d.prependZeros(k - p + 1);
            p = 1;
        } else {
            p -= k;
        }
    } else if (k < 0) {
        p -= k;
        if (d.size() < p)
            d.appendZeros(p - d.size());
        // Leading zeros go whether or not zeros were appended, so 0.5 in "0%" is 50%, not 050%.
        p -= d.stripLeadingZeros(p - 1);
    }

    // 3. Exponent.
    const bool scientific = section.exponentDigits > 0;
    int f = 0;
    if (scientific) {
        int z = 0;
        while (z < d.size() && d[z] == '0')
            ++z;
        const bool nonZero = z < d.size();
        f = p == 1 && d[0] == '0' && nonZero ? -z : p - 1;
        if (section.integerDigits > 0)
            f = exponentFor(f + 1, section.integerDigits);
        p -= f;
        if (nonZero && z < p) {
            d.dropFront(z);
            p -= z;
        }
        // Engineering notation may leave more integer places than digits (0.5 is 500E-3).
        if (d.size() < p)
            d.appendZeros(p - d.size());
    }

    // 4. Fraction.
    DigitString numerator, denominator;
    if (fraction(section)) {
        if (tooLargeForFraction(d, p))
            return string_t(u"##########");
        const Fraction f = fractionOf(d.data() + p, std::max(d.size() - p, 0), section);
        d.truncate(p);
        if (f.whole)
            addOne(d, p);
        denominator.assignNumber(f.denominator);
        if (section.integerDigits == 0) {
            numerator = d;
            multiplyAdd(numerator, f.denominator, f.numerator);
        } else {
            numerator.assignNumber(f.numerator);
        }
    }

    // 5. Rounding half up on the decimal digits; a carry out of the mantissa moves the exponent
    // on, so 9.96 in "0.0E+0" is 1.0E+1.
    const int r = p + section.decimalDigits;
    if (d.size() > r && r >= 0 && d[r] >= '5') {
        d.truncate(r);
        int j = r - 1;
        while (j >= 0 && d[j] == '9')
            d[j--] = '0';
        if (j >= 0) {
            ++d[j];
        } else {
            d.prependZeros(1);
            d[0] = '1';
            ++p;
            if (scientific) {
                const int integer = p + f;
                f = integer - 1;
                if (section.integerDigits > 0)
                    f = exponentFor(integer, section.integerDigits);
                p = integer - f;
            }
        }
    }

    // Digits past the last place are not shown, and zeros that end the shown fraction are no
    // digits of their own, so that "#" and "?" show none for them: "0.0#" of 1.001 is 1.0.
    if (r >= p && d.size() > r)
        d.truncate(r);
    while (d.size() > p && d[d.size() - 1] == '0')
        d.truncate(d.size() - 1);

    DigitString exponent;
    exponent.assignNumber(std::uint64_t(f < 0 ? -std::int64_t(f) : f));

    // 6. Assembly.
    const bool zero = !scientific && std::all_of(d.data(), d.data() + d.size(), [](char c) { return c == '0'; });
    const bool wholeAndFraction = fraction(section) && section.integerDigits > 0;
    const bool noNumerator = fraction(section) && numerator.size() == 1 && numerator[0] == '0';
    const bool noFraction = wholeAndFraction && noNumerator;
    // A zero whole number and no fraction, or a numerator of 0 alone, is the number 0, which
    // shows without its sign.
    Output out;
    if (negative && !(noNumerator && zero))
        out.put('-');
    Assembler assembler(section, out);
    assembler.negativeExponent = f < 0;
    assembler.zero = zero;
    // No fraction is blanks over a fixed denominator, and over "?" places beside a zero whole
    // number; beside another it shows as 0/1.
    assembler.blankFraction =
        noFraction && (section.fixedDenominator > 0 || zero) && !numeratorForcesZero(section);
    assembler.noWhole = wholeAndFraction && zero && !noFraction;
    if (wholeAndFraction) {
        // Without a "?" to keep its place, the separator goes where the whole number writes
        // no digit of its own ("#" of 0) or the fraction writes nothing at all.
        const SpreadFormatter::FormatToken* numeratorToken = numeratorRun(section);
        const bool questioned = runHolds(numeratorToken, '?');
        const bool wholeAlone = assembler.blankFraction && !questioned && !denominatorQuestioned(section);
        const bool fractionAlone =
            zero && !assembler.blankFraction && !questioned && wholeOfSignsOnly(section, numeratorToken);
        assembler.noSeparator = numeratorToken && (wholeAlone || fractionAlone);
        for (const SpreadFormatter::FormatToken* t = section.tokens.data(); t < numeratorToken; ++t) {
            if (t->kind == Kind::Digits)
                assembler.wholeRun = t;
        }
        assembler.numeratorToken = numeratorToken;
    }
    assembler.run(d, p, numerator, denominator, exponent);
    return out.text();
}

} // namespace jex::objects::spread
