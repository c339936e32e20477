// The event link between applications of an installed runtime, as script writers use it: two
// and five applications that post to each other at once and answer from their handlers; and a
// handler's error, reported as that of any handler, after which the application takes no more
// events.

#include "installed_runtime.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// Printed lines as one text, which a failure shows as it reads.
std::string lines(const QStringList& printed) { return printed.join(QLatin1Char('\n')).toStdString(); }

class EventLinkApplications : public ::testing::Test {
protected:
    void SetUp() override {
        const InstalledRuntime& runtime = InstalledRuntime::shared();
        if (runtime.failure().startsWith(QStringLiteral("an installation for all users")))
            GTEST_SKIP() << runtime.failure().toStdString();
        ASSERT_TRUE(runtime.failure().isEmpty()) << runtime.failure().toStdString();
    }

    static QString script(const QString& name, QString source, const QStringList& values = {}) {
        for (int i = 0; i < values.size(); ++i)
            source.replace(QStringLiteral("$") + QString::number(i + 1), values[i]);
        return InstalledRuntime::shared().script(name, source);
    }
};

// A member of a ring of applications: on Go it posts Req to every other member, ROUNDS times;
// each Req is answered by a Resp posted back from the handler, while the other member's post
// waits. It ends when it has had every Req and Resp meant for it and its own posts are done,
// printing the counts and how many posts were not received, from its own queue. $1 the member's number, $2 the
// members, $3 the rounds.
const char* const kRingMember = R"(
namespace T {
    class Member extends JEX::Option::Windows::EventListener {
        property me { get { return m; } set(v) { m = v; } var m = 0; }
        property reqs { get { return q; } set(v) { q = v; } var q = 0; }
        property resps { get { return r; } set(v) { r = v; } var r = 0; }
        property lost { get { return l; } set(v) { l = v; } var l = 0; }
        property worked { get { return w; } set(v) { w = v; } var w = false; }
        property depth { get { return d; } set(v) { d = v; } var d = 0; }
        function OnGo(e) { postEvent(new JEX::Common::Core::Event("Work"), false); }
        function OnWork(e) {
            depth = depth + 1;
            for (var round = 0; round < $3; round++)
                for (var other = 1; other <= $2; other++)
                    if (other != me && !EventSender.postExternalEvent("Ring", "P" + str(other), "Req", str(me)))
                        lost = lost + 1;
            worked = true;
            depth = depth - 1;
            finish();
        }
        function OnReq(e) {
            depth = depth + 1;
            reqs = reqs + 1;
            if (!EventSender.postExternalEvent("Ring", "P" + e.param, "Resp", str(me)))
                lost = lost + 1;
            depth = depth - 1;
            finish();
        }
        function OnResp(e) { resps = resps + 1; finish(); }
        function finish() {
            var expected = $3 * ($2 - 1);
            if (depth == 0 && worked && reqs == expected && resps == expected) {
                print("done ", reqs, " ", resps, " ", lost);
                postEvent(new JEX::Common::Core::Event("Quit"), false);
            }
        }
        function OnQuit(e) { _quit(); }
    }
}
T::Member member;
member.me = $1;
member.start("Ring", "P" + str($1));
print("ready");
)";

TEST_F(EventLinkApplications, ApplicationsThatPostToEachOtherAtOnceGetEveryEventAndEveryAnswer) {
    const int rounds = 20;
    for (const int members : {2, 5}) {
        std::vector<std::unique_ptr<Application>> ring;
        for (int i = 1; i <= members; ++i)
            ring.push_back(std::make_unique<Application>(
                script(QStringLiteral("member%1.jex").arg(i), QString::fromUtf8(kRingMember),
                       {QString::number(i), QString::number(members), QString::number(rounds)})));
        const auto all = [&](const std::function<bool(Application&)>& holds) {
            for (const auto& member : ring)
                if (!holds(*member))
                    return false;
            return true;
        };
        std::vector<Application*> watched;
        for (const auto& member : ring)
            watched.push_back(member.get());
        ASSERT_TRUE(awaitApplications(
            watched, [&] { return all([](Application& a) { return a.hasPrinted(QStringLiteral("ready")); }); }))
            << members << " members: " << ring.front()->log().toStdString();
        // One broadcast sets them all going at once: each takes it up from its own queue.
        Application go(script(QStringLiteral("go.jex"), QStringLiteral("print(\"go \", EventSender.postExternalEvent("
                                                                          "\"Ring\", \"*\", \"Go\", \"\"));\n_quit();\n")));
        EXPECT_EQ(awaitEnd(go), 0) << go.log().toStdString();
        EXPECT_TRUE(go.hasPrinted(QStringLiteral("go true"))) << go.log().toStdString();
        const QString expected = QStringLiteral("done %1 %1 0").arg(rounds * (members - 1));
        EXPECT_TRUE(awaitApplications(watched, [&] { return all([](Application& a) { return !a.running(); }); }))
            << members << " members";
        for (int i = 0; i < members; ++i) {
            EXPECT_EQ(ring[i]->exitCode(), 0) << members << " members, member " << i + 1 << ": "
                                              << ring[i]->log().toStdString();
            EXPECT_EQ(lines(ring[i]->printed()), lines({QStringLiteral("ready"), expected}))
                << members << " members, member " << i + 1 << ": " << ring[i]->log().toStdString();
        }
    }
}

// The listener of the service Shop: Boom's handler lets an error out. $1 is the script's
// top-level onException, or nothing.
const char* const kFailingListener = R"(
namespace T {
    class Shop extends JEX::Option::Windows::EventListener {
        function OnPing(e) { print("got ", e.param); }
        function OnBoom(e) { throw new Exception("Shop", 1, 2, "boom " + e.param); }
        function OnEnd(e) { _quit(); }
    }
}
$1
T::Shop shop;
shop.start("Shop", "Main");
print("ready");
)";

const char* const kShopper = R"(
print("Ping ", EventSender.postExternalEvent("Shop", "Main", "Ping", "1"));
print("Boom ", EventSender.postExternalEvent("Shop", "Main", "Boom", "2"));
print("Ping ", EventSender.postExternalEvent("Shop", "Main", "Ping", "3"));
print("End ", EventSender.postExternalEvent("Shop", "Main", "End", ""));
_quit();
)";

TEST_F(EventLinkApplications, AHandlersErrorIsReportedAndTheApplicationThenGoesAsTheLanguageSays) {
    const struct {
        const char* what;
        const char* onException;
        QStringList shopper;
        QStringList listener;
        int status;
    } cases[] = {
        // Logged with its stack at once; the run ends failed, and takes no event meanwhile.
        {"nothing catches it", "",
         {"Ping true", "Boom true", "Ping false", "End false"},
         {"ready", "got 1"},
         1},
        // Taken up: the handler ends where it failed and the next event is handled.
        {"onException takes it", "function onException(e) { print(\"taken \", e.message); return true; }",
         {"Ping true", "Boom true", "Ping true", "End true"},
         {"ready", "got 1", "taken boom 2", "got 3"},
         0},
    };
    for (const auto& c : cases) {
        Application listener(
            script(QStringLiteral("shop.jex"), QString::fromUtf8(kFailingListener), {QString::fromUtf8(c.onException)}));
        ASSERT_TRUE(awaitApplications({&listener}, [&] { return listener.hasPrinted(QStringLiteral("ready")); }))
            << listener.log().toStdString();
        Application shopper(script(QStringLiteral("shopper.jex"), QString::fromUtf8(kShopper)));
        EXPECT_EQ(awaitEnd(shopper), 0) << c.what << ": " << shopper.log().toStdString();
        EXPECT_EQ(lines(shopper.printed()), lines(c.shopper)) << c.what << ": " << shopper.log().toStdString();
        EXPECT_EQ(awaitEnd(listener), c.status) << c.what << ": " << listener.log().toStdString();
        EXPECT_EQ(lines(listener.printed()), lines(c.listener)) << c.what << ": " << listener.log().toStdString();
        const QString log = listener.log();
        if (c.status != 0) {
            EXPECT_TRUE(log.contains(QStringLiteral("E Rtm")) && log.contains(QStringLiteral("unhandled exception[")) &&
                        log.contains(QStringLiteral("Shop-1:2 boom 2\nroot.shop.OnBoom() - file://")))
                << c.what << ": " << log.toStdString();
        } else {
            EXPECT_FALSE(log.contains(QStringLiteral("unhandled exception["))) << c.what << ": " << log.toStdString();
        }
    }
}

// An application whose own handler fails while it waits in a post of its own: the error comes
// out of that post, where the script may catch it, and the application goes on.
TEST_F(EventLinkApplications, AnErrorOfAHandlerRunWhileItsApplicationWaitsInAPostComesOutOfThatPost) {
    Application answerer(script(QStringLiteral("answerer.jex"), QStringLiteral(R"(
namespace T {
    class Answerer extends JEX::Option::Windows::EventListener {
        function OnReq(e) { print("replied ", EventSender.postExternalEvent("Nest", "A", "Resp", e.param)); }
        function OnEnd(e) { _quit(); }
    }
}
T::Answerer answerer;
answerer.start("Nest", "B");
print("ready");
)")));
    ASSERT_TRUE(awaitApplications({&answerer}, [&] { return answerer.hasPrinted(QStringLiteral("ready")); }))
        << answerer.log().toStdString();
    Application asker(script(QStringLiteral("asker.jex"), QStringLiteral(R"(
namespace T {
    class Asker extends JEX::Option::Windows::EventListener {
        function OnResp(e) {
            if (e.param == "1")
                throw new Exception("Shop", 1, 3, "bad answer " + e.param);
            print("answer ", e.param);
        }
    }
}
T::Asker asker;
asker.start("Nest", "A");
try {
    print("asked ", EventSender.postExternalEvent("Nest", "B", "Req", "1"));
} catch (e) {
    print("caught ", e.message);
}
print("asked ", EventSender.postExternalEvent("Nest", "B", "Req", "2"));
EventSender.postExternalEvent("Nest", "B", "End", "");
_quit();
)")));
    EXPECT_EQ(awaitEnd(asker), 0) << asker.log().toStdString();
    EXPECT_EQ(lines(asker.printed()), lines({"caught bad answer 1", "answer 2", "asked true"})) << asker.log().toStdString();
    EXPECT_EQ(awaitEnd(answerer), 0) << answerer.log().toStdString();
    EXPECT_EQ(lines(answerer.printed()), lines({"ready", "replied true", "replied true"})) << answerer.log().toStdString();
}

} // namespace
} // namespace jex::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
