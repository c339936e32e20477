// The library's catalogued errors: category, numbers and untranslated message of each, the
// text form scripts see, and tests that read the three numbers only.

#include "core_script_support.h"

#include <jex_ui_extra/exceptions/extra_errors.h>

#include <gtest/gtest.h>

#include <functional>

namespace jex::test {
namespace {

namespace chart = exceptions::Chart;

struct Row {
    jex_exception error;
    const char16_t* category;
    int_t subCode;
    const char16_t* message;
    std::function<bool(const jex_exception&)> test;
};

TEST(ExtraErrors, CarryTheirCategoryNumbersAndMessages) {
    const Row rows[] = {
        {chart::Chart::General_AxisNotFound(), u"JEX::Common::Chart::Chart", 1, u"General_AxisNotFound",
         &chart::Chart::is_General_AxisNotFound},
        {chart::Chart::General_InvalidAxisAlign(), u"JEX::Common::Chart::Chart", 2, u"General_InvalidAxisAlign",
         &chart::Chart::is_General_InvalidAxisAlign},
        {chart::Chart::General_SeriesNotFound(), u"JEX::Common::Chart::Chart", 3, u"General_SeriesNotFound",
         &chart::Chart::is_General_SeriesNotFound},
        {chart::Chart::General_NotPermittedOperation(), u"JEX::Common::Chart::Chart", 4,
         u"General_NotPermittedOperation", &chart::Chart::is_General_NotPermittedOperation},
        {chart::General_InvalidAccessor(), u"JEX::Common::Chart", 1, u"General_InvalidAccessor",
         &chart::is_General_InvalidAccessor},
        {chart::General_NotEqualArraySize(), u"JEX::Common::Chart", 2, u"General_NotEqualArraySize",
         &chart::is_General_NotEqualArraySize},
        {chart::CSV::General_NotCsvObject(), u"JEX::Common::Chart::CSVDocument", 1, u"General_NotCsvObject",
         &chart::CSV::is_General_NotCsvObject},
        {chart::CSV::General_InvalidData(), u"JEX::Common::Chart::CSVDocument", 2, u"General_InvalidData",
         &chart::CSV::is_General_InvalidData},
        {exceptions::Printing::PrintableDocument::General_FormatNotSupported(),
         u"JEX::Common::Printing::PrintableDocument", 1, u"General_FormatNotSupported",
         &exceptions::Printing::PrintableDocument::is_General_FormatNotSupported},
        {exceptions::Printing::PrintPreview::General_SpecifiedPageNotFound(), u"JEX::Common::Printing::PrintPreview", 1,
         u"General_SpecifiedPageNotFound", &exceptions::Printing::PrintPreview::is_General_SpecifiedPageNotFound},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(string_t(row.message).toStdString());
        EXPECT_EQ(row.error.category(), namespace_t::fromString(string_t(row.category)));
        EXPECT_EQ(row.error.code(), 1);
        EXPECT_EQ(row.error.sub_code(), row.subCode);
        EXPECT_EQ(row.error.info()->messageSource(), string_t(row.message));
        EXPECT_EQ(row.error.info()->message(), string_t(row.message)) << "no translator installed";
        // Each test answers for its own row only.
        for (const Row& other : rows)
            EXPECT_EQ(row.test(other.error), &other == &row);
    }
}

TEST(ExtraErrors, ShowTheirCategoryNumbersAndMessage) {
    EXPECT_EQ(shownException(chart::Chart::General_SeriesNotFound()),
              "! JEX::Common::Chart::Chart-1:3 General_SeriesNotFound");
}

TEST(ExtraErrors, AreRecognisedByTheirNumbersWhoeverMadeThem) {
    const jex_exception foreign(namespace_t::fromString(string_t(u"JEX::Common::Chart::CSVDocument")), 1, 1,
                                string_t(u"x"), string_t(u"x"), {});
    EXPECT_TRUE(chart::CSV::is_General_NotCsvObject(foreign));
}

} // namespace
} // namespace jex::test
