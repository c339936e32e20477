#include "core_classes_support.h"
#include "dump_reader.h"
#include "support/log_capture.h"

#include <jexrt/objects/builtin_array_holder_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/core_dump.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>

#include <QBuffer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace jex;
using namespace jex::test;
using jex::objects::builtin::ArrayHolderObject;
using jex::objects::builtin::SimpleObject;

namespace {

constexpr std::uint64_t kAtEnd = ~std::uint64_t(0);
using Mode = IJEXObject::EnumChildrenMode;

// What the elements' tree hooks saw, as "linked <index>" / "unlinking <index>". Shared with
// the objects, since the actor's shut-down still runs their hooks after the fixture's end.
struct Journal {
    std::vector<std::string> calls;
    bool failUnlinking = false;
};

// A generic object that reports its tree hooks.
class Item : public SimpleObject {
public:
    Item(ActorContext& context, const Class& cls, const symbol_t& subType, std::shared_ptr<Journal> journal)
        : SimpleObject(context, cls, subType), mJournal(std::move(journal)) {}

protected:
    void onLinked() override {
        SimpleObject::onLinked();
        record("linked");
    }
    void onUnlinking() override {
        SimpleObject::onUnlinking();
        record("unlinking");
        if (mJournal && mJournal->failUnlinking)
            throw exceptions::SYS::General_UnknownError();
    }

private:
    void record(const char* what) {
        if (mJournal)
            mJournal->calls.push_back(std::string(what) + " " + std::to_string(getArrayElementIndex()));
    }
    std::shared_ptr<Journal> mJournal;
};

const ClassSpec& keepSpec(const SpecDraft& draft) {
    static std::deque<ClassSpec> specs;
    return specs.emplace_back(draft.build());
}

// A class whose prototypes answer "length" (the element count, or a fixed wrong count) and
// whose objects have the method "ping", optionally only under parents of one class. Abstract
// and mixin classes get no factory.
const Class& registerElementClass(ActorContext& context, const char16_t* name,
                                  ClassFeature features = ClassFeature::Cloneable,
                                  const char16_t* base = u"__builtin::__Object",
                                  std::shared_ptr<Journal> journal = nullptr,
                                  long long wrongLength = -1, const char16_t* parentClass = nullptr) {
    SpecDraft draft(name);
    if (parentClass)
        draft.parents(ConnectionRule::ParentRuleSet(ConnectionRule::Condition(), ConnectionRule::Rule(qn(parentClass))));
    draft.with(features)
        .property(u"length", TypeInfo::Integer(),
                  PropertyModifier::Readable | PropertyModifier::EnableIfArrayPrototype)
        .method(u"ping");
    if (base)
        draft.base(base);
    const ClassSpec& spec = keepSpec(draft);
    std::unique_ptr<Class> cls;
    if (flagged(features & ClassFeature::Mixin)) {
        cls = Class::makeMixin(context, spec, [](IJEXObject&) { return nullptr; }, {});
    } else if (flagged(features & ClassFeature::Abstract)) {
        cls = Class::make(context, spec, {}, {});
    } else {
        cls = Class::make(
            context, spec,
            [journal](ActorContext& c, const Class& k, const symbol_t& subType) {
                return Reference::Local<IJEXObject>(Reference::Local<Item>::make(c, k, subType, journal));
            },
            {});
    }
    cls->registerMemberProperty(
        sym(u"length"), ApiVersion(),
        [wrongLength](IJEXObject* target) {
            const auto size = static_cast<long long>(target->getArrayHolder()->getArraySize());
            return Variant(Primitive::Integer(wrongLength < 0 ? size : wrongLength));
        },
        {}, TypeInfo::Unspecified(), NodeType::ArrayPrototype);
    cls->registerMemberMethod(
        sym(u"ping"), ApiVersion(), [](IJEXObject*, std::vector<Variant>&&) { return Variant(); }, NodeType::Normal);
    return context.classManager().registerClass(std::move(cls), false);
}

SimpleObject& simple(const Reference::Local<IJEXObject>& object) { return dynamic_cast<SimpleObject&>(*object); }

class ArrayHolder : public ClassModelTest {
protected:
    ArrayHolder() {
        item = &registerElementClass(context(), u"Test::Item", ClassFeature::Cloneable, u"__builtin::__Object",
                                     journalPtr);
        other = &registerElementClass(context(), u"Test::Other");
    }

    Reference::Local<IJEXArrayHolder> array(std::uint64_t count, const symbol_t& subType = symbol_t()) {
        return item->instantiationArray(count, subType, false);
    }
    Reference::Local<IJEXObject> newItem(const Class& cls, const symbol_t& subType = symbol_t()) {
        return cls.instantiation({}, symbol_t(), subType, false);
    }
    // A parent of the array, with the array linked under "items".
    Reference::Local<IJEXObject> linkUnderParent(const Reference::Local<IJEXArrayHolder>& holder) {
        Reference::Local<IJEXObject> parent = newItem(*other);
        parent->appendChild(holder, sym(u"items"), Handle::Id());
        return parent;
    }
    static std::vector<Handle::Id> elementIds(IJEXArrayHolder& holder) {
        std::vector<Handle::Id> ids;
        for (std::uint64_t i = 0; i < holder.getArraySize(); ++i)
            ids.push_back(holder.getArrayItemAt(i).handleId());
        return ids;
    }

    std::shared_ptr<Journal> journalPtr = std::make_shared<Journal>();
    Journal& journal = *journalPtr;
    const Class* item = nullptr;
    const Class* other = nullptr;
};

// --- making ---

TEST_F(ArrayHolder, InstantiationBindsPrototypeAndElementsToTheHolder) {
    const Reference::Local<IJEXArrayHolder> holder = array(3);
    ASSERT_TRUE(holder);
    EXPECT_NE(dynamic_cast<ArrayHolderObject*>(holder.get()), nullptr);
    EXPECT_EQ(holder->nodeType(), NodeType::ArrayHolder);
    EXPECT_EQ(&holder->cls(), item) << "a holder reports its elements' class";
    ASSERT_EQ(holder->getArraySize(), 3u);

    const Reference::Local<IJEXObject> prototype = holder->getArrayPrototype();
    ASSERT_TRUE(prototype);
    EXPECT_EQ(prototype->nodeType(), NodeType::ArrayPrototype);
    EXPECT_EQ(prototype->getArrayHolderId(), holder.handleId());
    EXPECT_EQ(holder->getArrayPrototypeId(), prototype.handleId());

    const std::vector<Handle::Id> ids = holder->getArrayElementIdList();
    ASSERT_EQ(ids.size(), 3u);
    for (std::uint64_t i = 0; i < 3; ++i) {
        const Reference::Local<IJEXObject> element = holder->getArrayItemAt(i);
        ASSERT_TRUE(element);
        EXPECT_EQ(element.handleId(), ids[i]);
        EXPECT_EQ(&element->cls(), item);
        EXPECT_EQ(element->nodeType(), NodeType::ArrayElement);
        EXPECT_EQ(element->getArrayHolderId(), holder.handleId());
        EXPECT_EQ(element->getArrayElementIndex(), std::int64_t(i));
        EXPECT_EQ(holder->arrayElementIndexOf(element.handleId()), std::int64_t(i));
        EXPECT_TRUE(element->name().empty());
    }
    EXPECT_EQ(holder->arrayElementIndexOf(prototype.handleId()), -1);
    EXPECT_EQ(holder->arrayElementIndexOf(holder.handleId()), -1);
    EXPECT_EQ(holder->arrayElementIndexOf(Handle::Id()), -1);

    // A holder is never an element itself.
    EXPECT_FALSE(holder->getArrayHolder());
    EXPECT_TRUE(holder->getArrayHolderId().empty());
    EXPECT_EQ(holder->getArrayElementIndex(), -1);
    EXPECT_TRUE(holder->isDeleteChildrenMethodTarget());
}

TEST_F(ArrayHolder, InstantiationOfNothingGivesAnEmptyArrayWithAPrototype) {
    const Reference::Local<IJEXArrayHolder> holder = array(0);
    EXPECT_EQ(holder->getArraySize(), 0u);
    EXPECT_TRUE(holder->getArrayElementIdList().empty());
    EXPECT_TRUE(holder->getArrayPrototype());
}

TEST_F(ArrayHolder, ClassesThatCannotBeArraysAreRefused) {
    registerElementClass(context(), u"Test::Abstract", ClassFeature::Cloneable | ClassFeature::Abstract);
    registerElementClass(context(), u"Test::Indirect", ClassFeature::Cloneable | ClassFeature::Indirect);
    registerElementClass(context(), u"Test::Plain", ClassFeature::None);
    registerElementClass(context(), u"Test::Foreign", ClassFeature::Cloneable, nullptr);
    struct Case {
        const char16_t* cls;
        bool allowIndirect;
        bool (*expected)(const jex_exception&);
    };
    const Case cases[] = {
        {u"Test::Abstract", false, exceptions::SYS::is_ClassAccess_AbstractClassInstanciation},
        {u"Test::Indirect", false, exceptions::SYS::is_ClassAccess_IndirectClassInstanciation},
        // The prototype itself is made without the indirect permission.
        {u"Test::Indirect", true, exceptions::SYS::is_ClassAccess_IndirectClassInstanciation},
        {u"Test::Plain", false, exceptions::SYS::is_ObjectAccess_NonArrayableObject},
        {u"Test::Foreign", false, exceptions::SYS::is_ObjectAccess_NonArrayableObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.cls) + (c.allowIndirect ? " (indirect allowed)" : ""));
        try {
            (void)manager().get(qn(c.cls)).instantiationArray(2, symbol_t(), c.allowIndirect);
            ADD_FAILURE() << "no exception";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(c.expected(e)) << e.what();
        }
    }
}

TEST_F(ArrayHolder, TheSubTypeReachesPrototypeAndElements) {
    const Reference::Local<IJEXArrayHolder> holder = array(1, sym(u"Number"));
    EXPECT_EQ(str(holder->rawSubType().str()), "Number");
    EXPECT_EQ(holder->subType(), Primitive::Type::Number);
    EXPECT_EQ(str(holder->getArrayItemAt(0)->rawSubType().str()), "Number");
}

using ArrayHolderDeath = ArrayHolder;

TEST_F(ArrayHolderDeath, ALengthThatDoesNotReadBackTheCountIsABrokenInvariant) {
    const Class& liar = registerElementClass(context(), u"Test::Liar", ClassFeature::Cloneable,
                                             u"__builtin::__Object", nullptr, 99);
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            (void)liar.instantiationArray(2, symbol_t(), false);
        },
        "assert\\(count &&");
}

TEST_F(ArrayHolderDeath, AHolderWithoutPrototypeCannotTakeElementsChildrenOrBeCloned) {
    const Reference::Local<IJEXArrayHolder> holder = array(0);
    holder->destroy();
    const Reference::Local<IJEXObject> child = newItem(*other);
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            holder->appendArrayItem({}, kAtEnd);
        },
        "assert\\(p\\) failed");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            holder->appendChild(child, sym(u"c"), Handle::Id());
        },
        "assert\\(p\\) failed");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            (void)holder->clone();
        },
        "assert\\(p\\) failed");
}

// --- appending ---

TEST_F(ArrayHolder, AppendingNothingAddsACloneOfThePrototype) {
    const Reference::Local<IJEXArrayHolder> holder = array(0);
    const Reference::Local<IJEXObject> prototype = holder->getArrayPrototype();
    simple(prototype).setSpecialValue(sym(u"mark"), Variant(Primitive::Integer(7)));

    holder->appendArrayItem({}, kAtEnd);
    ASSERT_EQ(holder->getArraySize(), 1u);
    const Reference::Local<IJEXObject> element = holder->getArrayItemAt(0);
    EXPECT_NE(element.handleId(), prototype.handleId());
    EXPECT_EQ(element->nodeType(), NodeType::ArrayElement);
    EXPECT_EQ(element->getArrayElementIndex(), 0);
    EXPECT_EQ(simple(element).getSpecialValue(sym(u"mark"), Variant()).toInteger(), 7);
}

TEST_F(ArrayHolder, AppendingPlacesTheItemAtTheIndex) {
    const Reference::Local<IJEXArrayHolder> holder = array(2);
    std::vector<Handle::Id> ids = elementIds(*holder);

    const Reference::Local<IJEXObject> middle = newItem(*item);
    holder->appendArrayItem(Reference::Local<IJEXObject>(middle), 1);
    ids.insert(ids.begin() + 1, middle.handleId());
    EXPECT_EQ(elementIds(*holder), ids);

    const Reference::Local<IJEXObject> last = newItem(*item);
    holder->appendArrayItem(Reference::Local<IJEXObject>(last), 3);
    ids.push_back(last.handleId());
    EXPECT_EQ(elementIds(*holder), ids);
    EXPECT_EQ(holder->getArrayElementIdList(), ids);
    EXPECT_EQ(middle->getArrayElementIndex(), 1);
    EXPECT_EQ(last->getArrayElementIndex(), 3);

    try {
        holder->appendArrayItem({}, 5);
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ArrayAccess_IndexOutOfBounds(e)) << e.what();
    }
    EXPECT_EQ(elementIds(*holder), ids);
}

TEST_F(ArrayHolder, OnlyAFreeOrdinaryObjectOfTheElementClassAndSubTypeMayJoin) {
    const Reference::Local<IJEXArrayHolder> holder = array(1);
    const Reference::Local<IJEXArrayHolder> otherHolder = array(1);
    const Reference::Local<IJEXObject> parent = newItem(*other);
    const Reference::Local<IJEXObject> child = newItem(*item);
    parent->appendChild(child, sym(u"c"), Handle::Id());

    struct Case {
        const char* what;
        Reference::Local<IJEXObject> object;
    };
    const std::vector<Case> cases = {
        {"another class", newItem(*other)},
        {"another sub type", newItem(*item, sym(u"Number"))},
        {"an element of this array", holder->getArrayItemAt(0)},
        {"an element of another array", otherHolder->getArrayItemAt(0)},
        {"a prototype", otherHolder->getArrayPrototype()},
        {"an array holder", otherHolder},
        {"an object with a parent", child},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            holder->appendArrayItem(Reference::Local<IJEXObject>(c.object), kAtEnd);
            ADD_FAILURE() << "no exception";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_ArrayAccess_InvalidAppendingElement(e)) << e.what();
        }
        EXPECT_EQ(holder->getArraySize(), 1u);
    }
    EXPECT_EQ(cases[0].object->nodeType(), NodeType::Normal) << "a refused object is left as it was";
}

// Hands out what `make` gives for a slot, marked with the slot's index, and notes the
// slots it was asked for.
struct MarkingProvider : IJEXArrayElementProvider {
    std::function<Reference::Local<IJEXObject>()> make;
    std::vector<std::uint64_t> asked;
    std::vector<std::pair<std::uint64_t, std::int64_t>> moved;
    IJEXObject::LocalReference provideArrayElement(IJEXArrayHolder&, std::uint64_t index) override {
        asked.push_back(index);
        Reference::Local<IJEXObject> element = make();
        if (element && element->nodeType() == NodeType::Normal)
            simple(element).setSpecialValue(sym(u"mark"), Variant(Primitive::Integer(static_cast<long long>(index))));
        return element;
    }
    void arraySlotsMoved(IJEXArrayHolder&, std::uint64_t index, std::int64_t count) override {
        moved.emplace_back(index, count);
    }
};

TEST_F(ArrayHolder, ProvidedSlotsGetTheirElementOnFirstAccessOnly) {
    const Reference::Local<IJEXArrayHolder> holder = array(1);
    const Reference::Local<IJEXObject> parent = linkUnderParent(holder);
    MarkingProvider provider;
    provider.make = [&] { return newItem(*item); };
    holder->appendProvidedArrayItems(3, &provider);
    EXPECT_EQ(holder->getArraySize(), 4u);
    EXPECT_EQ(holder->property(sym(u"length"), -1).get().toInteger(), 4);
    for (std::uint64_t i = 1; i < 4; ++i)
        EXPECT_FALSE(holder->existingArrayItemAt(i)) << i;
    // A walk over the parent's children meets the made elements only.
    const auto elementsSeen = [&] {
        int seen = 0;
        parent->enumChildren([&](IJEXObject::LocalReference&& child) { seen += child->isArrayElement() ? 1 : 0; },
                             IJEXObject::EnumChildrenMode::WithArrayElements);
        return seen;
    };
    EXPECT_EQ(elementsSeen(), 1);
    EXPECT_TRUE(provider.asked.empty());
    journal.calls.clear();

    const Reference::Local<IJEXObject> element = holder->getArrayItemAt(2);
    ASSERT_TRUE(element);
    EXPECT_EQ(provider.asked, std::vector<std::uint64_t>{2});
    EXPECT_EQ(element->nodeType(), NodeType::ArrayElement);
    EXPECT_EQ(element->getArrayHolderId(), holder.handleId());
    EXPECT_EQ(element->getArrayElementIndex(), 2);
    EXPECT_EQ(element->getParent().handleId(), parent.handleId());
    EXPECT_EQ(journal.calls, std::vector<std::string>{"linked 2"});
    EXPECT_EQ(simple(element).getSpecialValue(sym(u"mark"), Variant()).toInteger(), 2);
    // Made once: later reads of either kind give the same element.
    EXPECT_EQ(holder->getArrayItemAt(2).handleId(), element.handleId());
    EXPECT_EQ(holder->existingArrayItemAt(2).handleId(), element.handleId());
    EXPECT_EQ(provider.asked.size(), 1u);
    EXPECT_EQ(elementsSeen(), 2);

    // A slot removed unmade is never made; the later slots move up.
    holder->removeArrayItem(1);
    EXPECT_EQ(holder->getArraySize(), 3u);
    EXPECT_EQ(holder->getArrayItemAt(1).handleId(), element.handleId());
    EXPECT_TRUE(holder->getArrayItemAt(2));
    EXPECT_EQ(provider.asked, (std::vector<std::uint64_t>{2, 2}));

    // The provider hears of every slot that comes or goes, made or not.
    holder->appendArrayItem({}, 0);
    holder->removeArrayItem(3);
    using Move = std::pair<std::uint64_t, std::int64_t>;
    EXPECT_EQ(provider.moved, (std::vector<Move>{{1, -1}, {0, 1}, {3, -1}}));
    EXPECT_EQ(holder->getArrayItemAt(2).handleId(), element.handleId());

    // An empty answer is a clone of the prototype.
    simple(holder->getArrayPrototype()).setSpecialValue(sym(u"mark"), Variant(Primitive::Integer(-7)));
    holder->appendProvidedArrayItems(1, &provider);
    provider.make = [] { return Reference::Local<IJEXObject>(); };
    EXPECT_EQ(simple(holder->getArrayItemAt(3)).getSpecialValue(sym(u"mark"), Variant()).toInteger(), -7);
}

TEST_F(ArrayHolder, AProvidedObjectThatMayNotJoinLeavesTheSlotWaiting) {
    const Reference::Local<IJEXArrayHolder> holder = array(0);
    MarkingProvider provider;
    provider.make = [&] { return newItem(*other); };
    holder->appendProvidedArrayItems(1, &provider);
    try {
        holder->getArrayItemAt(0);
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ArrayAccess_InvalidAppendingElement(e)) << e.what();
    }
    EXPECT_FALSE(holder->existingArrayItemAt(0));
    provider.make = [&] { return newItem(*item); };
    EXPECT_TRUE(holder->getArrayItemAt(0));
    EXPECT_EQ(provider.asked.size(), 2u);
}

TEST_F(ArrayHolder, ACloneHasEverySlotsElement) {
    const Reference::Local<IJEXArrayHolder> holder = array(0);
    MarkingProvider provider;
    provider.make = [&] { return newItem(*item); };
    holder->appendProvidedArrayItems(3, &provider);
    const Reference::Local<IJEXObject> copyObject = holder->clone();
    auto* copy = dynamic_cast<IJEXArrayHolder*>(copyObject.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(provider.asked, (std::vector<std::uint64_t>{0, 1, 2}));
    ASSERT_EQ(copy->getArraySize(), 3u);
    for (std::uint64_t i = 0; i < 3; ++i) {
        const Reference::Local<IJEXObject> element = copy->existingArrayItemAt(i);
        ASSERT_TRUE(element) << i;
        EXPECT_EQ(simple(element).getSpecialValue(sym(u"mark"), Variant()).toInteger(), std::int64_t(i));
        EXPECT_NE(element.handleId(), holder->existingArrayItemAt(i).handleId());
    }
}

TEST_F(ArrayHolder, AnObjectOfAnotherActorIsRefused) {
    const Reference::Local<IJEXArrayHolder> holder = array(0);
    BootedActor foreign;
    const Class& foreignItem = registerElementClass(foreign.context(), u"Test::Item");
    try {
        holder->appendArrayItem(newItem(foreignItem), kAtEnd);
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ArrayAccess_InvalidAppendingElement(e)) << e.what();
    }
    EXPECT_EQ(holder->getArraySize(), 0u);
}

// --- the link of the array ---

TEST_F(ArrayHolder, NameAndParentReachThePrototypeAndEveryElement) {
    const Reference::Local<IJEXArrayHolder> holder = array(2);
    const Reference::Local<IJEXObject> parent = linkUnderParent(holder);

    EXPECT_EQ(str(holder->name().str()), "items");
    EXPECT_EQ(holder->getParent().handleId(), parent.handleId());
    EXPECT_EQ(parent->getChild(sym(u"items")).handleId(), holder.handleId());
    const Reference::Local<IJEXObject> prototype = holder->getArrayPrototype();
    EXPECT_EQ(str(prototype->name().str()), "items");
    EXPECT_EQ(prototype->getParent().handleId(), parent.handleId());
    for (std::uint64_t i = 0; i < 2; ++i) {
        const Reference::Local<IJEXObject> element = holder->getArrayItemAt(i);
        EXPECT_EQ(str(element->name().str()), "items");
        EXPECT_EQ(element->getParent().handleId(), parent.handleId());
    }
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"linked 0", "linked 1"})) << "the prototype is not told";

    // An element appended later takes the prototype's parent.
    journal.calls.clear();
    holder->appendArrayItem({}, kAtEnd);
    EXPECT_EQ(holder->getArrayItemAt(2)->getParent().handleId(), parent.handleId());
    EXPECT_EQ(journal.calls, std::vector<std::string>{"linked 2"});
}

TEST_F(ArrayHolder, TheParentRulesOfTheElementClassDecideTheArraysParent) {
    const Class& picky = registerElementClass(context(), u"Test::Picky", ClassFeature::Cloneable,
                                              u"__builtin::__Object", journalPtr, -1, u"Test::Item");
    const Reference::Local<IJEXArrayHolder> holder = picky.instantiationArray(2, symbol_t(), false);
    const Reference::Local<IJEXObject> refused = newItem(*other);
    try {
        refused->appendChild(holder, sym(u"p"), Handle::Id());
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_UnsupportedChildType(e)) << e.what();
    }
    EXPECT_FALSE(holder->getParent());
    EXPECT_FALSE(holder->getArrayItemAt(0)->getParent());
    EXPECT_TRUE(journal.calls.empty());

    const Reference::Local<IJEXObject> accepted = newItem(*item);
    accepted->appendChild(holder, sym(u"p"), Handle::Id());
    EXPECT_EQ(holder->getArrayItemAt(1)->getParent().handleId(), accepted.handleId());
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"linked 0", "linked 1"}));
}

TEST_F(ArrayHolder, RemovingUnlinksTheElementAndLeavesItsMode) {
    const Reference::Local<IJEXArrayHolder> holder = array(3);
    const Reference::Local<IJEXObject> parent = linkUnderParent(holder);
    const Reference::Local<IJEXObject> removed = holder->getArrayItemAt(1);
    journal.calls.clear();

    holder->removeArrayItem(1);
    EXPECT_EQ(journal.calls, std::vector<std::string>{"unlinking 1"});
    EXPECT_EQ(holder->getArraySize(), 2u);
    EXPECT_FALSE(removed->getParent());
    EXPECT_EQ(removed->nodeType(), NodeType::ArrayElement);
    EXPECT_EQ(removed->getArrayElementIndex(), -1);
    EXPECT_EQ(holder->getArrayItemAt(1)->getArrayElementIndex(), 1);

    try {
        holder->removeArrayItem(2);
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ArrayAccess_IndexOutOfBounds(e)) << e.what();
    }
    EXPECT_EQ(holder->getArraySize(), 2u);
}

TEST_F(ArrayHolder, RemovingFromAnUnlinkedArrayCallsNoHook) {
    const Reference::Local<IJEXArrayHolder> holder = array(2);
    holder->removeArrayItem(0);
    EXPECT_EQ(holder->getArraySize(), 1u);
    EXPECT_TRUE(journal.calls.empty());
}

TEST_F(ArrayHolder, RemoveAllGoesFromTheLastToTheFirst) {
    const Reference::Local<IJEXArrayHolder> holder = array(3);
    const Reference::Local<IJEXObject> parent = linkUnderParent(holder);
    journal.calls.clear();
    holder->removeAllArrayItem();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"unlinking 2", "unlinking 1", "unlinking 0"}));
    EXPECT_EQ(holder->getArraySize(), 0u);
    EXPECT_TRUE(holder->getArrayPrototype()) << "the prototype stays";
}

TEST_F(ArrayHolder, AFailingUnlinkHookPropagatesAfterTheEntryIsGone) {
    const Reference::Local<IJEXArrayHolder> holder = array(2);
    const Reference::Local<IJEXObject> parent = linkUnderParent(holder);
    const Reference::Local<IJEXObject> removed = holder->getArrayItemAt(0);
    journal.failUnlinking = true;
    try {
        holder->removeArrayItem(0);
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_General_UnknownError(e)) << e.what();
    }
    EXPECT_EQ(holder->getArraySize(), 1u);
    EXPECT_FALSE(removed->getParent()) << "the parent is cleared all the same";
}

TEST_F(ArrayHolder, DestroyEmptiesTheArrayAndDropsThePrototype) {
    const Reference::Local<IJEXArrayHolder> holder = array(2);
    const Reference::Local<IJEXObject> parent = linkUnderParent(holder);
    journal.calls.clear();
    journal.failUnlinking = true; // a failing hook does not break off the disposal

    holder->destroy();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"unlinking 1", "unlinking 0"}));
    EXPECT_EQ(holder->getArraySize(), 0u);
    EXPECT_FALSE(holder->getArrayPrototype());
    EXPECT_TRUE(holder->getArrayPrototypeId().empty());
    // Without a prototype every question has its empty answer.
    EXPECT_TRUE(holder->name().empty());
    EXPECT_TRUE(holder->rawSubType().empty());
    EXPECT_FALSE(holder->getParent());
    EXPECT_FALSE(holder->getChild(sym(u"x")));
    EXPECT_FALSE(holder->property(sym(u"length"), -1));
    EXPECT_FALSE(holder->method(sym(u"ping"), -1));
    EXPECT_TRUE(holder->enumVisibleProperties().empty());
    EXPECT_FALSE(holder->removeChild(sym(u"x")));
    holder->_setName(sym(u"renamed")); // nothing to pass it to
    EXPECT_TRUE(holder->name().empty());
}

// --- reading ---

TEST_F(ArrayHolder, ReadingPastTheEndLogsAndGivesNull) {
    const Reference::Local<IJEXArrayHolder> holder = array(2);
    CaptureSink sink;
    Log::addLogger(&sink);
    const LogLevel saved = Log::getLogLevel(LogType::Runtime);
    Log::setLogLevel(LogType::Runtime, LogLevel::Debug);
    const Reference::Local<IJEXObject> none = holder->getArrayItemAt(2);
    const Reference::Local<IJEXObject> far = holder->getArrayItemAt(kAtEnd);
    Log::setLogLevel(LogType::Runtime, saved);
    Log::removeLogger(&sink);

    EXPECT_FALSE(none);
    EXPECT_FALSE(far);
    std::vector<QString> lines;
    for (const LogEntry& entry : sink.entries())
        if (entry.type == LogType::Runtime && entry.level == LogLevel::Debug)
            lines.push_back(entry.text);
    ASSERT_EQ(lines.size(), 2u);
    const QString path = holder->makePathName(false);
    EXPECT_EQ(lines[0], QStringLiteral("ArrayHolder : '") + path + QStringLiteral("' - invalid position [2]"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("' - invalid position [18446744073709551615]")))
        << lines[1].toStdString();
}

// --- forwarding to the prototype ---

TEST_F(ArrayHolder, MembersAreThePrototypes) {
    const Reference::Local<IJEXArrayHolder> holder = array(2);
    const Reference::Local<IJEXObject> prototype = holder->getArrayPrototype();

    const Property::Accessor length = holder->property(sym(u"length"), -1);
    ASSERT_TRUE(length);
    EXPECT_EQ(length.target(), prototype.get());
    EXPECT_EQ(length.get().toInteger(), 2);
    const Method::Accessor ping = holder->method(sym(u"ping"), -1);
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping.target(), prototype.get());
    EXPECT_FALSE(holder->property(sym(u"unknown"), -1));

    const IJEXObject::PropertyMap properties = holder->enumVisibleProperties();
    ASSERT_EQ(properties.count(sym(u"length")), 1u);
    EXPECT_EQ(properties.at(sym(u"length")).target(), prototype.get());
    EXPECT_EQ(holder->enumVisibleMethods().count(sym(u"ping")), 1u);

    // "length" belongs to prototypes: an element does not have it.
    EXPECT_FALSE(holder->getArrayItemAt(0)->property(sym(u"length"), -1));
}

TEST_F(ArrayHolder, ChildrenAreThePrototypes) {
    const Reference::Local<IJEXArrayHolder> holder = array(0);
    const Reference::Local<IJEXObject> prototype = holder->getArrayPrototype();
    const Reference::Local<IJEXObject> child = newItem(*other);

    holder->appendChild(child, sym(u"c"), Handle::Id());
    EXPECT_EQ(holder->getChild(sym(u"c")).handleId(), child.handleId());
    EXPECT_EQ(prototype->getChild(sym(u"c")).handleId(), child.handleId());
    EXPECT_EQ(child->getParent().handleId(), prototype.handleId());

    std::vector<Handle::Id> reported;
    holder->enumChildren([&](Reference::Local<IJEXObject>&& c) { reported.push_back(c.handleId()); },
                         Mode::WithArrayElements);
    EXPECT_EQ(reported, std::vector<Handle::Id>{child.handleId()});

    EXPECT_TRUE(holder->removeChild(sym(u"c")));
    EXPECT_FALSE(prototype->getChild(sym(u"c")));
    EXPECT_FALSE(holder->removeChild(child.handleId()));
}

TEST_F(ArrayHolder, AParentSeesTheArrayByMode) {
    const Reference::Local<IJEXObject> parent = newItem(*other);
    const Reference::Local<IJEXObject> a = newItem(*other);
    const Reference::Local<IJEXObject> hidden = newItem(*other);
    parent->appendChild(a, sym(u"a"), Handle::Id());
    const Reference::Local<IJEXArrayHolder> holder = array(2);
    parent->appendChild(holder, sym(u"items"), Handle::Id());
    parent->appendChild(hidden, sym(u"<h>"), Handle::Id());
    const Handle::Id e0 = holder->getArrayItemAt(0).handleId(), e1 = holder->getArrayItemAt(1).handleId();

    const auto ids = [&](Mode mode) {
        std::vector<Handle::Id> out;
        for (const auto& child : parent->getChildren(mode))
            out.push_back(child.handleId());
        return out;
    };
    const Handle::Id h = holder.handleId();
    EXPECT_EQ(ids(Mode::None), (std::vector<Handle::Id>{a.handleId(), h, hidden.handleId()}));
    EXPECT_EQ(ids(Mode::WithArrayElements), (std::vector<Handle::Id>{a.handleId(), h, e0, e1, hidden.handleId()}));
    EXPECT_EQ(ids(Mode::WithArrayElements | Mode::SkipArrayHolders),
              (std::vector<Handle::Id>{a.handleId(), e0, e1, hidden.handleId()}));
    EXPECT_EQ(ids(Mode::SkipHiddenNames), (std::vector<Handle::Id>{a.handleId(), h}));
}

TEST_F(ArrayHolder, NodeFlags) {
    const Reference::Local<IJEXArrayHolder> empty = array(0);
    empty->_addRootDirectNodeFlag();
    EXPECT_TRUE(empty->isRootDirectNode());
    EXPECT_FALSE(empty->getArrayPrototype()->isRootDirectNode());

    const Reference::Local<IJEXArrayHolder> holder = array(2);
    holder->_addRootDirectNodeFlag();
    EXPECT_TRUE(holder->isRootDirectNode());
    EXPECT_FALSE(holder->getArrayPrototype()->isRootDirectNode());
    EXPECT_TRUE(holder->getArrayItemAt(0)->isRootDirectNode()) << "the first element stands for the array";
    EXPECT_FALSE(holder->getArrayItemAt(1)->isRootDirectNode());

    EXPECT_FALSE(holder->isClassDirectNode());
    holder->_addClassDirectNodeFlag();
    EXPECT_TRUE(holder->isClassDirectNode());
    EXPECT_TRUE(holder->getArrayPrototype()->isClassDirectNode());
    EXPECT_TRUE(holder->getArrayItemAt(0)->isClassDirectNode());
    EXPECT_TRUE(holder->getArrayItemAt(1)->isClassDirectNode());
}

TEST_F(ArrayHolder, MonitoringIsTheHoldersOwnAndArraysNeverTravel) {
    const Reference::Local<IJEXArrayHolder> holder = array(1);
    EXPECT_FALSE(holder->isMonitorable());
    EXPECT_TRUE(holder->setMonitorable());
    EXPECT_TRUE(holder->isMonitorable());

    try {
        (void)holder->marshal();
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonMarshallableObject(e)) << e.what();
    }
    Parcel parcel;
    try {
        holder->unmarshal(parcel);
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonMarshallableObject(e)) << e.what();
    }
}

TEST_F(ArrayHolder, AMonitorableArrayReportsItsLengthWhenItGrowsOrShrinks) {
    const Reference::Local<IJEXArrayHolder> holder = array(1);
    PropertyValueObserver& observer = context().pvo();
    holder->appendArrayItem({}, kAtEnd);
    holder->removeArrayItem(0);
    EXPECT_TRUE(observer.pendingKeys().empty()) << "an array nobody monitors reports nothing";

    ASSERT_TRUE(holder->setMonitorable());
    const PropertyValueObserver::KeySet length{reflect::Key(Reference::Local<IJEXObject>(holder), sym(u"length"))};
    const Reference::Local<IJEXObject> parent = linkUnderParent(holder);
    MarkingProvider provider;
    provider.make = [&] { return newItem(*item); };
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"append at the end", [&] { holder->appendArrayItem({}, kAtEnd); }},
        {"insert at the front", [&] { holder->appendArrayItem({}, 0); }},
        {"remove a linked element", [&] { holder->removeArrayItem(1); }},
        {"append slots for a provider", [&] { holder->appendProvidedArrayItems(2, &provider); }},
        {"remove everything", [&] { holder->removeAllArrayItem(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(observer.pendingKeys(), length);
        observer.reflect();
    }
    EXPECT_EQ(holder->getArraySize(), 0u);

    EXPECT_THROW(holder->appendArrayItem({}, 1), jex_exception);
    EXPECT_THROW(holder->removeArrayItem(0), jex_exception);
    EXPECT_TRUE(observer.pendingKeys().empty()) << "a refused change is no change";
}

// --- cloning and the dump ---

TEST_F(ArrayHolder, CloneCopiesThePrototypeAndTheElementsInOrder) {
    const Reference::Local<IJEXArrayHolder> holder = array(3, sym(u"Number"));
    const Reference::Local<IJEXObject> parent = linkUnderParent(holder);
    simple(holder->getArrayPrototype()).setSpecialValue(sym(u"mark"), Variant(Primitive::Integer(-1)));
    for (std::uint64_t i = 0; i < 3; ++i)
        simple(holder->getArrayItemAt(i)).setSpecialValue(sym(u"mark"), Variant(Primitive::Integer(static_cast<long long>(i))));

    const Reference::Local<IJEXObject> copyObject = holder->clone();
    const Reference::Local<ArrayHolderObject> copy = copyObject.cast<ArrayHolderObject>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.handleId(), holder.handleId());
    EXPECT_EQ(&copy->cls(), item);
    EXPECT_EQ(str(copy->rawSubType().str()), "Number");
    EXPECT_FALSE(copy->getParent()) << "the copy is not linked";

    const Reference::Local<IJEXObject> prototype = copy->getArrayPrototype();
    ASSERT_TRUE(prototype);
    EXPECT_NE(prototype.handleId(), holder->getArrayPrototypeId());
    EXPECT_EQ(prototype->nodeType(), NodeType::ArrayPrototype);
    EXPECT_EQ(prototype->getArrayHolderId(), copy.handleId());
    EXPECT_EQ(simple(prototype).getSpecialValue(sym(u"mark"), Variant()).toInteger(), -1);

    ASSERT_EQ(copy->getArraySize(), 3u);
    for (std::uint64_t i = 0; i < 3; ++i) {
        const Reference::Local<IJEXObject> element = copy->getArrayItemAt(i);
        EXPECT_NE(element.handleId(), holder->getArrayItemAt(i).handleId());
        EXPECT_EQ(element->nodeType(), NodeType::ArrayElement);
        EXPECT_EQ(element->getArrayHolderId(), copy.handleId());
        EXPECT_EQ(element->getArrayElementIndex(), std::int64_t(i));
        EXPECT_EQ(simple(element).getSpecialValue(sym(u"mark"), Variant()).toInteger(), std::int64_t(i));
    }
    EXPECT_EQ(copy->property(sym(u"length"), -1).get().toInteger(), 3);
}

TEST_F(ArrayHolder, TheDumpSectionListsPrototypeAndElements) {
    const Reference::Local<IJEXArrayHolder> holder = array(2, sym(u"Number"));
    const Reference::Local<IJEXObject> parent = linkUnderParent(holder);
    std::int32_t classNumber = 0;
    const std::vector<Chunk> chunks = dumpChunks(context(), [&](Dump& dump) {
        dump.issueClassNumber(qn(u"Test::Other"));
        classNumber = dump.issueClassNumber(item->name());
        holder->coreDump(dump);
    });
    ASSERT_EQ(chunks.size(), 1u);
    const Chunk& section = chunks[0];
    EXPECT_EQ(section.kind, 37);
    ASSERT_EQ(section.tagOrder, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 34, 35, 35}));
    EXPECT_EQ(section.field(1).value.size(), 8u);
    EXPECT_EQ(std::uint64_t(fieldNumber(section.field(1))), holder.handleId().id());
    EXPECT_EQ(section.field(2).value.size(), 4u);
    EXPECT_EQ(fieldNumber(section.field(2)), classNumber);
    EXPECT_EQ(section.field(3).text(), QStringLiteral("Number"));
    EXPECT_EQ(section.field(4).value.size(), 4u);
    EXPECT_EQ(fieldNumber(section.field(4)), 1);
    EXPECT_EQ(section.field(5).text(), QStringLiteral("items"));
    EXPECT_EQ(std::uint64_t(fieldNumber(section.field(34))), holder->getArrayPrototypeId().id());
    const auto [first, last] = section.fields.equal_range(35);
    std::vector<std::uint64_t> elements;
    for (auto it = first; it != last; ++it)
        elements.push_back(std::uint64_t(fieldNumber(it->second)));
    EXPECT_EQ(elements, (std::vector<std::uint64_t>{holder->getArrayItemAt(0).handleId().id(),
                                                     holder->getArrayItemAt(1).handleId().id()}));
}

// --- the actor context's array factories ---

TEST(ArrayFactories, ElementClassesByApiVersion) {
    struct Case {
        ContextOptions options;
        int version;
        const char* nativeStringClass;
    };
    const Case cases[] = {
        {ContextOptions::None, 3, "JEX::Common::Core::String"},
        {ContextOptions::None, 4, "JEX::Common::Core::NativeString"},
        {ContextOptions::CompatMode, 3, "JEX::Common::Core::String"},
        {ContextOptions::CompatMode, 5, "JEX::Common::Core::NativeString"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("API version " + std::to_string(c.version) + (c.options == ContextOptions::None ? "" : " compat"));
        BootedActor actor(c.options, ApiVersion(std::uint8_t(c.version)));
        ActorContext& context = actor.context();
        for (const char16_t* name : {u"JEX::Common::Core::String", u"JEX::Common::Core::Number",
                                     u"JEX::Common::Core::Record", u"JEX::Common::Core::NativeString"})
            registerElementClass(context, name);

        const auto className = [](const Reference::Local<IJEXArrayHolder>& holder) {
            return str(holder->cls().name().str());
        };
        const Reference::Local<IJEXArrayHolder> strings = context.makeStringArrayObject(2);
        EXPECT_EQ(className(strings), "JEX::Common::Core::String");
        EXPECT_EQ(strings->getArraySize(), 2u);
        EXPECT_TRUE(strings->name().empty());
        EXPECT_EQ(className(context.makeNumberArrayObject(0)), "JEX::Common::Core::Number");
        EXPECT_EQ(className(context.makeRecordArrayObject(1)), "JEX::Common::Core::Record");
        const Reference::Local<IJEXArrayHolder> natives = context.makeNativeStringArrayObject(3);
        EXPECT_EQ(className(natives), c.nativeStringClass);
        EXPECT_EQ(natives->getArraySize(), 3u);
    }
}

TEST(ArrayFactories, AnUnregisteredElementClassIsNotFound) {
    BootedActor actor;
    try {
        (void)actor.context().makeRecordArrayObject(1);
        ADD_FAILURE() << "no exception";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e)) << e.what();
    }
}

} // namespace
