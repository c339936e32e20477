// What a user is told of an address that could not be opened: the words for each kind of
// failure as the loader raises it, and the whole text with the address and the catalogue text.

#include "support/fatal_log.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/loader_future.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/transport_failure.h>

#include <jexc/common/compiler_errors.h>

#include <gtest/gtest.h>

#include <string>

namespace jex {
namespace {

// The failure of a load that ended with the status, or with the transport error when the
// status is 0, as the loader raises it; `waited`: the seconds after which the transport gave up
// waiting for an answer.
jex_exception loadFailure(const QUrl& url, std::int64_t status, std::int64_t transportError = 0,
                          std::int64_t waited = 0, const char16_t* refusalNote = u"", std::int64_t stalled = -1) {
    loader::Response response(loader::Request(url), status, binary_t(), transportError, string_t(u"it went wrong"));
    response.setWaitedInVain(waited, {stalled});
    response.setRefusalNote(string_t(refusalNote));
    loader::Future future(std::move(response));
    try {
        future.get({200});
    } catch (const jex_exception& e) {
        return e;
    }
    ADD_FAILURE() << "the load did not fail";
    return exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"none"));
}

jex_exception limitFailure(std::int64_t size, std::int64_t limit) {
    try {
        loader::checkBodySize(size, limit);
    } catch (const jex_exception& e) {
        return e;
    }
    ADD_FAILURE() << size << " passed the limit of " << limit;
    return exceptions::SYS::ResourceLoading_RequestFailed(string_t(u"none"));
}

TEST(OpenFailure, WordsSayWhatHappened) {
    const QUrl http(QStringLiteral("http://127.0.0.1:9/a.jex"));
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/app/a.jex"));
    const QUrl asset(QStringLiteral("assets:/internal/rt/home/none.jex"));
    const struct {
        const char* what;
        jex_exception failure;
        const char* words;
    } cases[] = {
        {"404 from a server", loadFailure(http, 404), "the server answered 404 (not found)"},
        {"500 from a server", loadFailure(http, 500), "the server answered 500 (internal server error)"},
        {"an unusual status", loadFailure(http, 299), "the server answered 299"},
        {"a server's own 408", loadFailure(http, 408), "the server answered 408 (request timeout)"},
        {"no answer within the time limit", loadFailure(http, 408, 0, 5), "the server did not answer within 5 s"},
        {"a head, then nothing within the limit", loadFailure(http, 408, 0, 5, u"", 0),
         "the server stopped sending after the head: its answer was not complete within 5 s"},
        {"a body that stalls", loadFailure(http, 408, 0, 5, u"", 1),
         "the server stopped sending after the head and 1 byte of the body: its answer was not complete within 5 s"},
        {"a missing file", loadFailure(file, 404), "no such file"},
        {"a file not to be read", loadFailure(file, 403), "the file cannot be read"},
        {"a missing page of the runtime's own", loadFailure(asset, 404), "no such file"},
        {"an unknown host", loadFailure(http, 0, 3), "the host is unknown"},
        {"a refused connection", loadFailure(http, 0, 1), "the server refused the connection"},
        {"a connection closed before the answer's end", loadFailure(http, 0, 2),
         "the server closed the connection before its answer was complete"},
        {"no answer in time", loadFailure(http, 0, 4), "the server did not answer in time"},
        {"a malformed answer", loadFailure(http, 0, 399), "the server's answer is malformed"},
        {"redirects without end", loadFailure(http, 0, 10), "the server redirected it too many times"},
        {"a redirect from https to http", loadFailure(http, 0, 11),
         "the server redirected it from a secure address to one that is not"},
        {"a refusal in a scheme not spoken", loadFailure(http, 401, 204, 0, u"the server takes credentials only by NTLM"),
         "the server answered 401 (unauthorized): the server takes credentials only by NTLM"},
        {"a body past the limit", limitFailure(1000001, 1000000), "it is larger than the limit of 1000000 bytes"},
        {"a body past what memory holds", limitFailure(loader::kMostBodyInMemory + 1, loader::kMostBodyInMemory),
         "it is larger than the limit of 2147483622 bytes, the most a body held in memory can hold"},
        {"another transport error", loadFailure(http, 0, 99), "the connection failed"},
        {"an address of no known kind", exceptions::SYS::ResourceLoading_InvalidUrl(), "the kind of address is unknown"},
        {"a scheme not opened", loadFailure(http, 0, 301), "the kind of address is unknown"},
        {"a redirect to another scheme",
         loader::transportFailure(301, string_t(u"the server redirected to 'ftp://x/', whose scheme ftp is not http or "
                                                u"https: it is not followed")),
         "the server redirected it to an address that is not http or https"},
        {"a syntax error", exceptions::Compiler::Syntax_SyntaxError(string_t(u"file:///a.jex"), 1, 9, string_t(u"x")),
         "its script does not compile"},
        {"an error of the script", exceptions::SYS::MethodAccess_InvalidArgs(), "its script stopped with an error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(open_failure::words(c.failure).toStdString(), c.words) << c.what;
}

TEST(OpenFailure, ANoteOfThePlaceThatKnowsBetterWins) {
    jex_exception failure = exceptions::Compiler::Syntax_SyntaxError(string_t(u"http://h/"), 1, 1, string_t(u"x"));
    open_failure::note(failure, QStringLiteral("it is no script (a directory listing)"));
    // The first note stays: it was made nearest to what happened.
    open_failure::note(failure, QStringLiteral("something else"));
    EXPECT_EQ(open_failure::words(failure).toStdString(), "it is no script (a directory listing)");
}

// An archive the start needed failed: the words name it before what happened to it, once,
// also where a note of its own was already there.
TEST(OpenFailure, TheResourceAStartNeededIsNamedBeforeWhatHappenedToIt) {
    jex_exception missing = loadFailure(QUrl(QStringLiteral("http://host.test/lib.vesk")), 404);
    open_failure::noteOf(missing, QStringLiteral("its import http://host.test/lib.vesk"));
    EXPECT_EQ(open_failure::text(QUrl(QStringLiteral("http://host.test/app.jex")), missing).toStdString(),
              "Could not open http://host.test/app.jex: its import http://host.test/lib.vesk failed: the server "
              "answered 404 (not found). SYS-50:1 ResourceLoading_CommunicationError(http status failed [404])");
    jex_exception listing = exceptions::Compiler::Syntax_SyntaxError(string_t(u"http://h/"), 1, 1, string_t(u"x"));
    open_failure::note(listing, QStringLiteral("it is no script (a directory listing)"));
    open_failure::noteOf(listing, QStringLiteral("its import http://h/"));
    EXPECT_EQ(open_failure::words(listing).toStdString(), "its import http://h/ failed: it is no script (a directory listing)");
}

TEST(OpenFailure, TheTextNamesTheAddressAndEndsWithTheCatalogueText) {
    const jex_exception missing = loadFailure(QUrl::fromLocalFile(QStringLiteral("/tmp/my app/a.jex")), 404);
    EXPECT_EQ(open_failure::text(QUrl::fromLocalFile(QStringLiteral("/tmp/my app/a.jex")), missing).toStdString(),
              "Could not open /tmp/my app/a.jex: no such file. SYS-50:1 ResourceLoading_CommunicationError(/tmp/my "
              "app/a.jex was not found [404])");
    const jex_exception silent = loadFailure(QUrl(QStringLiteral("http://host.test/x.jex")), 408, 0, 30);
    EXPECT_EQ(open_failure::text(QUrl(QStringLiteral("http://host.test/x.jex")), silent).toStdString(),
              "Could not open http://host.test/x.jex: the server did not answer within 30 s. SYS-50:1 "
              "ResourceLoading_CommunicationError(the server did not answer within 30 s)");
    const jex_exception refused = loadFailure(QUrl(QStringLiteral("http://user:secret@host.test/x.jex")), 404);
    EXPECT_EQ(open_failure::text(QUrl(QStringLiteral("http://user:secret@host.test/x.jex")), refused).toStdString(),
              "Could not open http://host.test/x.jex: the server answered 404 (not found). SYS-50:1 "
              "ResourceLoading_CommunicationError(http status failed [404])");
}

// A script that opened and ran, then stopped with an error (its own or an import's), is said
// to have stopped: it was no failure to open.
TEST(OpenFailure, AScriptThatRanAndStoppedIsNotSaidToHaveFailedToOpen) {
    jex_exception own = exceptions::SYS::MethodAccess_InvalidArgs();
    open_failure::noteRun(own);
    EXPECT_EQ(open_failure::text(QUrl(QStringLiteral("http://host.test/app.jex")), own).toStdString(),
              "http://host.test/app.jex: its script stopped with an error. SYS-23:5 MethodAccess_InvalidArgs");
    jex_exception imported = exceptions::SYS::MethodAccess_InvalidArgs();
    open_failure::noteRun(imported);
    open_failure::noteOf(imported, QStringLiteral("its import http://host.test/lib.jex"));
    EXPECT_EQ(open_failure::text(QUrl(QStringLiteral("http://host.test/app.jex")), imported).toStdString(),
              "http://host.test/app.jex: its import http://host.test/lib.jex failed: its script stopped with an error. "
              "SYS-23:5 MethodAccess_InvalidArgs");
}

// An address that could not be read as a URL is named as it was typed.
TEST(OpenFailure, AnAddressThatIsNoUrlIsNamedAsTyped) {
    for (const char* typed : {"http://[::1/x.jex", "http://127.0.0.1:70000/x.jex"}) {
        const QUrl address(QString::fromLatin1(typed), QUrl::TolerantMode);
        ASSERT_FALSE(address.isValid()) << typed;
        const std::string text = open_failure::text(address, exceptions::SYS::ResourceLoading_InvalidUrl()).toStdString();
        EXPECT_EQ(text.rfind(std::string("Could not open ") + typed + ": ", 0), 0u) << text;
    }
}

} // namespace
} // namespace jex
