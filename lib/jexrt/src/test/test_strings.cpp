// Texts: every road into text and out of it, number formats and parsing, replacing,
// splitting, joining and iterating.

#include "test/unit_test.h"

#include <jex/logging/log.h>
#include <jex/types/string.h>
#include <jex/types/strings.h>

#include <cstdint>
#include <string>
#include <vector>

namespace jex::unit_test {

namespace {

// "abcあいう①②③𠂢𡼞": the last two characters lie outside the basic plane.
constexpr char16_t kSample[] = u"abcあいう①②③𠂢𡼞";
constexpr wchar_t kWideSample[] = L"abcあいう①②③𠂢𡼞";
constexpr char kSampleUtf8[] = "\x61\x62\x63\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE2\x91\xA0\xE2\x91\xA1\xE2\x91\xA2"
                               "\xF0\xA0\x82\xA2\xF0\xA1\xBC\x9E";
constexpr char16_t kShortSample[] = u"abcあいう123";
// kShortSample in code page 932.
constexpr char kShortSampleCp932[] = "\x61\x62\x63\x82\xA0\x82\xA2\x82\xA4\x31\x32\x33";


// A text that holds the sample: its UTF-16 units, two for each character beyond the basic plane.
void checkIsSample(const string_t& s) {
    JEX_ASSERT(s == kSample);
    JEX_ASSERT(s.length() == 13);
}

// The sample from a wide literal (UTF-32 here) and from a UTF-16 one: both bodies check these.
void checkSampleFromWideAndUtf16() {
    Log::v(LogType::Other, u"test : wchar_t");
    checkIsSample(strings::from(kWideSample));
    Log::v(LogType::Other, u"test : char16_t");
    checkIsSample(strings::from(kSample));
}

void testStringsFrom() {
    Log::v(LogType::Other, u"test : from");

    Log::v(LogType::Other, u"test : char");
    if (localCodePageIs932()) {
        const string_t s = strings::from(kShortSampleCp932);
        JEX_ASSERT(s == kShortSample);
        JEX_ASSERT(s.length() == 9);
    }
    checkSampleFromWideAndUtf16();
    Log::v(LogType::Other, u"test : utf-8");
    checkIsSample(strings::from_utf8(kSampleUtf8));

    Log::v(LogType::Other, u"test : integer");
    JEX_ASSERT(strings::from(std::uint32_t(0)) == u"0");
    JEX_ASSERT(strings::from(std::uint32_t(123)) == u"123");
    JEX_ASSERT(strings::from(std::int32_t(0)) == u"0");
    JEX_ASSERT(strings::from(std::int32_t(123)) == u"123");
    JEX_ASSERT(strings::from(std::int32_t(-456)) == u"-456");
    JEX_ASSERT(strings::from(std::uint64_t(0)) == u"0");
    JEX_ASSERT(strings::from(std::uint64_t(9876543210)) == u"9876543210");
    JEX_ASSERT(strings::from(std::int64_t(0)) == u"0");
    JEX_ASSERT(strings::from(std::int64_t(9876543210)) == u"9876543210");
    JEX_ASSERT(strings::from(std::int64_t(-9876543210)) == u"-9876543210");

    Log::v(LogType::Other, u"test : number");
    JEX_ASSERT(strings::from(0.0f) == u"0");
    JEX_ASSERT(strings::from(0.0) == u"0");
    JEX_ASSERT(strings::from(123.456f) == u"123.456");
    JEX_ASSERT(strings::from(123.456) == u"123.456");
    JEX_ASSERT(strings::from(-234.567f) == u"-234.567");
    JEX_ASSERT(strings::from(-234.567) == u"-234.567");
    JEX_ASSERT(strings::from(1234567890123456789.0f) == u"1234568000000000000");
    JEX_ASSERT(strings::from(1234567890123456789.0) == u"1234567890123457000");
}

void testStringsTo() {
    Log::v(LogType::Other, u"test : to");

    Log::v(LogType::Other, u"test : char");
    if (localCodePageIs932())
        JEX_ASSERT(string_t(kShortSample, 9).toStdString() == std::string(kShortSampleCp932, 12));
    checkSampleFromWideAndUtf16();
    Log::v(LogType::Other, u"test : utf-8");
    JEX_ASSERT(string_t(kSample, 13).toUtf8() == std::string(kSampleUtf8, 29));

    Log::v(LogType::Other, u"test : integer");
    JEX_ASSERT(string_t::toInteger(u"0") == 0);
    JEX_ASSERT(string_t::toInteger(u"000") == 0);
    JEX_ASSERT(string_t::toInteger(u"123") == 123);
    JEX_ASSERT(string_t::toInteger(u"00123") == 123);
    JEX_ASSERT(string_t::toInteger(u"-456") == -456);
    JEX_ASSERT(string_t::toInteger(u"-000456") == -456);
    JEX_ASSERT(string_t::toInteger(u"000000000000000000000000000000000123") == 123);
    JEX_ASSERT(string_t::toInteger(u"123456789012345678") == 123456789012345678);

    Log::v(LogType::Other, u"test : number");
    JEX_ASSERT(string_t::toNumber(u"0") == 0.0);
    JEX_ASSERT(string_t::toNumber(u"00") == 0.0);
    JEX_ASSERT(string_t::toNumber(u"0.") == 0.0);
    JEX_ASSERT(string_t::toNumber(u"0.0") == 0.0);
    JEX_ASSERT(string_t::toNumber(u"0.00") == 0.0);
    JEX_ASSERT(string_t::toNumber(u"0.0e+0") == 0.0);
    JEX_ASSERT(string_t::toNumber(u"0.0e+0") == 0.0);
    JEX_ASSERT(string_t::toNumber(u"+0.0e+0") == 0.0);
    JEX_ASSERT(string_t::toNumber(u"-0.0e+0") == 0.0);
    JEX_ASSERT(string_t::toNumber(u"123.456") == 123.456);
    JEX_ASSERT(string_t::toNumber(u"-234.567") == -234.567);
    JEX_ASSERT(string_t::toNumber(u"0000000123.4567") == 123.4567);
    JEX_ASSERT(string_t::toNumber(u"-00000234.5678") == -234.5678);
    JEX_ASSERT(string_t::toNumber(u"0.123456") == 0.123456);
    JEX_ASSERT(string_t::toNumber(u"0.00123456") == 0.00123456);
    JEX_ASSERT(string_t::toNumber(u"000.00123456") == 0.00123456);
    JEX_ASSERT(string_t::toNumber(u"123.456e+3") == 123456.0);
    JEX_ASSERT(string_t::toNumber(u"-234.567e+3") == -234567.0);
    JEX_ASSERT(string_t::toNumber(u"1.23456789012345e+18") == 1234567890123450000.0);
}

void testStringsOther() {
    Log::v(LogType::Other, u"test : other");

    string_t edited(u"abc_bc_bcd");
    edited.replace_all(string_t(u"bc"), string_t(u"123"));
    JEX_ASSERT(edited == u"a123_123_123d");
    edited.replace_all(u'_', u'/');
    JEX_ASSERT(edited == u"a123/123/123d");

    const string_t text(u"abc_bc__bcd");
    for (const auto& parts : {text.split(u'_', false), text.split(string_t(u"_"), false)}) {
        JEX_ASSERT(parts.size() == 4);
        JEX_ASSERT(parts[0] == u"abc");
        JEX_ASSERT(parts[1] == u"bc");
        JEX_ASSERT(parts[2] == u"");
        JEX_ASSERT(parts[3] == u"bcd");
    }
    for (const auto& parts : {text.split(u'_', true), text.split(string_t(u"_"), true)}) {
        JEX_ASSERT(parts.size() == 3);
        JEX_ASSERT(parts[0] == u"abc");
        JEX_ASSERT(parts[1] == u"bc");
        JEX_ASSERT(parts[2] == u"bcd");
    }

    const std::vector<string_t> items{string_t(u"abc"), string_t(u"def"), string_t(u"ghi")};
    JEX_ASSERT(string_t::join(string_t(u", "), items) == u"abc, def, ghi");

    const string_t abc(u"abc");
    auto it = abc.cbegin();
    JEX_ASSERT(*it++ == u'a');
    JEX_ASSERT(*it++ == u'b');
    JEX_ASSERT(*it++ == u'c');
    JEX_ASSERT(it == abc.cend());
    auto rit = abc.crbegin();
    JEX_ASSERT(*rit++ == u'c');
    JEX_ASSERT(*rit++ == u'b');
    JEX_ASSERT(*rit++ == u'a');
    JEX_ASSERT(rit == abc.crend());
}

} // namespace

void testStrings() {
    Log::d(LogType::Other, u"Unit Test : strings ...");
    testStringsFrom();
    testStringsTo();
    testStringsOther();
}

} // namespace jex::unit_test
