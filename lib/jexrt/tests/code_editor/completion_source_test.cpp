// The script editor's completion source: its records, the merge of description texts, the
// resolution of word chains over the outline and the class records, and the completion list,
// call tips and property tips built on them.

#include "../widgets_app_support.h"
#include "support/fatal_log.h"

#include <jexrt/widgets/code_editor/qsci_apis_jex.h>
#include <jexrt/widgets/code_editor/qsci_lexer_jex.h>

#include <QDomDocument>
#include <QSignalSpy>

#include <algorithm>
#include <memory>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

const char* const kOutline = R"(<object name="root">
  <object name="Form1" class="Form">
    <object name="Button1" class="Button"/>
    <object name="BUTTON1" class="Button"/>
    <function name="onLoad">
      <param name="e"/><param name="s" typeClass="Button"/>
      <var name="s" typeClass="Form"/><var name="n" type="int"/><var name="S" typeClass="String" type="String"/>
    </function>
    <function name="calc"><param name="a"/><param name="b"/></function>
  </object>
  <namespace name="Util"><class name="Helper"/><object name="Tool" class="Button"/></namespace>
</object>)";

MethodOverloads overloads(std::initializer_list<std::pair<const char*, const char*>> entries) {
    MethodOverloads map;
    for (const auto& [key, text] : entries)
        map.insert(QString::fromUtf8(key), QString::fromUtf8(text));
    return map;
}

QStringList words(const char* dotted) { return QString::fromUtf8(dotted).split(QLatin1Char('.')); }

struct Source {
    Source() : lexer(std::make_unique<QsciLexerJEX>()), apis(new QsciAPIsJEX(lexer.get())) {
        QSciAPIsJEXClassInfo object(QStringLiteral("JEX::Common::Core::Object"));
        object.addMemberMethod(QStringLiteral("toString"), overloads({{"str ()", "string toString()"}}), true);
        add(object);

        QSciAPIsJEXClassInfo string(QStringLiteral("JEX::Common::Core::String"));
        string.addSuperClass(QStringLiteral("JEX::Common::Core::Object"));
        string.addMemberMethod(QStringLiteral("mid"),
                               overloads({{"str (int[, int])", "string mid(integer start[, integer length])"}}),
                               true);
        string.addMemberProp(QStringLiteral("length"), QStringLiteral("integer"), true);
        add(string);

        QSciAPIsJEXClassInfo display(QStringLiteral("JEX::Common::UI::DisplayObject"));
        display.addSuperClass(QStringLiteral("JEX::Common::Core::Object"));
        display.addMemberProp(QStringLiteral("width"), QStringLiteral("integer"), true);
        display.addMemberProp(QStringLiteral("text"), QStringLiteral("integer"), true);
        display.addStaticProp(QStringLiteral("defaultWidth"), QStringLiteral("integer"), true);
        display.addMemberMethod(QStringLiteral("close"), overloads({{"void ()", "void close()"}}), true);
        display.addMemberMethod(QStringLiteral("hide"), overloads({{"void ()", "void hide()"}}), true);
        display.addEvent(QStringLiteral("Click"));
        display.addEvent(QStringLiteral("Load"));
        add(display);

        QSciAPIsJEXClassInfo form(QStringLiteral("JEX::Common::UI::Form"));
        form.addSuperClass(QStringLiteral("JEX::Common::UI::DisplayObject"));
        form.addMemberProp(QStringLiteral("text"), QStringLiteral("string"), true);
        form.addMemberProp(QStringLiteral("caption"), QStringLiteral("string"), true);
        form.addStaticProp(QStringLiteral("count"), QStringLiteral("integer"), true);
        form.addStaticMethod(QStringLiteral("find"), overloads({{"JEX::Common::UI::Form (str)", "JEX::Common::UI::Form find(string name)"}}), true);
        form.addStaticMethod(QStringLiteral("old"), overloads({{"void ()", "void old()"}}), false);
        form.addMemberMethod(QStringLiteral("setText"), overloads({{"void (str)", "void setText(string text)"}}), true);
        form.addMemberMethod(QStringLiteral("hide"), overloads({{"void ()", "void hide()"}}), false);
        form.addMemberMethod(QStringLiteral("close"), MethodOverloads(), true);
        form.addMemberMethod(QStringLiteral("title"), overloads({{"str[] ()", "string[] title()"}}), true);
        form.addConstructor(QStringLiteral("<init>"), overloads({{"JEX::Common::UI::Form (str)", "new Form(string name)"}}), true);
        form.addConstant(QStringLiteral("Modal"), QStringLiteral("1"));
        form.addEvent(QStringLiteral("Load"));
        add(form);

        QSciAPIsJEXClassInfo button(QStringLiteral("JEX::Common::UI::Button"));
        button.addSuperClass(QStringLiteral("JEX::Common::UI::DisplayObject"));
        QDomDocument definition;
        definition.setContent(QStringLiteral("<class><object name=\"Inner\" class=\"Form\"/></class>"));
        button.setClassDefinition(definition.documentElement());
        add(button);

        QSciAPIsJEXClassInfo root(QStringLiteral("JEX::Common::UI::Root"));
        root.addMemberProp(QStringLiteral("title"), QStringLiteral("string"), true);
        add(root);

        QSciAPIsJEXClassInfo functions(QStringLiteral("JEX::Common::Core::Functions"));
        functions.addStaticMethod(QStringLiteral("print"), overloads({{"void (str)", "void print(string text)"}}), true);
        functions.addStaticMethod(QStringLiteral("setTimer"), overloads({{"void (int)", "void setTimer(integer ms)"}}), false);
        add(functions);

        add(QSciAPIsJEXClassInfo(QStringLiteral("__Secret")));
        add(QSciAPIsJEXClassInfo(QStringLiteral("My::Widget")));
        apis->completeBaseClasses();

        QSciAPIsJEXNamespaceInfo util(QStringLiteral("Util"), false);
        util.addConstant(QStringLiteral("$PI"), QStringLiteral("3.14"));
        util.addConstant(QStringLiteral("Max"), QStringLiteral("9"));
        apis->addNamespace(util);
        apis->addNamespace(QSciAPIsJEXNamespaceInfo(QStringLiteral("JEXInternal"), true));
        apis->addNamespace(QSciAPIsJEXNamespaceInfo(QStringLiteral("_priv"), true));
        apis->addNamespace(QSciAPIsJEXNamespaceInfo(QStringLiteral("JEX::Common::UI"), false));
        apis->addUsingNamespace(QStringLiteral("Util"));

        outline.setContent(QString::fromUtf8(kOutline));
        apis->setDocumentElement(outline.documentElement());
        apis->setObjectPath(QStringLiteral("//.Form1"));
        apis->setScopePath(QStringLiteral("//.Form1.onLoad"));
    }
    void add(const QSciAPIsJEXClassInfo& info) { apis->addClassInfo(info); }
    QStringList list(const QStringList& context) const {
        QStringList entries;
        apis->updateAutoCompletionList(context, entries);
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    QStringList tips(const QStringList& context) const {
        QList<int> shifts;
        return apis->callTips(context, context, 0, QsciScintilla::CallTipsNoContext, shifts);
    }
    QStringList propertyTips(const QStringList& context, const QString& full, const QString& scope) const {
        QList<int> shifts;
        return apis->propertyTips(context, full.split(QLatin1Char('.')), scope, QsciScintilla::CallTipsNoContext,
                                  shifts);
    }
    QString path(const QDomElement& e) const {
        QStringList names;
        for (QDomElement x = e; !x.isNull(); x = x.parentNode().toElement())
            names.prepend(x.attribute(QStringLiteral("name")));
        return e.isNull() ? QStringLiteral("(null)") : names.join(QLatin1Char('/'));
    }
    std::unique_ptr<QsciLexerJEX> lexer;
    QsciAPIsJEX* apis;
    QDomDocument outline;
};

TEST(CompletionData, RecordsAliasesAndAncestorChains) {
    Source s;
    EXPECT_EQ(s.apis->classAliases().value(QStringLiteral("form")), QStringLiteral("JEX::Common::UI::Form"));
    EXPECT_EQ(s.apis->classAliases().value(QStringLiteral("integer")), QStringLiteral("JEX::Common::Core::Number"));
    EXPECT_EQ(s.apis->classInfos().value(QStringLiteral("__Secret")).name, QStringLiteral("__Secret"));
    EXPECT_EQ(s.apis->classInfos().value(QStringLiteral("JEX::Common::UI::Form")).superClasses,
              (QStringList{"JEX::Common::UI::DisplayObject", "JEX::Common::Core::Object"}));
    EXPECT_FALSE(s.apis->keywords().isEmpty());
    EXPECT_FALSE(s.apis->keywords().contains(QString()));
    EXPECT_TRUE(s.apis->usingNamespaces().contains(QStringLiteral("util")));
    EXPECT_TRUE(s.apis->namespaces().contains(QStringLiteral("jex::common::ui")));

    // Chains in any visiting order, ending at a class without record or round a cycle.
    QsciAPIsJEX apis(s.lexer.get());
    for (const auto& [cls, super] : {std::pair{"A", "B"}, {"B", "C"}, {"C", ""}, {"X", "Y"}, {"Y", "X"}, {"D", "E"}}) {
        QSciAPIsJEXClassInfo info(QString::fromUtf8(cls));
        if (*super)
            info.addSuperClass(QString::fromUtf8(super));
        apis.addClassInfo(info);
    }
    apis.completeBaseClasses();
    apis.completeBaseClasses();
    EXPECT_EQ(apis.classInfos().value("A").superClasses, (QStringList{"B", "C"}));
    EXPECT_EQ(apis.classInfos().value("B").superClasses, (QStringList{"C"}));
    EXPECT_EQ(apis.classInfos().value("D").superClasses, (QStringList{"E"}));
    EXPECT_EQ(apis.classInfos().value("X").superClasses, (QStringList{"Y"}));
}

TEST(CompletionData, OverloadsCutQualifiedNamesAndConstantsKeepNoDottedNames) {
    QSciAPIsJEXMethodInfo m;
    m.addOverload(QStringLiteral("str (int[, int])"),
                  QStringLiteral("JEX::Common::Core::String mid(JEX::Common::UI::Form start[, integer length])"));
    m.addOverload(QStringLiteral("k2"), QString::fromUtf8("A::B::\xC3\xA9t\xC3\xA9 f(X::Y::a\xC3\xA9 p)"));
    EXPECT_EQ(m.overloads.value(QStringLiteral("str (int[, int])")).first,
              QStringLiteral("String mid(Form start[, integer length])"));
    EXPECT_EQ(m.overloads.value(QStringLiteral("k2")).first, QString::fromUtf8("B::\xC3\xA9t\xC3\xA9 f(a\xC3\xA9 p)"));

    QSciAPIsJEXClassInfo info(QStringLiteral("A::B"));
    info.addConstant(QStringLiteral("x.y"), QStringLiteral("1"));
    info.addConstant(QStringLiteral("z"), QStringLiteral("2"));
    EXPECT_EQ(info.constants.keys(), QStringList{"z"});
    QSciAPIsJEXNamespaceInfo ns(QStringLiteral("N"), false);
    ns.addConstant(QStringLiteral("x.y"), QStringLiteral("1"));
    EXPECT_TRUE(ns.constants.contains(QStringLiteral("x.y")));
}

TEST(CompletionDescriptions, TheNewestVersionPresentWinsAndItsOverloadKeys) {
    const QHash<QString, QString> table{
        {"Q", "class"},
        {"Q.K", "constant"},
        {"Q.K.ApiVer3", "never"},
        {"Q.m", "m1"},
        {"Q.m.ApiVer1", "never"},
        {"Q.m.ApiVer2", "m2"},
        {"Q.m.str ()", "overload v1"},
        {"Q.m.ApiVer2.str ()", "overload v2"},
        {"Q.p", "p1"},
        {"Q.p.ApiVer4", "p4"},
        {"Q.e.ApiVer2", "e2"},
        {"Q.n.str ()", "orphan overload"},
    };
    const auto build = [] {
        QSciAPIsJEXClassInfo info(QStringLiteral("Q"));
        info.addConstant(QStringLiteral("K"), QStringLiteral("5"));
        info.addMemberMethod(QStringLiteral("m"), overloads({{"str ()", "string m()"}}), true);
        info.addStaticMethod(QStringLiteral("n"), overloads({{"str ()", "string n()"}}), true);
        info.addMemberProp(QStringLiteral("p"), QStringLiteral("integer"), true);
        info.addEvent(QStringLiteral("e"));
        return info;
    };
    const struct {
        int version;
        const char *method, *overload, *prop, *event;
    } cases[] = {
        {3, "m2", "overload v2", "p1", "e2"},
        {1, "m1", "overload v1", "p1", ""},
        {4, "m2", "overload v2", "p4", "e2"},
        {0, "", "", "", ""},
    };
    for (const auto& c : cases) {
        QSciAPIsJEXClassInfo info = build();
        info.applyDescriptions(table, c.version);
        info.applyDescriptions(table, c.version);
        EXPECT_EQ(info.description, QStringLiteral("class")) << c.version;
        EXPECT_EQ(info.constants.value("K"), QStringLiteral("constant")) << c.version;
        EXPECT_EQ(info.memberMethods.value("m").description, QString::fromUtf8(c.method)) << c.version;
        EXPECT_EQ(info.memberMethods.value("m").overloads.value("str ()").second, QString::fromUtf8(c.overload));
        EXPECT_EQ(info.memberMethods.value("m").overloads.value("str ()").first, QStringLiteral("string m()"));
        EXPECT_EQ(info.memberProps.value("p").description, QString::fromUtf8(c.prop)) << c.version;
        EXPECT_EQ(info.events.value("e"), QString::fromUtf8(c.event)) << c.version;
        EXPECT_TRUE(info.staticMethods.value("n").overloads.value("str ()").second.isEmpty())
            << "no method description, no overload description";
    }
}

TEST(CompletionContext, PathsResolveOverTheOutline) {
    Source s;
    const struct {
        const char* path;
        bool inScope;
        const char* element;
    } cases[] = {
        {"//", false, "root"},
        {"//.^", false, "(null)"},
        {"Button1", false, "root/Form1/Button1"},
        {"this.Button1", false, "root/Form1/Button1"},
        {"form1.BUTTON1", false, "root/Form1/Button1"},
        {"Button1[3]", false, "root/Form1/Button1"},
        {"^.Util", false, "root/Util"},
        {"util.Tool", false, "root/Util/Tool"},
        {"Button1.Inner", false, "/Inner"},
        {"Util.Tool.Inner", false, "/Inner"},
        {"Nothing", false, "(null)"},
        {"^.calc", true, "root/Form1/calc"},
        {"^.calc", false, "(null)"},
        {"^.Form1.calc", true, "(null)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.path(s.apis->findElementByPath(QString::fromUtf8(c.path), c.inScope)), QString::fromUtf8(c.element))
            << c.path;
    EXPECT_EQ(s.path(s.apis->resolvePath({}, QDomElement(), false)), QStringLiteral("(null)"));
    EXPECT_EQ(s.path(s.apis->objectsElement()), QStringLiteral("root/Form1"));
    EXPECT_EQ(s.path(s.apis->scopeElement()), QStringLiteral("root/Form1/onLoad"));
}

TEST(CompletionContext, ChainsResolveToClassesThroughMembersAndVariables) {
    Source s;
    const QDomElement objects = s.apis->objectsElement();
    const QDomElement scope = s.apis->scopeElement();
    EXPECT_EQ(s.apis->classOfChain(words("x"), objects), QString());
    EXPECT_EQ(s.apis->classOfChain(words("Button1."), objects), QString()) << "not a member of Form";
    EXPECT_EQ(s.apis->classOfChain(words("Button1.x"), objects), QString());
    EXPECT_EQ(s.apis->classOfChain(words("Button1.Inner.text."), objects), QStringLiteral("JEX::Common::Core::String"));
    EXPECT_EQ(s.apis->classOfChain(words("title."), objects), QStringLiteral("JEX::Common::Core::String"))
        << "a method returning an array gives the element class";
    EXPECT_EQ(s.apis->classOfChain(words("Button1.text."), objects), QStringLiteral("JEX::Common::Core::Number"))
        << "the alias of integer";
    EXPECT_EQ(s.apis->classOfChain(words("//.title."), objects), QStringLiteral("JEX::Common::Core::String"));
    EXPECT_EQ(s.apis->classOfChain(words("a.b"), QDomElement()), QString());
    EXPECT_EQ(s.apis->classOfLocalChain(words("S"), scope), QStringLiteral("JEX::Common::Core::String"))
        << "the last variable named s in any case; the parameter s is hidden";
    EXPECT_EQ(s.apis->classOfLocalChain(words("s.mid."), scope), QStringLiteral("JEX::Common::Core::String"));
    EXPECT_EQ(s.apis->classOfLocalChain(words("e.x"), scope), QString());
    EXPECT_EQ(s.apis->classOfMember(QStringLiteral("JEX::Common::UI::Form"), QStringLiteral("text")),
              QStringLiteral("JEX::Common::Core::String"))
        << "the class itself before its super classes";
    EXPECT_EQ(s.apis->resolveClassName(QStringLiteral("jex::common::ui::form")), QString());
    EXPECT_EQ(s.apis->resolveClassName(QStringLiteral("FORM")), QStringLiteral("JEX::Common::UI::Form"));
    EXPECT_EQ(s.apis->displayClassName(QStringLiteral("JEX::Common::UI::Form")), QStringLiteral("Form"));
    EXPECT_EQ(s.apis->displayClassName(QStringLiteral("My::Widget")), QStringLiteral("My::Widget"));
    s.apis->addUsingClass(QStringLiteral("My::Widget"));
    EXPECT_EQ(s.apis->displayClassName(QStringLiteral("My::Widget")), QStringLiteral("Widget"));
}

// The help names what the words at the cursor stand for, in the class that declares it: inside
// Form1's block a word is a member of Form1's class (or of a super class), an event also by its
// handler's name; a chain leads to a class's member (one the class lacks is asked of that class);
// a qualified name is its class.
TEST(CompletionContext, TheHelpKeyNamesTheClassOrTheDeclaringClassesMember) {
    Source s;
    const struct {
        const char* chain;
        bool typeName;
        const char* key;
    } cases[] = {
        {"width", false, "JEX::Common::UI::DisplayObject.width"},
        {"TEXT", false, "JEX::Common::UI::Form.text"},
        {"caption", false, "JEX::Common::UI::Form.caption"},
        {"onClick", false, "JEX::Common::UI::DisplayObject.Click"},
        {"OnClick", false, "JEX::Common::UI::DisplayObject.Click"},
        {"Load", false, "JEX::Common::UI::Form.Load"},
        {"Modal", false, "JEX::Common::UI::Form.Modal"},
        {"hide", false, "JEX::Common::UI::Form.hide"},
        {"Button1", false, "JEX::Common::UI::Button"},
        {"Button1.width", false, "JEX::Common::UI::DisplayObject.width"},
        {"Button1[2].onLoad", false, "JEX::Common::UI::DisplayObject.Load"},
        {"form1.Button1", false, "JEX::Common::UI::Button"},
        {"Form.count", false, "JEX::Common::UI::Form.count"},
        {"Form.find", false, "JEX::Common::UI::Form.find"},
        {"S.length", false, "JEX::Common::Core::String.length"},
        {"s.mid", false, "JEX::Common::Core::String.mid"},
        {"JEX::Common::UI::Button", false, "JEX::Common::UI::Button"},
        {"jex::common::ui::BUTTON", false, "JEX::Common::UI::Button"},
        {"Other::Thing", false, "Other::Thing"},
        {"Button", false, "JEX::Common::UI::Button"},
        {"Form", true, "JEX::Common::UI::Form"},
        {"print", false, "JEX::Common::Core::Functions.print"},
        {"nothing", false, ""},
        {"Button1.nothing", false, "JEX::Common::UI::Button.nothing"},
        {"Form.nothing", false, "JEX::Common::UI::Form.nothing"},
        {"nobody.width", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.apis->helpKey(words(c.chain), c.typeName), QString::fromUtf8(c.key)) << c.chain;
    // Outside every object the words belong to the root's class.
    s.apis->setObjectPath(QStringLiteral("//"));
    EXPECT_EQ(s.apis->helpKey(words("title"), false), QStringLiteral("JEX::Common::UI::Root.title"));
    EXPECT_EQ(s.apis->helpKey(words("Form1"), false), QStringLiteral("JEX::Common::UI::Form"));
}

TEST(CompletionList, EntriesAfterAMemberSeparator) {
    Source s;
    EXPECT_EQ(s.list(words("Button1.")),
              (QStringList{"Inner?6", "close \t?4", "hide \t?4", "onClick \t?9", "onLoad \t?9", "text \tinteger \t?3",
                           "toString \t?4", "width \tinteger \t?3"}));
    EXPECT_EQ(s.list(words("form.")), (QStringList{"Modal \t1?8", "count \tinteger \t?1", "find \t?2"}))
        << "statics of the class itself, effective methods only";
    EXPECT_EQ(s.list(words("Form1.on")), (QStringList{"onClick \t?9", "onLoad \t?9", "onLoad?7"}));
    EXPECT_EQ(s.list(words("s.m")), (QStringList{"mid \t?4"})) << "a variable's class";
    EXPECT_EQ(s.list(words("Util.")), (QStringList{"$PI \t3.14?8", "Helper?5", "Max \t9?8", "Tool?6"}));
}

TEST(CompletionList, OneWordAndNoWord) {
    Source s;
    const QStringList none = s.list({});
    for (const char* entry : {"Util?10", "$PI \t3.14?8", "Form \t?5", "My::Widget \t?5",
                              "print?2", "setTimer?2", "Button1?6", "calc?7", "onLoad?7", "caption \tstring \t?3"})
        EXPECT_TRUE(none.contains(QString::fromUtf8(entry))) << entry;
    for (const char* entry : {"JEXInternal?10", "_priv?10", "JEX::Common::UI?10", "__Secret \t?5", "Max \t9?8", "Form1?6", "s \tString?10"})
        EXPECT_FALSE(none.contains(QString::fromUtf8(entry))) << entry;
    EXPECT_TRUE(none.contains(QStringLiteral("if"))) << "keywords without image";

    const QStringList se = s.list(words("se"));
    EXPECT_TRUE(se.contains(QStringLiteral("setTimer \t?2")));
    EXPECT_TRUE(se.contains(QStringLiteral("setText \t?4"))) << "and the members of the objects' class";
    const QStringList n = s.list(words("n"));
    EXPECT_TRUE(n.contains(QStringLiteral("n \tint?10")));
    const QStringList jex = s.list(words("JEX::Common::UI::F"));
    EXPECT_TRUE(jex.contains(QStringLiteral("JEX::Common::UI::Form \t?5"))) << "found by its qualified name";
    EXPECT_TRUE(s.list(words("j")).contains(QStringLiteral("JEX::Common::UI?10")));
    const QStringList variable = s.list(words("S"));
    EXPECT_TRUE(variable.contains(QStringLiteral("S \tString?10")));
    EXPECT_EQ(variable.filter(QStringLiteral("?10")), QStringList{"S \tString?10"}) << "the last var of that name only";
}

TEST(CompletionListDeathTest, AOneWordContextWithAnEmptyWordIsABrokenInvariant) {
    Source s;
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            s.list({QString()});
        },
        "!namePropMethod.isEmpty\\(\\)");
}

TEST(CallTips, SignaturesOfTheCalledName) {
    Source s;
    const struct {
        const char* chain;
        QStringList tips;
    } cases[] = {
        {".", {}},
        {"s.mid.", {"string mid(integer start[, integer length]) "}},
        {"Form.find.", {"Form find(string name) "}},
        {"Form.print.", {}},
        {"Form.", {"new Form(string name) "}},
        {"calc.", {"calc(a, b)"}},
        {"onLoad.", {"onLoad(e, s)", "onLoad(e) "}},
        {"print.", {"void print(string text) "}},
        {"Button1.hide.", {"void hide() "}},
        {"close.", {"void close() "}},
        {"hide.", {"void hide() "}},
        {"setText.", {"void setText(string text) "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.tips(words(c.chain)), c.tips) << c.chain;
}

TEST(PropertyTips, PropertiesConstantsObjectsAndTheDebuggerValue) {
    Source s;
    QString debugScope = QStringLiteral("root.Form1.onLoad()");
    QObject::connect(s.apis, &QsciAPIsJEX::getDebugCurrentScope, [&] { return debugScope; });
    QObject::connect(s.apis, &QsciAPIsJEX::getDebugLocalVariable,
                     [](QString name) { return QStringLiteral("value of ") + name; });
    const QString full = QStringLiteral("//.Form1.onLoad");
    EXPECT_EQ(s.propertyTips(words("Button1.width."), full, full),
              (QStringList{"integer", "Button1.width", "", "value of width"}));
    EXPECT_EQ(s.propertyTips(words("text."), full, full),
              (QStringList{"string", full + ".text", "", "value of text"}))
        << "the nearest class's property only";
    debugScope = QStringLiteral("root.Other()");
    EXPECT_EQ(s.propertyTips(words("Form.count."), full, full), QStringList());
    EXPECT_EQ(s.propertyTips(words("Button1.defaultWidth."), full, full), QStringList())
        << "a static property of a super class";
    EXPECT_EQ(s.propertyTips(words("Form.Modal."), full, full),
              (QStringList{"JEX::Common::UI::Form.Modal", "1"}));
    EXPECT_EQ(s.propertyTips(words("$pi."), full, full), (QStringList{"$PI", "3.14"}));
    EXPECT_EQ(s.propertyTips(words("Util.max."), full, full), (QStringList{"Util.Max", "9"}));
    EXPECT_EQ(s.propertyTips(words("button1."), full, full), (QStringList{"Button", "button1", "Button", "button1"}))
        << "two objects whose names differ in case";
    EXPECT_EQ(s.propertyTips(words("s."), full, full), (QStringList{"JEX::Common::Core::String"}));
    EXPECT_EQ(s.propertyTips(words("x."), full, full), QStringList());
    EXPECT_EQ(s.propertyTips(words("."), full, full), QStringList());
}

} // namespace
} // namespace jex::test
