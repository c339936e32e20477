// The string display format: the whole value, slices, the silent "N", quoted literals and the
// flagging of every other character; then String.toString with a format in scripts.

#include <jex_core/objects/string_object.h>

#include "core_script_support.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace jex::test {
namespace {

using objects::core::StringObject;

struct FormatCase {
    const char* format;
    const char* value;
    const char* expected;
};

class StringFormat : public CoreScript {
protected:
    std::string format(const char* format, const char* value) {
        return StringObject::format(context(), string_t(QString::fromUtf8(format)), string_t(QString::fromUtf8(value)))
            .q_str()
            .toStdString();
    }
};

TEST_F(StringFormat, LaysOutTheValue) {
    const FormatCase cases[] = {
        {"@", "abcdef", "abcdef"},
        // Slices: start, then an optional count; a missing or zero count takes the rest.
        {"S2.3", "abcdef", "cde"},
        {"S4", "abcdef", "ef"},
        {"S.2", "abcdef", "ab"},
        {"S2.0", "abcdef", "cdef"},
        {"S2.", "abcdef", "cdef"},
        {"S9", "abcdef", ""},
        {"S", "abcdef", "abcdef"},
        {"S2.99", "abcdef", "cdef"},
        {"S99999999999999999999", "abcdef", ""},
        // A slice ends at the first character that is not a digit, which is read next.
        {"S1.2@", "abc", "bcabc"},
        {"S1x", "abc", "bcx?"},
        {"S1.2.", "abcd", "bc.?"},
        // Literals in double quotes; an unterminated one runs to the end.
        {"\"Name: \"@", "Ann", "Name: Ann"},
        {"\"ab", "x", "ab"},
        {"\"\"@", "x", "x"},
        {"\"@S\"", "x", "@S"},
        // "N" writes nothing; other characters are flagged.
        {"N@N", "abc", "abc"},
        {"x@", "1", "x?1"},
        {" ", "1", " ?"},
        {"@-@", "ab", "ab-?ab"},
        {"日@", "1", "日?1"},
        // Empty formats and values.
        {"", "abc", ""},
        {"@S1.1", "", ""},
        // Slices count UTF-16 units: a character outside the BMP is two.
        {"S2", "\xF0\x9F\x98\x80z", "z"},
        {"S.2", "\xF0\x9F\x98\x80z", "\xF0\x9F\x98\x80"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(format(c.format, c.value), c.expected) << "format '" << c.format << "' value '" << c.value << "'";
}

class StringFormatScript : public CoreScript, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(StringFormatScript, Reports) { EXPECT_EQ(evaluate(GetParam().expression), GetParam().expected); }

const ExpressionCase kToString[] = {
    {"\"abcdef\".toString(\"S2.3\")", "\"cde\""},
    {"\"Ann\".toString(\"\\\"Name: \\\"@\")", "\"Name: Ann\""},
    {"\"1\".toString(\"x@\")", "\"x?1\""},
    {"\"abc\".toString()", "\"abc\""},
    {"new String(\"abc\").toString(\"S1\")", "\"bc\""},
};
INSTANTIATE_TEST_SUITE_P(ToString, StringFormatScript, ::testing::ValuesIn(kToString));

} // namespace
} // namespace jex::test
