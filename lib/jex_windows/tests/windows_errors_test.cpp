// The Windows library's error catalogue and its shared raisers.

#include <jex_windows/exceptions/windows_errors.h>
#include <jex_windows/windows_failures.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace jex {
namespace {

using namespace exceptions::Windows;

std::string text(const string_t& s) { return s.q_str().toStdString(); }

TEST(WindowsErrors, FactoriesCarryTheFamilyNumbersAndFilledKeys) {
    struct Case {
        jex_exception error;
        std::int64_t code, subCode;
        const char* key;
    };
    const Case cases[] = {
        {General_WindowsError(string_t(u"x")), 1, 1, "General_WindowsError(x)"},
        {General_InvokerError(string_t(u"boom")), 1, 2, "General_InvokerError(boom)"},
        {General_DataMismatch(), 1, 5, "General_DataMismatch"},
        {General_COMError(string_t(u"Advise"), string_t(u"1")), 1, 7, "General_COMError(Advise, 1)"},
        {Invoker_MessageQueueAlreadyExist(), 2, 3, "Invoker_MessageQueueAlreadyExist"},
        {ExternalEvent_ParameterTooLong(), 3, 4, "ExternalEvent_ParameterTooLong"},
        {ExternalEvent_ListenerAlreadyExists(), 3, 7, "ExternalEvent_ListenerAlreadyExists"},
        {ExternalEvent_ListenerNotAnswering(string_t(u"Sales"), string_t(u"Main"), 30), 3, 8,
         "ExternalEvent_ListenerNotAnswering(Sales, Main, 30)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.error.category().str()), "JEX::Option::Windows") << c.key;
        EXPECT_EQ(c.error.code(), c.code) << c.key;
        EXPECT_EQ(c.error.sub_code(), c.subCode) << c.key;
        EXPECT_EQ(text(c.error.message()), c.key);
    }
    EXPECT_TRUE(is_ExternalEvent_ListenerAlreadyExists(ExternalEvent_ListenerAlreadyExists()));
    EXPECT_FALSE(is_ExternalEvent_ListenerAlreadyStarted(ExternalEvent_ListenerAlreadyExists()));
    // Another family with the same numbers is not this error.
    EXPECT_FALSE(is_General_WindowsError(jex_exception(u"SYS"_ns, 1, 1, string_t(u"m"), string_t(u"m"))));
}

TEST(WindowsErrors, ComFailureCodesAreWidenedToSixteenHexDigits) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {static_cast<std::int32_t>(0x80004005u), "General_COMError(CreateInstance, ffffffff80004005)"},
        {1, "General_COMError(CreateInstance, 1)"},
        {0x7fffffff, "General_COMError(CreateInstance, 7fffffff)"},
    };
    for (const auto& [code, expected] : cases) {
        try {
            throwComError(string_t(u"CreateInstance"), code);
            ADD_FAILURE() << "no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(is_General_COMError(e));
            EXPECT_EQ(text(e.message()), expected);
        }
    }
}

TEST(WindowsErrors, SystemFailureTextsComeFromTheSystemOrNameTheCode) {
    const std::pair<std::uint32_t, std::string> cases[] = {
        {ETIMEDOUT, "General_WindowsError(Connection timed out)"},
        {EPIPE, "General_WindowsError(Broken pipe)"},
        {987654, "General_WindowsError(コード987654)"},
    };
    for (const auto& [code, expected] : cases) {
        try {
            throwWindowsError(code);
            ADD_FAILURE() << "no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(is_General_WindowsError(e));
            EXPECT_EQ(text(e.message()), expected);
        }
    }
}

TEST(WindowsErrors, EventNamesFollowTheWholeNameRule) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"Port_1", true},
        {u"_abc", true},
        {u"abcdefghijklmnopqrstuvwxyzabcd", true},
        {u"abcdefghijklmnopqrstuvwxyzabcde", false},
        {u"", false},
        {u"1abc", false},
        {u"abc def", false},
        {u"a-b", false},
        {u"売上ー１", true},
        {u"ｱ", false},
        {u"ab\u00e9", false},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(isValidEventName(string_t(name)), valid) << QString::fromUtf16(name).toStdString();
}

} // namespace
} // namespace jex
