#include <jex/types/fixed.h>

#include <jex/types/qname.h>
#include <jex/types/sys_errors.h>

#include "support/values.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using jex::fixed_t;
using jex::string_t;

constexpr std::int64_t MIN_RAW = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MAX_RAW = std::numeric_limits<std::int64_t>::max();

fixed_t raw(std::int64_t count) {
    return fixed_t::fromInternalValue(count);
}

// The exact truncated product or quotient, reduced modulo 2^64 as 64-bit wrapping does.
std::int64_t wrapped(__int128 v) {
    return static_cast<std::int64_t>(static_cast<unsigned __int128>(v));
}

TEST(FixedValue, ConversionsFromAndToIntegersAndDoubles) {
    EXPECT_EQ(fixed_t().internalValue(), 0);
    EXPECT_TRUE(fixed_t().empty());
    EXPECT_FALSE(raw(1).empty());
    EXPECT_EQ(fixed_t::fromInteger(3).internalValue(), 30000);
    EXPECT_EQ(fixed_t::fromInteger(-3).internalValue(), -30000);
    EXPECT_EQ(raw(-19999).toInteger(), -1);
    EXPECT_EQ(raw(19999).toInteger(), 1);
    EXPECT_EQ(raw(15000).toNumber(), 1.5);
    EXPECT_EQ(fixed_t::min().internalValue(), MIN_RAW);
    EXPECT_EQ(fixed_t::max().internalValue(), MAX_RAW);
    // 10000-fold overflow wraps, as the primitive conversion of integers relies on.
    const std::int64_t big = std::int64_t{1} << 62;
    EXPECT_EQ(fixed_t::fromInteger(big).internalValue(), wrapped(static_cast<__int128>(big) * 10000));
}

TEST(FixedValue, FromNumberRoundsHalfAwayFromZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        std::int64_t expected;
    } cases[] = {
        {0.12345, 1235},     {0.00004, 0},        {0.00005, 1},       {-0.00005, -1},
        {-0.12345, -1235},   {1.5, 15000},        {-2.25, -22500},    {0.0, 0},
        {-0.0, 0},           {1e14, 1000000000000000000},
        // Nothing a 64-bit count can hold: the most negative count, like every
        // double-to-integer conversion of the system.
        {std::nan(""), MIN_RAW}, {inf, MIN_RAW}, {-inf, MIN_RAW}, {1e300, MIN_RAW},
        {-1e300, MIN_RAW},   {9.3e14, MIN_RAW},   {-9.3e14, MIN_RAW},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixed_t::fromNumber(c.in).internalValue(), c.expected) << "input " << c.in;
}

TEST(FixedText, ParsesAsDocumentedAndNeverFails) {
    const struct {
        std::u16string in;
        std::int64_t expected;
    } cases[] = {
        {u"12.5", 125000},
        {u"-0.25", -2500},
        {u".5", 5000},
        {u"-.5", -5000},
        {u"1.23456", 12345},  // fifth and later fraction digits are not read
        {u"0.99999", 9999},
        {u"007", 70000},
        {u"12abc", 120000},
        {u"1e3", 10000},
        {u"1.2.3", 12000},
        {u"5.", 50000},
        {u"1.05", 10500},
        {u"0.0001", 1},
        {u"-0", 0},
        {u"", 0},
        {u"-", 0},
        {u".", 0},
        {u"-.", 0},
        {u"+5", 0},
        {u" 5", 0},
        {u"abc", 0},
        {u"--5", 0},
        {u"\uFF11\uFF12", 0},  // full-width digits are not digits
        {std::u16string(u"1\0" u"2", 3), 10000},  // a zero unit ends the text
        {u"922337203685477.5807", MAX_RAW},
        {u"-922337203685477.5808", MIN_RAW},
        // Overflow wraps in 64 bits (whole part, then the 10000-fold).
        {u"922337203685477.5808", MIN_RAW},
        {u"18446744073709551616", 0},
        {u"18446744073709551617.5", wrapped(static_cast<__int128>(1) * 10000 + 5000)},
    };
    for (const auto& c : cases) {
        const string_t text(c.in);
        EXPECT_EQ(fixed_t::fromString(text).internalValue(), c.expected) << text.toUtf8();
        if (c.in.find(u'\0') == std::u16string::npos) {
            EXPECT_EQ(fixed_t::fromString(c.in.c_str()).internalValue(), c.expected) << text.toUtf8();
        }
    }
    EXPECT_EQ(fixed_t::fromString(static_cast<const char16_t*>(nullptr)).internalValue(), 0);
    EXPECT_EQ(fixed_t::fromString(string_t()).internalValue(), 0);
}

TEST(FixedText, LongInputIsReadInOnePass) {
    // A million digits wrap harmlessly; a million fraction digits stop after four.
    const string_t digits(1000000, u'9');
    (void)fixed_t::fromString(digits);
    const string_t fraction = string_t(u"1.") + string_t(1000000, u'7');
    EXPECT_EQ(fixed_t::fromString(fraction).internalValue(), 17777);
}

TEST(FixedText, PrintsWithoutTrailingZeros) {
    const struct {
        std::int64_t in;
        const char16_t* expected;
    } cases[] = {
        {0, u"0"},
        {30000, u"3"},
        {100000, u"10"},
        {101000, u"10.1"},
        {1000100, u"100.01"},
        {125000, u"12.5"},
        {10500, u"1.05"},
        {1, u"0.0001"},
        {-1, u"-0.0001"},
        {-5000, u"-0.5"},
        {-10000, u"-1"},
        {12345, u"1.2345"},
        {MIN_RAW, u"-922337203685477.5808"},
        {MAX_RAW, u"922337203685477.5807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(raw(c.in).toString(), string_t(c.expected)) << c.in;
}

TEST(FixedText, PrintedTextReadsBackToTheSameValue) {
    std::mt19937_64 rng(20240102);
    std::vector<std::int64_t> values{0, 1, -1, 9999, -9999, 10000, MIN_RAW, MAX_RAW};
    for (int i = 0; i < 2000; ++i)
        values.push_back(static_cast<std::int64_t>(rng()) >> (i % 60));
    for (std::int64_t v : values)
        EXPECT_EQ(fixed_t::fromString(raw(v).toString()).internalValue(), v);
}

TEST(FixedArithmetic, AdditionSubtractionAndNegationWrap) {
    EXPECT_EQ(raw(15000) + raw(2500), raw(17500));
    EXPECT_EQ(raw(15000) - raw(2500), raw(12500));
    EXPECT_EQ(+raw(-7), raw(-7));
    EXPECT_EQ(-raw(7), raw(-7));
    EXPECT_EQ(fixed_t::max() + raw(1), fixed_t::min());
    EXPECT_EQ(fixed_t::min() - raw(1), fixed_t::max());
    EXPECT_EQ(-fixed_t::min(), fixed_t::min());
}

TEST(FixedArithmetic, MultiplicationTruncatesTowardZero) {
    const struct {
        std::int64_t a, b, expected;
    } cases[] = {
        {15000, 15000, 22500},  // 1.5 x 1.5
        {1, 1, 0},              // 0.0001 x 0.0001
        {-15000, 1, -1},        // -0.00015 truncated toward zero
        {15000, -1, -1},
        {-15000, -1, 1},
        {30000, 5000, 15000},   // 3 x 0.5
        {MAX_RAW, 10000, MAX_RAW},
        {MIN_RAW, 10000, MIN_RAW},
        {MIN_RAW, -10000, MIN_RAW},  // wraps
    };
    for (const auto& c : cases)
        EXPECT_EQ((raw(c.a) * raw(c.b)).internalValue(), c.expected) << c.a << " * " << c.b;
}

TEST(FixedArithmetic, MultiplicationEqualsTheExactProductModulo64Bits) {
    // Exact whenever the product fits; otherwise the documented 64-bit wrap-around.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const auto a = static_cast<std::int64_t>(rng()) >> (rng() % 63);
        const auto b = static_cast<std::int64_t>(rng()) >> (rng() % 63);
        const __int128 exact = static_cast<__int128>(a) * b / 10000;
        ASSERT_EQ((raw(a) * raw(b)).internalValue(), wrapped(exact)) << a << " * " << b;
    }
}

TEST(FixedArithmetic, DivisionTruncatesTowardZero) {
    const struct {
        std::int64_t a, b, expected;
    } cases[] = {
        {10000, 30000, 3333},          // 1 / 3
        {-10000, 30000, -3333},        // -1 / 3
        {20000, 3, 66666666},          // 2 / 0.0003
        {MAX_RAW, 10000, MAX_RAW},     // max / 1
        {MIN_RAW, 10000, MIN_RAW},
        {MAX_RAW, -10000, -MAX_RAW},
        {70000, -20000, -35000},       // 7 / -2
        {12345, 12345, 10000},
        {MIN_RAW, MIN_RAW, 10000},
        {MAX_RAW, MAX_RAW, 10000},
        {MAX_RAW, 20000, MAX_RAW / 2},
        {1, MAX_RAW, 0},
        // Quotients beyond the range saturate instead of wrapping to a wrong sign.
        {MIN_RAW, -10000, MAX_RAW},    // min / -1
        {MAX_RAW, 1, MAX_RAW},         // max / 0.0001
        {MIN_RAW, 1, MIN_RAW},
        {MAX_RAW, -1, MIN_RAW},
        {MIN_RAW, -1, MAX_RAW},
    };
    for (const auto& c : cases)
        EXPECT_EQ((raw(c.a) / raw(c.b)).internalValue(), c.expected) << c.a << " / " << c.b;
}

TEST(FixedArithmetic, DivisionEqualsTheExactQuotientWithinRange) {
    std::mt19937_64 rng(11);
    for (int i = 0; i < 20000; ++i) {
        const auto a = static_cast<std::int64_t>(rng()) >> (rng() % 63);
        auto b = static_cast<std::int64_t>(rng()) >> (rng() % 63);
        if (b == 0)
            b = 1;
        const __int128 exact = static_cast<__int128>(a) * 10000 / b;
        const std::int64_t expected = exact > MAX_RAW ? MAX_RAW : exact < MIN_RAW ? MIN_RAW : static_cast<std::int64_t>(exact);
        ASSERT_EQ((raw(a) / raw(b)).internalValue(), expected) << a << " / " << b;
    }
}

TEST(FixedArithmetic, RemainderFollowsTheDividendsSign) {
    const struct {
        std::int64_t a, b, expected;
    } cases[] = {
        {70000, 20000, 10000},     // 7 % 2
        {75000, 20000, 15000},     // 7.5 % 2
        {-75000, 20000, -15000},   // -7.5 % 2
        {55000, 20000, 15000},     // 5.5 % 2
        {-55000, 20000, -15000},
        {75000, -20000, 15000},
        {10000, 30000, 10000},
        {MAX_RAW, 10000, 5807},
        {MIN_RAW, 10000, -5808},
        {MIN_RAW, MIN_RAW, 0},
        // The whole-number quotient is out of range here, the remainder is not.
        {MIN_RAW, -1, 0},
        {MAX_RAW, 1, 0},
        {MAX_RAW, 3, MAX_RAW % 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ((raw(c.a) % raw(c.b)).internalValue(), c.expected) << c.a << " % " << c.b;
}

void expectDividedByZero(const std::function<void()>& op) {
    try {
        op();
        ADD_FAILURE() << "no exception";
    } catch (const jex::jex_exception& e) {
        EXPECT_TRUE(jex::exceptions::SYS::is_Arithmetic_DividedByZero(e));
        const auto& extra = e.info()->extraInfo();
        ASSERT_EQ(extra.size(), 1u);
        const auto it = extra.find(jex::qname_t::fromString(string_t(u"spread.errno")));
        ASSERT_NE(it, extra.end());
        ASSERT_EQ(it->second.type(), typeid(std::int64_t));
        EXPECT_EQ(std::any_cast<std::int64_t>(it->second), 4);
    }
}

TEST(FixedArithmetic, DivisionAndRemainderByZeroRaiseTheArithmeticError) {
    const fixed_t ten = fixed_t::fromInteger(10);
    for (const fixed_t& dividend : {ten, fixed_t(), fixed_t::min(), fixed_t::max()}) {
        expectDividedByZero([&] { (void)(dividend / fixed_t()); });
        expectDividedByZero([&] { (void)(dividend % fixed_t()); });
    }
    EXPECT_EQ(ten, fixed_t::fromInteger(10));
}

TEST(FixedValue, ComparesByRawCount) {
    const fixed_t values[] = {fixed_t::min(), raw(-10000), raw(-1), raw(0), raw(1), raw(15000), fixed_t::max()};
    const std::size_t n = sizeof(values) / sizeof(values[0]);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const fixed_t a = values[i], b = values[j];
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a != b, i != j);
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(a <= b, i <= j);
            EXPECT_EQ(a > b, i > j);
            EXPECT_EQ(a >= b, i >= j);
        }
    }
}

TEST(FixedValue, HashIsFnv1aOfTheRawCount) {
    static_assert(fixed_t().hash() == 0xA8C7F832281A39C5ull, "hash of zero");
    EXPECT_EQ(raw(0).hash(), 0xA8C7F832281A39C5ull);
    EXPECT_EQ(raw(15000).hash(), fixed_t::fromString(string_t(u"1.5")).hash());
    EXPECT_NE(raw(1).hash(), raw(256).hash());
    EXPECT_NE(raw(1).hash(), raw(-1).hash());
}

} // namespace
