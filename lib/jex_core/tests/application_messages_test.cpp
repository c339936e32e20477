// Application's context information and messages between actors, with real actors on the main
// looper as receivers: what each post delivers, to how many, and what is refused.

#include <jex_core/objects/application_object.h>

#include "actor_support.h"
#include "core_script_support.h"

#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/looper_manager.h>

#include <jexc/common/source_holder.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jex::test {
namespace {

using Message = std::map<std::string, QByteArray>;
using Messages = std::vector<Message>;

class ApplicationMessages : public CoreScript {
protected:
    ~ApplicationMessages() override {
        for (const ActorAddress& address : mStarted)
            manager().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
        EXPECT_TRUE(pumpUntil([] { return manager().count() == 0; }));
    }

    static ActorManager& manager() { return ContextWorld::app().actorManager(); }

    // A registered actor on the main looper under the ids, keeping every message it receives.
    std::shared_ptr<Messages> receiver(const char16_t* serviceId, const char16_t* portId,
                                       ActorAddress* address = nullptr) {
        auto received = std::make_shared<Messages>();
        auto actor = std::make_shared<ProbeActor>(AppContext::mainLooper(), std::make_shared<Journal>());
        actor->inspect = [received](Parcel& parcel) {
            if (parcel.header() != Actor::PH_RT_OnContextMessage)
                return;
            Message shown;
            for (const auto& [key, bytes] : parcel.read<ActorManager::ContextMessage>())
                shown[str(key.str())] = QByteArray(bytes);
            received->push_back(std::move(shown));
        };
        manager().startActor(actor);
        EXPECT_TRUE(manager().setServiceId(actor->address(), sym(serviceId), sym(portId)));
        mStarted.push_back(actor->address());
        if (address)
            *address = actor->address();
        return received;
    }

    // A script actor of the core library on the main looper: it has run its script on return.
    void scriptActor(const std::string& source) {
        Actor::InitParams params(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/peer.jex")),
                                                                string_t(QString::fromUtf8(source.c_str()))));
        params.classLibraries.emplace(std::initializer_list<string_t>{string_t(u"jex_core")});
        mStarted.push_back(
            manager().makeConsoleActor(ActorAddress(), LooperManager::queryMainLooper(), std::move(params)));
    }

    static QByteArray bytesOf(Primitive&& value) { return QByteArray(value.toBinary()); }

    std::vector<ActorAddress> mStarted;
};

TEST_F(ApplicationMessages, AServiceReachesItsPortsOrAllOfThem) {
    const auto p1 = receiver(u"svc", u"p1");
    const auto p2 = receiver(u"svc", u"p2");
    EXPECT_EQ(run("out.report(Application.postInterContextMessage(\"svc\", \"*\", \"to all\"),"
                  " Application.postInterContextMessage(\"SVC\", \"p1\", \"to one\"),"
                  " Application.postInterContextMessage(\"svc\", \"p3\", \"to none\"));"),
              std::vector<std::string>({"2 1 0"}));
    ASSERT_TRUE(pumpUntil([&] { return p1->size() == 2 && p2->size() == 1; }));
    EXPECT_EQ((*p1)[0], (Message{{"body", QByteArray("to all")}}));
    EXPECT_EQ((*p1)[1], (Message{{"body", QByteArray("to one")}}));
    EXPECT_EQ((*p2)[0], (Message{{"body", QByteArray("to all")}}));
}

TEST_F(ApplicationMessages, AValueBecomesTheBodyAndAnIterableItsPairs) {
    const auto r = receiver(u"svc", u"p1");
    EXPECT_EQ(run("out.report(Application.postInterContextMessage(\"svc\", \"p1\", 42));\n"
                  "var m = new Map(); m[\"a\"] = \"x\"; m[\"\"] = \"dropped\"; m[\"b\"] = 7;\n"
                  "out.report(Application.postInterContextMessage(\"svc\", \"p1\", m));\n"
                  "out.report(Application.postInterContextMessage(\"svc\", \"p1\", new Map()));\n"),
              std::vector<std::string>({"1", "1", "1"}));
    ASSERT_TRUE(pumpUntil([&] { return r->size() == 3; }));
    EXPECT_EQ((*r)[0], (Message{{"body", bytesOf(Primitive::Integer(42))}}));
    EXPECT_EQ((*r)[1], (Message{{"a", QByteArray("x")}, {"b", bytesOf(Primitive::Integer(7))}}));
    EXPECT_TRUE((*r)[2].empty()) << "delivered empty; the receiver raises no event for it";
}

TEST_F(ApplicationMessages, AContextIdIsTheBracedAddress) {
    ActorAddress address;
    const auto r = receiver(u"svc", u"p1", &address);
    const std::string id = address.toString().toStdString();
    EXPECT_EQ(run("out.report(Application.postInterContextMessage(\"" + id + "\", \"by id\"),"
                  " Application.postInterContextMessage(\"" + ActorAddress::create().toString().toStdString() +
                  "\", \"nobody\"));"),
              std::vector<std::string>({"1 0"}));
    ASSERT_TRUE(pumpUntil([&] { return r->size() == 1; }));
    EXPECT_EQ(run("var i = Application.getCurrentContextInfo();"
                  " out.report(str(i.contextId), str(i.serviceId), str(i.portId));"),
              std::vector<std::string>({"\"" + context().address().toString().toStdString() + "\" \"\" \"\""}));
    EXPECT_EQ(run("try { Application.postInterContextMessage(\"\", 1); } catch (e) { out.report(e.message); }\n"
                  "Application.postInterContextMessage(\"not a uuid\", 1);"),
              std::vector<std::string>({"\"MethodAccess_InvalidArgs\"", "! SYS-23:5 MethodAccess_InvalidArgs"}));
    EXPECT_EQ(id.front(), '{');
}

TEST_F(ApplicationMessages, RegistrationRefusesEmptyWildAndHeldIds) {
    EXPECT_EQ(run("try { Application.setCurrentContextInfo(\"\", \"p\"); }\n"
                  "catch (e) { out.report(e.code, e.subCode); }\n"
                  "try { Application.setCurrentContextInfo(\"svc\", \"*\"); }\n"
                  "catch (e) { out.report(e.code, e.subCode); }\n"),
              std::vector<std::string>({"23 5", "23 5"}));

    // A registered script actor asks for a pair another actor holds, then for its own.
    const auto sink = receiver(u"sink", u"in");
    receiver(u"svc", u"p1");
    scriptActor("try { Application.setCurrentContextInfo(\"svc\", \"P1\"); }\n"
                "catch (e) { Application.postInterContextMessage(\"sink\", \"in\", e.message); }\n"
                "Application.setCurrentContextInfo(\"own\", \"port\");\n"
                "var i = Application.getCurrentContextInfo();\n"
                "Application.postInterContextMessage(\"sink\", \"in\", i.serviceId + \"/\" + i.portId);\n");
    ASSERT_TRUE(pumpUntil([&] { return sink->size() == 2; }));
    EXPECT_EQ((*sink)[0], (Message{{"body", QByteArray("General_DuplicatedServiceIdAndPortId(svc, P1)")}}));
    EXPECT_EQ((*sink)[1], (Message{{"body", QByteArray("own/port")}}));
    EXPECT_EQ(manager().findActorsFromServiceId(sym(u"own"), sym(u"port")).size(), 1u);

    // The error's identity, as a catch filter names it.
    EXPECT_EQ(run("Application.setCurrentContextInfo(\"svc\", \"p1\");"),
              std::vector<std::string>(
                  {"! JEX::Common::Core::Application-1:2 General_DuplicatedServiceIdAndPortId(svc, p1)"}));
}

} // namespace
} // namespace jex::test
