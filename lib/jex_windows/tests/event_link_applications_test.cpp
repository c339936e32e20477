// The event link between applications of an installed runtime, as script writers use it: two
// and five applications that post to each other at once and answer from their handlers; and a
// handler's error, reported as that of any handler, after which the application takes no more
// events; and every text the reference allows (names in kana and kanji, parameters of 4096
// characters beyond ASCII), in the C and the Japanese locale.

#include "installed_runtime.h"

#include <merrow/com.h>

#include <jexrt/runtime/debug_client.h>
#include <jexrt/runtime/debug_protocol.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>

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
        awaitApplications(watched, [&] {
            return all([](Application& a) { return a.hasPrinted(QStringLiteral("ready")) || !a.running(); });
        });
        ASSERT_TRUE(all([](Application& a) { return a.hasPrinted(QStringLiteral("ready")); }))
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
        ASSERT_TRUE(awaitPrinted(listener, QStringLiteral("ready")))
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
    ASSERT_TRUE(awaitPrinted(answerer, QStringLiteral("ready")))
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

// An event that comes while the error of an earlier handler waits to come out of the
// application's post is not taken (its sender hears so): no handler runs past an error that
// nothing has caught yet, and the first error is the one the script catches.
TEST_F(EventLinkApplications, AnEventThatComesWhileAHandlersErrorWaitsIsNotTakenAndTheFirstErrorComesOut) {
    Application answerer(script(QStringLiteral("answerer.jex"), QStringLiteral(R"(
namespace T {
    class Answerer extends JEX::Option::Windows::EventListener {
        function OnReq(e) {
            var first = EventSender.postExternalEvent("Twice", "A", "Resp", "1");
            var second = EventSender.postExternalEvent("Twice", "A", "Resp", "2");
            print("replied ", first, " ", second);
        }
        function OnEnd(e) { _quit(); }
    }
}
T::Answerer answerer;
answerer.start("Twice", "B");
print("ready");
)")));
    ASSERT_TRUE(awaitPrinted(answerer, QStringLiteral("ready"))) << answerer.log().toStdString();
    Application asker(script(QStringLiteral("asker.jex"), QStringLiteral(R"(
namespace T {
    class Asker extends JEX::Option::Windows::EventListener {
        function OnResp(e) {
            print("handled ", e.param);
            throw new Exception("Shop", 1, 3, "bad answer " + e.param);
        }
    }
}
T::Asker asker;
asker.start("Twice", "A");
try {
    print("asked ", EventSender.postExternalEvent("Twice", "B", "Req", "1"));
} catch (e) {
    print("caught ", e.message);
}
EventSender.postExternalEvent("Twice", "B", "End", "");
_quit();
)")));
    EXPECT_EQ(awaitEnd(asker), 0) << asker.log().toStdString();
    EXPECT_EQ(lines(asker.printed()), lines({"handled 1", "caught bad answer 1"})) << asker.log().toStdString();
    EXPECT_EQ(awaitEnd(answerer), 0) << answerer.log().toStdString();
    EXPECT_EQ(lines(answerer.printed()), lines({"ready", "replied true false"})) << answerer.log().toStdString();
}

// Names of 30 letters in kanji, kana, the long-vowel mark and full-width digits; parameters of
// 4096 UTF-16 units (as String.length counts them) of accented letters, kanji, emoji. The
// listener's service is $1 and its port $2.
const char* const kTextsListener = R"(
namespace T {
    class Texts extends JEX::Option::Windows::EventListener {
        function OnEvent(e) {
            var p = e.param;
            print(e.eventName, " ", p.length, " ", p.charCodeAt(0), " ", p.charCodeAt(p.length - 1));
        }
        function OnEnd(e) { _quit(); }
    }
}
T::Texts texts;
texts.start("$1", "$2");
print("ready");
)";

const char* const kTextsSender = R"(
function repeated(unit, times) {
    var text = "";
    for (var i = 0; i < times; i++)
        text += unit;
    return text;
}
function post(name, param) {
    try {
        print(name, " ", EventSender.postExternalEvent("$1", "$2", name, param));
    } catch (e) {
        print(name, " ", e.category, "-", e.code, ":", e.subcode, " ", e.message);
    }
}
post("Accented", repeated(String.fromCharCode(0xE9), 4096));
post("Kanji", repeated("漢", 4096));
post("Emoji", repeated(String.fromCharCode(0xD83D, 0xDE00), 2048));
post("ASCII", repeated("x", 4096));
post("在庫ー更新１在庫ー更新１在庫ー更新１在庫ー更新１在庫ー更新１", "x");
post("漢字", "y");
post("MoreEmoji", repeated(String.fromCharCode(0xD83D, 0xDE00), 2048) + "x");
post("MoreAccented", repeated(String.fromCharCode(0xE9), 4097));
post("在庫ー更新１在庫ー更新１在庫ー更新１在庫ー更新１在庫ー更新１在", "");
post("ｱ", "");
try {
    EventSender.postExternalEvent("販売管理販売管理販売管理販売管理販売管理販売管理販売管理売上売", "*", "P", "");
} catch (e) {
    print("service ", e.message);
}
try {
    EventSender.postExternalEvent("$1", "みなとポートみなとポートみなとポートみなとポートみなとポートト", "P", "");
} catch (e) {
    print("port ", e.message);
}
try {
    new JEX::Option::Windows::EventListener().start("販売管理販売管理販売管理販売管理販売管理販売管理販売管理売上売", "P");
} catch (e) {
    print("start ", e.message);
}
EventSender.postExternalEvent("$1", "$2", "End", "z");
_quit();
)";

TEST_F(EventLinkApplications, EveryTextTheReferenceAllowsArrivesInEveryLocaleAndTheOthersAreRefusedByName) {
    const QString tooLong = QStringLiteral(" JEX::Option::Windows-3:4 ExternalEvent_ParameterTooLong");
    const QString badName = QStringLiteral(" JEX::Option::Windows-3:3 ExternalEvent_EventNameInvalid");
    const QString name30 = QStringLiteral("在庫ー更新１在庫ー更新１在庫ー更新１在庫ー更新１在庫ー更新１");
    const QStringList sent{QStringLiteral("Accented true"),
                           QStringLiteral("Kanji true"),
                           QStringLiteral("Emoji true"),
                           QStringLiteral("ASCII true"),
                           name30 + QStringLiteral(" true"),
                           QStringLiteral("漢字 true"),
                           QStringLiteral("MoreEmoji") + tooLong,
                           QStringLiteral("MoreAccented") + tooLong,
                           name30 + QStringLiteral("在") + badName,
                           QStringLiteral("ｱ") + badName,
                           QStringLiteral("service ExternalEvent_ServiceNameInvalid"),
                           QStringLiteral("port ExternalEvent_PortIdInvalid"),
                           QStringLiteral("start ExternalEvent_ServiceNameInvalid")};
    const QStringList received{QStringLiteral("ready"),
                               QStringLiteral("Accented 4096 233 233"),
                               QStringLiteral("Kanji 4096 28450 28450"),
                               QStringLiteral("Emoji 4096 55357 56832"),
                               QStringLiteral("ASCII 4096 120 120"),
                               name30 + QStringLiteral(" 1 120 120"),
                               QStringLiteral("漢字 1 121 121"),
                               QStringLiteral("End 1 122 122")};
    const QStringList names[] = {
        {QStringLiteral("Texts"), QStringLiteral("Main")},
        {QStringLiteral("販売管理販売管理販売管理販売管理販売管理販売管理販売管理売上"),
         QStringLiteral("みなとポートみなとポートみなとポートみなとポートみなとポート")},
    };
    for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8"}) {
        for (const QStringList& listening : names) {
            const std::string what = std::string(locale) + ", " + listening.join(QLatin1Char('/')).toStdString();
            const QProcessEnvironment env = InstalledRuntime::shared().environment(QString::fromLatin1(locale));
            Application listener(script(QStringLiteral("texts.jex"), QString::fromUtf8(kTextsListener), listening), env);
            ASSERT_TRUE(awaitPrinted(listener, QStringLiteral("ready"))) << what << ": " << listener.log().toStdString();
            Application sender(script(QStringLiteral("sender.jex"), QString::fromUtf8(kTextsSender), listening), env);
            EXPECT_EQ(awaitEnd(sender), 0) << what << ": " << sender.log().toStdString();
            EXPECT_EQ(lines(sender.printed()), lines(sent)) << what << ": " << sender.log().toStdString();
            EXPECT_EQ(awaitEnd(listener), 0) << what << ": " << listener.log().toStdString();
            EXPECT_EQ(lines(listener.printed()), lines(received)) << what << ": " << listener.log().toStdString();
        }
    }
}

// A listener of the service $1 on the port $2: Ping prints what came and marks it in the file
// handled_PARAM.txt beside the applications; End ends it.
const char* const kMarkingListener = R"(
namespace T {
    class Marking extends JEX::Option::Windows::EventListener {
        function OnPing(e) {
            var f = new FileSystem().open("handled_" + e.param + ".txt", 2);
            f.write("handled");
            f.close();
            print("got ", e.param);
        }
        function OnEnd(e) { _quit(); }
    }
}
T::Marking listener;
listener.start("$1", "$2");
print("ready");
)";

// Posts Ping with $4 to the service $1 on the port $2 ("*": all) and prints what the post gave
// and whether the handler's mark was there when it returned, or the error that came out of it.
const char* const kMarkingSender = R"(
try {
    var taken = EventSender.postExternalEvent("$1", "$2", "Ping", "$3");
    print("posted ", taken, " ", new FileSystem().exists("handled_$3.txt"));
} catch (e) {
    print("failed ", e.message);
}
_quit();
)";

// A listener of the service Slow whose Ping handler takes longer than the bound (35 s) and then
// marks it as the marking listener does.
const char* const kSlowListener = R"(
namespace T {
    class Slow extends JEX::Option::Windows::EventListener {
        function OnPing(e) {
            Application.sleep(35);
            var f = new FileSystem().open("handled_" + e.param + ".txt", 2);
            f.write("handled");
            f.close();
            print("got ", e.param);
            _quit();
        }
    }
}
T::Slow listener;
listener.start("Slow", "P");
print("ready");
)";

// Ends the application of the service $1 on the port $2 through its End event.
const char* const kEnder = R"(
print("ended ", EventSender.postExternalEvent("$1", "$2", "End", ""));
_quit();
)";

// A listener of the service Doomed whose Ping handler says that it runs and then waits long
// (its application is killed meanwhile).
const char* const kDoomedListener = R"(
namespace T {
    class Doomed extends JEX::Option::Windows::EventListener {
        function OnPing(e) {
            print("inside ", e.param);
            Application.sleep(120);
        }
    }
}
T::Doomed listener;
listener.start("Doomed", "P");
print("ready");
)";

// Ends a stopped (SIGSTOP) application once the test is done with it.
struct Frozen {
    explicit Frozen(Application& application) : pid(application.process().processId()) { ::kill(pid, SIGSTOP); }
    ~Frozen() { ::kill(pid, SIGCONT); }
    const qint64 pid;
};

// Two applications frozen (SIGSTOP) with their listeners standing: one of another service and
// one of the same service on another port. A directed post to a third, healthy listener never
// asks the frozen ones and is taken at once; a broadcast to the service has the healthy listener
// take it and its handler run, and then names the frozen listener that did not take it within
// the bound, with the error the reference lists. Meanwhile a post to a listener whose handler
// takes longer than the bound returns true once that handler has run. (Before, every post asked
// each listener in turn: the frozen ones held it for 30 s each and it ended with a bare COM
// code, where the healthy listener never got its event, and so did the post to the slow one.)
// The event that the frozen listener was said not to answer is withdrawn: once its application
// goes on, it never runs it, and takes the next post as ever. (Before, it ran the event as soon
// as it went on, so that a sender that tried again had it run twice.)
TEST_F(EventLinkApplications, AFrozenApplicationHoldsUpNoPostToAnother) {
    Application slow(script(QStringLiteral("slow.jex"), QString::fromUtf8(kSlowListener)));
    Application other(script(QStringLiteral("other.jex"), QString::fromUtf8(kMarkingListener),
                             {QStringLiteral("Elsewhere"), QStringLiteral("P1")}));
    Application stuck(script(QStringLiteral("stuck.jex"), QString::fromUtf8(kMarkingListener),
                             {QStringLiteral("Shop"), QStringLiteral("Stuck")}));
    Application open(script(QStringLiteral("open.jex"), QString::fromUtf8(kMarkingListener),
                            {QStringLiteral("Shop"), QStringLiteral("Open")}));
    for (Application* listener : {&other, &stuck, &open, &slow})
        ASSERT_TRUE(awaitPrinted(*listener, QStringLiteral("ready"))) << listener->log().toStdString();
    const Frozen frozenOther(other);
    std::optional<Frozen> frozenStuck(stuck);

    Application direct(script(QStringLiteral("direct.jex"), QString::fromUtf8(kMarkingSender),
                              {QStringLiteral("Shop"), QStringLiteral("Open"), QStringLiteral("direct")}));
    EXPECT_EQ(awaitEnd(direct), 0) << direct.log().toStdString();
    EXPECT_EQ(lines(direct.printed()), "posted true true") << direct.log().toStdString();

    // The bound is 30 s: the broadcast's end comes then, the healthy listener's event at once;
    // the slow handler's end after 35 s.
    Application toSlow(script(QStringLiteral("to_slow.jex"), QString::fromUtf8(kMarkingSender),
                              {QStringLiteral("Slow"), QStringLiteral("P"), QStringLiteral("slowly")}));
    Application everyone(script(QStringLiteral("everyone.jex"), QString::fromUtf8(kMarkingSender),
                                {QStringLiteral("Shop"), QStringLiteral("*"), QStringLiteral("everyone")}));
    EXPECT_TRUE(awaitPrinted(open, QStringLiteral("got everyone"))) << open.log().toStdString();
    EXPECT_EQ(awaitEnd(everyone, 120000), 0) << everyone.log().toStdString();
    EXPECT_EQ(lines(everyone.printed()), "failed ExternalEvent_ListenerNotAnswering(Shop, Stuck, 30)")
        << everyone.log().toStdString();
    EXPECT_EQ(lines(open.printed()), lines({QStringLiteral("ready"), QStringLiteral("got direct"),
                                            QStringLiteral("got everyone")}))
        << open.log().toStdString();
    EXPECT_EQ(awaitEnd(toSlow, 120000), 0) << toSlow.log().toStdString();
    EXPECT_EQ(lines(toSlow.printed()), "posted true true") << toSlow.log().toStdString() << slow.log().toStdString();

    frozenStuck.reset();
    Application again(script(QStringLiteral("again.jex"), QString::fromUtf8(kMarkingSender),
                             {QStringLiteral("Shop"), QStringLiteral("Stuck"), QStringLiteral("again")}));
    EXPECT_EQ(awaitEnd(again), 0) << again.log().toStdString();
    EXPECT_EQ(lines(again.printed()), "posted true true") << again.log().toStdString() << stuck.log().toStdString();
    Application ender(script(QStringLiteral("ender.jex"), QString::fromUtf8(kEnder),
                             {QStringLiteral("Shop"), QStringLiteral("Stuck")}));
    EXPECT_EQ(awaitEnd(ender), 0) << ender.log().toStdString();
    EXPECT_EQ(awaitEnd(stuck), 0) << stuck.log().toStdString();
    EXPECT_EQ(lines(stuck.printed()), lines({QStringLiteral("ready"), QStringLiteral("got again")}))
        << stuck.log().toStdString();
}

// An application that listens and is killed (as a crash ends it) leaves its listener's names in
// the table; started again, its listener takes them over, and the first post to it arrives.
// (Before, that post returned false and its event was lost; the one after it arrived.)
TEST_F(EventLinkApplications, AListenerStartedAgainAfterItsApplicationWasKilledGetsTheFirstPost) {
    const QStringList pair{QStringLiteral("Restart"), QStringLiteral("P")};
    {
        Application killed(script(QStringLiteral("killed.jex"), QString::fromUtf8(kMarkingListener), pair));
        ASSERT_TRUE(awaitPrinted(killed, QStringLiteral("ready"))) << killed.log().toStdString();
        ::kill(static_cast<pid_t>(killed.process().processId()), SIGKILL);
        EXPECT_EQ(awaitEnd(killed), -2) << killed.log().toStdString();
    }
    Application again(script(QStringLiteral("again.jex"), QString::fromUtf8(kMarkingListener), pair));
    ASSERT_TRUE(awaitPrinted(again, QStringLiteral("ready"))) << again.log().toStdString();
    Application sender(script(QStringLiteral("to_again.jex"), QString::fromUtf8(kMarkingSender),
                              pair + QStringList{QStringLiteral("restarted")}));
    EXPECT_EQ(awaitEnd(sender), 0) << sender.log().toStdString();
    EXPECT_EQ(lines(sender.printed()), "posted true true") << sender.log().toStdString();
    Application ender(script(QStringLiteral("ender.jex"), QString::fromUtf8(kEnder), pair));
    EXPECT_EQ(awaitEnd(ender), 0) << ender.log().toStdString();
    EXPECT_EQ(lines(ender.printed()), "ended true") << ender.log().toStdString();
    EXPECT_EQ(awaitEnd(again), 0) << again.log().toStdString();
    EXPECT_EQ(lines(again.printed()), lines({QStringLiteral("ready"), QStringLiteral("got restarted")}))
        << again.log().toStdString();
}

// A post to a program paused in the IDE's debugger waits until its handler has run: the event
// waits, unhandled, while the program stays paused, and once it goes on the handler runs and
// the post returns true with the handler's mark there. (Before, the post returned true at once,
// before the handler had run.)
TEST_F(EventLinkApplications, APostToAPausedProgramWaitsUntilItsHandlerHasRun) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const QProcessEnvironment env = InstalledRuntime::shared().environment();
    QProcess paused;
    paused.setProcessEnvironment(env);
    paused.setProcessChannelMode(QProcess::MergedChannels);
    paused.setWorkingDirectory(InstalledRuntime::shared().path(QString()));
    QByteArray pausedOutput;
    QObject::connect(&paused, &QProcess::readyReadStandardOutput, [&] { pausedOutput += paused.readAll(); });
    paused.start(InstalledRuntime::shared().launcher(),
                 {QStringLiteral("-debug"), QString::number(port), QStringLiteral("-waitIDE"), QStringLiteral("-proxy"),
                  QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("-logLevel"), QStringLiteral("i"),
                  script(QStringLiteral("paused.jex"), QString::fromUtf8(kMarkingListener),
                         {QStringLiteral("Debugged"), QStringLiteral("P")})});
    ASSERT_TRUE(paused.waitForStarted(60000));
    const QString pausedScript = InstalledRuntime::shared().path(QStringLiteral("paused.jex"));
    const auto pumpUntil = [&](const std::function<bool()>& done, int limitMs = 60000) {
        QDeadlineTimer deadline(limitMs);
        while (!done() && !deadline.hasExpired() && paused.state() == QProcess::Running) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    };
    // The IDE's way in: the process's token once it listens, then its pauses.
    const auto token = [&] {
        qputenv("XDG_RUNTIME_DIR", env.value(QStringLiteral("XDG_RUNTIME_DIR")).toLocal8Bit());
        QFile file(jex::debugger::loginTokenPath(port));
        qunsetenv("XDG_RUNTIME_DIR");
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    };
    ASSERT_TRUE(pumpUntil([&] { return !token().isEmpty(); })) << pausedOutput.toStdString();
    jex::DebugClient client;
    QStringList events;
    QList<int> pausedAt;
    QObject::connect(&client, &jex::DebugClient::fireEvent, &client,
                     [&](const jex::symbol_t& name, const QJsonObject& params) {
                         events << name.str().q_str();
                         if (name.str().q_str() == QLatin1String("actorPaused"))
                             pausedAt << params.value(QStringLiteral("line")).toInt();
                     });
    client.setLoginKey(jex::string_t(token()));
    // Paused at the breakpoint on the script's last line, print("ready"): its listener stands.
    const QJsonObject breakPoints{
        {QStringLiteral("breakPoints"),
         QJsonArray{QJsonObject{{QStringLiteral("resourceId"), QUrl::fromLocalFile(pausedScript).toString()},
                                {QStringLiteral("lines"), QJsonArray{14}}}}}};
    ASSERT_TRUE(client.connect(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)), breakPoints));
    ASSERT_TRUE(pumpUntil([&] { return pausedAt.size() == 2; })) << events.join(' ').toStdString() << pausedOutput.toStdString();
    ASSERT_EQ(pausedAt.back(), 14) << pausedOutput.toStdString();
    ASSERT_FALSE(pausedOutput.contains(" ready\n"));

    Application sender(script(QStringLiteral("to_paused.jex"), QString::fromUtf8(kMarkingSender),
                              {QStringLiteral("Debugged"), QStringLiteral("P"), QStringLiteral("while_paused")}));
    // The event has come to the paused program and waits there; the post waits with it.
    ASSERT_TRUE(pumpUntil([&] { return pausedOutput.contains("the event Ping waits until the paused program goes on"); }))
        << pausedOutput.toStdString() << sender.log().toStdString();
    EXPECT_TRUE(sender.running()) << sender.log().toStdString();
    EXPECT_TRUE(sender.printed().isEmpty()) << sender.log().toStdString();
    client.pauseOrResume();
    EXPECT_EQ(awaitEnd(sender), 0) << sender.log().toStdString();
    EXPECT_EQ(lines(sender.printed()), "posted true true") << sender.log().toStdString() << pausedOutput.toStdString();
    EXPECT_TRUE(pumpUntil([&] { return pausedOutput.contains(" got while_paused\n"); })) << pausedOutput.toStdString();
    EXPECT_TRUE(pausedOutput.contains(" ready\n")) << pausedOutput.toStdString();
    client.terminate();
    pumpUntil([&] { return paused.state() == QProcess::NotRunning; });
}

// A post returns true only when a listener's handler ran to its end, as the reference says: the
// listener killed while its handler runs counts as none, and the post to it alone returns false.
TEST_F(EventLinkApplications, APostToAListenerKilledWhileItsHandlerRunsReturnsFalse) {
    Application doomed(script(QStringLiteral("doomed.jex"), QString::fromUtf8(kDoomedListener)));
    ASSERT_TRUE(awaitPrinted(doomed, QStringLiteral("ready"))) << doomed.log().toStdString();
    Application sender(script(QStringLiteral("to_doomed.jex"), QString::fromUtf8(kMarkingSender),
                              {QStringLiteral("Doomed"), QStringLiteral("P"), QStringLiteral("last")}));
    ASSERT_TRUE(awaitPrinted(doomed, QStringLiteral("inside last"))) << doomed.log().toStdString();
    doomed.process().kill();
    EXPECT_EQ(awaitEnd(sender, 120000), 0) << sender.log().toStdString();
    EXPECT_EQ(lines(sender.printed()), "posted false false") << sender.log().toStdString();
}

// A listener of the service Tally on the port P that counts its Pings; End prints the count and
// the params of the Late events that ran, if any, and ends it.
const char* const kCountingListener = R"(
namespace T {
    class Counting extends JEX::Option::Windows::EventListener {
        property count { get { return c; } set(v) { c = v; } var c = 0; }
        property withdrawn { get { return w; } set(v) { w = v; } var w = ""; }
        function OnPing(e) { count = count + 1; }
        function OnLate(e) { withdrawn = withdrawn + " late" + e.param; }
        function OnEnd(e) {
            print("count ", count, withdrawn);
            _quit();
        }
    }
}
T::Counting listener;
listener.start("Tally", "P");
print("ready");
)";

// Posts Ping $1 times to the service Tally on the port P and prints how many were taken.
const char* const kCountedSender = R"(
var taken = 0;
for (var i = 0; i < $1; i++)
    if (EventSender.postExternalEvent("Tally", "P", "Ping", str(i)))
        taken = taken + 1;
print("taken ", taken);
_quit();
)";

// Posts to a stopped (SIGSTOP) listener that its application does not take within the bound, so
// that each is withdrawn; its application goes on, idle, and takes every one of 40 later posts,
// the withdrawn ones never running. The withdrawn posts here come from this test's own sender
// with a bound of a third of a second, as an application's post does after 30 s. (Before, a
// withdrawn post's connection ended while the listener served it, and what it kept of that
// connection stood on for a later one whose socket took the same address: that post was
// refused at once, and its event never ran, 1 to 4 of 40.)
TEST_F(EventLinkApplications, PostsAfterWithdrawnOnesAreAllTaken) {
    Application counting(script(QStringLiteral("counting.jex"), QString::fromUtf8(kCountingListener)));
    ASSERT_TRUE(awaitPrinted(counting, QStringLiteral("ready"))) << counting.log().toStdString();
    {
        const Frozen frozen(counting);
        // This process reads the applications' table.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", InstalledRuntime::shared().path(QStringLiteral("runtime")).toLocal8Bit());
        std::vector<QString> names;
        for (const merrow::rot::Listening& found : merrow::rot::listenersOf(QStringLiteral("Tally"), QStringLiteral("P")))
            names.push_back(found.name);
        std::vector<merrow::rot::Fired> outcomes;
        if (names.size() == 1)
            for (int i = 0; i < 4; ++i)
                outcomes.push_back(
                    merrow::rot::fireEvent(names, QStringLiteral("Late"), QString::number(i), 300, {})[0].fired);
        qputenv("XDG_RUNTIME_DIR", runtime);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(outcomes, std::vector<merrow::rot::Fired>(4, merrow::rot::Fired::NotAnswering));
    }
    Application sender(script(QStringLiteral("counted.jex"), QString::fromUtf8(kCountedSender), {QStringLiteral("40")}));
    EXPECT_EQ(awaitEnd(sender, 120000), 0) << sender.log().toStdString();
    EXPECT_EQ(lines(sender.printed()), "taken 40") << sender.log().toStdString() << counting.log().toStdString();
    Application ender(script(QStringLiteral("ender.jex"), QString::fromUtf8(kEnder),
                             {QStringLiteral("Tally"), QStringLiteral("P")}));
    EXPECT_EQ(awaitEnd(ender), 0) << ender.log().toStdString();
    EXPECT_EQ(awaitEnd(counting), 0) << counting.log().toStdString();
    EXPECT_EQ(lines(counting.printed()), lines({QStringLiteral("ready"), QStringLiteral("count 40")}))
        << counting.log().toStdString();
}

} // namespace
} // namespace jex::test
