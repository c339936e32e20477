// The namespace objects of a running actor as the script editor takes them: each namespace
// outside the runtime's own becomes an outline of its functions with their parameters and its
// objects with their object children, which completion then reads.

#include "widgets_app_support.h"

#include "vm_support.h"

#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/widgets/code_editor/code_editor_factory.h>
#include <jexrt/widgets/code_editor/code_editor_scintilla.h>
#include <jexrt/widgets/code_editor/qsci_apis_jex.h>

#include <memory>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);

class CodeEditorNamespacesTest : public VmTest {};

// An element as its tag, its attributes in name order and its children in brackets.
QString outline(const QDomElement& element) {
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.size(); ++i)
        attributes.append(map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue());
    attributes.sort();
    QStringList children;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children.append(outline(child));
    QString text = element.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' '));
    if (!children.isEmpty())
        text += QLatin1Char('(') + children.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

TEST_F(CodeEditorNamespacesTest, AnOutlineOfFunctionsAndObjects) {
    const namespace_t tools = namespace_t::fromString(string_t(u"Tools"));
    manager().registerNamespace(tools);
    const Reference::Local<IJEXObject> instance = manager().findNamespaceInstance(tools);
    ASSERT_TRUE(instance);

    UnitBuilder unit;
    unit.variable(u"a");
    unit.variable(u"b");
    unit.section().param_start = 0;
    unit.section().param_num = 2;
    unit.op(OpCode::HALT);
    const Reference::Local<IJEXObject> function(Reference::Local<objects::builtin::SimpleFunctionObject>::make(
        context(), sym(u"join"), unit.build(), jex5::code_section_id_t(0), tools));
    instance->appendChild(function, sym(u"join"), Handle::Id());
    const Class& toolClass = manager().registerClass(
        Class::make(context(), keep(SpecDraft(u"Tools::Tool").base(u"__builtin::__Object")),
                    &objects::builtin::SimpleObject::factory, {}),
        false);
    const Reference::Local<IJEXObject> tool = toolClass.allocate(sym(u"Hammer"), symbol_t());
    const Reference::Local<IJEXObject> part = toolClass.allocate(sym(u"Part"), symbol_t());
    tool->appendChild(part, sym(u"Part"), Handle::Id());
    instance->appendChild(tool, sym(u"Hammer"), Handle::Id());

    QWidget parent;
    ICodeEditor* editor = QCodeEditorFactory::createCodeEditor(constants::CodeEditorType::Scintilla, &parent);
    auto* scintilla = dynamic_cast<QCodeEditorScintilla*>(editor);
    editor->setJexLexer();
    ASSERT_TRUE(editor->setNamespaces(context().objectManager().getAllNamespaceInstances(), {}));
    const QSciAPIsJEXNamespaceInfo info = scintilla->completionSource()->namespaces().value(QStringLiteral("tools"));
    EXPECT_FALSE(info.hidden);
    EXPECT_EQ(outline(info.document.documentElement()),
              QStringLiteral("namespace name=Tools(function name=join(param name=a, param name=b), "
                             "object class=Tools::Tool name=Hammer(object class=Tools::Tool name=Part))"));
    QStringList list;
    scintilla->completionSource()->updateAutoCompletionList({QStringLiteral("tools"), QString()}, list);
    list.sort();
    EXPECT_EQ(list, (QStringList{"Hammer?6", "join?7"}));
    QList<int> shifts;
    EXPECT_EQ(scintilla->completionSource()->callTips({QStringLiteral("Tools"), QStringLiteral("join"), QString()}, {},
                                                      0, QsciScintilla::CallTipsNoContext, shifts),
              QStringList{"join(a, b)"});
}

} // namespace
} // namespace jex::test
