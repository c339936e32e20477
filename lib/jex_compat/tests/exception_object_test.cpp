// The previous generation's errors: raising by namespace and code with the loaded wording,
// the script's own exception objects, and native errors turned by the exception map.

#include "compat_actor_support.h"

#include <jex_compat/objects/exception_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/locale_manager.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace jex::test {
namespace {

using objects::compatible::ExceptionObject;

class CompatExceptions : public CompatWindowScript {
protected:
    std::string locale() { return context().localeManager().locale().name().toStdString(); }

    // Loads the texts (code, text) for the actor's locale (or the one given) under a namespace.
    void loadMessages(const std::string& ns, const std::string& body, std::string forLocale = std::string()) {
        if (forLocale.empty())
            forLocale = locale();
        ASSERT_EQ(run("var x = new XmlDocument(); x.parse(\"<m><message>" + body + "</message></m>\");\n"
                      "JEX::Compatible::V51::System::Exception.loadMessages(\"" + forLocale + "\", \"" + ns +
                      "\", x);\n"),
                  std::vector<std::string>{});
    }

    jex_exception raised(const std::function<void()>& raise) {
        try {
            raise();
        } catch (const jex_exception& e) {
            return e;
        }
        ADD_FAILURE() << "nothing raised";
        return jex_exception(namespace_t(), 0, 0, string_t(), string_t(), {});
    }

    static std::string shown(const jex_exception& e) {
        return e.info()->category().str().toStdString() + "-" + std::to_string(e.info()->code()) + ":" +
               std::to_string(e.info()->subCode()) + " " + e.info()->message().toStdString();
    }
};

TEST_F(CompatExceptions, WithoutMessagesTheErrorHasItsNumbersAndNoText) {
    EXPECT_EQ(shown(raised([&] {
                  ExceptionObject::throwException(context(), string_t(u"RTM"), 13, string_t(u"x"), {}, {}, {});
              })),
              "RTM-13:0 ");
    EXPECT_EQ(run("JEX::Compatible::V51::System::Exception.throwException(\"Nowhere\", 3, 1);\n"),
              std::vector<std::string>{"! Nowhere-3 "});
}

// Loaded texts are format strings from outside: only "%s" ("%d", "%x" alike) take arguments,
// in order and at most four; one without an argument stays empty, and other conversions and
// long texts are left as they are.
TEST_F(CompatExceptions, LoadedTextsTakeTheirArgumentsSafely) {
    const std::string longText(3000, 'y');
    loadMessages("FMT", "<E1>%s at %d, %x</E1><E2>%s%s%s%s%s|%n%p%%</E2><E3>a\\\\nb</E3><E4>" + longText + "%s</E4>");
    const auto format = [&](std::int64_t code, const char16_t* a, const char16_t* b, const char16_t* c) {
        return ExceptionObject::formatMessage(context(), string_t(u"fmt"), code, string_t(a), string_t(b),
                                              string_t(c), string_t(u"4"))
            .toStdString();
    };
    EXPECT_EQ(format(1, u"one", u"two", u"unused"), "one at two, unused");
    EXPECT_EQ(format(2, u"%s", u"b", u"c"), "%sbc4|%n%p%");
    EXPECT_EQ(format(3, u"", u"", u""), "a\nb");
    EXPECT_EQ(format(4, u"end", u"", u""), longText + "end");
    EXPECT_EQ(format(5, u"", u"", u""), "");
}

TEST_F(CompatExceptions, NamespacesMatchInAnyCaseAndLocalesExactly) {
    loadMessages("EXT", "<E7>seven %s</E7>");
    loadMessages("OTHERLOC", "<E7>elsewhere</E7>", "xx_YY");
    EXPECT_EQ(shown(raised([&] {
                  ExceptionObject::throwException(context(), string_t(u"Ext"), 7, string_t(u"!"), {}, {}, {});
              })),
              "Ext-7:0 seven !");
    EXPECT_EQ(shown(raised([&] {
                  ExceptionObject::throwException(context(), string_t(u"OTHERLOC"), 7, {}, {}, {}, {});
              })),
              "OTHERLOC-7:0 ");
}

TEST_F(CompatExceptions, RangeAndNoChangeErrorsNameObjectAndProperty) {
    loadMessages("jex", "<E146>%s.%s out of range</E146><E144>%s.%s cannot change</E144>");
    EXPECT_EQ(shown(raised([&] {
                  ExceptionObject::throwRangeException(context(), sym(u"doc"), sym(u"Format"));
              })),
              "jex-146:0 doc.Format out of range");
    EXPECT_EQ(shown(raised([&] {
                  ExceptionObject::throwNoChangesAllowedException(context(), qn(u"JEX::Common::UI::Form"),
                                                                  sym(u"width"));
              })),
              "jex-144:0 Form.width cannot change");
}

TEST_F(CompatExceptions, AScriptsExceptionCarriesItsOwnText) {
    EXPECT_EQ(run("var e = new JEX::Compatible::V51::System::Exception(\"RTM\", 13);\n"
                  "out.report(e.Code, e.SubCode, e.Method, e.Message, e.SubMessage, e.SourceOffset > 0);\n"
                  "var f = new JEX::Compatible::V51::System::Exception(\"PKG\", 59, \"own\");\n"
                  "out.report(f.Method, f.Message, f.SourceURL);\n"
                  "f.Code = 3;\n"),
              (std::vector<std::string>{"13 0 RTM   true", "PKG own file:///test/start.jex",
                                        "! SYS-22:4 PropertyAccess_NonWritableProperty("
                                        "JEX::Compatible::V51::System::Exception, Code)"}));
}

// A mapped native error takes the mapped namespace and code and the mapped text, filled as
// its rule says from the arguments in the native message.
TEST_F(CompatExceptions, TheMapTurnsNativeErrorsAndLeavesOthersAlone) {
    loadMessages("MAPPED", "<E5>%s has no %d</E5><E6>plain %s</E6>");
    ASSERT_EQ(run("var c = new CsvDocument(); c.parse(\"SYS-23:5,x,y,MAPPED,5,\\\"%1,%2D\\\"\\n"
                  "SYS-23:4,x,y,MAPPED,6,\\\"%1,%2,%3,%4\\\"\\nSYS-23:1,x,y,,9,%1\\nSYS-22:1,x,y,MAPPED,6,%9\\n\");\n"
                  "JEX::Compatible::V51::System::Exception.loadExceptionMap(c);\n"),
              std::vector<std::string>{});
    const auto converted = [&](const jex_exception& native) {
        return shown(jex_exception(ExceptionObject::convert(context(), native.info())));
    };
    EXPECT_EQ(converted(exceptions::SYS::MethodAccess_InvalidArgs(qn(u"JEX::Common::UI::Form"), sym(u"12"))),
              "MAPPED-5:0 Form has no 12");
    EXPECT_EQ(converted(exceptions::SYS::MethodAccess_TooFewArgs(qn(u"A::B"), sym(u"m"))), "MAPPED-6:0 plain %s");
    EXPECT_EQ(converted(exceptions::SYS::PropertyAccess_PropertyNotFound(qn(u"A::B"), sym(u"p"))),
              "MAPPED-6:0 plain %9");
    const jex_exception unmapped = exceptions::SYS::MethodAccess_MethodNotFound(qn(u"A::B"), sym(u"m"));
    EXPECT_EQ(ExceptionObject::convert(context(), unmapped.info()), unmapped.info());
}

// Another actor's thread raising while the tables are loaded reads one whole set of tables.
TEST_F(CompatExceptions, RaisingOnAnotherThreadWhileTablesLoad) {
    loadMessages("RACE", "<E1>first %s</E1>");
    ActorContext& actor = context();
    std::atomic<bool> done{false};
    std::atomic<int> odd{0};
    std::thread reader([&] {
        while (!done) {
            const std::string text = ExceptionObject::formatMessage(actor, string_t(u"RACE"), 1, string_t(u"x"), {},
                                                                    {}, {})
                                         .toStdString();
            odd += text != "first x" && text != "second x";
        }
    });
    for (int n = 0; n < 300; ++n)
        loadMessages("RACE", n % 2 ? "<E1>first %s</E1>" : "<E1>second %s</E1>");
    done = true;
    reader.join();
    EXPECT_EQ(odd, 0);
}

} // namespace
} // namespace jex::test
