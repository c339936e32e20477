// The generic object keeps its answer to "inside an array prototype?" between tree changes;
// after every change it must still agree with the walk up the tree.

#include "simple_object_support.h"

#include <jexrt/objects/builtin_class_object.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace jex::test {
namespace {

class SimpleObjectArrayParts : public ClassModelTest {
protected:
    SimpleObjectArrayParts() : base(&manager().get(SimpleObject::spec())) {}

    Reference::Local<IJEXObject> make(const char16_t* name) { return base->allocate(sym(name), symbol_t()); }
    Reference::Local<TestHolder> holderOf(const char16_t* name) {
        Reference::Local<TestHolder> holder = Reference::Local<TestHolder>::make(context(), *base);
        holder->_setName(sym(name));
        return holder;
    }

    const Class* base = nullptr;

    // The kept answer, checked against the walk that every object can make.
    static bool inside(const Reference::Local<IJEXObject>& object) {
        const bool kept = object->isArrayParts();
        EXPECT_EQ(kept, object->IJEXObject::isArrayParts()) << str(object->name().str());
        // Asked twice: the second answer comes from what was kept.
        EXPECT_EQ(object->isArrayParts(), kept);
        return kept;
    }
};

TEST_F(SimpleObjectArrayParts, FollowsLinksMadeAndUndoneAboveTheObject) {
    const Reference::Local<TestHolder> holder = holderOf(u"list");
    const Reference::Local<IJEXObject> prototype = make(u"proto");
    holder->setPrototype(prototype);
    const Reference::Local<IJEXObject> top = make(u"top");
    const Reference::Local<IJEXObject> middle = make(u"middle");
    const Reference::Local<IJEXObject> leaf = make(u"leaf");
    top->appendChild(middle, sym(u"middle"), Handle::Id());
    middle->appendChild(leaf, sym(u"leaf"), Handle::Id());

    EXPECT_TRUE(inside(prototype));
    EXPECT_FALSE(inside(leaf));
    EXPECT_FALSE(inside(middle));

    // The subtree moves under the prototype: the leaf's own link did not change.
    prototype->appendChild(top, sym(u"top"), Handle::Id());
    EXPECT_TRUE(inside(leaf));
    EXPECT_TRUE(inside(top));

    ASSERT_TRUE(prototype->removeChild(sym(u"top")));
    EXPECT_FALSE(inside(leaf));

    middle->removeChild(sym(u"leaf"));
    prototype->appendChild(leaf, sym(u"leaf"), Handle::Id());
    EXPECT_TRUE(inside(leaf));
    EXPECT_FALSE(inside(middle));
}

// The test holder is no generic object: its link changes are not tracked, so answers that
// depend on it are walked every time.
TEST_F(SimpleObjectArrayParts, ElementsOfAnUntrackedHolderFollowTheHoldersLinks) {
    const Reference::Local<TestHolder> outer = holderOf(u"outer");
    const Reference::Local<IJEXObject> prototype = make(u"proto");
    outer->setPrototype(prototype);

    const Reference::Local<TestHolder> inner = holderOf(u"inner");
    const Reference::Local<IJEXObject> element = make(u"element");
    inner->add(element);
    const Reference::Local<IJEXObject> below = make(u"below");
    element->appendChild(below, sym(u"below"), Handle::Id());

    EXPECT_TRUE(element->isArrayElement());
    EXPECT_FALSE(inside(element));
    EXPECT_FALSE(inside(below));

    inner->_setParent(prototype);
    EXPECT_TRUE(inside(element));
    EXPECT_TRUE(inside(below));

    inner->_setParent({});
    EXPECT_FALSE(inside(element));
    EXPECT_FALSE(inside(below));
}

TEST_F(SimpleObjectArrayParts, AnObjectThatBecomesAPrototypeTakesItsChildrenAlong) {
    const Reference::Local<IJEXObject> future = make(u"future");
    const Reference::Local<IJEXObject> child = make(u"child");
    future->appendChild(child, sym(u"child"), Handle::Id());
    EXPECT_FALSE(inside(child));

    const Reference::Local<TestHolder> holder = holderOf(u"list");
    holder->setPrototype(future);
    EXPECT_TRUE(inside(child));
}

// Links and unlinks that change no answer keep the tree's generation, so that what objects
// and name sites kept stays; those that change one move it. Every answer agrees with the walk.
TEST_F(SimpleObjectArrayParts, OnlyLinksThatChangeAnAnswerMoveTheGeneration) {
    const Reference::Local<TestHolder> holder = holderOf(u"list");
    const Reference::Local<IJEXObject> prototype = make(u"proto");
    holder->setPrototype(prototype);
    const Reference::Local<IJEXObject> top = make(u"top");
    const Reference::Local<IJEXObject> middle = make(u"middle");
    top->appendChild(middle, sym(u"middle"), Handle::Id());
    const Reference::Local<IJEXObject> inPrototype = make(u"inside");
    prototype->appendChild(inPrototype, sym(u"inside"), Handle::Id());

    struct Step {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    const Reference::Local<IJEXObject> leaf = make(u"leaf");
    const Reference::Local<IJEXObject> branch = make(u"branch");
    const Reference::Local<IJEXObject> twig = make(u"twig");
    branch->appendChild(twig, sym(u"twig"), Handle::Id());
    const std::vector<Step> steps = {
        {"a leaf linked below plain objects", [&] { middle->appendChild(leaf, sym(u"leaf"), Handle::Id()); }, false},
        {"a leaf unlinked from plain objects", [&] { middle->removeChild(sym(u"leaf")); }, false},
        {"a subtree linked below plain objects", [&] { middle->appendChild(branch, sym(u"branch"), Handle::Id()); },
         false},
        {"a subtree unlinked from plain objects", [&] { middle->removeChild(sym(u"branch")); }, false},
        {"a leaf linked below a prototype", [&] { prototype->appendChild(leaf, sym(u"leaf"), Handle::Id()); }, true},
        {"a leaf unlinked from a prototype", [&] { prototype->removeChild(sym(u"leaf")); }, true},
        {"a subtree linked deep inside a prototype",
         [&] { inPrototype->appendChild(branch, sym(u"branch"), Handle::Id()); }, true},
        {"a subtree unlinked from inside a prototype", [&] { inPrototype->removeChild(sym(u"branch")); }, true},
    };
    const std::vector<Reference::Local<IJEXObject>> all = {top, middle, inPrototype, leaf, branch, twig};
    for (const Step& step : steps) {
        // Every answer kept first, so that a stale one would show.
        for (const Reference::Local<IJEXObject>& object : all)
            inside(object);
        const std::uint64_t before = SimpleObject::treeGeneration();
        step.change();
        EXPECT_EQ(SimpleObject::treeGeneration() != before, step.moves) << step.what;
        for (const Reference::Local<IJEXObject>& object : all)
            inside(object);
    }
    EXPECT_FALSE(inside(twig));
    prototype->appendChild(branch, sym(u"branch"), Handle::Id());
    EXPECT_TRUE(inside(twig));
    EXPECT_TRUE(inside(branch));
}

} // namespace
} // namespace jex::test
