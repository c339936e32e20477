#include <jex/types/exception.h>
#include <jex/types/sys_errors.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <any>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using jex::jex_exception;
using jex::jex_exception_info;
using jex::namespace_t;
using jex::qname_t;
using jex::string_t;
namespace SYS = jex::exceptions::SYS;

namespace_t ns(const char16_t* text) { return namespace_t::fromString(string_t(text)); }
qname_t key(const char16_t* text) { return qname_t::fromString(string_t(text)); }

// Every hook a test installs is removed again, even when an expectation fails.
struct ScopedHook {
    explicit ScopedHook(jex_exception_info::hook_proc_t hook) { jex_exception_info::set_hook_proc(std::move(hook)); }
    ~ScopedHook() { jex_exception_info::set_hook_proc({}); }
};

// ---------------------------------------------------------------------------
// The catalogue

using Factory = std::function<jex_exception()>;
using Test = bool (*)(const jex_exception&);

struct CatalogueCase {
    const char* name;
    Factory make;
    std::int64_t code;
    std::int64_t subCode;
    const char16_t* source;
    const char* what;
    Test test;
};

std::vector<CatalogueCase> catalogue() {
    return {
        {"DividedByZero", [] { return SYS::Arithmetic_DividedByZero({}); }, 2, 1, u"Arithmetic_DividedByZero",
         "SYS-2-1[Arithmetic_DividedByZero]", SYS::is_Arithmetic_DividedByZero},
        {"MockError", [] { return SYS::General_MockError(); }, 1, 2, u"General_MockError",
         "SYS-1-2[General_MockError]", SYS::is_General_MockError},
        {"UnknownError", [] { return SYS::General_UnknownError(); }, 1, 1, u"General_UnknownError",
         "SYS-1-1[General_UnknownError]", SYS::is_General_UnknownError},
        {"UnknownErrorWithText", [] { return SYS::General_UnknownError(string_t(u"x/y")); }, 1, 1,
         u"General_UnknownError(x/y)", "SYS-1-1[General_UnknownError(x/y)]", SYS::is_General_UnknownError},
        {"NotClonableData", [] { return SYS::Parcel_NotClonableData(string_t(u"QObject")); }, 8, 1,
         u"Parcel_NotClonableData(QObject)", "SYS-8-1[Parcel_NotClonableData(QObject)]",
         SYS::is_Parcel_NotClonableData},
        {"InvalidCast", [] { return SYS::Type_InvalidCast(string_t(u"Integer"), string_t(u"Date")); }, 3, 1,
         u"Type_InvalidCast(Integer, Date)", "SYS-3-1[Type_InvalidCast(Integer, Date)]", SYS::is_Type_InvalidCast},
    };
}

TEST(SysCatalogue, FactoriesFillCategoryCodesMessagesAndText) {
    for (const auto& c : catalogue()) {
        SCOPED_TRACE(c.name);
        const jex_exception e = c.make();
        EXPECT_EQ(e.category(), ns(u"SYS"));
        EXPECT_EQ(e.category().str(), string_t(u"SYS"));
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.sub_code(), c.subCode);
        EXPECT_EQ(e.info()->messageSource(), string_t(c.source));
        // Without an installed translation the message is the key with its arguments.
        EXPECT_EQ(e.message(), string_t(c.source));
        EXPECT_STREQ(e.what(), c.what);
        EXPECT_EQ(e.info()->what(), c.what);
        EXPECT_TRUE(e.info()->extraInfo().empty());
    }
}

TEST(SysCatalogue, EachTestMatchesExactlyItsOwnErrors) {
    const auto cases = catalogue();
    for (const auto& made : cases) {
        const jex_exception e = made.make();
        for (const auto& tested : cases) {
            SCOPED_TRACE(std::string(made.name) + " tested by " + tested.name);
            const bool same = made.code == tested.code && made.subCode == tested.subCode;
            EXPECT_EQ(tested.test(e), same);
        }
    }
}

TEST(SysCatalogue, TestsRejectOtherCategoriesWithTheSameCodes) {
    const jex_exception foreign(ns(u"Compiler"), 1, 1, string_t(u"m"), string_t(u"m"), {});
    EXPECT_FALSE(SYS::is_General_UnknownError(foreign));
}

TEST(SysCatalogue, DividedByZeroKeepsTheGivenExtraInfo) {
    jex_exception::extra_info_t extra;
    extra.emplace(key(u"spread.errno"), std::int64_t{4});
    const jex_exception e = SYS::Arithmetic_DividedByZero(std::move(extra));
    ASSERT_TRUE(e.hasExtraInfo(key(u"spread::errno")));
    EXPECT_EQ(std::any_cast<std::int64_t>(e.info()->extraInfo().at(key(u"spread.errno"))), 4);
}

TEST(SysCatalogue, ArgumentsAreSubstitutedInOnePass) {
    const jex_exception e = SYS::Type_InvalidCast(string_t(u"%2"), string_t(u"Date"));
    EXPECT_EQ(e.info()->messageSource(), string_t(u"Type_InvalidCast(%2, Date)"));
    EXPECT_EQ(e.message(), string_t(u"Type_InvalidCast(%2, Date)"));
}

// Translates every key of the "e-SYS" context; anything else stays untranslated.
class SysTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (QLatin1String(context) != QLatin1String("e-SYS"))
            return {};
        if (QLatin1String(sourceText) == QLatin1String("Type_InvalidCast(%1, %2)"))
            return QStringLiteral("cannot cast %1 to %2");
        return QStringLiteral("translated ") + QLatin1String(sourceText);
    }
    bool isEmpty() const override { return false; }
};

TEST(SysCatalogue, MessageIsTranslatedAndSourceIsNot) {
    static int argc = 1;
    static char arg0[] = "exception_test";
    static char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    SysTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));

    const jex_exception cast = SYS::Type_InvalidCast(string_t(u"Integer"), string_t(u"Date"));
    EXPECT_EQ(cast.message(), string_t(u"cannot cast Integer to Date"));
    EXPECT_EQ(cast.info()->messageSource(), string_t(u"Type_InvalidCast(Integer, Date)"));
    EXPECT_STREQ(cast.what(), "SYS-3-1[cannot cast Integer to Date]");

    const jex_exception mock = SYS::General_MockError();
    EXPECT_EQ(mock.message(), string_t(u"translated General_MockError"));
    EXPECT_EQ(mock.info()->messageSource(), string_t(u"General_MockError"));

    QCoreApplication::removeTranslator(&translator);
}

// ---------------------------------------------------------------------------
// hitTest

TEST(JexException, HitTestNeedsEveryGivenPartToBeEqual) {
    const jex_exception mock = SYS::General_MockError();  // SYS-1-2
    struct Case {
        const char16_t* category;
        int parts;  // how many of category, code and sub-code are given
        std::int64_t code;
        std::int64_t subCode;
        bool hit;
    };
    const Case cases[] = {
        {u"SYS", 1, 0, 0, true},      {u"sys", 1, 0, 0, true},      {u"Compiler", 1, 0, 0, false},
        {u"SYS", 2, 1, 0, true},      {u"sys", 2, 1, 0, true},      {u"SYS", 2, 2, 0, false},
        {u"SYS", 3, 1, 2, true},      {u"SYS", 3, 1, 1, false},     {u"SYS", 3, 2, 2, false},
        {u"Compiler", 3, 1, 2, false}, {u"SYS::X", 1, 0, 0, false}, {u"", 1, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.category).toStdString() + " parts " + std::to_string(c.parts) + " code " +
                     std::to_string(c.code) + " sub " + std::to_string(c.subCode));
        const namespace_t category = ns(c.category);
        bool hit = false;
        switch (c.parts) {
        case 1: hit = mock.hitTest(category); break;
        case 2: hit = mock.hitTest(category, c.code); break;
        default: hit = mock.hitTest(category, c.code, c.subCode); break;
        }
        EXPECT_EQ(hit, c.hit);
    }
}

TEST(JexException, TextFormOfAnyCategoryAndNegativeCodes) {
    const jex_exception e(ns(u"Compiler::Inner"), -5, 900, string_t(u"msg"), string_t(u"src"), {});
    EXPECT_STREQ(e.what(), "Compiler::Inner--5-900[msg]");
    EXPECT_EQ(e.info()->messageSource(), string_t(u"src"));
}

TEST(JexException, CanBeThrownAndCaughtAsStdException) {
    try {
        throw SYS::General_UnknownError(string_t(u"boom"));
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "SYS-1-1[General_UnknownError(boom)]");
        const auto* jex = dynamic_cast<const jex_exception*>(&e);
        ASSERT_NE(jex, nullptr);
        EXPECT_TRUE(SYS::is_General_UnknownError(*jex));
    }
}

// ---------------------------------------------------------------------------
// Sharing, copying and cloning of the record

TEST(JexException, CopiesShareTheRecordAndCloneCopiesTheExtraInfo) {
    const jex_exception first = SYS::General_MockError();
    jex_exception copy = SYS::General_UnknownError();
    copy = first;
    EXPECT_EQ(copy.info(), first.info());
    const jex_exception constructed(first);

    first.info()->extraInfo().emplace(key(u"runtime::actor"), 7);
    const std::unique_ptr<jex_exception_info> clone = first.info()->clone();
    first.info()->extraInfo().emplace(key(u"runtime::later"), 8);

    EXPECT_TRUE(copy.hasExtraInfo(key(u"runtime::actor")));
    EXPECT_TRUE(copy.hasExtraInfo(key(u"runtime::later")));
    EXPECT_TRUE(constructed.hasExtraInfo(key(u"runtime::later")));

    ASSERT_TRUE(clone->hasExtraInfo(key(u"runtime::actor")));
    EXPECT_FALSE(clone->hasExtraInfo(key(u"runtime::later")));
    EXPECT_EQ(std::any_cast<int>(clone->extraInfo().at(key(u"runtime::actor"))), 7);
    // The clone's values are its own copies.
    clone->extraInfo().at(key(u"runtime::actor")) = 9;
    EXPECT_EQ(std::any_cast<int>(first.info()->extraInfo().at(key(u"runtime::actor"))), 7);

    EXPECT_EQ(clone->category(), first.category());
    EXPECT_EQ(clone->code(), first.code());
    EXPECT_EQ(clone->subCode(), first.sub_code());
    EXPECT_EQ(clone->message(), first.message());
    EXPECT_EQ(clone->messageSource(), first.info()->messageSource());
    EXPECT_EQ(clone->what(), first.info()->what());
}

TEST(JexException, WrapsAGivenRecord) {
    auto record = std::make_shared<jex_exception_info>(ns(u"App"), 4, 5, string_t(u"m"), string_t(u"s"),
                                                       jex_exception_info::extra_info_t{});
    const jex_exception e(record);
    EXPECT_EQ(e.info(), record);
    EXPECT_STREQ(e.what(), "App-4-5[m]");
}

// ---------------------------------------------------------------------------
// The construction hook

TEST(ExceptionHook, SeesEveryNewRecordWhileInstalled) {
    const qname_t hooked = key(u"test::hooked");
    std::atomic<int> calls{0};
    {
        ScopedHook hook([&](jex_exception_info::hook_reason reason, jex_exception_info& info) {
            EXPECT_EQ(reason, jex_exception_info::hook_reason::constructing);
            EXPECT_EQ(static_cast<int>(reason), 0);
            info.extraInfo().insert_or_assign(hooked, ++calls);
        });
        const jex_exception e = SYS::General_MockError();
        ASSERT_TRUE(e.hasExtraInfo(hooked));
        EXPECT_EQ(std::any_cast<int>(e.info()->extraInfo().at(hooked)), 1);

        // A clone is a new record: the hook runs for it, then the source's entries are copied over.
        const auto clone = e.info()->clone();
        EXPECT_EQ(calls.load(), 2);
        EXPECT_EQ(std::any_cast<int>(clone->extraInfo().at(hooked)), 1);

        // Copies of an exception make no record.
        const jex_exception copy(e);
        EXPECT_EQ(calls.load(), 2);
    }
    const jex_exception after = SYS::General_MockError();
    EXPECT_FALSE(after.hasExtraInfo(hooked));
    EXPECT_EQ(calls.load(), 2);
}

TEST(ExceptionHook, MayBeInstalledRemovedAndInstalledAgain) {
    int first = 0;
    int second = 0;
    jex_exception_info::set_hook_proc({});  // removing with none installed is harmless
    jex_exception_info::set_hook_proc([&](auto, auto&) { ++first; });
    static_cast<void>(SYS::General_MockError());
    jex_exception_info::set_hook_proc({});
    jex_exception_info::set_hook_proc([&](auto, auto&) { ++second; });
    static_cast<void>(SYS::General_MockError());
    jex_exception_info::set_hook_proc({});
    static_cast<void>(SYS::General_MockError());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(ExceptionHookDeathTest, ReplacingAnInstalledHookIsFatal) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            jex_exception_info::set_hook_proc([](auto, auto&) {});
            jex_exception_info::set_hook_proc([](auto, auto&) {});
        },
        "exception\\.cpp:[0-9]+ - assert\\(!s_expInfoHook\\) failed \\[.+\\]\\.");
}

// ---------------------------------------------------------------------------
// demangle

TEST(Demangle, StripsClassAndStructPrefixesOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"class jex::Parcel", "jex::Parcel"},
        {"struct jex::jex_exception_info", "jex::jex_exception_info"},
        {"int", "int"},
        {"", ""},
        {"class", "class"},
        {"classy", "classy"},
        {"struct", "struct"},
        {"enum jex::LogType", "enum jex::LogType"},
        {"class class x", "class x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jex::demangle(c.in), c.out) << c.in;
    EXPECT_EQ(jex::demangle(static_cast<const char*>(nullptr)), "");
}

TEST(Demangle, GivesReadableNamesOfTypes) {
    EXPECT_EQ(jex::demangle(typeid(int)), "int");
    EXPECT_EQ(jex::demangle(typeid(void)), "void");
    EXPECT_EQ(jex::demangle(typeid(jex_exception_info)), "jex::jex_exception_info");
    EXPECT_EQ(jex::demangle(typeid(jex::qname_t)), "jex::qname_t");
}

} // namespace
