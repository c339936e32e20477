// The criteria of COUNTIF and SUMIF: how a criterion text is read, and which cells it matches.

#include <jex_ui_spread/extras/spread_cell.h>

#include "spread_test_support.h"
#include "extras/spread_worksheet_frame_access.h"

#include <gtest/gtest.h>

#include <functional>

namespace jex::objects::spread {
namespace {

using namespace constants;
using test::kPinnedZone;

bool matches(const char16_t* criterionText, const SpreadCell& cell) {
    const WorksheetCriterion c = WorksheetFrame::parseCriterion(QString::fromUtf16(criterionText), 2059);
    return WorksheetFrame::matchesCriterion(cell, c.value, c.type, c.op);
}

SpreadCell cellOf(const Primitive& value) {
    SpreadCell cell;
    cell.setValue(value);
    return cell;
}

SpreadCell typed(const char16_t* text) {
    return cellOf(SpreadCell::primitive(string_t(text), 2059, false));
}

SpreadCell text(const char16_t* value) {
    return cellOf(Primitive::String(value));
}

SpreadCell errorCell() {
    SpreadCell cell;
    cell.setErrorType(ERROR_DIV0);
    return cell;
}

TEST(WorksheetCriterionText, ReadsTheOperatorThenTheOperandAsCellInput) {
    struct Row {
        const char16_t* text;
        CriterionOperator op;
        DataType type;
        Primitive value;
    };
    const Row rows[] = {
        {u">=10", CriterionOperator::GreaterOrEqual, DATATYPE_NUMBER, Primitive::Number(10)},
        {u"<=1.5", CriterionOperator::LessOrEqual, DATATYPE_NUMBER, Primitive::Number(1.5)},
        {u"<>x", CriterionOperator::NotEqual, DATATYPE_STRING, Primitive::String(u"x")},
        {u">-3", CriterionOperator::Greater, DATATYPE_NUMBER, Primitive::Number(-3)},
        {u"<b", CriterionOperator::Less, DATATYPE_STRING, Primitive::String(u"B")},
        {u"=5", CriterionOperator::Equal, DATATYPE_NUMBER, Primitive::Number(5)},
        {u"5", CriterionOperator::Equal, DATATYPE_NUMBER, Primitive::Number(5)},
        {u"", CriterionOperator::Equal, DATATYPE_EMPTY, Primitive::Void()},
        {u"=", CriterionOperator::Equal, DATATYPE_EMPTY, Primitive::Void()},
        {u"<>", CriterionOperator::NotEqual, DATATYPE_EMPTY, Primitive::Void()},
        // A second operator is part of the operand, and blanks are not skipped.
        {u"=>5", CriterionOperator::Equal, DATATYPE_STRING, Primitive::String(u">5")},
        {u" >5", CriterionOperator::Equal, DATATYPE_STRING, Primitive::String(u" >5")},
        {u"tRuE", CriterionOperator::Equal, DATATYPE_BOOLEAN, Primitive::True()},
        {u"<>false", CriterionOperator::NotEqual, DATATYPE_BOOLEAN, Primitive::False()},
        {u">abc", CriterionOperator::Greater, DATATYPE_STRING, Primitive::String(u"ABC")},
        // The escapes become the matcher's, and only for equality.
        {u"a~*b~?c~~d", CriterionOperator::Equal, DATATYPE_STRING, Primitive::String(u"a\\*b\\?c~d")},
        {u"<>~*", CriterionOperator::NotEqual, DATATYPE_STRING, Primitive::String(u"\\*")},
        {u">~*", CriterionOperator::Greater, DATATYPE_STRING, Primitive::String(u"~*")},
        // A date operand compares as its serial number.
        {u">=2024/1/2", CriterionOperator::GreaterOrEqual, DATATYPE_NUMBER, Primitive::Number(45293)},
    };
    ASSERT_TRUE(kPinnedZone);
    for (const Row& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.text).toStdString());
        const WorksheetCriterion c = WorksheetFrame::parseCriterion(QString::fromUtf16(r.text), 2059);
        EXPECT_EQ(c.op, r.op);
        EXPECT_EQ(c.type, r.type);
        EXPECT_EQ(c.value.type(), r.value.type());
        EXPECT_TRUE(c.value == r.value) << c.value.toString().toStdString();
    }
}

TEST(WorksheetCriterionMatch, JudgesEachKindOfCell) {
    struct Row {
        const char16_t* criterion;
        std::function<SpreadCell()> cell;
        const char* cellName;
        bool matches;
    };
    const auto number = [](double v) { return [v] { return cellOf(Primitive::Number(v)); }; };
    const auto of = [](const char16_t* t) { return [t] { return text(t); }; };
    const Row rows[] = {
        // The empty criterion and "=" alone match empty cells only.
        {u"", [] { return SpreadCell(); }, "empty", true},
        {u"", number(0), "0", false},
        {u"", of(u""), "empty text", false},
        {u"=", [] { return SpreadCell(); }, "empty", true},
        {u"=", of(u"a"), "a", false},
        // "<>" alone matches everything that is not empty, error cells included.
        {u"<>", [] { return SpreadCell(); }, "empty", false},
        {u"<>", number(0), "0", true},
        {u"<>", of(u"a"), "a", true},
        {u"<>", errorCell, "error", true},
        // An error cell matches only an inequality.
        {u"<>5", errorCell, "error", true},
        {u"5", errorCell, "error", false},
        {u">4", errorCell, "error", false},
        {u"#DIV/0!", errorCell, "error", false},
        // Boolean criteria match boolean cells only.
        {u"true", [] { return cellOf(Primitive::True()); }, "TRUE", true},
        {u"FALSE", [] { return cellOf(Primitive::False()); }, "FALSE", true},
        {u"TRUE", [] { return cellOf(Primitive::False()); }, "FALSE", false},
        {u"TRUE", of(u"TRUE"), "text TRUE", false},
        {u"TRUE", number(1), "1", false},
        {u"<>TRUE", of(u"TRUE"), "text TRUE", true},
        // A number criterion: equality also reads numeric text, ordering does not.
        {u"5", number(5), "5", true},
        {u"5", of(u"5"), "text 5", true},
        {u"5", of(u" 5 "), "text 5 with blanks", true},
        {u"5", of(u"five"), "five", false},
        {u">4", number(5), "5", true},
        {u">4", of(u"5"), "text 5", false},
        {u">4", [] { return cellOf(Primitive::True()); }, "TRUE", false},
        {u">4", [] { return SpreadCell(); }, "empty", false},
        {u"<>5", number(6), "6", true},
        {u"<>5", number(5), "5", false},
        {u"<>5", of(u"5"), "text 5", true},
        {u"<=5", [] { return cellOf(Primitive::Integer(5)); }, "integer 5", true},
        // Wildcards, without regard to case, over the whole text.
        {u"a*", of(u"ABC"), "ABC", true},
        {u"a*", of(u"abc"), "abc", true},
        {u"a*", of(u"xabc"), "xabc", false},
        {u"a?", of(u"ab"), "ab", true},
        {u"a?", of(u"abc"), "abc", false},
        {u"~*", of(u"*"), "*", true},
        {u"~*", of(u"a"), "a", false},
        {u"~?", of(u"?"), "?", true},
        {u"~?", of(u"a"), "a", false},
        {u"[ab]c", of(u"BC"), "BC", true},
        {u"a*", number(1), "1", false},
        {u"<>a*", of(u"abc"), "abc", false},
        {u"<>a*", of(u"x"), "x", true},
        {u"<>a*", number(1), "1", true},
        // Text orders without regard to case, and never against numbers.
        {u"<b", of(u"a"), "a", true},
        {u"<b", of(u"A"), "A", true},
        {u"<b", of(u"b"), "b", false},
        {u"<b", of(u"B"), "B", false},
        {u"<b", number(1), "1", false},
        {u">=B", of(u"c"), "c", true},
        // Date text compares with the serial numbers of date cells.
        {u"2024/1/2", [] { return typed(u"2024/1/2"); }, "date", true},
        {u">2024/1/1", [] { return typed(u"2024/1/2"); }, "date", true},
        {u"<2024/1/2", [] { return typed(u"2024/1/2"); }, "date", false},
        {u"2024/1/2", number(45293), "its serial", true},
    };
    ASSERT_TRUE(kPinnedZone);
    for (const Row& r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.criterion).toStdString() + " against " + r.cellName);
        EXPECT_EQ(matches(r.criterion, r.cell()), r.matches);
    }
}

// The matcher keeps the last pattern: switching patterns must not reuse a stale one.
TEST(WorksheetCriterionMatch, AlternatingPatternsEachMatchTheirOwn) {
    const SpreadCell abc = text(u"abc");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(matches(u"a*", abc));
        EXPECT_FALSE(matches(u"b*", abc));
        EXPECT_TRUE(matches(u"*c", abc));
    }
}

} // namespace
} // namespace jex::objects::spread
