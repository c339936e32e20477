// The library's error catalogue: category, code, sub-code and the key with its argument.

#include <jex_compat/exceptions/compat_errors.h>

#include <gtest/gtest.h>

namespace jex {
namespace {

namespace V51 = exceptions::Compatible::V51;

TEST(CompatErrors, CarryTheirNumbersAndTheKeyAsMessage) {
    struct Case {
        jex_exception error;
        std::int64_t subCode;
        const char* message;
    };
    const Case cases[] = {
        {V51::General_ExternalLibraryNotFound(string_t(u"SPR64DU80.DLL")), 1,
         "General_ExternalLibraryNotFound(SPR64DU80.DLL)"},
        {V51::General_NativeWindowNotCreated(string_t(u"fpUSpread80")), 2, "General_NativeWindowNotCreated(fpUSpread80)"},
        {V51::General_WindowSubclassingFailed(), 3, "General_WindowSubclassingFailed"},
        {V51::General_ExternalLibraryNotFound(string_t()), 1, "General_ExternalLibraryNotFound()"},
        // An argument holding the placeholder is inserted once.
        {V51::General_NativeWindowNotCreated(string_t(u"%1x")), 2, "General_NativeWindowNotCreated(%1x)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.info()->category().str().toStdString(), "JEX::Compatible::V51");
        EXPECT_EQ(c.error.info()->code(), 1);
        EXPECT_EQ(c.error.info()->subCode(), c.subCode);
        EXPECT_EQ(c.error.info()->message().toStdString(), c.message);
        EXPECT_EQ(c.error.info()->messageSource().toStdString(), c.message);
    }
    EXPECT_TRUE(V51::is_General_NativeWindowNotCreated(cases[1].error));
    EXPECT_FALSE(V51::is_General_ExternalLibraryNotFound(cases[1].error));
    EXPECT_FALSE(V51::is_General_WindowSubclassingFailed(cases[0].error));
}

} // namespace
} // namespace jex
