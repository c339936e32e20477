// The library's errors as scripts and callers see them: category, numbers, message and the
// extra information a failed formula carries.

#include <jex_ui_spread/exceptions/spread_errors.h>
#include <jex_ui_spread/exceptions/spread_formula_errors.h>

#include <gtest/gtest.h>

#include <any>
#include <functional>

namespace jex {
namespace {

using namespace exceptions::UI::Spread;

struct Row {
    jex_exception error;
    int_t code;
    int_t subCode;
    const char16_t* message;
    std::function<bool(const jex_exception&)> test;
};

TEST(SpreadErrors, CarryTheirCategoryNumbersAndMessages) {
    const Row rows[] = {
        {General_NoData(), 1, 1, u"General_NoData", &is_General_NoData},
        {Arithmetic_SpreadFormulaFailed(string_t(u"#DIV/0!")), 2, 1, u"Arithmetic_SpreadFormulaFailed(#DIV/0!)",
         &is_Arithmetic_SpreadFormulaFailed},
        {Arithmetic_SpreadFormulaInvalid(), 2, 1, u"Arithmetic_SpreadFormulaInvalid",
         &is_Arithmetic_SpreadFormulaInvalid},
        {CopyBuffer_SelectionInvalid(), 3, 1, u"CopyBuffer_SelectionInvalid", &is_CopyBuffer_SelectionInvalid},
        {CopyBuffer_CrossingToMergedCells(), 3, 2, u"CopyBuffer_CrossingToMergedCells",
         &is_CopyBuffer_CrossingToMergedCells},
        {CopyBuffer_Locked(), 3, 3, u"CopyBuffer_Locked", &is_CopyBuffer_Locked},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(string_t(row.message).toStdString());
        EXPECT_EQ(row.error.category(), namespace_t::fromStringLiteral(u"JEX::Common::UI::Spread", 23));
        EXPECT_EQ(row.error.code(), row.code);
        EXPECT_EQ(row.error.sub_code(), row.subCode);
        EXPECT_EQ(row.error.info()->messageSource(), string_t(row.message));
        EXPECT_TRUE(row.test(row.error));
    }
    // The tests read the numbers only: the two formula errors answer for each other.
    EXPECT_TRUE(is_Arithmetic_SpreadFormulaInvalid(rows[1].error));
    EXPECT_TRUE(is_Arithmetic_SpreadFormulaFailed(rows[2].error));
    EXPECT_FALSE(is_CopyBuffer_Locked(rows[4].error));
}

TEST(SpreadErrors, AFailedFormulaKeepsItsExtraInformation) {
    jex_exception_info::extra_info extras;
    extras.emplace(qname_t::fromStringLiteral(u"spread.errno", 12), std::any(int_t(4)));
    const jex_exception e = Arithmetic_SpreadFormulaFailed(string_t(u"#DIV/0!"), std::move(extras));
    const auto found = e.info()->extraInfo().find(qname_t::fromStringLiteral(u"spread.errno", 12));
    ASSERT_NE(found, e.info()->extraInfo().end());
    EXPECT_EQ(std::any_cast<int_t>(found->second), 4);
}

} // namespace
} // namespace jex
