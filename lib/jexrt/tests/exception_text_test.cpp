#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/app_context.h>

#include <gtest/gtest.h>

using namespace jex;

namespace {

TEST(ExceptionTextTest, CategoryCodeSubCodeThenTheMessage) {
    struct Row {
        const char16_t* category;
        std::int64_t code;
        std::int64_t subCode;
        const char16_t* message;
        const char16_t* text;
    };
    const Row rows[] = {
        {u"A::B", 12, 3, u"", u"A::B-12:3"}, // no trailing blank without a message
        {u"A::B", 12, 3, u"went wrong", u"A::B-12:3 went wrong"},
        {u"SYS", -1, -9223372036854775807LL - 1, u"x", u"SYS--1:-9223372036854775808 x"},
        {u"", 0, 0, u"line one\nline two", u"-0:0 line one\nline two"},
    };
    for (const Row& r : rows) {
        const jex_exception e(namespace_t::fromString(string_t(r.category)), r.code, r.subCode, string_t(r.message),
                              string_t(r.message));
        EXPECT_EQ(AppContext::formatExceptionString(e.info()), string_t(r.text));
    }
}

TEST(ExceptionTextTest, CatalogueErrorsShowTheirTranslatedMessage) {
    const jex_exception e = exceptions::SYS::Script_StackOverFlow();
    const string_t text = AppContext::formatExceptionString(e.info());
    const QString expectedPrefix = QStringLiteral("SYS-%1:%2").arg(e.code()).arg(e.sub_code());
    EXPECT_TRUE(QString(text).startsWith(expectedPrefix)) << text.toStdString();
    EXPECT_EQ(QString(text).mid(expectedPrefix.size()), e.message().empty() ? QString() : " " + QString(e.message()));
}

} // namespace
