#include "simple_object_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/objects/builtin_array_holder_object.h>
#include <jexrt/objects/builtin_integer_range_iterator_object.h>
#include <jexrt/objects/builtin_iterator_object.h>
#include <jexrt/objects/builtin_string_list_iterator_object.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/reference_manager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace jex;
using namespace jex::test;
using jex::objects::builtin::ArrayHolderObject;
using jex::objects::builtin::IntegerRangeIteratorObject;
using jex::objects::builtin::IteratorObject;
using jex::objects::builtin::StringListIteratorObject;

namespace {

using LocalReference = IJEXObject::LocalReference;
using Invoker = Method::Invoker;

// A key and its value as the visitor saw them: "(integer)'0'=..." etc.
using Pairs = std::vector<std::pair<std::string, std::string>>;

// An iterator class of a class library that relies on the base's members.
class BareIterator : public IteratorObject {
public:
    using IteratorObject::IteratorObject;
};

class Iterators : public SimpleObjectTest {
protected:
    LocalReference range(const LocalReference& source, std::int64_t first, std::int64_t end) {
        return Reference::Local<IntegerRangeIteratorObject>::make(context(), source, first, end);
    }
    LocalReference strings(const LocalReference& source, std::vector<string_t> list) {
        return Reference::Local<StringListIteratorObject>::make(context(), source, std::move(list));
    }

    static bool hasNext(const LocalReference& iterator) {
        return iterator->property(sym(u"hasNext"), -1).get().toBoolean();
    }
    static Variant next(const LocalReference& iterator) { return iterator->method(sym(u"next"), -1).invoke({}, false); }
    // Every key the script members deliver, then the end checks.
    static std::vector<std::string> drain(const LocalReference& iterator) {
        std::vector<std::string> keys;
        while (hasNext(iterator))
            keys.push_back(str(next(iterator).toHRString()));
        return keys;
    }
    static void expectExhausted(const LocalReference& iterator) {
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(hasNext(iterator));
            try {
                (void)next(iterator);
                ADD_FAILURE() << "next past the end delivered a key";
            } catch (const jex_exception& e) {
                EXPECT_TRUE(exceptions::SYS::is_IteratorAccess_InvalidState(e));
            }
        }
    }

    // A generic class with the named members bound to the given functions (methods take any
    // number of arguments and never propagate to array elements).
    const Class& defineCollection(const char16_t* name, std::vector<std::pair<const char16_t*, Invoker>> methods,
                                  MethodModifier extra = MethodModifier::None,
                                  NodeType nodeType = NodeType::Normal) {
        SpecDraft draft(name);
        draft.base(u"__builtin::__Object").with(ClassFeature::Cloneable);
        for (const auto& method : methods)
            draft.method(method.first, MethodModifier::DisablePropagation | extra);
        // An indexed collection must declare its length.
        const bool prototypeOnly = nodeType == NodeType::ArrayPrototype;
        draft.property(u"length", TypeInfo::Integer(),
                       prototypeOnly ? PropertyModifier::Readable | PropertyModifier::EnableIfArrayPrototype
                                     : PropertyModifier::Readable);
        std::unique_ptr<Class> cls = Class::make(context(), keep(draft), testObjectFactory(), {});
        for (auto& method : methods)
            cls->registerMemberMethod(sym(method.first), ApiVersion::undefined, std::move(method.second), nodeType);
        cls->registerMemberProperty(
            sym(u"length"), ApiVersion::undefined, 
            [](IJEXObject* object) {
                const Reference::Local<IJEXArrayHolder> holder = object->getArrayHolder();
                return Variant(Primitive::Integer(holder ? static_cast<long long>(holder->getArraySize()) : 0));
            },
            {},
            TypeInfo::Integer(), nodeType);
        return manager().registerClass(std::move(cls), false);
    }

    // forEach's pairs as texts.
    static Pairs visit(const LocalReference& object, bool* iterable = nullptr) {
        Pairs seen;
        const bool result = IJEXObject::forEach(object, [&seen](Variant&& key, Variant&& value) {
            seen.emplace_back(str(key.toHRString()), str(value.toHRString()));
        });
        if (iterable)
            *iterable = result;
        return seen;
    }

    Invoker rangeOver(std::int64_t count) {
        return [this, count](IJEXObject* object, std::vector<Variant>&&) {
            return Variant(range(LocalReference(object->handleId()), 0, count));
        };
    }
    static Invoker echoKey() {
        return [](IJEXObject*, std::vector<Variant>&& arguments) {
            string_t value(u"v");
            value += arguments.at(0).toString();
            return Variant(Primitive::String(std::move(value)));
        };
    }
    static Invoker returning(Variant value) {
        return [value](IJEXObject*, std::vector<Variant>&&) { return value; };
    }
};

// --- the classes ---

TEST_F(Iterators, ClassesAreHiddenBuiltinsWithHasNextAndNext) {
    struct Case {
        const ClassSpec& spec;
        const char16_t* name;
        const char16_t* super;
        ClassFeature kind;
    };
    const Case cases[] = {
        {IteratorObject::spec(), u"__builtin::__Iterator", u"__builtin::__Object", ClassFeature::Abstract},
        {IntegerRangeIteratorObject::spec(), u"__builtin::__IntegerRangeIterator", u"__builtin::__Iterator",
         ClassFeature::Indirect},
        {StringListIteratorObject::spec(), u"__builtin::__StringListIterator", u"__builtin::__Iterator",
         ClassFeature::Indirect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.spec.name().str()));
        EXPECT_EQ(c.spec.name(), qn(c.name));
        EXPECT_EQ(c.spec.super(), qn(c.super));
        EXPECT_EQ(c.spec.features(), c.kind);
        EXPECT_EQ(c.spec.apiInfo(), ApiInfo::hidden(1));
        const Class& cls = manager().get(c.spec);
        EXPECT_FALSE(cls.hasFactory()) << "scripts never instantiate iterators";
        ASSERT_EQ(c.spec.properties(false).size(), 1u);
        EXPECT_EQ(c.spec.properties(false)[0].name(), sym(u"hasNext"));
        ASSERT_EQ(c.spec.methods(false).size(), 1u);
        EXPECT_EQ(c.spec.methods(false)[0].name(), sym(u"next"));
    }
    EXPECT_EQ(&IteratorObject::spec(), &IteratorObject::spec()) << "declared once per process";
}

TEST_F(Iterators, TheBaseHasNothingToDeliver) {
    SpecDraft draft(u"Test::BareIterator");
    draft.base(u"__builtin::__Iterator").with(ClassFeature::Indirect);
    const Class& cls = manager().registerClass(
        Class::make(context(), keep(draft),
                    [](ActorContext& context, const Class& k, const symbol_t& subType) {
                        return LocalReference(Reference::Local<BareIterator>::make(context, k, subType));
                    },
                    {}),
        false);
    expectExhausted(cls.allocate(symbol_t(), symbol_t()));
}

// --- integer ranges ---

TEST_F(Iterators, IntegerRangesDeliverTheHalfOpenRange) {
    struct Case {
        std::int64_t first, end;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {0, 0, {}},
        {0, 3, {"(integer)'0'", "(integer)'1'", "(integer)'2'"}},
        {-2, 1, {"(integer)'-2'", "(integer)'-1'", "(integer)'0'"}},
        {5, 2, {}},
        {INT64_MAX - 1, INT64_MAX, {"(integer)'9223372036854775806'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.end));
        const LocalReference iterator = range(make(base), c.first, c.end);
        EXPECT_EQ(iterator->cls().name(), qn(u"__builtin::__IntegerRangeIterator"));
        EXPECT_EQ(drain(iterator), c.keys);
        expectExhausted(iterator);
    }
}

TEST_F(Iterators, TheNativeMembersMatchTheScriptOnes) {
    const LocalReference iterator = range(make(base), 7, 9);
    auto& native = static_cast<IntegerRangeIteratorObject&>(*iterator);
    EXPECT_TRUE(native.hasNext());
    EXPECT_EQ(native.fncNext({}).toInteger(), 7);
    EXPECT_EQ(next(iterator).toInteger(), 8);
    EXPECT_FALSE(native.hasNext());
    EXPECT_THROW((void)native.fncNext({}), jex_exception);
}

TEST_F(Iterators, TheIteratorKeepsItsCollection) {
    LocalReference source = make(base);
    const Handle::Id sourceId = source.handleId();
    ReferenceManager& refs = *sourceId.tag().tag();
    EXPECT_EQ(refs.getStrongReferencedCount(sourceId), 0u);
    {
        const LocalReference first = range(source, 0, 1);
        const LocalReference second = strings(source, {u"a"});
        EXPECT_EQ(refs.getStrongReferencedCount(sourceId), 2u);
    }
    // Without a collection the iterator stands alone.
    const LocalReference alone = range(LocalReference(), 0, 2);
    EXPECT_EQ(drain(alone), (std::vector<std::string>{"(integer)'0'", "(integer)'1'"}));
}

// --- string lists ---

TEST_F(Iterators, StringListsDeliverTheirStringsInOrder) {
    const LocalReference source = make(base);
    EXPECT_EQ(drain(strings(source, {u"b", u"a", u""})),
              (std::vector<std::string>{"(string)'b'", "(string)'a'", "(string)''"}));
    const LocalReference empty = strings(source, {});
    EXPECT_EQ(empty->cls().name(), qn(u"__builtin::__StringListIterator"));
    expectExhausted(empty);
    const LocalReference one = strings(source, {u"x"});
    EXPECT_EQ(next(one).toString(), u"x");
    expectExhausted(one);
}

// --- iterating collections from native code ---

TEST_F(Iterators, ForEachWalksAnArrayHolderByIndex) {
    // The array's prototype answers "<iterator>" (the indices of the holder) and "[]" (the element).
    const Class& element = defineCollection(
        u"Test::Element",
        {{u"<iterator>",
          [this](IJEXObject* prototype, std::vector<Variant>&&) {
              const Reference::Local<IJEXArrayHolder> holder = prototype->getArrayHolder();
              return Variant(range(holder, 0, std::int64_t(holder->getArraySize())));
          }},
         {u"[]",
          [](IJEXObject* prototype, std::vector<Variant>&& arguments) {
              return Variant(prototype->getArrayHolder()->getArrayItemAt(std::uint64_t(arguments.at(0).toInteger())));
          }}},
        MethodModifier::EnableIfArrayPrototype, NodeType::ArrayPrototype);

    const Reference::Local<IJEXArrayHolder> holder = element.instantiationArray(3, symbol_t(), false);
    ASSERT_NE(dynamic_cast<ArrayHolderObject*>(holder.get()), nullptr);
    std::vector<std::int64_t> keys;
    std::vector<Handle::Id> values;
    EXPECT_TRUE(holder->forEach([&](Variant&& key, Variant&& value) {
        keys.push_back(key.toInteger());
        values.push_back(std::move(value).toReference(context(), TypeInfo::Unspecified()).handleId());
    }));
    EXPECT_EQ(keys, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(values, holder->getArrayElementIdList());
    EXPECT_TRUE(IJEXObject::isIterableObject(holder));

    const Reference::Local<IJEXArrayHolder> empty = element.instantiationArray(0, symbol_t(), false);
    bool iterable = false;
    EXPECT_TRUE(visit(empty, &iterable).empty());
    EXPECT_TRUE(iterable) << "an empty collection is iterable, with no pass";
}

TEST_F(Iterators, ForEachWalksAStringKeyedCollection) {
    const Invoker keys = [this](IJEXObject* object, std::vector<Variant>&&) {
        return Variant(strings(LocalReference(object->handleId()), {u"k1", u"k2"}));
    };
    const Class& map = defineCollection(u"Test::Map", {{u"<iterator>", keys}, {u"[]", echoKey()}});
    bool iterable = false;
    EXPECT_EQ(visit(make(map), &iterable),
              (Pairs{{"(string)'k1'", "(string)'vk1'"}, {"(string)'k2'", "(string)'vk2'"}}));
    EXPECT_TRUE(iterable);
}

TEST_F(Iterators, ObjectsWithoutAUsableIterationAreNotIterable) {
    // Each collection lacks one piece of the protocol.
    const Class& itemIsPlain = defineCollection(u"Test::PlainIterator", {});
    struct Case {
        const char16_t* name;
        std::vector<std::pair<const char16_t*, Invoker>> methods;
    };
    std::vector<Case> cases;
    cases.push_back({u"Test::NoIterator", {{u"[]", echoKey()}}});
    cases.push_back({u"Test::NoSubscript", {{u"<iterator>", rangeOver(2)}}});
    cases.push_back(
        {u"Test::NullIterator", {{u"<iterator>", returning(Variant(Primitive::Null()))}, {u"[]", echoKey()}}});
    cases.push_back({u"Test::VoidIterator", {{u"<iterator>", returning(Variant())}, {u"[]", echoKey()}}});
    const Invoker plainObject = [this, &itemIsPlain](IJEXObject*, std::vector<Variant>&&) {
        return Variant(make(itemIsPlain));
    };
    cases.push_back({u"Test::NotAnIterator", {{u"<iterator>", plainObject}, {u"[]", echoKey()}}});
    for (Case& c : cases) {
        SCOPED_TRACE(str(string_t(c.name)));
        const LocalReference object = make(defineCollection(c.name, std::move(c.methods)));
        EXPECT_FALSE(object->isIterableObject());
        bool iterable = true;
        EXPECT_TRUE(visit(object, &iterable).empty());
        EXPECT_FALSE(iterable);
    }
    // Empty references.
    bool iterable = true;
    EXPECT_TRUE(visit(LocalReference(), &iterable).empty());
    EXPECT_FALSE(iterable);
    EXPECT_FALSE(IJEXObject::isIterableObject(LocalReference()));
}

TEST_F(Iterators, AskingWhetherIterableStartsButDoesNotConsumeAnIteration) {
    int started = 0;
    const Invoker counted = [&started, inner = rangeOver(2)](IJEXObject* object, std::vector<Variant>&& arguments) {
        ++started;
        return inner(object, std::move(arguments));
    };
    const Class& cls = defineCollection(u"Test::Counted", {{u"<iterator>", counted}, {u"[]", echoKey()}});
    const LocalReference object = make(cls);
    EXPECT_TRUE(IJEXObject::isIterableObject(object));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(visit(object).size(), 2u);
    EXPECT_EQ(started, 2);
}

TEST_F(Iterators, ErrorsOfTheMembersAndTheVisitorReachTheCaller) {
    const auto fail = [](IJEXObject*, std::vector<Variant>&&) -> Variant {
        throw exceptions::SYS::General_UnknownError(string_t(u"from the collection"));
    };
    const LocalReference failingIterator =
        make(defineCollection(u"Test::FailingIterator", {{u"<iterator>", fail}, {u"[]", echoKey()}}));
    EXPECT_THROW((void)failingIterator->isIterableObject(), jex_exception);
    EXPECT_THROW((void)visit(failingIterator), jex_exception);

    const LocalReference failingSubscript =
        make(defineCollection(u"Test::FailingSubscript", {{u"<iterator>", rangeOver(3)}, {u"[]", fail}}));
    EXPECT_TRUE(failingSubscript->isIterableObject());
    try {
        (void)visit(failingSubscript);
        ADD_FAILURE() << "the subscript's error was swallowed";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_General_UnknownError(e));
    }

    const LocalReference fine =
        make(defineCollection(u"Test::Fine", {{u"<iterator>", rangeOver(3)}, {u"[]", echoKey()}}));
    int calls = 0;
    EXPECT_THROW((void)fine->forEach([&calls](Variant&&, Variant&&) {
        if (++calls == 2)
            throw exceptions::SYS::General_UnknownError();
    }),
                 jex_exception);
    EXPECT_EQ(calls, 2) << "the iteration stops at the visitor's error";
}

} // namespace
