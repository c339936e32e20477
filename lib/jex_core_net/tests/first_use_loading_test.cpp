// The network part of the core library is mapped into the process by the first use of one of
// its classes, and the classes answer every lookup and list as the other core classes do.

#include "core_script_support.h"

#include <jexrt/runtime/class_manager.h>

#include <QFile>

#include <string>
#include <vector>

namespace jex::test {
namespace {

bool mapped(const char* fileName) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(QByteArray("/") + fileName + '\n');
}

const qname_t kTcpSocket = qname_t::fromString(string_t(u"JEX::Common::Net::TcpSocket"));

class FirstUseLoading : public CoreScript {};

// One test: the part, once mapped, stays for the process.
TEST_F(FirstUseLoading, OnlyAScriptThatUsesOneOfThePartsClassesMapsIt) {
    ASSERT_FALSE(mapped("libjex_core_net.so")) << "mapped before any script ran";
    EXPECT_EQ(run("var a = new Array(); a.push(\"x\");\n"
                  "var m = new Map(); m[\"k\"] = 2;\n"
                  "var n = new Number(3);\n"
                  "out.report(a.length, m[\"k\"], n + 1, Math.max(1, 4));\n"),
              (std::vector<std::string>{"1 2 4 4"}));
    EXPECT_FALSE(mapped("libjex_core_net.so"));
    // An exception that leaves the script, with the actor's dump and stack trace.
    ASSERT_EQ(run("var a = new Array();\na.noSuchMethod();\n").size(), 1u);
    EXPECT_FALSE(mapped("libjex_core_net.so"));
    EXPECT_TRUE(context().classManager().isDeferred(kTcpSocket));

    EXPECT_EQ(run("var s = new TcpSocket();\nout.report(s.isConnected, s.port);\n"),
              (std::vector<std::string>{"false 0"}));
    EXPECT_TRUE(mapped("libjex_core_net.so"));
    EXPECT_FALSE(context().classManager().isDeferred(kTcpSocket));
}

// Derived script classes, static members, qualified and short names, and the local database
// of the experimental namespace.
TEST_F(FirstUseLoading, ScriptsReachThePartsClassesAsBefore) {
    const ScriptCase cases[] = {
        {"a script class derived from a waiting class",
         "namespace T { class Line extends JEX::Common::Net::TcpSocket { function twice() { return port * 2; } } }\n"
         "T::Line l;\nout.report(l.twice(), l instanceof JEX::Common::Net::Socket);\n",
         {"0 true"}},
        {"a static property", "out.report(HttpSession.isAccessible == true || HttpSession.isAccessible == false);\n",
         {"true"}},
        {"a qualified name", "var w = new JEX::Common::Net::WebSocket();\nout.report(w.isConnected);\n", {"false"}},
        {"a listener", "var l = new TcpSocketListener();\nout.report(l.isListening);\n", {"false"}},
        {"an abstract waiting class", "var l = new SocketListener();\n",
         {"! SYS-"}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = run(c.source);
        ASSERT_EQ(lines.size(), c.expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].substr(0, c.expected[i].size()), c.expected[i]);
    }
}

TEST_F(FirstUseLoading, TheClassListsHoldThePartsClassesWithTheirBases) {
    const std::pair<const char16_t*, const char16_t*> classes[] = {
        {u"JEX::Common::Net::SocketListener", u"JEX::Common::Core::Object"},
        {u"JEX::Common::Net::TcpSocket", u"JEX::Common::Net::Socket"},
        {u"JEX::Common::Net::TcpSocketListener", u"JEX::Common::Net::SocketListener"},
        {u"JEX::Common::Net::WebSocket", u"JEX::Common::Net::Socket"},
        {u"JEX::Common::Net::WebSocketListener", u"JEX::Common::Net::SocketListener"},
        {u"JEX::Common::Net::HttpSession", u"JEX::Common::Core::Object"},
        {u"JEX::Experimental::Core::LocalDB", u"JEX::Common::Core::Object"},
        {u"JEX::Experimental::Core::LocalDBStatement", u"JEX::Common::Core::Object"},
    };
    const auto sorted = context().classManager().exportSortedAllClasses();
    for (const auto& [name, base] : classes) {
        SCOPED_TRACE(str(string_t(name)));
        const auto found = sorted.find(qname_t::fromString(string_t(name)));
        ASSERT_NE(found, sorted.end());
        ASSERT_TRUE(found->second->hasSuper());
        EXPECT_EQ(found->second->super().name(), qname_t::fromString(string_t(base)));
    }
}

} // namespace
} // namespace jex::test
