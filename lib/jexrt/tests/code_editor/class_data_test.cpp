// The class data that the IDE hands to the script editor: class declarations become
// completion records and keyword sets, the namespaces their records, and descriptions reach
// the records by the runtime's highest API version.

#include "../widgets_app_support.h"

#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_plain_text_edit.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_apis_jex.h>
#include <jexrt/widgets/code_editor/qsci_scintilla_global_complete.h>

#include <QDomDocument>
#include <QUuid>

#include <Qsci/qscilexer.h>

#include <memory>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

const ApiInfo kShown(1);
const ApiInfo kHidden(ApiVersion::never, ApiVersion::never, ApiVersion::never, ApiVersion::never);

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }
qname_t qn(const char16_t* text) { return qname_t::fromString(string_t(text)); }

PropertySpec prop(const char16_t* name, const TypeInfo& type, const ApiInfo& api = kShown,
                  PropertyModifier mod = PropertyModifier::Readable) {
    return PropertySpec(api, sym(name), mod, type, Validator(), {});
}

MethodSpec method(const char16_t* name, std::vector<SignatureText> texts, const ApiInfo& api = kShown,
                  MethodModifier mod = MethodModifier::None) {
    return MethodSpec(api, sym(name), mod, std::move(texts), {});
}

template <std::size_t N>
SignatureText sig(const char16_t (&text)[N]) {
    return SignatureText{text, N - 1};
}

ClassSpec formSpec(QDomDocument& definition) {
    definition.setContent(QStringLiteral("<class><object name=\"Inner\" class=\"Button\"/></class>"));
    SpecMetadataImpl::Metadata metadata;
    metadata[qn(u"ide.classdef.xml")] = std::any(QDomNode(definition.documentElement()));
    const std::vector<EnumSpec> enums{EnumSpec(kShown, sym(u"Mode"), EnumType::Enum,
                                               {ConstantSpec(kShown, sym(u"Modal"), Primitive::Integer(1)),
                                                ConstantSpec(kShown, sym(u"a.b"), Primitive::Integer(2)),
                                                ConstantSpec(kHidden, sym(u"Secret"), Primitive::Integer(3))})};
    const std::vector<PropertySpec> statics{prop(u"count", TypeInfo::Integer()), prop(u"untyped", TypeInfo::Any()),
                                            prop(u"<inner>", TypeInfo::Integer())};
    const std::vector<MethodSpec> staticMethods{method(u"find", {sig(u"JEX::Common::UI::Form (str name)")}),
                                                method(u"<init>", {sig(u"void ()")})};
    const std::vector<PropertySpec> members{
        prop(u"text", TypeInfo::String()), prop(u"any", TypeInfo::Any()), prop(u"hiddenProp", TypeInfo::String(), kHidden),
        prop(u"old", TypeInfo::String(), kShown, PropertyModifier::Readable | PropertyModifier::NoLongerEffective)};
    const std::vector<MethodSpec> memberMethods{
        method(u"mid", {sig(u"str (int start[, int length])"), sig(u"str (int start[, int length])"),
                        sig(u"str (str text) hidden")}),
        method(u"<init>", {sig(u"void (str name)")}),
        method(u"[index]", {sig(u"void ()")}),
        method(u"gone", {sig(u"void ()")}, kShown, MethodModifier::NoLongerEffective),
        method(u"hiddenMethod", {sig(u"void ()")}, kHidden),
        method(u"onlyHidden", {sig(u"void () hidden")})};
    const std::vector<EventSpec> events{EventSpec(kShown, sym(u"Load"), EventModel::Send),
                                        EventSpec(kHidden, sym(u"Secret"), EventModel::Send)};
    return ClassSpec(kShown, qn(u"JEX::Common::UI::Form"), qn(u"JEX::Common::UI::__Base"), {}, ClassFeature::None,
                     enums, statics, staticMethods, members, memberMethods, events, symbol_t(), metadata);
}

ClassSpec plainSpec(const char16_t* name, const char16_t* super, const ApiInfo& api = kShown) {
    return ClassSpec(api, qn(name), super ? qn(super) : qname_t(), {}, ClassFeature::None, {}, {}, {},
                     {prop(u"width", TypeInfo::Integer())}, {}, {}, symbol_t(), {});
}

struct Editor {
    Editor() : parent(std::make_unique<QWidget>()) {
        editor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, parent.get());
        scintilla = dynamic_cast<QCodeEditorScintilla*>(editor);
    }
    QString keywords(int set) const { return QString::fromLatin1(scintilla->editingWidget()->lexer()->keywords(set)); }
    std::unique_ptr<QWidget> parent;
    ICodeEditor* editor;
    QCodeEditorScintilla* scintilla;
};

TEST(ClassData, NothingIsTakenWithoutTheScriptLexer) {
    Editor e;
    QDomDocument definition;
    const ClassSpec form = formSpec(definition);
    EXPECT_FALSE(e.editor->setClassSpecs(std::vector<const ClassSpec*>{&form}));
    EXPECT_FALSE(e.editor->setClassSpecs(ICodeEditor::ClassMap()));
    EXPECT_FALSE(e.editor->setUsingNamespaces({}));
    EXPECT_FALSE(e.editor->setUsingClasses({}));
    EXPECT_FALSE(e.editor->setNamespaces({}, {}));
    EXPECT_FALSE(e.editor->setClassDescriptions({}));
    QWidget parent;
    ICodeEditor* plain = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::PlainTextEdit, &parent);
    EXPECT_FALSE(plain->setClassSpecs(std::vector<const ClassSpec*>{&form}));
}

TEST(ClassData, DeclarationsBecomeRecordsAndKeywordSets) {
    Editor e;
    e.editor->setJexLexer();
    QDomDocument definition;
    const ClassSpec form = formSpec(definition);
    const ClassSpec secret = plainSpec(u"My::__Secret", nullptr);
    const ClassSpec hidden = plainSpec(u"My::Hidden", u"JEX::Common::UI::Form", kHidden);
    const ClassSpec functions = plainSpec(u"JEX::Common::Core::Functions", nullptr, kHidden);
    const ClassSpec dialog = plainSpec(u"JEX::Common::UI::Dialog", u"JEX::Common::UI::Form");
    ASSERT_TRUE(e.editor->setClassSpecs(std::vector<const ClassSpec*>{&form, &secret, &hidden, &functions, &dialog}));
    const QsciAPIsJEX* apis = e.scintilla->completionSource();
    EXPECT_EQ(apis->classInfos().keys().size(), 3);
    EXPECT_FALSE(apis->classInfos().contains(QStringLiteral("My::__Secret")));
    EXPECT_FALSE(apis->classInfos().contains(QStringLiteral("My::Hidden")));
    EXPECT_EQ(apis->classInfos().value(QStringLiteral("JEX::Common::Core::Functions")).superClasses, QStringList{""})
        << "a class without a base has one empty entry";
    EXPECT_EQ(apis->classInfos().value(QStringLiteral("JEX::Common::UI::Dialog")).superClasses,
              QStringList{"JEX::Common::UI::Form"});

    const QSciAPIsJEXClassInfo info = apis->classInfos().value(QStringLiteral("JEX::Common::UI::Form"));
    EXPECT_TRUE(info.superClasses.isEmpty()) << "a base whose name begins with __ is left out";
    EXPECT_EQ(info.constants.keys(), QStringList{"Modal"});
    EXPECT_EQ(info.constants.value("Modal"), QStringLiteral("1"));
    EXPECT_EQ(info.staticProps.value("count").type, QStringLiteral("integer"));
    EXPECT_EQ(info.staticProps.value("untyped").type, QString());
    EXPECT_FALSE(info.staticProps.contains("<inner>"));
    EXPECT_EQ(info.memberProps.value("any").type, QStringLiteral("(types)"));
    EXPECT_FALSE(info.memberProps.contains("hiddenProp"));
    EXPECT_FALSE(info.memberProps.value("old").effective);
    EXPECT_FALSE(info.staticMethods.contains("<init>"));
    EXPECT_FALSE(info.memberMethods.contains("[index]"));
    EXPECT_FALSE(info.memberMethods.contains("hiddenMethod"));
    EXPECT_FALSE(info.memberMethods.value("gone").effective);
    EXPECT_TRUE(info.memberMethods.contains("onlyHidden"));
    EXPECT_TRUE(info.memberMethods.value("onlyHidden").overloads.isEmpty());
    const auto mid = info.memberMethods.value("mid").overloads;
    EXPECT_EQ(mid.keys(), QStringList{"str (int[, int])"});
    EXPECT_EQ(mid.value("str (int[, int])").first, QStringLiteral("string mid(integer start[, integer length])"));
    EXPECT_EQ(info.staticMethods.value("find").overloads.value("JEX::Common::UI::Form (str)").first,
              QStringLiteral("Form find(string name)"));
    EXPECT_EQ(info.constructors.value("<init>").overloads.value("void (str)").first,
              QStringLiteral("new Form(string name)"));
    EXPECT_EQ(info.events.keys(), QStringList{"Load"});
    EXPECT_EQ(info.classDefinition.firstChildElement().attribute("name"), QStringLiteral("Inner"));

    EXPECT_EQ(e.keywords(2), QStringLiteral("form functions dialog "));
    EXPECT_EQ(e.keywords(3), QStringLiteral("modal "));
    for (const char* member : {"count", "untyped", "find", "text", "any", "old", "mid", "gone", "onlyhidden", "width"})
        EXPECT_TRUE(e.keywords(4).split(' ').contains(QLatin1String(member))) << member;
    EXPECT_FALSE(e.keywords(4).split(' ').contains(QLatin1String("hiddenmethod")));
    EXPECT_FALSE(e.keywords(4).split(' ').contains(QLatin1String("hiddenprop")));

    ASSERT_TRUE(e.editor->setClassSpecs(std::vector<const ClassSpec*>{}));
    EXPECT_EQ(e.keywords(2), QString()) << "the keyword sets start again";
    EXPECT_EQ(apis->classInfos().size(), 3) << "the records stay";
}

TEST(ClassData, NamespacesUsingListsAndDescriptions) {
    Editor e;
    e.editor->setJexLexer();
    QDomDocument definition;
    const ClassSpec form = formSpec(definition);
    ASSERT_TRUE(e.editor->setClassSpecs(std::vector<const ClassSpec*>{&form}));
    ICodeEditor::NamespaceMap namespaces;
    for (const char16_t* name : {u"JEX::Common::UI", u"JEX::Internal", u"JEX::Option::X", u"__builtin"})
        namespaces.emplace(qn(name), Reference::Strong<IJEXObject>());
    ICodeEditor::NamespaceConstantMap constants;
    constants.emplace(qn(u"JEX::Common::UI::$Black"), Primitive::Integer(0));
    constants.emplace(qn(u"Nowhere::$Gone"), Primitive::String(string_t(u"x")));
    ASSERT_TRUE(e.editor->setNamespaces(namespaces, constants));
    const QsciAPIsJEX* apis = e.scintilla->completionSource();
    EXPECT_FALSE(apis->namespaces().value("jex::common::ui").hidden);
    EXPECT_TRUE(apis->namespaces().value("jex::internal").hidden);
    EXPECT_FALSE(apis->namespaces().value("jex::option::x").hidden);
    EXPECT_TRUE(apis->namespaces().value("__builtin").hidden);
    EXPECT_TRUE(apis->namespaces().value("jex::common::ui").document.isNull()) << "no outline under JEX";
    EXPECT_EQ(apis->namespaces().value("jex::common::ui").constants.value("$Black"), QStringLiteral("0"));
    EXPECT_EQ(apis->namespaces().size(), 4);
    EXPECT_EQ(e.keywords(3).split(' ', Qt::SkipEmptyParts).size(), 3) << "modal, $black and $gone";

    ASSERT_TRUE(e.editor->setUsingNamespaces({namespace_t::fromString(string_t(u"JEX::Common::UI"))}));
    EXPECT_TRUE(apis->usingNamespaces().contains("jex::common::ui"));

    if (!AppInfo::isInitialized()) {
        const char* argv[] = {"norvane"};
        AppInfo::initialize(1, argv, false, QUuid::createUuid(), {u"Norvane", u"Norvane", u"Norvane", u"Norvane"},
                            u"1.0.0", u"", 0x01000000, 1, {u"N", u"N", u"N", u"N"}, u"norvane.example",
                            ApiSet::Desktop, 1, 3, 0x200000);
    }
    ASSERT_TRUE(e.editor->setClassDescriptions({{"JEX::Common::UI::Form.text", "v1"},
                                                {"JEX::Common::UI::Form.text.ApiVer3", "v3"},
                                                {"JEX::Common::UI::Form.text.ApiVer4", "v4"}}));
    EXPECT_EQ(apis->classInfos().value("JEX::Common::UI::Form").memberProps.value("text").description,
              QStringLiteral("v3"));
}

} // namespace
} // namespace jex::test
