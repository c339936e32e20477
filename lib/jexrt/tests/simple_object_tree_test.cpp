// The generic script object in the object tree: linking (checks, same-name replacement,
// rules with maximum counts), the removal forms and their hooks, enumeration, array nodes,
// node marks and the tree's diagnostics.

#include "simple_object_support.h"

#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reference_manager.h>

namespace jex::test {
namespace {

using Mode = IJEXObject::EnumChildrenMode;
using ConnectionRule::ChildrenRuleSet;
using ConnectionRule::Condition;
using ConnectionRule::ParentRuleSet;
using ConnectionRule::Rule;

class SimpleObjectTreeTest : public SimpleObjectTest {
protected:
    explicit SimpleObjectTreeTest(ContextOptions options = ContextOptions::None) : SimpleObjectTest(options) {}

    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    const Class& plain() {
        if (const Class* cls = manager().find(qn(u"T::Plain")))
            return *cls;
        return defineTest(SpecDraft(u"T::Plain"));
    }
    Reference::Local<IJEXObject> child(const char16_t* name = u"") { return make(plain(), name); }
    void append(const Reference::Local<IJEXObject>& parent, const Reference::Local<IJEXObject>& c,
                const char16_t* name, Handle::Id before = Handle::Id()) {
        parent->appendChild(c, sym(name), before);
    }
};

template <class Test>
std::string thrownBy(const std::function<void()>& action, Test isExpected) {
    try {
        action();
    } catch (const jex_exception& e) {
        EXPECT_TRUE(isExpected(e)) << e.what();
        return str(e.info()->messageSource());
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

TEST_F(SimpleObjectTreeTest, AppendLinksInOrderAndNamesTheChild) {
    const auto parent = child(u"p");
    const auto a = child(u"old");
    append(parent, a, u"a");
    append(parent, child(), u"b");
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(parent->getChild(sym(u"a")).get(), a.get());
    EXPECT_EQ(a->getParent().get(), parent.get());
    EXPECT_EQ(testObject(a).internalStateFlags(), SimpleObject::ObjectStateFlags::HasParent);
    EXPECT_EQ(journal(), (std::vector<std::string>{"linked:a", "linked:b"}));
    EXPECT_EQ(context().referenceManager().getStrongReferencedCount(a.handleId()), 1u);

    // Nothing to link; no error either.
    parent->appendChild(Reference::Local<IJEXObject>(), sym(u"c"), Handle::Id());
    EXPECT_EQ(parent->getChildrenCount(Mode::None), 2u);
}

TEST_F(SimpleObjectTreeTest, AppendBeforeAnotherChild) {
    const auto parent = child(u"p");
    const auto a = child();
    append(parent, a, u"a");
    append(parent, child(), u"b", a.handleId());
    append(parent, child(), u"c", child().handleId());
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(str(parent->getChild(sym(u"a"))->name().str()), "a");
    EXPECT_EQ(str(parent->getChild(sym(u"c"))->name().str()), "c");
}

TEST_F(SimpleObjectTreeTest, AppendingALinkedChildIsRefused) {
    const auto p1 = child(u"p1");
    const auto p2 = child(u"p2");
    const auto c = child();
    append(p1, c, u"c");
    journal().clear();
    thrownBy([&] { append(p2, c, u"c"); }, exceptions::SYS::is_ObjectAccess_AlreadyAppendedChild);
    EXPECT_EQ(c->getParent().get(), p1.get());
    EXPECT_EQ(p2->getChildrenCount(Mode::None), 0u);
    EXPECT_TRUE(journal().empty());
}

TEST_F(SimpleObjectTreeTest, SameNameReplacesTheOldChildAndSaysSo) {
    const auto parent = child(u"p");
    const auto old = child();
    append(parent, old, u"a");
    append(parent, child(), u"b");
    journal().clear();
    LogRecorder log;
    const auto replacement = child();
    append(parent, replacement, u"a");

    EXPECT_EQ(journal(), (std::vector<std::string>{"unlinking:a", "linked:a"}));
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(parent->getChild(sym(u"a")).get(), replacement.get());
    EXPECT_FALSE(old->getParent());
    const QString text = QStringLiteral("Object : duplicated child name 'p.a'");
    EXPECT_EQ(log.find(LogLevel::Verbose, LogType::ClsLib, text).size(), 1u);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ide, text + QLatin1Char('@')).size(), 1u);
}

class SimpleObjectDebuggingTreeTest : public SimpleObjectTreeTest {
protected:
    SimpleObjectDebuggingTreeTest() : SimpleObjectTreeTest(ContextOptions::DebuggingEnabled) {}
};

TEST_F(SimpleObjectDebuggingTreeTest, DuplicateNameIsLoggedAtDebugLevel) {
    const auto parent = child(u"p");
    append(parent, child(), u"a");
    LogRecorder log;
    append(parent, child(), u"a");
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::ClsLib, QStringLiteral("Object : duplicated child name 'p.a'")).size(),
              1u);
}

// Mended: the same-named child used to be removed before the new child was checked, so a
// refused child still cost the parent its old child. Every check now runs first.
TEST_F(SimpleObjectTreeTest, RefusedChildLeavesTheSameNamedChildInPlace) {
    defineTest(SpecDraft(u"T::Item"));
    defineTest(SpecDraft(u"T::Other"));
    const Class& list = defineTest(SpecDraft(u"T::List").children(ChildrenRuleSet(Condition(), Rule(qn(u"T::Item")))));
    const auto parent = make(list, u"list");
    const auto kept = make(*manager().find(qn(u"T::Item")));
    append(parent, kept, u"a");
    journal().clear();

    const auto other = make(*manager().find(qn(u"T::Other")));
    thrownBy([&] { append(parent, other, u"a"); }, exceptions::SYS::is_ObjectAccess_UnsupportedChildType);
    EXPECT_EQ(parent->getChild(sym(u"a")).get(), kept.get());
    EXPECT_EQ(kept->getParent().get(), parent.get());
    EXPECT_FALSE(other->getParent());
    EXPECT_TRUE(other->name().empty());
    EXPECT_TRUE(journal().empty());
}

TEST_F(SimpleObjectTreeTest, MaximumCountCountsElementsAndSparesTheReplacedChild) {
    const Class& item = defineTest(SpecDraft(u"T::Item"));
    const Class& box = defineTest(SpecDraft(u"T::Box").children(ChildrenRuleSet(Condition(), 2, Rule(qn(u"T::Item")))));
    const auto parent = make(box, u"box");
    append(parent, make(item), u"a");
    append(parent, make(plain()), u"free");
    append(parent, make(item), u"b");

    // Replacing a counted child keeps the count.
    const auto replacement = make(item);
    append(parent, replacement, u"a");
    EXPECT_EQ(parent->getChild(sym(u"a")).get(), replacement.get());

    const std::string refused = thrownBy([&] { append(parent, make(item), u"c"); },
                                         exceptions::SYS::is_ObjectAccess_UnsupportedMultipleObject);
    EXPECT_EQ(refused, str(exceptions::SYS::ObjectAccess_UnsupportedMultipleObject(qn(u"T::Box"),
                                                                                    string_t(u"T::Item"), 3)
                               .info()
                               ->messageSource()));
    EXPECT_FALSE(parent->getChild(sym(u"c")));

    // An array holder counts as its elements.
    const auto empty = make(box, u"box2");
    const auto holder = holderOf(item, u"items");
    for (int i = 0; i < 3; ++i)
        holder->add(make(item));
    thrownBy([&] { append(empty, holder, u"items"); }, exceptions::SYS::is_ObjectAccess_UnsupportedMultipleObject);
    holder->removeArrayItem(0);
    append(empty, holder, u"items");
    thrownBy([&] { append(empty, make(item), u"x"); }, exceptions::SYS::is_ObjectAccess_UnsupportedMultipleObject);
    EXPECT_EQ(testObject(empty).countChildren(item.spec(), Mode::SkipArrayHolders | Mode::WithArrayElements), 2u);
    EXPECT_EQ(testObject(empty).countChildren(item.spec(), Mode::WithArrayElements), 3u);
    EXPECT_EQ(testObject(empty).countChildren(item.spec(), Mode::None), 1u);
}

// The rules' verdict for a class is remembered by the parent's class: a later child of another
// class or node type, or a parent of another node type or class, is asked again.
TEST_F(SimpleObjectTreeTest, ARememberedVerdictHoldsForItsClassesAndNodeTypesOnly) {
    const Class& item = defineTest(SpecDraft(u"T::Item"));
    const Class& other = defineTest(SpecDraft(u"T::Other"));
    defineTest(SpecDraft(u"T::Special"));
    const Class& tray = defineTest(
        SpecDraft(u"T::Tray").children(ChildrenRuleSet(Condition(), Rule(qn(u"T::Item"), ConnectionRule::Type::InstanceOfNonArray))));
    const Class& subTray =
        defineTest(SpecDraft(u"T::SubTray").base(u"T::Tray").children(ChildrenRuleSet(Condition(), Rule(qn(u"T::Special")))));
    const Class& shelf = defineTest(SpecDraft(u"T::Shelf").children(ChildrenRuleSet(Condition::isArray(), Rule(qn(u"T::Item")))));
    const auto refused = [&](const Reference::Local<IJEXObject>& parent, const Reference::Local<IJEXObject>& c) {
        thrownBy([&] { append(parent, c, u"c"); }, exceptions::SYS::is_ObjectAccess_UnsupportedChildType);
        EXPECT_FALSE(c->getParent());
    };

    const auto trayObject = make(tray);
    append(trayObject, make(item), u"a");
    append(trayObject, make(item), u"b");
    refused(trayObject, holderOf(item));
    refused(trayObject, make(other));
    refused(make(subTray), make(item));

    // The set for array nodes alone: a plain shelf takes anything, its array element only items.
    append(make(shelf), make(other), u"a");
    const auto shelves = holderOf(shelf);
    const auto element = make(shelf);
    shelves->add(element);
    refused(element, make(other));
    append(element, make(item), u"a");
}

TEST_F(SimpleObjectTreeTest, ParentRules) {
    defineTest(SpecDraft(u"T::Form"));
    const Class& picky = defineTest(SpecDraft(u"T::Picky").parents(ParentRuleSet(Condition(), Rule(qn(u"T::Form")))));
    const Class& lenient = defineTest(SpecDraft(u"T::Lenient")
                                          .parents(ParentRuleSet(Condition(), Rule(qn(u"T::Form"))))
                                          .with(ClassFeature::LenientParentRules));
    const auto form = make(*manager().find(qn(u"T::Form")));
    const auto other = child(u"other");
    append(form, make(picky), u"ok");
    thrownBy([&] { append(other, make(picky), u"no"); }, exceptions::SYS::is_ObjectAccess_UnsupportedChildType);
    EXPECT_FALSE(other->getChild(sym(u"no")));
    append(other, make(lenient), u"fine");
    EXPECT_TRUE(other->getChild(sym(u"fine")));
}

TEST_F(SimpleObjectTreeTest, RemovalForms) {
    const auto parent = child(u"p");
    for (const char16_t* name : {u"a", u"b", u"c", u"d"})
        append(parent, child(), name);
    const auto c = parent->getChild(sym(u"c"));
    journal().clear();

    EXPECT_FALSE(parent->removeChild(symbol_t()));
    EXPECT_FALSE(parent->removeChild(sym(u"zz")));
    EXPECT_FALSE(parent->removeChild(Handle::Id()));
    EXPECT_FALSE(parent->removeChild(child().handleId()));
    EXPECT_TRUE(journal().empty());

    EXPECT_TRUE(parent->removeChild(sym(u"b")));
    EXPECT_TRUE(parent->removeChild(c.handleId()));
    EXPECT_FALSE(parent->removeChild(c.handleId()));
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a", "d"}));
    EXPECT_FALSE(c->getParent());
    EXPECT_EQ(c->getLatestParentIfAvailable().get(), parent.get());
    EXPECT_EQ(context().referenceManager().getStrongReferencedCount(c.handleId()), 0u);

    parent->removeAllChildren();
    EXPECT_EQ(journal(), (std::vector<std::string>{"unlinking:b", "unlinking:c", "unlinking:d", "unlinking:a"}));
    EXPECT_EQ(parent->getChildrenCount(Mode::None), 0u);
}

// The link to the parent is one weak reference on the parent: it stays after an unlink (the
// latest parent), moves to a new parent, and goes with the child; a parent that is gone leaves
// no latest parent. Objects give their whole handle, with their manager.
TEST_F(SimpleObjectTreeTest, TheParentLinkIsOneWeakReferenceUntilTheChildGoes) {
    ReferenceManager& references = context().referenceManager();
    auto p1 = child(u"p1");
    const auto p2 = child(u"p2");
    auto c = child();
    EXPECT_EQ(c.handleId().tag(), references.id());
    EXPECT_EQ(c->handleId().tag().tag(), &references);

    append(p1, c, u"c");
    EXPECT_EQ(references.getWeakReferencedCount(p1.handleId()), 1u);
    EXPECT_EQ(c->getParent().get(), p1.get());
    EXPECT_EQ(c->getParent().handleId().tag().tag(), &references);
    ASSERT_TRUE(p1->removeChild(c.handleId()));
    EXPECT_FALSE(c->getParent());
    EXPECT_EQ(c->getLatestParentIfAvailable().get(), p1.get());
    EXPECT_EQ(references.getWeakReferencedCount(p1.handleId()), 1u) << "the latest parent is still named";

    append(p2, c, u"c");
    EXPECT_EQ(references.getWeakReferencedCount(p1.handleId()), 0u);
    EXPECT_EQ(references.getWeakReferencedCount(p2.handleId()), 1u);
    EXPECT_EQ(c->getParent().get(), p2.get());
    ASSERT_TRUE(p2->removeChild(c.handleId()));
    c.reset();
    references.fullGC(false);
    EXPECT_EQ(references.getWeakReferencedCount(p2.handleId()), 0u) << "the collected child gave its link back";

    c = child();
    append(p1, c, u"c");
    ASSERT_TRUE(p1->removeChild(c.handleId()));
    const Handle::Id gone = p1.handleId();
    p1.reset();
    references.fullGC(false);
    ASSERT_FALSE(references.isValidHandle(gone));
    EXPECT_FALSE(c->getLatestParentIfAvailable());
    EXPECT_FALSE(c->getParent());
}

// A child is found wherever it stands (front, back, middle of an odd or even count), and the
// others keep their order.
TEST_F(SimpleObjectTreeTest, RemovalsAtEveryPlaceLeaveTheOthersInOrder) {
    const std::vector<std::vector<std::string>> orders = {
        {"d", "a", "g", "c", "e", "b", "f"}, {"g", "f", "e", "d", "c", "b", "a"}, {"a", "b", "c", "d", "e", "f", "g"},
        {"c", "e", "b", "f", "a", "g", "d"}, {"f", "b", "e", "c", "d", "a", "g"}};
    for (const std::vector<std::string>& order : orders) {
        for (const std::size_t count : {std::size_t(7), std::size_t(6)}) {
            const auto parent = child(u"p");
            std::vector<std::string> left;
            std::vector<Reference::Local<IJEXObject>> made;
            for (std::size_t i = 0; i < count; ++i) {
                left.push_back(std::string(1, char('a' + i)));
                made.push_back(child());
                parent->appendChild(made.back(), symbol_t(string_t(QString::fromStdString(left.back()))), Handle::Id());
            }
            for (const std::string& name : order) {
                const std::size_t at = std::size_t(name[0] - 'a');
                if (at >= count)
                    continue;
                EXPECT_TRUE(parent->removeChild(made[at].handleId())) << name;
                left.erase(std::find(left.begin(), left.end(), name));
                EXPECT_EQ(childNames(parent), left) << "after " << name << " of " << count;
            }
        }
    }
}

// The place of the child to insert before is searched from both ends: each place of a long
// list, the first and the last among them, takes the new child right before it.
TEST_F(SimpleObjectTreeTest, InsertionsBeforeEveryPlaceLandThere) {
    constexpr std::size_t kCount = 7;
    for (std::size_t place = 0; place < kCount; ++place) {
        const auto parent = child(u"p");
        std::vector<std::string> expected;
        std::vector<Reference::Local<IJEXObject>> made;
        for (std::size_t i = 0; i < kCount; ++i) {
            expected.push_back(std::string(1, char('a' + i)));
            made.push_back(child());
            parent->appendChild(made.back(), symbol_t(string_t(QString::fromStdString(expected.back()))), Handle::Id());
        }
        append(parent, child(), u"new", made[place].handleId());
        expected.insert(expected.begin() + std::ptrdiff_t(place), "new");
        EXPECT_EQ(childNames(parent), expected) << "before " << place;
        EXPECT_EQ(str(parent->getChild(sym(u"new"))->name().str()), "new");
        EXPECT_EQ(parent->getChild(sym(u"g")).get(), made.back().get());
    }
}

TEST_F(SimpleObjectTreeTest, RemovalDropsTheObserversOfTheRemovedChildOnly) {
    const Class& valued = defineTest(SpecDraft(u"T::Valued").property(u"value"));
    PropertyValueObserver& observer = context().pvo();
    const auto watch = [&observer](const Reference::Local<IJEXObject>& object) {
        return observer.addChangeHandler(reflect::Key(object, sym(u"value")),
                                         [](ActorContext&, const Reference::Local<IJEXObject>&, const Variant&,
                                            const Variant&) {});
    };
    struct Case {
        const char* name;
        std::function<void(const Reference::Local<IJEXObject>& parent, const Reference::Local<IJEXObject>& c)> remove;
    };
    const std::vector<Case> cases = {
        {"by name", [](const auto& parent, const auto&) { parent->removeChild(sym(u"c")); }},
        {"by handle", [](const auto& parent, const auto& c) { parent->removeChild(c.handleId()); }},
        {"all children", [](const auto& parent, const auto&) { parent->removeAllChildren(); }},
        {"replaced by name", [&](const auto& parent, const auto&) { append(parent, make(valued), u"c"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parent = make(valued, u"p");
        const auto removed = make(valued);
        append(parent, removed, u"c");
        ASSERT_FALSE(watch(parent).empty());
        ASSERT_FALSE(watch(removed).empty());
        ASSERT_FALSE(watch(removed).empty()) << "a second handler on the same property";
        ASSERT_EQ(observer.changeHandlerCount(), 3u);

        c.remove(parent, removed);
        EXPECT_FALSE(removed->getParent());
        EXPECT_EQ(observer.changeHandlerCount(), 1u) << "the parent's handler stays";
        EXPECT_TRUE(observer.isChangeHandlerTarget(reflect::Key(parent, sym(u"value"))));
        observer.removeObserver(parent.handleId());
    }
}

TEST_F(SimpleObjectTreeTest, RemoveForTheScriptMethodTakesOnlyTargets) {
    const auto parent = child(u"p");
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e"}) {
        const auto c = child();
        testObject(c).deletable = name[0] == u'b' || name[0] == u'd' || name[0] == u'e';
        append(parent, c, name);
    }
    journal().clear();
    testObject(parent).removeAllChildrenForJEXMethod();
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(journal(), (std::vector<std::string>{"unlinking:e", "unlinking:d", "unlinking:b"}));
}

TEST_F(SimpleObjectTreeTest, UnlinkingReachesEveryDescendantOnce) {
    const auto parent = child(u"p");
    const auto c = child();
    const auto d1 = child();
    const auto d2 = child();
    append(parent, c, u"c");
    append(c, d1, u"d1");
    append(d1, d2, u"d2");
    EXPECT_TRUE(parent->removeChild(sym(u"c")));
    EXPECT_EQ(testObject(c).leavingTree, 2);
    EXPECT_EQ(testObject(d1).leavingTree, 1);
    EXPECT_EQ(testObject(d2).leavingTree, 1);
    // The subtree stays together.
    EXPECT_EQ(d2->getParent().get(), d1.get());
}

TEST_F(SimpleObjectTreeTest, ExceptionOfOnUnlinkingIsLoggedAndTheRemovalGoesOn) {
    const auto parent = child(u"p");
    const auto c = child();
    testObject(c).throwOnUnlinking = true;
    append(parent, c, u"c");
    LogRecorder log;
    EXPECT_TRUE(parent->removeChild(sym(u"c")));
    EXPECT_FALSE(c->getParent());
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("Object : Ignored exception")).size(), 1u);
}

TEST_F(SimpleObjectTreeTest, UnnamedAndHiddenChildren) {
    const auto parent = child(u"p");
    append(parent, child(), u"");
    append(parent, child(), u"");
    append(parent, child(), u"<hidden>");
    append(parent, child(), u"shown");
    testObject(parent)._rebuildChildrenMap();
    EXPECT_EQ(parent->getChildrenCount(Mode::None), 4u);
    EXPECT_EQ(parent->getChildrenCount(Mode::SkipHiddenNames), 3u);
    EXPECT_FALSE(parent->getChild(symbol_t()));
    EXPECT_TRUE(parent->getChild(sym(u"<hidden>")));
}

TEST_F(SimpleObjectTreeTest, EnumerationOfArrays) {
    const auto parent = child(u"p");
    const auto holder = holderOf(plain(), u"items");
    const auto prototype = child();
    holder->setPrototype(prototype);
    holder->add(child());
    holder->add(child());
    append(parent, child(), u"a");
    append(parent, holder, u"items");
    append(parent, prototype, u"proto");

    EXPECT_EQ(parent->getChildrenCount(Mode::None), 2u);
    EXPECT_EQ(parent->getChildrenCount(Mode::WithArrayElements), 4u);
    EXPECT_EQ(parent->getChildrenCount(Mode::WithArrayElements | Mode::SkipArrayHolders), 3u);
    std::vector<NodeType> kinds;
    for (const auto& c : parent->getChildren(Mode::WithArrayElements | Mode::SkipArrayHolders))
        kinds.push_back(c->nodeType());
    EXPECT_EQ(kinds, (std::vector<NodeType>{NodeType::Normal, NodeType::ArrayElement, NodeType::ArrayElement}));
    EXPECT_EQ(testObject(parent).countChildren(plain().spec(), Mode::WithArrayElements), 4u);
}

TEST_F(SimpleObjectTreeTest, SwitchingIntoArrayNodes) {
    const auto holder = holderOf(plain());
    const auto prototype = child();
    const auto element = child();
    holder->setPrototype(prototype);
    holder->add(child());
    holder->add(element);

    EXPECT_EQ(prototype->nodeType(), NodeType::ArrayPrototype);
    EXPECT_EQ(element->nodeType(), NodeType::ArrayElement);
    EXPECT_EQ(testObject(element).internalStateFlags(), SimpleObject::ObjectStateFlags::HasArrayHolder);
    EXPECT_EQ(element->getArrayHolder().get(), holder.get());
    EXPECT_EQ(element->getArrayHolderId(), holder.handleId());
    EXPECT_EQ(element->getArrayElementIndex(), 1);
    EXPECT_EQ(prototype->getArrayElementIndex(), -1);
    EXPECT_EQ(child()->getArrayElementIndex(), -1);
    EXPECT_FALSE(child()->getArrayHolder());

    journal().clear();
    testObject(element).unlinkFromParent();
    EXPECT_EQ(journal(), (std::vector<std::string>{"removeArrayItem:1"}));

    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            testObject(element)._switchToArrayElement(holder->holder());
        },
        "assert\\(!mArrayHolder\\) failed");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            testObject(child())._switchToArrayPrototype(Reference::Local<IJEXArrayHolder>());
        },
        "assert\\(newHolder\\) failed");
}

TEST_F(SimpleObjectTreeTest, UnlinkingAPrototypeRemovesItsHolder) {
    const auto parent = child(u"p");
    const auto holder = holderOf(plain());
    const auto prototype = child();
    holder->setPrototype(prototype);
    append(parent, holder, u"items");
    // A prototype is linked under the holder's parent by the array machinery.
    prototype->_setParent(parent);
    testObject(prototype).unlinkFromParent();
    EXPECT_FALSE(parent->getChild(sym(u"items")));
}

TEST_F(SimpleObjectTreeTest, PrototypeChangesReachEveryElement) {
    const Class& cls = defineTest(SpecDraft(u"T::Copyable").with(ClassFeature::Cloneable));
    const auto holder = holderOf(cls, u"items");
    const auto prototype = make(cls);
    holder->setPrototype(prototype);
    const auto e0 = make(cls);
    const auto e1 = make(cls);
    holder->add(e0);
    holder->add(e1);

    const auto label = make(cls);
    append(prototype, label, u"label");
    for (const auto& element : {e0, e1}) {
        const auto copy = element->getChild(sym(u"label"));
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), label.get());
        EXPECT_EQ(copy->getParent().get(), element.get());
    }

    // The marks follow to the copies; the root mark only to the first element's.
    label->_addClassDirectNodeFlag();
    label->_addRootDirectNodeFlag();
    EXPECT_TRUE(e0->getChild(sym(u"label"))->isClassDirectNode());
    EXPECT_TRUE(e1->getChild(sym(u"label"))->isClassDirectNode());
    EXPECT_TRUE(e0->getChild(sym(u"label"))->isRootDirectNode());
    EXPECT_FALSE(e1->getChild(sym(u"label"))->isRootDirectNode());

    EXPECT_TRUE(prototype->removeChild(sym(u"label")));
    EXPECT_FALSE(e0->getChild(sym(u"label")));
    EXPECT_FALSE(e1->getChild(sym(u"label")));
    // Nothing left to remove anywhere.
    EXPECT_FALSE(prototype->removeChild(sym(u"label")));
}

TEST_F(SimpleObjectTreeTest, NodeMarksShowInPathNames) {
    const auto parent = child(u"p");
    const auto c = child();
    append(parent, c, u"c");
    c->_addRootDirectNodeFlag();
    c->_addClassDirectNodeFlag();
    EXPECT_TRUE(c->isRootDirectNode());
    EXPECT_TRUE(c->isClassDirectNode());
    EXPECT_TRUE(str(c->makeDetailName(true)).find("c!%") != std::string::npos);
    EXPECT_EQ(str(c->makePathName(false)), "p.c");
}

TEST_F(SimpleObjectTreeTest, LinkInvariantsAreFatal) {
    const auto parent = child(u"p");
    const auto c = child();
    append(parent, c, u"c");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            c->_setName(sym(u"other"));
        },
        "assert\\(!linked\\(\\)\\) failed");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            c->validateLinkeableParent(parent);
        },
        "assert\\(!flagged\\(mStateFlags&ObjectStateFlags::HasParent\\)\\) failed \\[Object : invalid state 'N' "
        "@onAfterLinking : T::Plain\\]");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            child()->onLinked();
        },
        "assert\\(flagged\\(mStateFlags&ObjectStateFlags::HasParent\\)\\) failed");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            child()->validateLinkeableParent(Reference::Local<IJEXObject>());
        },
        "assert\\(newParent\\) failed");
}

TEST_F(SimpleObjectTreeTest, UnlinkingWithoutParentWarns) {
    LogRecorder log;
    child()->onUnlinking();
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("Object : invalid state flag '0' @onUnlinking : T::Plain"))
                  .size(),
              1u);
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Runtime, QStringLiteral("Object : invalid state : no parent")).size(),
              1u);
}

} // namespace
} // namespace jex::test
