// The dictionary class "JEX::Common::Core::Map": scripts building, reading, erasing, iterating,
// streaming and freezing maps (map literals included), and the element operations, cloning,
// readable form and ownership of values that native code relies on.

#include <jex_core/objects/map_object.h>

#include "class_support.h"
#include "context_support.h"
#include "core_script_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/reference_manager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using objects::core::MapObject;

TEST(MapDeclaration, IsACloneableDictionaryWhoseValueIsItsLength) {
    const ClassSpec& spec = MapObject::spec();
    EXPECT_EQ(&spec, &MapObject::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Map"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Object"));
    EXPECT_EQ(spec.features(), ClassFeature::Cloneable);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"length"));
    EXPECT_TRUE(spec.mixins().empty());
    EXPECT_TRUE(spec.enums().empty());
    EXPECT_TRUE(spec.events().empty());
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.methods(true).empty());

    using MM = MethodModifier;
    const MM C = MM::Constant, P = MM::DisablePropagation, O = MM::Operator;
    struct MethodRow {
        const char16_t* name;
        MM modifiers;
        std::uint8_t api;
        bool hidden;
        std::uint64_t minArgs;
        std::size_t signatures;
    };
    const MethodRow methods[] = {
        {u"erase", MM::None, 1, false, 0, 2},   {u"[]", C | O | P, 1, false, 1, 1},
        {u"<<", O | P, 2, false, 1, 1},         {u">>", C | O | P, 2, false, 1, 1},
        {u"[]=", O | P, 1, true, 2, 1},         {u"<freeze>", MM::None, 1, true, 0, 1},
        {u"<iterator>", C, 1, true, 0, 1},      {u"_toString", C, 1, true, 0, 1},
        {u"_freeze", MM::None, 1, true, 0, 1},
    };
    const std::vector<MethodSpec>& declared = spec.methods(false);
    ASSERT_EQ(declared.size(), std::size(methods));
    for (std::size_t i = 0; i < declared.size(); ++i) {
        SCOPED_TRACE(str(string_t(methods[i].name)));
        EXPECT_EQ(declared[i].name(), sym(methods[i].name));
        EXPECT_EQ(declared[i].modifiers(), methods[i].modifiers);
        EXPECT_EQ(std::uint8_t(declared[i].apiInfo().avail), methods[i].api);
        EXPECT_EQ(declared[i].apiInfo().isHidden(), methods[i].hidden);
        EXPECT_EQ(declared[i].minArgs(), methods[i].minArgs);
        EXPECT_EQ(declared[i].signatures().size(), methods[i].signatures);
    }
    const std::vector<PropertySpec>& properties = spec.properties(false);
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].name(), sym(u"length"));
    EXPECT_TRUE(properties[0].isReadable());
    EXPECT_FALSE(properties[0].isWritable());
}

// --- scripts ---

class MapScript : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(MapScript, Reports) {
    EXPECT_EQ(run(GetParam().source), GetParam().expected);
}

// The keys in iteration order, each followed by ";".
#define LIST "function list(m) { var s = \"\"; for (var k in m) s += k + \";\"; return s; }\n"

const ScriptCase kEntries[] = {
    {"a literal keeps its order and values of mixed kinds",
     LIST "var m = {b: 1, a: \"x\", c: true}; out.report(list(m), m.length, m, m[\"b\"], m[\"a\"], m[\"c\"]);",
     {"\"b;a;c;\" 3 <JEX::Common::Core::Map> 1 \"x\" true"}},
    {"an empty literal and a new map are empty", "var e = {}; var n = new Map(); out.report(e.length, n.length);",
     {"0 0"}},
    {"setting again replaces the value in place",
     LIST "var m = {}; m[\"b\"] = 1; m[\"a\"] = 2; m[\"c\"] = 3; m[\"a\"] = 4;\n"
          "out.report(list(m), m.length, m[\"b\"], m[\"a\"], m[\"c\"]);",
     {"\"b;a;c;\" 3 1 4 3"}},
    {"removal keeps the order and the later keys' values",
     LIST "var m = {b: 1, a: 2, c: 3}; m.erase(\"a\"); out.report(list(m), m.length, m[\"c\"], m[\"b\"]);",
     {"\"b;c;\" 2 3 1"}},
    {"after removing the first key, new keys go to the end and all keys still find their values",
     LIST "var m = {a: 1, b: 2, c: 3}; m.erase(\"a\"); m[\"d\"] = 4; m[\"b\"] = 5; m.erase(\"c\");\n"
            "out.report(list(m), m[\"b\"], m[\"d\"], m.length);",
     {"\"b;d;\" 5 4 2"}},
    {"keys differ by case", "var m = {}; m[\"Key\"] = 1; m[\"key\"] = 2; out.report(m.length, m[\"Key\"], m[\"key\"]);",
     {"2 1 2"}},
    {"a key that is no text is stored under its text",
     "var m = {}; m[1] = \"one\"; m[2.5] = \"x\"; var l = {7: \"seven\"};\n"
     "out.report(m[\"1\"], m[1], m[\"2.5\"], l[\"7\"], m.length);",
     {"\"one\" \"one\" \"x\" \"seven\" 2"}},
    {"an absent key reads void and erasing it changes nothing",
     "var m = {a: 1}; m.erase(\"zz\"); out.report(m[\"zz\"], m.length);", {"null 1"}},
    {"erase without a key empties the map", "var m = {a: 1, b: 2}; m.erase(); out.report(m.length, m[\"a\"]);",
     {"0 null"}},
    {"the iteration yields the keys taken when it starts",
     "var m = {a: 1, b: 2}; var s = \"\"; for (var k in m) { m[\"z\" + k] = 0; s += k; } out.report(s, m.length);",
     {"\"ab\" 4"}},
    {"objects are stored as themselves",
     "var r = new Record(); var m = {r: r}; m[\"r\"].useChange = true; out.report(m[\"r\"], r.useChange);",
     {"<JEX::Common::Core::Record> true"}},
    {"the JSON text holds every value as a string, sorted by key",
     "var m = {b: \"x\", a: 5, c: true}; out.report(m._toString());",
     {"\"{\n    \"a\": \"5\",\n    \"b\": \"x\",\n    \"c\": \"true\"\n}\n\""}},
    {"the JSON text of an empty map", "var e = {}; out.report(e._toString());", {"\"{\n}\n\""}},
    {"a value whose text adds entries while the JSON text is written",
     "namespace T { class Meddler {\n"
     "  property target { get { return t; } set(v) { t = v; } var t = null; }\n"
     "  default property text { get { var k = \"k\"; for (var i = 0; i < 100; i++) { k += \"k\"; target[k] = i; } return \"m\"; } }\n"
     "} }\n"
     "var m = {}; var x = new T::Meddler(); x.target = m; m[\"x\"] = x;\n"
     "var json = m._toString(); out.report(m.length, m[\"kk\"], m[\"kkkk\"]);",
     {"101 0 2"}},
};
INSTANTIATE_TEST_SUITE_P(Entries, MapScript, ::testing::ValuesIn(kEntries));

const ScriptCase kStreams[] = {
    {"<< makes the left map a copy of the right one and returns it",
     LIST "var a = {x: 1}; var b = {q: 2, p: 3}; var r = a << b; b[\"q\"] = 9; r[\"z\"] = 0;\n"
            "out.report(list(a), list(b), a[\"q\"], b[\"q\"]);",
     {"\"q;p;z;\" \"q;p;\" 2 9"}},
    {">> makes the right map a copy of the left one and returns the left",
     LIST "var a = {x: 1, y: 2}; var b = {q: 2}; var r = a >> b; r[\"z\"] = 0; out.report(list(a), list(b));",
     {"\"x;y;z;\" \"x;y;\""}},
    {"streaming a map into itself changes nothing",
     LIST "var m = {b: 1, a: 2}; m << m; m >> m; out.report(list(m), m.length, m[\"b\"]);", {"\"b;a;\" 2 1"}},
    {"copied entries share their objects",
     "var r = new Record(); var a = {k: r}; var b = {}; b << a; b[\"k\"].useChange = true; out.report(r.useChange);",
     {"true"}},
};
INSTANTIATE_TEST_SUITE_P(Streams, MapScript, ::testing::ValuesIn(kStreams));

const ScriptCase kFrozen[] = {
    {"a frozen map refuses erase with a key", "var m = {a: 1}; m._freeze(); m.erase(\"a\");",
     {"! SYS-24:6 ArrayAccess_ModifyReadOnlyArray"}},
    {"a frozen map refuses erase without a key", "var m = {a: 1}; m._freeze(); m.erase();",
     {"! SYS-24:6 ArrayAccess_ModifyReadOnlyArray"}},
    {"a frozen map keeps its entries after a refusal",
     LIST "var m = {a: 1}; m._freeze(); m._freeze(); try { m.erase(); } catch (e) { out.report(e.message); }\n"
            "out.report(list(m), m.length, m._toString() != \"\");",
     {"\"ArrayAccess_ModifyReadOnlyArray\"", "\"a;\" 1 true"}},
    // Without "[]=" the engine takes the write for one into the element "[]" reads.
    {"a frozen map no longer offers indexed writes", "var m = {a: 1}; m._freeze(); m[\"b\"] = 2;",
     {"! SYS-100:2 Script_AssignToNullReference"}},
    {"<< still replaces the entries of a frozen map",
     LIST "var m = {a: 1}; var n = {b: 2}; m._freeze(); m << n; out.report(list(m));", {"\"b;\""}},
    {"freezing one map leaves the others writable",
     "var m = {a: 1}; var n = {a: 1}; m._freeze(); n[\"b\"] = 2; n.erase(\"a\"); out.report(n.length, n[\"b\"]);",
     {"1 2"}},
    // The element methods a loop has found are remembered: freezing must still take effect.
    {"freezing during a loop stops its next indexed write",
     "var m = {}; for (var i = 0; i < 3; i++) { if (i == 2) m._freeze(); m[\"k\" + str(i)] = i; out.report(m.length); }",
     {"1", "2", "! SYS-100:2 Script_AssignToNullReference"}},
    {"one indexed write alternating between a frozen and a writable map",
     "var m = {}; var n = {}; n._freeze(); var maps = [m, n];\n"
     "for (var i = 0; i < 4; i++) { try { maps[i % 2][\"k\" + str(i)] = i; } catch (e) { out.report(e.message); } }\n"
     "out.report(m.length, n.length, m[\"k2\"]);",
     {"\"Script_AssignToNullReference\"", "\"Script_AssignToNullReference\"", "2 0 2"}},
};
INSTANTIATE_TEST_SUITE_P(Frozen, MapScript, ::testing::ValuesIn(kFrozen));

#undef LIST

// --- native code ---

class MapNative : public CoreScript {
protected:
    Reference::Local<MapObject> makeMap() {
        const Reference::Local<IJEXObject> made =
            Class::getClassFromSpec(context(), MapObject::spec()).instantiation({}, symbol_t(), symbol_t(), false);
        return made.cast<MapObject>();
    }

    Reference::Local<IJEXObject> makeRecord() { return context().makeRecordObject(); }

    static std::vector<std::string> keys(IJEXObject& map) {
        std::vector<std::string> seen;
        IJEXObject::forEach(Reference::Local<IJEXObject>(map.handleId()),
                            [&seen](Variant&& key, Variant&&) { seen.push_back(str(key.toString())); });
        return seen;
    }

    static Variant call(IJEXObject& object, const char16_t* method, std::vector<Variant> args = {}) {
        const Method::Accessor accessor = object.method(sym(method), -1);
        EXPECT_TRUE(accessor) << str(string_t(method));
        return accessor ? accessor.invoke(std::move(args), false) : Variant();
    }

    void collect() { context().referenceManager().fullGC(false); }
};

TEST_F(MapNative, ElementOperationsBuildAndReadTheMap) {
    const Reference::Local<MapObject> map = makeMap();
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->hasMapElement(string_t(u"a")));
    EXPECT_TRUE(map->getMapElement(string_t(u"a")).isVoid());

    map->setMapElement(string_t(u"b"), Variant(Primitive::Integer(1)));
    map->setMapElement(string_t(u"a"), Variant(Primitive::String(string_t(u"x"))));
    map->setMapElement(string_t(u"c"), Variant());
    map->setMapElement(string_t(u"a"), Variant(Primitive::Integer(2)));
    EXPECT_EQ(keys(*map), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(map->hasMapElement(string_t(u"c"))) << "a void value is still an entry";
    EXPECT_FALSE(map->hasMapElement(string_t(u"A")));
    EXPECT_EQ(map->getMapElement(string_t(u"a")).toInteger(), 2);
    EXPECT_EQ(Variant(map).toInteger(), 3) << "the length is the default value";

    map->removeMapElement(string_t(u"b"));
    map->removeMapElement(string_t(u"absent"));
    EXPECT_EQ(keys(*map), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(map->getMapElement(string_t(u"a")).toInteger(), 2);
    EXPECT_FALSE(map->hasMapElement(string_t(u"b")));
}

// The hash index against a plain list of the same entries: through several growths of the
// table, removals that shorten probe chains and keys that come back after their removal.
TEST_F(MapNative, IndexFindsEveryKeyThroughGrowthRemovalAndReinsertion) {
    struct Case {
        const char* what;
        int count;       // keys "k0" .. inserted in order
        int removeEvery; // then every n-th key (from the first) is removed
        bool reinsert;   // and, when set, inserted again with a new value
        int reserved;    // room asked for before the first insertion
    };
    const Case cases[] = {
        {"a few keys, the first removed", 3, 3, false, 0},
        {"past the first growth, every other key removed", 20, 2, false, 0},
        {"many keys, every third removed and put back", 1000, 3, true, 0},
        {"many keys, all removed and put back", 300, 1, true, 0},
        {"eight keys, every other removed and put back", 8, 2, true, 0},
        {"nine keys, every fourth removed and put back", 9, 4, true, 0},
        {"room for many, a few keys", 5, 2, true, 100},
        {"room for all of many keys", 40, 3, true, 40},
        {"room for fewer keys than come", 30, 5, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reference::Local<MapObject> map = makeMap();
        std::vector<std::pair<std::string, long long>> model;
        const auto keyOf = [](int i) { return "k" + std::to_string(i); };
        const auto text = [](const std::string& key) { return string_t(QString::fromStdString(key)); };
        map->reserveMapElements(static_cast<std::size_t>(c.reserved));
        for (int i = 0; i < c.count; ++i) {
            map->setMapElement(text(keyOf(i)), Variant(Primitive::Integer(i)));
            model.emplace_back(keyOf(i), i);
        }
        std::vector<std::string> removed;
        for (int i = 0; i < c.count; i += c.removeEvery) {
            map->removeMapElement(text(keyOf(i)));
            removed.push_back(keyOf(i));
        }
        for (const std::string& key : removed) {
            model.erase(std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; }));
            EXPECT_FALSE(map->hasMapElement(text(key))) << key;
        }
        if (c.reinsert) {
            for (const std::string& key : removed) {
                map->setMapElement(text(key), Variant(Primitive::Integer(-1)));
                model.emplace_back(key, -1);
            }
        }
        std::vector<std::string> order;
        for (const auto& [key, value] : model) {
            order.push_back(key);
            ASSERT_TRUE(map->hasMapElement(text(key))) << key;
            EXPECT_EQ(map->getMapElement(text(key)).toInteger(), value) << key;
        }
        EXPECT_EQ(keys(*map), order);
        EXPECT_FALSE(map->hasMapElement(text("k" + std::to_string(c.count)))) << "never inserted";
        EXPECT_FALSE(map->hasMapElement(string_t())) << "the empty key was never inserted";
        map->setMapElement(string_t(), Variant(Primitive::Integer(7)));
        EXPECT_EQ(map->getMapElement(string_t()).toInteger(), 7) << "the empty text is a key like any other";
    }
}

TEST_F(MapNative, ExportedWritesIgnoreTheFrozenState) {
    const Reference::Local<MapObject> map = makeMap();
    map->setMapElement(string_t(u"a"), Variant(Primitive::Integer(1)));
    call(*map, u"<freeze>");
    EXPECT_FALSE(map->method(sym(u"[]="), -1));
    map->setMapElement(string_t(u"b"), Variant(Primitive::Integer(2)));
    map->removeMapElement(string_t(u"a"));
    EXPECT_EQ(keys(*map), (std::vector<std::string>{"b"}));
}

TEST_F(MapNative, ReadableFormListsTheEntriesInOrder) {
    const Reference::Local<MapObject> map = makeMap();
    EXPECT_EQ(str(map->toHRString()), "{}");
    const Variant first(Primitive::Integer(1));
    const Variant second(Primitive::String(string_t(u"a")));
    map->setMapElement(string_t(u"y"), Variant(first));
    map->setMapElement(string_t(u"x"), Variant(second));
    EXPECT_EQ(str(map->toHRString()), "{y:" + str(first.toHRString()) + ", x:" + str(second.toHRString()) + "}");

    // A map inside itself is written once; its inner occurrence is shortened.
    const Reference::Local<MapObject> inner = makeMap();
    inner->setMapElement(string_t(u"outer"), Variant(map));
    map->setMapElement(string_t(u"inner"), Variant(inner));
    map->setMapElement(string_t(u"self"), Variant(map));
    EXPECT_EQ(str(map->toHRString()), "{y:" + str(first.toHRString()) + ", x:" + str(second.toHRString()) +
                                          ", inner:{outer:{...}}, self:{...}}");
    EXPECT_EQ(str(inner->toHRString()), "{outer:{y:" + str(first.toHRString()) + ", x:" +
                                            str(second.toHRString()) + ", inner:{...}, self:{...}}}");
}

TEST_F(MapNative, IteratorTakenBeforeAnInsertionDoesNotYieldTheNewKey) {
    const Reference::Local<MapObject> map = makeMap();
    map->setMapElement(string_t(u"a"), Variant(Primitive::Integer(1)));
    const Variant iterator = call(*map, u"<iterator>");
    ASSERT_TRUE(iterator.object());
    map->setMapElement(string_t(u"b"), Variant(Primitive::Integer(2)));
    map->removeMapElement(string_t(u"a"));
    std::vector<std::string> seen;
    while (iterator.object()->property(sym(u"hasNext"), -1).get().toBoolean())
        seen.push_back(str(call(*iterator.object(), u"next").toString()));
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
}

TEST_F(MapNative, ACloneHasTheSameEntriesIsWritableAndIndependent) {
    const Reference::Local<MapObject> source = makeMap();
    const Reference::Local<IJEXObject> record = makeRecord();
    source->setMapElement(string_t(u"b"), Variant(record));
    source->setMapElement(string_t(u"a"), Variant(Primitive::Integer(1)));
    call(*source, u"_freeze");

    const Reference::Local<MapObject> clone = source->clone().cast<MapObject>();
    ASSERT_TRUE(clone);
    EXPECT_NE(clone.get(), source.get());
    EXPECT_EQ(keys(*clone), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(clone->getMapElement(string_t(u"b")).object(), record.get()) << "objects are shared, not cloned";
    ASSERT_TRUE(clone->method(sym(u"[]="), -1)) << "the clone is not frozen";
    call(*clone, u"[]=", {Variant(Primitive::String(string_t(u"c"))), Variant(Primitive::Integer(3))});
    call(*clone, u"erase", {Variant(Primitive::String(string_t(u"b")))});
    EXPECT_EQ(keys(*clone), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(keys(*source), (std::vector<std::string>{"b", "a"}));
}

TEST_F(MapNative, IsNotMarshallable) {
    const Reference::Local<MapObject> map = makeMap();
    try {
        map->marshal();
        FAIL() << "a map was marshalled";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonMarshallableObject(e)) << e.what();
    }
}

TEST_F(MapNative, StreamingSomethingElseLeavesTheMapAsItWas) {
    const Reference::Local<MapObject> map = makeMap();
    map->setMapElement(string_t(u"a"), Variant(Primitive::Integer(1)));
    EXPECT_THROW(call(*map, u"<<", {Variant(Primitive::Integer(5))}), jex_exception);
    EXPECT_THROW(call(*map, u">>", {Variant(makeRecord())}), jex_exception);
    EXPECT_EQ(keys(*map), (std::vector<std::string>{"a"}));
}

// An object held only by a map lives until its entry lets it go.
TEST_F(MapNative, EntriesKeepTheirObjectsAlive) {
    struct Case {
        const char* what;
        void (*release)(MapObject& map);
    };
    const Case cases[] = {
        {"replaced", [](MapObject& m) { m.setMapElement(string_t(u"k"), Variant(Primitive::Integer(0))); }},
        {"removed", [](MapObject& m) { m.removeMapElement(string_t(u"k")); }},
        {"erased", [](MapObject& m) { (void)call(m, u"erase"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reference::Local<MapObject> map = makeMap();
        Reference::Weak<IJEXObject> watched;
        {
            const Reference::Local<IJEXObject> record = makeRecord();
            watched.assign(record);
            map->setMapElement(string_t(u"k"), Variant(record));
        }
        collect();
        EXPECT_TRUE(watched.toLocal()) << "the entry keeps the object";
        c.release(*map);
        collect();
        EXPECT_FALSE(watched.toLocal());
    }

    Reference::Weak<IJEXObject> watched;
    {
        const Reference::Local<MapObject> map = makeMap();
        const Reference::Local<IJEXObject> record = makeRecord();
        watched.assign(record);
        map->setMapElement(string_t(u"k"), Variant(record));
    }
    collect();
    EXPECT_FALSE(watched.toLocal()) << "the object goes with the map";
}

} // namespace
} // namespace jex::test
