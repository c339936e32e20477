// The base library's value types: fixed-point numbers, dates, byte strings, symbols,
// namespaces, qualified names and guarded values.

#include "test/unit_test.h"

#include <jex/logging/log.h>
#include <jex/types/binary.h>
#include <jex/types/date.h>
#include <jex/types/fixed.h>
#include <jex/types/guarded.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <vector>

namespace jex::unit_test {

namespace {

void testFixed() {
    Log::v(LogType::Other, u"test : fixed_t");
    const fixed_t zero;
    const fixed_t whole = fixed_t::fromInteger(1234);
    const fixed_t negative = fixed_t::fromNumber(-1234.56789);
    const fixed_t a = fixed_t::fromNumber(3.4567);
    const fixed_t b = fixed_t::fromNumber(1.2345);
    const fixed_t sum = a + b;
    const fixed_t difference = a - b;
    const fixed_t product = a * b;
    const fixed_t quotient = a / b;
    const fixed_t remainder = a % b;

    JEX_ASSERT(zero.toInteger() == 0);
    JEX_ASSERT(zero.toNumber() == 0.0);
    JEX_ASSERT(zero.toString() == u"0");
    JEX_ASSERT(whole.toInteger() == 1234);
    JEX_ASSERT(whole.toNumber() == 1234.0);
    JEX_ASSERT(whole.toString() == u"1234");
    JEX_ASSERT(negative.toInteger() == -1234);
    JEX_ASSERT(negative.toNumber() == -1234.5679);
    JEX_ASSERT(negative.toString() == u"-1234.5679");
    JEX_ASSERT(sum.toInteger() == 4);
    JEX_ASSERT(sum.toNumber() == 4.6912);
    JEX_ASSERT(sum.toString() == u"4.6912");
    JEX_ASSERT(difference.toInteger() == 2);
    JEX_ASSERT(difference.toNumber() == 2.2222);
    JEX_ASSERT(difference.toString() == u"2.2222");
    JEX_ASSERT(product.toInteger() == 4);
    JEX_ASSERT(product.toNumber() == 4.2672);
    JEX_ASSERT(product.toString() == u"4.2672");
    JEX_ASSERT(quotient.toInteger() == 2);
    JEX_ASSERT(quotient.toNumber() == 2.8);
    JEX_ASSERT(quotient.toString() == u"2.8");
    JEX_ASSERT(remainder.toInteger() == 0);
    JEX_ASSERT(remainder.toNumber() == 0.9877);
    JEX_ASSERT(remainder.toString() == u"0.9877");

    JEX_ASSERT(fixed_t::max().toString() == u"922337203685477.5807");
    JEX_ASSERT(fixed_t::min().toString() == u"-922337203685477.5808");

    JEX_ASSERT(fixed_t::fromInteger(99999999) * fixed_t::fromInteger(1000) == fixed_t::fromInteger(99999999000));

    const fixed_t p3 = fixed_t::fromInteger(3), n3 = fixed_t::fromInteger(-3);
    const fixed_t p2 = fixed_t::fromInteger(2), n2 = fixed_t::fromInteger(-2);
    JEX_ASSERT(p3 * p2 == fixed_t::fromInteger(6));
    JEX_ASSERT(p3 * n2 == fixed_t::fromInteger(-6));
    JEX_ASSERT(n3 * p2 == fixed_t::fromInteger(-6));
    JEX_ASSERT(n3 * n2 == fixed_t::fromInteger(6));
    JEX_ASSERT(p3 / p2 == fixed_t::fromNumber(1.5));
    JEX_ASSERT(p3 / n2 == fixed_t::fromNumber(-1.5));
    JEX_ASSERT(n3 / p2 == fixed_t::fromNumber(-1.5));
    JEX_ASSERT(n3 / n2 == fixed_t::fromNumber(1.5));
    JEX_ASSERT(p3 % p2 == fixed_t::fromInteger(1));
    JEX_ASSERT(p3 % n2 == fixed_t::fromInteger(1));
    JEX_ASSERT(n3 % p2 == fixed_t::fromInteger(-1));
    JEX_ASSERT(n3 % n2 == fixed_t::fromInteger(-1));
}

void testDate() {
    Log::v(LogType::Other, u"test : date_t");
    const date_t origin = date_t::fromNumber(0.0);
    const date_t none;
    const date_t noon = date_t::fromString(u"1900/01/02 12:00:00");

    JEX_ASSERT(!origin.empty());
    JEX_ASSERT(origin.toNumber() == 0.0);
    JEX_ASSERT(origin.toString() == u"1899/12/31 00:00:00");
    JEX_ASSERT(none.empty());
    JEX_ASSERT(none != date_t::fromNumber(0.0));
    JEX_ASSERT(none.toString() == u"");
    JEX_ASSERT(!noon.empty());
    JEX_ASSERT(noon.toNumber() == 2.5);
    JEX_ASSERT(noon.toString() == u"1900/01/02 12:00:00");
}

void testBinary() {
    Log::v(LogType::Other, u"test : binary_t");
    {
        const binary_t utf8 = binary_t::fromString(u"abcあいう123");
        const binary_t digits = binary_t::fromString(u"012\n");
        const binary_t copy(utf8);
        JEX_ASSERT(utf8.size() == 15);
        JEX_ASSERT(utf8.str() == u"abcあいう123");
        JEX_ASSERT(digits.hex_str() == u"3031320A");
        JEX_ASSERT(utf8 == copy);
    }
    const string_t text(u"abcあいう123");
    const binary_t fromText = binary_t::fromString(text);
    const binary_t fromQt(text.q_str().toUtf8());
    JEX_ASSERT(fromText == fromQt);
}

void testSymbol() {
    Log::v(LogType::Other, u"test : symbol_t");
    {
        const symbol_t d;
        const symbol_t e1(string_t(u""));
        const symbol_t e2(string_t(u""));
        JEX_ASSERT(d == e1);
        JEX_ASSERT(d == e2);
    }
    {
        const symbol_t k1(string_t(u"abcあいう"));
        const symbol_t k2(string_t(u"abcあいう"));
        JEX_ASSERT(k1 == k2);
        // CRC-32 of the low bytes 61 62 63 42 44 46.
        JEX_ASSERT(k1.hash() == symbol_t::calcHash(u"abcあいう", 6) && k1.hash() == 0xC0BF3696u);
    }
    {
        const symbol_t abc(string_t(u"abc"));
        JEX_ASSERT(abc == symbol_t::fromStringLiteral(u"ABC", 3));
    }
    const symbol_t abc(string_t(u"abc"));
    const symbol_t abc123(string_t(u"ABC123"));
    const symbol_t def(string_t(u"def"));
    JEX_ASSERT(abc != abc123);
    JEX_ASSERT(abc123 != def);
    JEX_ASSERT(!(abc < abc));
    JEX_ASSERT(abc <= abc);
    JEX_ASSERT(!(abc > abc));
    JEX_ASSERT(abc >= abc);
    JEX_ASSERT(abc < abc123);
    JEX_ASSERT(abc <= abc123);
    JEX_ASSERT(!(abc > abc123));
    JEX_ASSERT(!(abc >= abc123));
    JEX_ASSERT(abc123 < def);
    JEX_ASSERT(abc123 <= def);
    JEX_ASSERT(!(abc123 > def));
    JEX_ASSERT(!(abc123 >= def));
}

void testNamespace() {
    Log::v(LogType::Other, u"test : namespace_t");
    {
        const namespace_t defaulted;
        JEX_ASSERT(defaulted == namespace_t::fromString(string_t()));
        JEX_ASSERT(defaulted == namespace_t::fromSymbols(std::vector<symbol_t>()));
        JEX_ASSERT(defaulted == namespace_t(namespace_t::fromStringLiteral(u"", 0)));
    }
    {
        const namespace_t empty(namespace_t::fromStringLiteral(u"", 0));
        const namespace_t abcDef(namespace_t::fromStringLiteral(u"abc::def", 8));
        const namespace_t abcDefGhi(namespace_t::fromStringLiteral(u"abc::def::ghi", 13));
        const namespace_t bcd(namespace_t::fromStringLiteral(u"bcd", 3));
        JEX_ASSERT(empty != abcDef);
        JEX_ASSERT(abcDef != abcDefGhi);
        JEX_ASSERT(abcDefGhi != bcd);
        JEX_ASSERT(!(empty < empty));
        JEX_ASSERT(empty <= empty);
        JEX_ASSERT(!(empty > empty));
        JEX_ASSERT(empty >= empty);
        JEX_ASSERT(empty < abcDef);
        JEX_ASSERT(empty <= abcDef);
        JEX_ASSERT(!(empty > abcDef));
        JEX_ASSERT(!(empty >= abcDef));
        JEX_ASSERT(abcDef < abcDefGhi);
        JEX_ASSERT(abcDef <= abcDefGhi);
        JEX_ASSERT(!(abcDef > abcDefGhi));
        JEX_ASSERT(!(abcDef >= abcDefGhi));
        JEX_ASSERT(abcDefGhi < bcd);
        JEX_ASSERT(abcDefGhi <= bcd);
        JEX_ASSERT(!(abcDefGhi > bcd));
        JEX_ASSERT(!(abcDefGhi >= bcd));
    }
    {
        const namespace_t colons(namespace_t::fromStringLiteral(u"a::b::c", 7));
        const namespace_t dots(namespace_t::fromStringLiteral(u"a.b.c", 5));
        JEX_ASSERT(colons.size() == 3);
        JEX_ASSERT(dots.size() == 3);
        JEX_ASSERT(colons == dots);
    }
    const namespace_t abc(namespace_t::fromStringLiteral(u"a::b::c", 7));
    JEX_ASSERT(abc.startsWith(namespace_t::fromStringLiteral(u"", 0)));
    JEX_ASSERT(abc.startsWith(namespace_t::fromStringLiteral(u"a", 1)));
    JEX_ASSERT(abc.startsWith(namespace_t::fromStringLiteral(u"a::b", 4)));
    JEX_ASSERT(abc.startsWith(namespace_t::fromStringLiteral(u"a::b::c", 7)));
    JEX_ASSERT(!abc.startsWith(namespace_t::fromStringLiteral(u"a::b::c::d", 10)));
    JEX_ASSERT(!abc.startsWith(namespace_t::fromStringLiteral(u"a::b::d", 7)));
    JEX_ASSERT(!abc.startsWith(namespace_t::fromStringLiteral(u"a::c", 4)));
}

void testQname() {
    Log::v(LogType::Other, u"test : qname_t");
    {
        const qname_t n1;
        const qname_t n2(namespace_t::fromStringLiteral(u"", 0), symbol_t::fromStringLiteral(u"", 0));
        const qname_t n3 = qname_t::fromString(string_t(u""));
        const qname_t n4 = qname_t::fromSymbols(std::vector<symbol_t>());
        const qname_t n5(qname_t::fromStringLiteral(u"", 0));
        JEX_ASSERT(n1 == n2);
        JEX_ASSERT(n1 == n3);
        JEX_ASSERT(n1 == n4);
        JEX_ASSERT(n1 == n5);
    }
    {
        const qname_t plain(qname_t::fromStringLiteral(u"abc", 3));
        const qname_t rooted(qname_t::fromStringLiteral(u"::abc", 5));
        JEX_ASSERT(plain.ns().empty());
        JEX_ASSERT(rooted.ns().empty());
        JEX_ASSERT(plain == rooted);
    }
    {
        const qname_t e(qname_t::fromStringLiteral(u"", 0));
        const qname_t n123(qname_t::fromStringLiteral(u"::123", 5));
        const qname_t aaa123(qname_t::fromStringLiteral(u"aaa::123", 8));
        const qname_t abcDef(qname_t::fromStringLiteral(u"abc::def", 8));
        const qname_t abcDefGhi(qname_t::fromStringLiteral(u"abc::def::ghi", 13));
        JEX_ASSERT(e != n123);
        JEX_ASSERT(n123 != aaa123);
        JEX_ASSERT(aaa123 != abcDef);
        JEX_ASSERT(abcDef != abcDefGhi);
        JEX_ASSERT(!(e < e));
        JEX_ASSERT(e <= e);
        JEX_ASSERT(!(e > e));
        JEX_ASSERT(e >= e);
        JEX_ASSERT(e < n123);
        JEX_ASSERT(e <= n123);
        JEX_ASSERT(!(e > n123));
        JEX_ASSERT(!(e >= n123));
        JEX_ASSERT(n123 < aaa123);
        JEX_ASSERT(n123 <= aaa123);
        JEX_ASSERT(!(n123 > aaa123));
        JEX_ASSERT(!(n123 >= aaa123));
        JEX_ASSERT(aaa123 < abcDef);
        JEX_ASSERT(aaa123 <= abcDef);
        JEX_ASSERT(!(aaa123 > abcDef));
        JEX_ASSERT(!(aaa123 >= abcDef));
        JEX_ASSERT(abcDef < abcDefGhi);
        JEX_ASSERT(abcDef <= abcDefGhi);
        JEX_ASSERT(!(abcDef > abcDefGhi));
        JEX_ASSERT(!(abcDef >= abcDefGhi));
    }
    const qname_t l1(qname_t::fromStringLiteral(u"a::b::c", 7));
    const qname_t l2(qname_t::fromStringLiteral(u"a.b.c", 5));
    const qname_t p1 = qname_t::fromString(string_t(u"a::b::c", 7));
    const qname_t p2 = qname_t::fromString(string_t(u"a.b.c", 5));
    JEX_ASSERT(l1 == l2);
    JEX_ASSERT(p1 == p2);
    JEX_ASSERT(l1 == p1);
    JEX_ASSERT(l1.str() == l2.str() && l1.str() == u"a::b::c");
    JEX_ASSERT(l1.str(u".") == l2.str(u".") && l1.str(u".") == u"a.b.c");
}

void testGuarded() {
    Log::v(LogType::Other, u"test : other");
    guarded_t<std::int32_t> a;
    guarded_t<std::int32_t> b(1);
    JEX_ASSERT(b.get() == 1);
    a = 2;
    JEX_ASSERT(a.get() == 2);
    JEX_ASSERT(b.get() == 1);
}

} // namespace

void testTypes() {
    Log::d(LogType::Other, u"Unit Test : types ...");
    testFixed();
    testDate();
    testBinary();
    testSymbol();
    testNamespace();
    testQname();
    testGuarded();
}

} // namespace jex::unit_test
