// The script model: parsing and rendering, position, path and object queries.

#include "designer_support.h"
#include "support/log_capture.h"

#include <jexrt/runtime/script_manager.h>

#include <QUrl>

namespace jex::test {
namespace {

const QString kScript = QStringLiteral(
    "# the form\r\n"
    "Form form1 {\r\n"
    "\tx = 0; y &= z;\r\n"
    "\ttitle = \"A\";\r\n"
    "\t/* two\r\n\t   lines */\r\n"
    "\tButton b1 {\r\n"
    "\t\tx = 1;\r\n"
    "\t\tfunction onTouch(e) {\r\n"
    "\t\t\tprint(e);\r\n"
    "\t\t}\r\n"
    "\t\tfunction on() {}\r\n"
    "\t}\r\n"
    "}\r\n"
    "namespace a::b { class C extends D { } }\r\n");

class ScriptManagerTest : public DesignerTest {
protected:
    ScriptManagerTest()
        : form1(child(root(), cls(SpecDraft(u"T::Form")), u"form1")), b1(child(form1, cls(SpecDraft(u"T::Button")), u"b1")) {
        EXPECT_TRUE(model.parse(kScript, QUrl(QStringLiteral("file:///form.jex"))));
    }
    std::int64_t at(const char* text) const { return kScript.indexOf(QLatin1String(text)); }
    QString nameAt(std::int64_t position, bool scope) const {
        const QDomElement e = scope ? model.findScopeAtPosition(position) : model.findObjectAtPosition(position);
        return e.isNull() ? QStringLiteral("-") : e.tagName() + u':' + e.attribute(QStringLiteral("name"));
    }

    ScriptManager model;
    const Object form1;
    const Object b1;
};

TEST(ScriptManagerEmptyTest, AModelWithoutDocument) {
    ScriptManager model;
    EXPECT_FALSE(model.isValid());
    EXPECT_TRUE(model.toScript().isEmpty());
    EXPECT_TRUE(model.findScopeAtPosition(0).isNull());
    EXPECT_EQ(model.getPositionElement(sym(u"a"), false), -1);
}

TEST_F(ScriptManagerTest, RendersTheTextUnchanged) {
    EXPECT_TRUE(model.isValid());
    EXPECT_EQ(model.toScript(), kScript);
}

TEST_F(ScriptManagerTest, ASyntaxErrorRaisesAndKeepsTheDocument) {
    EXPECT_THROW(model.parse(QStringLiteral("Form f {"), QUrl()), jex_exception);
    EXPECT_EQ(model.toScript(), kScript);
}

TEST_F(ScriptManagerTest, PositionsFindTheInnermostDeclaration) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "object:form1"},                       // the comment before form1 lies in form1's parent: the script
        {at("x = 0"), "object:form1"},             // an assignment is no scope
        {at("print"), "function:onTouch"},         // inside a handler
        {at("Button"), "object:b1"},               // a declaration's own text
        {at("class C"), "class:C"},                // a class in a namespace
        {at("} }") + 1, "namespace:a::b"},         // between a class and the namespace's brace
        {kScript.size(), "-"},                     // past the end: nothing
    };
    for (const auto& c : cases) {
        const QString expected = QString::fromLatin1(c.second);
        // Position 0 is the comment, which is the script's child, not form1's: no scope.
        if (c.first == 0)
            EXPECT_EQ(nameAt(c.first, true), QStringLiteral("-"));
        else
            EXPECT_EQ(nameAt(c.first, true), expected) << c.first;
    }
    EXPECT_EQ(nameAt(at("print"), false), QStringLiteral("object:b1"));
}

TEST_F(ScriptManagerTest, PathsOfElements) {
    EXPECT_EQ(str(model.getObjectPath(model.getRootElement())), "//");
    EXPECT_EQ(str(model.getObjectPath(model.findObjectNode(b1, false))), "//.form1.b1");
    const QDomElement c = model.findScopeAtPosition(at("class C"));
    EXPECT_EQ(str(model.getObjectPath(c)), "//.a::b::C");
    EXPECT_EQ(str(model.getNamespace(c)), "a::b::");
}

TEST_F(ScriptManagerTest, PositionsOfDeclarations) {
    LogRecorder log;
    EXPECT_EQ(model.getPositionReference(b1), at("Button b1"));
    EXPECT_EQ(model.getPositionFunction(b1, string_t(u"ONTOUCH")), at("function onTouch"));
    EXPECT_EQ(model.getPositionFunction(b1, string_t(u"missing")), 0);
    EXPECT_EQ(model.getPositionProperty(form1, sym(u"Title")), at("title"));
    EXPECT_EQ(model.getPositionProperty(form1, sym(u"<comment>")), at("Form form1"));
    EXPECT_EQ(model.getPositionProperty(form1, sym(u"width")), -1);
    EXPECT_TRUE(log.mentions(QStringLiteral("!ScriptManager::getPositionProperty: property not found, name=width")));
    EXPECT_EQ(model.getPositionElement(sym(u"a::b"), false), at("namespace"));
    EXPECT_EQ(model.getPositionElement(sym(u"a::b.c"), false), at("class C"));
    EXPECT_EQ(model.getPositionElement(sym(u"a::b.z"), false), -1);
}

TEST_F(ScriptManagerTest, ObjectsAreFoundByTheirPathNames) {
    LogRecorder log;
    EXPECT_EQ(model.findObjectNode(b1, false).attribute(QStringLiteral("class")), QStringLiteral("Button"));
    const Object stray = child(form1, cls(SpecDraft(u"T::Stray")), u"onTouch");
    EXPECT_TRUE(model.findObjectNode(stray, false).isNull());
    EXPECT_TRUE(log.mentions(QStringLiteral("findObjectNode: node not found, pathName=root.form1.onTouch, name=onTouch")));
}

TEST_F(ScriptManagerTest, PropertiesCommentsAndEvents) {
    EXPECT_EQ(str(model.getPropertyString(form1)), "title=\"A\";\n");
    std::set<symbol_t> events;
    model.getScriptCommonEvents({b1}, events);
    EXPECT_EQ(events, (std::set<symbol_t>{sym(u"onTouch")}));
    model.getScriptCommonEvents({b1, b1}, events);
    EXPECT_TRUE(events.empty());

    ScriptManager::PropertyMap values;
    std::set<symbol_t> differing;
    model.getScriptCommonPropertyMap({form1, b1}, values, differing);
    EXPECT_EQ(values[sym(u"y")], std::make_pair(true, string_t(u"z")));
    // A line comment of a CRLF script reads back without its carriage return.
    EXPECT_EQ(values[sym(u"<comment>")].second.q_str(), QStringLiteral("the form"));
    // b1's comment is the block comment; x differs in value; y and title only form1 has.
    EXPECT_EQ(differing, (std::set<symbol_t>{sym(u"x"), sym(u"<comment>")}));
}

TEST(ScriptManagerTopLevelTest, KindsWithoutContext) {
    const std::pair<const char*, const char*> cases[] = {
        {"form f1;", "form/f1"},
        {"Dialog d { }", "Dialog/d"},
        {"Label l; PrintForm p;", "PrintForm/p"},
        {"package p { }", "namespace/p"},
        {"Label l;", "/"},
    };
    for (const auto& c : cases) {
        ScriptManager model;
        ASSERT_TRUE(model.parse(QString::fromLatin1(c.first), QUrl()));
        const auto top = model.getTopLevelObject();
        EXPECT_EQ(str(top.first.str()) + "/" + str(top.second.str()), c.second) << c.first;
    }
}

TEST(ScriptManagerImportTest, ImportsAnywhere) {
    ScriptManager model;
    ASSERT_TRUE(model.parse(QStringLiteral("Label l;"), QUrl()));
    EXPECT_FALSE(model.hasImport());
    ASSERT_TRUE(model.parse(QStringLiteral("import \"x.jex\";\nLabel l;"), QUrl()));
    EXPECT_TRUE(model.hasImport());
}

} // namespace
} // namespace jex::test
