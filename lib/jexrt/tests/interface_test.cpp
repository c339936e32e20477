#include "class_support.h"
#include "core_classes_support.h"
#include "support/log_capture.h"
#include "tree_object_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/interface.h>

#include <jex/logging/log.h>

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

using namespace jex;
using namespace jex::test;

namespace {

using Mode = IJEXObject::EnumChildrenMode;
using Ref = Reference::Local<IJEXObject>;
using Node = Reference::Local<TreeObject>;
using Holder = Reference::Local<TreeArrayHolder>;

std::string serialOf(const Ref& object) { return std::to_string(object.handleId().id()); }

// The names of the objects, "-" for an empty reference.
std::vector<std::string> names(const std::vector<Ref>& objects) {
    std::vector<std::string> out;
    for (const Ref& object : objects)
        out.push_back(object ? str(object->makePathName(false)) : "-");
    return out;
}
std::vector<std::string> names(const std::list<Ref>& objects) {
    return names(std::vector<Ref>(objects.begin(), objects.end()));
}

// A tree under the actor's root:
//   root
//     form
//       panel
//         label
//       items[]            three elements, the middle one without caption
//         [...] caption, rows[] (prototype of rows: cell; two elements, each with cell)
//         [0] caption, rows[] (prototype with cell; one element with cell)
//         [1]
//         [2] caption
//       <hidden>
class InterfaceTest : public ClassModelTest {
protected:
    InterfaceTest() : nodeClass(define(SpecDraft(u"T::Node"))), otherClass(define(SpecDraft(u"T::Other").base(u"T::Node"))) {
        root = node();
        root->_setName(sym(u"root"));
        context()._setRootObject(root);
        form = child(root, u"form");
        panel = child(form, u"panel");
        label = child(panel, u"label");
        items = array(form, u"items");
        prototype = node();
        items->setPrototype(prototype);
        protoCaption = child(prototype, u"caption");
        protoRows = array(prototype, u"rows");
        rowsPrototype = node();
        protoRows->setPrototype(rowsPrototype);
        protoCell = child(rowsPrototype, u"cell");
        for (int i = 0; i < 2; ++i) {
            Node row = element(protoRows);
            rowCells.push_back(child(row, u"cell"));
            rows.push_back(row);
        }
        for (int i = 0; i < 3; ++i)
            elements.push_back(element(items));
        captions = {child(elements[0], u"caption"), child(elements[2], u"caption")};
        innerRows = array(elements[0], u"rows");
        Node innerPrototype = node();
        innerRows->setPrototype(innerPrototype);
        innerProtoCell = child(innerPrototype, u"cell");
        child(element(innerRows), u"cell");
        hidden = child(form, u"<hidden>");
    }

    Node node(const Class* cls = nullptr) {
        return Node::make(context(), cls ? cls : &nodeClass);
    }
    Node child(const Ref& parent, const char16_t* name, const Class* cls = nullptr) {
        Node made = node(cls);
        parent->appendChild(made, sym(name), Handle::Id());
        return made;
    }
    Holder array(const Ref& parent, const char16_t* name) {
        Holder holder = Holder::make(context(), &nodeClass);
        parent->appendChild(holder, sym(name), Handle::Id());
        mKeep.push_back(holder);
        return holder;
    }
    Node element(const Holder& holder) {
        Node made = node();
        holder->appendArrayItem(Ref(made), ~std::uint64_t(0));
        return made;
    }

    const Class& nodeClass;
    const Class& otherClass;
    Node root, form, panel, label, prototype, protoCaption, rowsPrototype, protoCell, innerProtoCell, hidden;
    Holder items, protoRows, innerRows;
    std::vector<Node> elements, captions, rows, rowCells;

private:
    std::vector<Ref> mKeep;
};

TEST_F(InterfaceTest, ArrayMembershipOfEveryKindOfNode) {
    struct Case {
        const char* what;
        Ref object;
        bool parts, fragment, solid;
    };
    const Case cases[] = {
        {"normal", panel, false, false, true},
        {"holder outside arrays", items, false, false, false},
        {"prototype", prototype, true, false, false},
        {"inside a prototype", protoCaption, true, false, false},
        {"holder inside a prototype", protoRows, true, false, false},
        {"prototype inside a prototype", rowsPrototype, true, false, false},
        {"element outside every prototype", elements[1], false, false, true},
        {"below such an element", captions[0], false, false, true},
        {"element of an array inside a prototype", rows[0], true, true, false},
        {"below such an element", rowCells[1], true, true, false},
        {"unlinked", node(), false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.object->isArrayParts(), c.parts);
        EXPECT_EQ(c.object->isArrayFragment(), c.fragment);
        EXPECT_EQ(c.object->isSolidNode(), c.solid);
    }
    EXPECT_TRUE(panel->isNormalNode());
    EXPECT_TRUE(items->isArrayHolder());
    EXPECT_TRUE(prototype->isArrayPrototype());
    EXPECT_TRUE(elements[0]->isArrayElement());
}

TEST_F(InterfaceTest, DetailNames) {
    Node unnamed = node();
    const std::string s = serialOf(unnamed);
    panel->_addRootDirectNodeFlag();
    panel->_addClassDirectNodeFlag();
    struct Case {
        Ref object;
        std::string plain, withIds;
    };
    const Case cases[] = {
        {unnamed, "T::Node<" + s + ">", "T::Node<" + s + ">"},
        {panel, "panel", "<" + serialOf(panel) + ">panel!%"},
        {items, "items[]", "<" + serialOf(items) + ">items[]"},
        {prototype, "items[...]*", "<" + serialOf(prototype) + ">items[...]*"},
        {elements[2], "items[2]", "<" + serialOf(elements[2]) + ">items[2]"},
        {protoRows, "rows[]*", "<" + serialOf(protoRows) + ">rows[]*"},
        {rows[1], "rows[1]+", "<" + serialOf(rows[1]) + ">rows[1]+"},
        {rowCells[0], "cell+", "<" + serialOf(rowCells[0]) + ">cell+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(c.object->makeDetailName(false)), c.plain);
        EXPECT_EQ(str(c.object->makeDetailName(true)), c.withIds);
    }
}

TEST_F(InterfaceTest, PathNamesRunFromTheTop) {
    EXPECT_EQ(str(captions[1]->makePathName(false)), "root.form.items[2].caption");
    EXPECT_EQ(str(rowCells[0]->makePathName(false)), "root.form.items[...]*.rows[0]+.cell+");
    EXPECT_EQ(str(label->makePathName(true)),
              "<" + serialOf(root) + ">root.<" + serialOf(form) + ">form.<" + serialOf(panel) + ">panel.<" +
                  serialOf(label) + ">label");
    EXPECT_EQ(str(root->makePathName(false)), "root");
}

TEST_F(InterfaceTest, DefaultHumanReadableText) {
    EXPECT_EQ(str(panel->toHRString()), "(T::Node)'panel'[" + serialOf(panel) + "]");
}

TEST_F(InterfaceTest, WalkingPaths) {
    Log::setLogLevel(LogType::Runtime, LogLevel::Debug);
    struct Case {
        Ref from;
        const char16_t* path;
        Ref expected;
        const char* logged; // the position in the syntax-error entry, or null
    };
    const Case cases[] = {
        {form, u"", form, nullptr},
        {form, u"panel", panel, nullptr},
        {form, u"panel.label", label, nullptr},
        {panel, u"^.items[2].caption", captions[1], nullptr},
        {form, u"items[1]", elements[1], nullptr},
        {form, u"items[5]", Ref(), nullptr},
        {form, u"panel[0]", Ref(), nullptr},
        {form, u"nothing.at.all", Ref(), nullptr},
        {root, u"^", Ref(), nullptr},
        {root, u"^.x", Ref(), nullptr},
        {label, u"//", root, nullptr},
        {label, u"//.form.panel", panel, nullptr},
        {label, u"//form", root, "1,3"},
        {form, u"panel.label c", label, "1,13"},
        {form, u"panel[x]", form, "1,7"},
        {form, u"panel.", panel, "1,7"},
        {form, u"items[-1]", form, "1,7"},
        {form, u"+", form, "1,1"},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        SCOPED_TRACE(path.toStdString());
        CaptureSink sink;
        ScopedSink scoped(&sink);
        const Ref found = c.from->walkObjectTree(string_t(c.path));
        EXPECT_EQ(found.handleId().id(), c.expected.handleId().id());
        const auto entries = sink.find(LogLevel::Debug, LogType::Runtime, QStringLiteral("walkObjectTree"));
        if (!c.logged) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].toStdString(), (QStringLiteral("IJEXObject : walkObjectTree - syntax error '") + path + "' @" + c.logged).toStdString());
    }
}

TEST_F(InterfaceTest, ChildrenLists) {
    EXPECT_EQ(names(form->getChildren(Mode::None)), (std::vector<std::string>{"root.form.panel", "root.form.items[]", "root.form.<hidden>"}));
    EXPECT_EQ(names(form->getChildren(Mode::SkipArrayHolders | Mode::SkipHiddenNames)),
              (std::vector<std::string>{"root.form.panel"}));
    EXPECT_EQ(names(form->getChildren(Mode::WithArrayElements | Mode::SkipHiddenNames)),
              (std::vector<std::string>{"root.form.panel", "root.form.items[]", "root.form.items[0]", "root.form.items[1]", "root.form.items[2]"}));
    EXPECT_EQ(form->getChildrenCount(Mode::WithArrayElements), 6u);
    EXPECT_EQ(names(form->getChildren(std::function<bool(const Ref&)>(), Mode::None)),
              names(form->getChildren(Mode::None)));
    EXPECT_EQ(names(form->getChildren([](const Ref& c) { return c->nodeType() == NodeType::ArrayHolder; }, Mode::None)),
              (std::vector<std::string>{"root.form.items[]"}));

    child(panel, u"special", &otherClass);
    EXPECT_EQ(names(panel->getChildren(qn(u"T::Other"), Mode::None)), (std::vector<std::string>{"root.form.panel.special"}));
    EXPECT_EQ(panel->getChildren(qn(u"T::Node"), Mode::None).size(), 2u);
    EXPECT_TRUE(panel->getChildren(qn(u"T::Unknown"), Mode::None).empty());
}

TEST_F(InterfaceTest, DescendantsArePreOrderWithThisObjectFirst) {
    std::vector<Ref> seen;
    panel->enumDescendant([&](const Ref& o) { seen.push_back(o); }, Mode::None);
    EXPECT_EQ(names(seen), (std::vector<std::string>{"root.form.panel", "root.form.panel.label"}));
    seen.clear();
    label->enumDescendant([&](const Ref& o) { seen.push_back(o); }, Mode::None);
    EXPECT_EQ(names(seen), (std::vector<std::string>{"root.form.panel.label"}));
    seen.clear();
    form->enumDescendant([&](const Ref& o) { seen.push_back(o); }, Mode::WithArrayElements | Mode::SkipArrayHolders);
    EXPECT_EQ(names(seen), (std::vector<std::string>{"root.form", "root.form.panel", "root.form.panel.label", "root.form.items[0]",
                                                     "root.form.items[0].caption", "root.form.items[0].rows[0]",
                                                     "root.form.items[0].rows[0].cell", "root.form.items[1]", "root.form.items[2]",
                                                     "root.form.items[2].caption", "root.form.<hidden>"}));
}

TEST_F(InterfaceTest, ReachingTheRoot) {
    EXPECT_TRUE(root->isConnectedToRoot(false));
    EXPECT_TRUE(label->isConnectedToRoot(false));
    EXPECT_TRUE(captions[1]->isConnectedToRoot(true));
    Node loose = node();
    Node below = child(loose, u"below");
    EXPECT_FALSE(below->isConnectedToRoot(false));
    EXPECT_FALSE(loose->isConnectedToRoot(true));
    form->removeChild(sym(u"panel"));
    EXPECT_FALSE(label->isConnectedToRoot(false));
}

TEST_F(InterfaceTest, PropagationTargets) {
    struct Case {
        const char* what;
        Ref object;
        bool firstOnly;
        bool enumerable;
        std::vector<Ref> expected;
    };
    const std::vector<Case> cases = {
        {"normal outside arrays", panel, false, false, {}},
        {"element outside every prototype", elements[0], false, false, {}},
        {"below such an element", captions[0], false, false, {}},
        {"holder outside prototypes", items, false, true, {elements[0], elements[1], elements[2]}},
        {"prototype", prototype, false, true, {elements[0], elements[1], elements[2]}},
        {"child of the prototype", protoCaption, false, true, {captions[0], captions[1]}},
        {"child of the prototype, first only", protoCaption, true, true, {captions[0]}},
        {"element inside a prototype", rows[0], false, true, {}},
        {"below such an element", rowCells[0], false, true, {}},
        {"holder inside the prototype", protoRows, false, true, {rows[0], rows[1], innerRows}},
        {"nested prototype's child", protoCell, false, true, {rowCells[0], rowCells[1], innerProtoCell}},
        {"nested prototype's child, first only", protoCell, true, true, {rowCells[0], innerProtoCell}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node marker = node();
        std::list<Ref> targets{marker};
        EXPECT_EQ(c.object->isPropagateTargetEnumeable(), c.enumerable);
        EXPECT_EQ(c.object->enumPropagateTarget(targets, c.firstOnly), c.enumerable);
        std::vector<Ref> expected{marker};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(names(targets), names(expected));
    }
}

TEST_F(InterfaceTest, AnElementTwiceInOneArrayIsFatal) {
    std::list<Ref> targets{elements[1]};
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            items->enumPropagateTarget(targets, false);
        },
        "assert\\(false\\) failed");
}

TEST_F(InterfaceTest, SubTypes) {
    BootedActor compat(ContextOptions::CompatMode);
    struct Case {
        const char16_t* name;
        Primitive::Type current, compatible;
    };
    const Case cases[] = {
        {u"", Primitive::Type::String, Primitive::Type::NativeString},
        {u"UString", Primitive::Type::String, Primitive::Type::String},
        {u"NativeString", Primitive::Type::NativeString, Primitive::Type::NativeString},
        {u"Other", Primitive::Type::String, Primitive::Type::NativeString},
        {u"Number", Primitive::Type::Number, Primitive::Type::Number},
        {u"Fixed", Primitive::Type::Fixed, Primitive::Type::Fixed},
        {u"Date", Primitive::Type::Date, Primitive::Type::Date},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(IJEXObject::subType(context(), sym(c.name)), c.current);
        EXPECT_EQ(IJEXObject::subType(compat.context(), sym(c.name)), c.compatible);
    }
    EXPECT_EQ(Node::make(context(), &nodeClass, sym(u"Date"))->subType(), Primitive::Type::Date);
}

TEST_F(InterfaceTest, StaticAndSuperMembers) {
    const Class& base = define(SpecDraft(u"T::Base").method(u"m").property(u"p").staticMethod(u"s").staticProperty(u"sp"));
    const Class& derived = define(SpecDraft(u"T::Derived").base(u"T::Base").method(u"m").property(u"p"));
    const Ref o = object(derived);

    // Seen from the derived class's code: the member as the levels below it define it.
    EXPECT_EQ(o->superMethod(sym(u"m"), derived.spec()).invoke({}, false).toString(), string_t(u"Base"));
    EXPECT_EQ(o->method(sym(u"m"), -1).invoke({}, false).toString(), string_t(u"Derived"));
    EXPECT_EQ(o->superProperty(sym(u"p"), derived.spec()).depth(), base.depth());
    EXPECT_FALSE(o->superMethod(sym(u"m"), base.spec()));
    EXPECT_FALSE(o->superProperty(sym(u"none"), derived.spec()));

    EXPECT_EQ(IJEXObject::staticMethod(context(), qn(u"T::Derived"), sym(u"s"), -1).invoke({}, false).toString(),
              string_t(u"Base.s"));
    EXPECT_EQ(IJEXObject::staticMethod(context(), base.spec(), sym(u"s"), -1).invoke({}, false).toString(),
              string_t(u"Base.s"));
    EXPECT_EQ(IJEXObject::staticProperty(context(), qn(u"T::Base"), sym(u"sp"), -1).get().getInteger(), 7);
    EXPECT_TRUE(IJEXObject::staticProperty(context(), base.spec(), sym(u"sp"), -1));
    EXPECT_FALSE(IJEXObject::staticMethod(context(), qn(u"T::Base"), sym(u"none"), -1));
    EXPECT_THROW(IJEXObject::staticMethod(context(), qn(u"T::Missing"), sym(u"s"), -1), jex_exception);
    try {
        IJEXObject::staticProperty(context(), qn(u"T::Missing"), sym(u"sp"), -1);
        ADD_FAILURE() << "nothing thrown";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e));
    }
}

TEST_F(InterfaceTest, AskingForAMissingMixinPartIsFatal) {
    const ClassSpec& mixin = keep(SpecDraft(u"T::Mix").with(ClassFeature::Mixin));
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            panel->mixinedObject(mixin);
        },
        "assert\\(false\\) failed \\['T::Node / T::Mix' is not mixed\\]");
}

TEST_F(InterfaceTest, TheRootIsHeldForTheActor) {
    EXPECT_EQ(context().rootObjectId().id(), root.handleId().id());
    EXPECT_EQ(context().rootObject().handleId().id(), root.handleId().id());
    const Handle::Id id = root.handleId();
    root.reset();
    context().referenceManager().fullGC(false);
    EXPECT_TRUE(Ref(id));
}

} // namespace
