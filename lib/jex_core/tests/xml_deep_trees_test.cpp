// An element nested a hundred thousand levels deep, as a script builds it one appendChild at a
// time. Every road that copies the tree (cloneNode, importNode, a document's <<) ends in
// Script_StackOverFlow, which the script catches, where Qt's copy ran out of the native stack;
// Python's minidom gives a RecursionError that a program catches the same way. A tree twenty
// thousand deep is copied whole, and a shallow copy of the deep one is made. Its text is read
// as minidom's is, without a native descent per level. A core dump of the actor, whose
// variables hold the tree, shows an excerpt of each element's text form, cut at a depth, and
// costs what it shows, where it wrote the whole text form of each (its indentation the square
// of the depth).

#include "objects/xml_deep_walks.h"
#include "support/process.h"
#include "xml_warning_script.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/vm/variant_digest.h>

#include <jex/logging/callstack.h>
#include <jex/types/text_excerpt.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <string>
#include <vector>

namespace jex::test {
namespace {

// The actor's thread measures its native stack from its start; here the test's frame is the start.
class XmlDeepCopy : public XmlWarningScript {
protected:
    XmlDeepCopy() { CppCallStack::setStackBottom(); }
};

// A chain of `depth` elements, the outermost `top`, in the document d, and the count of the
// levels of the tree `r` (its element and those below).
std::string chain(int depth) {
    return "var d = new XmlDocument(); var top = d.createElement(\"e\");\n"
           "for (var i = 1; i < " + std::to_string(depth) + "; i++) { var e = d.createElement(\"e\"); e.appendChild(top); top = e; }\n"
           "d.appendChild(top);\n"
           "function levels(r) { var n = 0; while (r != null && r.nodeName == \"e\") { n++; r = r.firstChild; } return n; }\n";
}

const char* const kRoads[] = {
    "var c = top.cloneNode(true);",
    "var c = top.cloneNode();",
    "var c = d.cloneNode(true);",
    "var c = new XmlDocument().importNode(top, true);",
    "var c = new XmlDocument(); c << top;",
};

TEST_F(XmlDeepCopy, EveryDeepCopyOfAHundredThousandLevelsEndsInAnErrorTheScriptCatchesAndShallowerOnesAreMade) {
    QProcess python;
    const ProgramRun minidom = runProgram(python, QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(
        "import os, xml.dom.minidom as m\n"
        "d = m.Document(); top = d.createElement('e')\n"
        "for _ in range(100000):\n"
        "    e = d.createElement('e'); e.appendChild(top); top = e\n"
        "d.appendChild(top)\n"
        "out = []\n"
        "for copy in (lambda: top.cloneNode(True), lambda: d.cloneNode(True), lambda: m.Document().importNode(top, True)):\n"
        "    try:\n"
        "        copy(); out.append('copied')\n"
        "    except RecursionError:\n"
        "        out.append('RecursionError')\n"
        "print(' '.join(out), flush=True); os._exit(0)\n")});
    ASSERT_EQ(minidom.out.trimmed().toStdString(), "RecursionError RecursionError RecursionError") << minidom.err.toStdString();
    std::string source = chain(100000);
    for (const char* road : kRoads)
        source += std::string("try { ") + road + " out.report(\"copied\"); } catch (e) {\n"
                  "  out.report(e.category == \"SYS\" && e.code == 100 ? \"overflow\" : \"thrown\", e.message); }\n";
    source += "var s = top.cloneNode(false); out.report(s.nodeName, s.hasChildNodes(), top.hasChildNodes());\n";
    const std::vector<std::string> seen = run(source);
    ASSERT_EQ(seen.size(), std::size(kRoads) + 1) << ::testing::PrintToString(seen);
    for (std::size_t i = 0; i < std::size(kRoads); ++i)
        EXPECT_EQ(seen[i], "\"overflow\" \"Script_StackOverFlow\"") << kRoads[i];
    EXPECT_EQ(seen.back(), "\"e\" false true");
    const std::vector<QString> told = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("deeper than the native stack holds"));
    ASSERT_EQ(told.size(), std::size(kRoads)) << log.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("XmlNode.cloneNode: the nodes nest 99999 levels below the node")))
        << told[0].toStdString();

    // A tree twenty thousand deep, past the script guard's room but within the thread's stack as
    // Qt's copy uses it, is copied whole on every road, and nothing is told.
    std::string few = chain(20000);
    for (const char* road : kRoads)
        few += std::string(road) + " out.report(levels(c.nodeType == 9 ? c.documentElement : c));\n";
    EXPECT_EQ(run(few), std::vector<std::string>(std::size(kRoads), "20000"));
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("native stack")).size(), std::size(kRoads));
}

// A tree built one appendChild at a time, from its leaves up or from its top down, on Qt's DOM or
// on a read document's store, stops at the depth to which a document is freed: the insertion
// past it is a catchable Script_StackOverFlow that leaves the tree as it was, where a tree a
// million deep ended the process when it was freed. The leaves-up building stays linear.
TEST_F(XmlDeepCopy, ATreeIsBuiltNoDeeperThanItIsFreed) {
    const char* const documents[] = {"var d = new XmlDocument();", "var d = new XmlDocument(); d.parse(\"<r/>\");"};
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        LogRecorder told;
        EXPECT_EQ(run(std::string(document) +
                      "var top = d.createElement(\"e\"); var n = 1;\n"
                      "try { for (; n < 1000000; n++) { var e = d.createElement(\"e\"); e.appendChild(top); top = e; } }\n"
                      "catch (x) { out.report(n, x.message, top.firstChild.nodeName); }\n"
                      "var other = d.createElement(\"o\"); var f = d.createElement(\"f\"); other.appendChild(f);\n"
                      "var h = d.createElement(\"h\"); h.appendChild(other);\n"
                      "try { other.appendChild(top); out.report(\"appended\"); } catch (x) { out.report(x.message); }\n"
                      "try { other.insertBefore(top, f); out.report(\"inserted\"); } catch (x) { out.report(x.message); }\n"
                      "try { other.replaceChild(top, f); out.report(\"replaced\"); } catch (x) { out.report(x.message); }\n"
                      "other.replaceChild(d.createElement(\"g\"), f); out.report(other.firstChild.nodeName, top.parentNode.isValid);\n"),
                  (std::vector<std::string>{"100002 \"Script_StackOverFlow\" \"e\"", "\"Script_StackOverFlow\"",
                                            "\"Script_StackOverFlow\"", "\"Script_StackOverFlow\"", "\"g\" false"}));
        const std::vector<QString> lines = told.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("as deep as a document may be freed"));
        ASSERT_EQ(lines.size(), 4u) << told.texts().join(QLatin1Char('\n')).toStdString();
        const char* const members[] = {"appendChild", "appendChild", "insertBefore", "replaceChild"};
        // The chain's next element would have 100002 levels below it; the chain of 100002
        // elements under the other element, which stands under one, 100003 below that one.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(lines[i].startsWith(QStringLiteral("XmlNode.%1: the tree would nest %2 levels deep, deeper than 100001 levels")
                                                .arg(QLatin1String(members[i]))
                                                .arg(i == 0 ? 100002 : 100003)))
                << lines[i].toStdString();
    }
}

// Element.text joins the texts and CDATA sections below it in document order, as Qt's own does,
// without a native descent per level: on a thread whose stack a recursive walk of this depth
// would overrun.
TEST(XmlDeepText, TheTextOfADeepTreeIsReadWithoutADescentPerLevel) {
    QDomDocument document;
    QDomElement top = document.createElement(QStringLiteral("e"));
    top.appendChild(document.createTextNode(QStringLiteral("x")));
    constexpr int kDepth = 5000;
    for (int i = 0; i < kDepth; ++i) {
        QDomElement parent = document.createElement(QStringLiteral("e"));
        parent.appendChild(top);
        if (i % 1000 == 0)
            parent.appendChild(document.createCDATASection(QString::number(i)));
        if (i == 10)
            parent.appendChild(document.createEntityReference(QStringLiteral("r"))).appendChild(document.createTextNode(QStringLiteral("hidden")));
        top = parent;
    }
    const QString qt = top.text();
    ASSERT_EQ(qt, QStringLiteral("x01000200030004000"));
    QString text;
    QString excerpt;
    QThread* thread = QThread::create([&] {
        text = objects::core::xml::elementText(top);
        excerpt = objects::core::xml::elementText(top, 4);
    });
    thread->setStackSize(128 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait(60000));
    delete thread;
    EXPECT_EQ(text, qt);
    EXPECT_EQ(excerpt, QStringLiteral("x010..."));
    EXPECT_EQ(objects::core::xml::elementText(document.createElement(QStringLiteral("f"))), QStringLiteral(""));
    EXPECT_FALSE(objects::core::xml::elementText(document.createElement(QStringLiteral("f"))).isNull());
}

TEST_F(XmlDeepCopy, ACoreDumpShowsAnExcerptOfADeepTree) {
    run(chain(2000) + "out.report(top, d);\n");
    ASSERT_EQ(values.size(), 1u);
    IJEXObject* top = values[0][0].object();
    ASSERT_NE(top, nullptr);
    context().enterStackDigestMode();
    const QString shown = top->property(sym(u"xml"), -1).get().toString().q_str();
    context().leaveStackDigestMode();
    // 32 levels, then the tags of the 33rd alone and the end tags, each with its indentation.
    QString expected;
    for (int i = 0; i <= ExcerptLevel::kDeepestShown; ++i)
        expected += QStringLiteral("<e>");
    expected += QStringLiteral("...");
    for (int i = ExcerptLevel::kDeepestShown; i >= 0; --i)
        expected += QStringLiteral("</e>\r\n") + QString(i, QLatin1Char(' '));
    EXPECT_EQ(shown.toStdString(), expected.toStdString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    context().coreDump(nullptr, string_t(dir.path()));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.core")}, QDir::Files).size(), 1);
}

} // namespace
} // namespace jex::test
