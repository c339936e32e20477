// Scripts that edit and search the object tree from any object (append, insert, delete,
// deleteChild, findObject, getChildObjects) and that grow, read, walk and empty object arrays
// declared in script source.

#include "context_support.h"
#include "core_script_support.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// Each case gets a fresh actor: a case that ends in an exception aborts its engine.
class TreeScript : public CoreScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(TreeScript, Reports) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

// The keys of a Map in order, comma-separated.
#define KEYS_OF "function keysOf(m) { var k = []; for (var key in m) k.push(key); return k.join(); }\n"

const ScriptCase kEditing[] = {
    {"append links under the given name, or unnamed at the end",
     KEYS_OF "var x = new Object(); var y = new Object(); var z = new Object();\n"
             "x.append(y, \"k\"); x.append(z);\n"
             "out.report(x.k ==& y, y.name, z.name, x.getChildObjects().length);",
     {"true \"k\" \"\" 2"}},
    {"append boxes a primitive value into its script class",
     "var x = new Object(); x.append(5, \"n\"); x.append(\"text\", \"t\");\n"
     "out.report(x.n, x.n.value, x.t, x.t.value);",
     {"<JEX::Common::Core::Number> 5 <JEX::Common::Core::String> \"text\""}},
    {"append under a name in use replaces the child of that name",
     "Object a { Object b; Object c; }\n"
     "var old = a.b; var fresh = new Object(); a.append(fresh, \"b\");\n"
     "out.report(a.b ==& fresh, old.name, a.getChildObjects().length);",
     {"true \"b\" 2"}},
    {"insert places the child just before the object, under its parent",
     KEYS_OF "Object a { Object b; Object c; }\n"
             "a.c.insert(new Object(), \"y\"); a.b.insert(new Object(), \"x\");\n"
             "out.report(keysOf(a.getChildObjects()), a.y.findObject(\"a\", Object.FIND_ANCESTOR) ==& a);",
     {"\"x,b,y,c\" true"}},
    {"insert on an object without a parent does nothing",
     "var x = new Object(); var y = new Object(); out.report(x.insert(y, \"y\"), y.name, x.getChildObjects().length);",
     {"null \"\" 0"}},
    {"delete takes the object out of its parent",
     "Object a { Object b; Object c; }\n"
     "var b = a.b; b.delete(); out.report(a.b, a.findObject(\"b\"), b.name, a.getChildObjects().length);",
     {"null null \"b\" 1"}},
    {"deleteChild removes the child objects and keeps functions",
     "Object a { function f() { return 7; } Object b { Object c; } Object items[2]; }\n"
     "a.deleteChild(); out.report(a.f(), a.b, a.items, a.getChildObjects().length);",
     {"7 null null 0"}},
    {"an object that already has a parent is refused",
     "Object a { Object b; }\nObject other {}\nout.report(\"before\"); other.append(a.b);",
     {"\"before\"", "! SYS-20:3 ObjectAccess_AlreadyAppendedChild"}},
    {"an object appended to itself is refused",
     "var x = new Object(); x.append(x, \"me\"); out.report(\"unreached\");",
     {"! SYS-20:2 ObjectAccess_NonChildAppendableObject"}},
    {"an ancestor appended below its descendant is refused",
     "var x = new Object(); var y = new Object(); x.append(y, \"y\");\n"
     "try { y.append(x, \"loop\"); } catch SYS-20 (e) { out.report(e.code, e.subCode, x.getChildObjects().length); }\n"
     "var z = new Object(); y.append(z, \"z\"); z.insert(x);",
     {"20 2 1", "! SYS-20:2 ObjectAccess_NonChildAppendableObject"}},
};
INSTANTIATE_TEST_SUITE_P(Editing, TreeScript, ::testing::ValuesIn(kEditing));

const ScriptCase kArrays[] = {
    {"a declared array: its prototype, length, elements and their positions",
     "Object a { Object items[3]; }\n"
     "out.report(a.items.isArray, a.items.length, a.items[0].isArray, a.items[0].index, a.items[2].index, "
     "a.items[1].name);",
     {"true 3 false 0 2 \"items\""}},
    {"elements are cloned from the prototype, children included",
     "Object a { Object items[2] { Object c; } }\n"
     "out.report(a.items[0].c ==& a.items[1].c, a.items[1].c.findObject(\"items\", Object.FIND_ANCESTOR) ==& "
     "a.items[1]);",
     {"false true"}},
    {"insert on the prototype appends new elements at the end",
     "Object a { Object items[0]; }\n"
     "a.items.insert(); out.report(a.items.length, a.items[0].index);\n"
     "a.items.insert(0); out.report(a.items.length);\n"
     "a.items.insert(3); out.report(a.items.length, a.items[3].index);",
     {"1 0", "1", "4 3"}},
    {"insert on the prototype of an array inside an array's prototype reaches every element's array",
     "Object a { Object outer[2] { Object items[0]; } }\n"
     "a.outer.items.insert(); out.report(a.outer.items.length, a.outer[0].items.length, a.outer[1].items.length);",
     {"1 1 1"}},
    {"a negative count on the prototype is refused and changes nothing",
     "Object a { Object items[2]; }\n"
     "try { a.items.insert(-1); } catch SYS-24 (e) { out.report(e.subCode, e.message, a.items.length); }",
     {"1 \"ArrayAccess_IndexOutOfBounds\" 2"}},
    {"insert on an element puts the new elements before it",
     "Object a { Object items[3]; }\n"
     "var e = a.items[1]; var last = a.items[2]; e.insert(2);\n"
     "out.report(a.items.length, e.index, last.index, a.items[3] ==& e, a.items[1] ==& e, a.items[2] ==& e);\n"
     "e.insert(); out.report(a.items.length, e.index);",
     {"5 3 4 true false false", "6 4"}},
    {"a negative count on an element is refused",
     "Object a { Object items[3]; }\ntry { a.items[1].insert(-2); } catch SYS-24 (e) { out.report(a.items.length); }\n"
     "a.items[0].insert(-1);",
     {"3", "! SYS-24:1 ArrayAccess_IndexOutOfBounds"}},
    {"an element no longer in its array cannot insert",
     "Object a { Object items[1]; }\nvar e = a.items[0]; a.items.truncate(); e.insert();",
     {"! SYS-24:1 ArrayAccess_IndexOutOfBounds"}},
    {"[] outside the elements gives null",
     "Object a { Object items[3]; }\nout.report(a.items[3], a.items[-1], a.items[2].index, a.items[\"1\"].index);",
     {"null null 2 1"}},
    {"iteration yields the positions fixed at its start",
     "Object a { Object items[3]; }\n"
     "var seen = []; for (var i in a.items) { seen.push(i); a.items.insert(); }\n"
     "out.report(seen.join(), a.items.length);\n"
     "a.items.truncate(); var none = 0; for (var j in a.items) none++; out.report(none);",
     {"\"0,1,2\" 6", "0"}},
    {"truncate removes every element and keeps the prototype usable",
     "Object a { Object items[3]; }\n"
     "var first = a.items[0]; a.items.truncate(); out.report(a.items.length, a.items[0], first.index);\n"
     "a.items.insert(2); out.report(a.items.length, a.items[1].index);",
     {"0 null -1", "2 1"}},
    {"delete on an element shrinks the array and renumbers the rest",
     "Object a { Object items[3]; }\nvar last = a.items[2]; a.items[1].delete(); out.report(a.items.length, last.index);",
     {"2 1"}},
    {"a property of an object in the prototype, written again and again from one place, changes it in every element",
     "namespace T { class Cell { property v { get { return k; } set(x) { k = x; } var k = 0; } } }\n"
     "Object a { Object items[2] { T::Cell c; } }\n"
     "for (var i = 1; i <= 3; i++) a.items.c.v = i;\n"
     "out.report(a.items.c.v, a.items[0].c.v, a.items[1].c.v);",
     {"3 3 3"}},
    {"delete on the prototype removes the whole array",
     "Object a { Object items[3]; Object b; }\n"
     "a.items.delete(); out.report(a.items, a.findObject(\"items\"), a.getChildObjects().length);",
     {"null null 1"}},
};
INSTANTIATE_TEST_SUITE_P(Arrays, TreeScript, ::testing::ValuesIn(kArrays));

const ScriptCase kSearching[] = {
    {"by name, a child; names compare without case",
     "Object ok { Object inner; }\n"
     "out.report(this.findObject(\"OK\") ==& ok, ok.findObject(\"INNER\").name, ok.findObject(\"ok\"), "
     "ok.findObject(null));",
     {"true \"inner\" null null"}},
    {"ancestors: never the object itself",
     "Object x { Object x { Object y; } }\n"
     "out.report(x.x.findObject(\"x\", Object.FIND_ANCESTOR) ==& x, x.x.y.findObject(\"x\", 1) ==& x.x, "
     "x.findObject(\"x\", 1));",
     {"true true null"}},
    {"scope path: a child, then the object itself, then its ancestors",
     "Object ok { Object k { Object ok; } }\n"
     "out.report(ok.findObject(\"ok\", Object.FIND_SCOPEPATH) ==& ok, ok.k.findObject(\"ok\", 2) ==& ok.k.ok, "
     "ok.k.ok.findObject(\"k\", 2) ==& ok.k, ok.k.findObject(\"zz\", 2));",
     {"true true true null"}},
    {"scope path does not look at the children of ancestors",
     "Object a { Object b { Object c; } Object d; }\nout.report(a.b.c.findObject(\"d\", 2));", {"null"}},
    {"event path: each ancestor, else its children, level by level",
     "Object a { Object b { Object c; } Object d; }\n"
     "out.report(a.b.c.findObject(\"d\", Object.FIND_EVENTPATH) ==& a.d, a.b.c.findObject(\"b\", 3) ==& a.b, "
     "a.b.c.findObject(\"c\", 3) ==& a.b.c, a.b.c.findObject(\"zz\", 3));",
     {"true true true null"}},
    {"by class: the class or one derived from it",
     "namespace App { class Node extends JEX::Common::Core::Object { } }\n"
     "Object a { Object first; App::Node n1; Object b { Object c; } Number num; }\n"
     "out.report(a.findObject(App::Node).name, a.findObject(Number), a.findObject(String), "
     "a.b.c.findObject(Object, Object.FIND_ANCESTOR) ==& a.b, a.b.c.findObject(App::Node, 3).name, "
     "a.b.findObject(App::Node, 2));",
     {"\"n1\" <JEX::Common::Core::Number> null true \"n1\" null"}},
    {"by class on the event path the object itself may be its parent's first match",
     "namespace App { class Node extends JEX::Common::Core::Object { } }\n"
     "Object a { App::Node n { Object inner; } App::Node m; }\n"
     "out.report(a.n.findObject(App::Node, 3) ==& a.n);",
     {"true"}},
    {"an unknown rule finds nothing", "Object ok { Object ok; }\nout.report(ok.findObject(\"ok\", 7), ok.findObject(\"ok\", -1));",
     {"null null"}},
    {"child objects by name; an unnamed one under its handle id",
     KEYS_OF "Object a { Object b; Object items[2]; }\n"
             "var x = new Object(); x.append(new Object()); var keys = keysOf(x.getChildObjects());\n"
             "var m = a.getChildObjects();\n"
             "out.report(keysOf(m), m[\"b\"] ==& a.b, m[\"items\"].length, m[\"items\"].isArray, "
             "keys.charAt(0), keys.charAt(keys.length - 1), keys.length > 2);",
     {"\"b,items\" true 2 true \"#\" \"#\" true"}},
    {"child objects of an object without children is an empty Map",
     "var m = (new Object()).getChildObjects(); out.report(m, m.length);", {"<JEX::Common::Core::Map> 0"}},
};
INSTANTIATE_TEST_SUITE_P(Searching, TreeScript, ::testing::ValuesIn(kSearching));

// A console actor with the core library that belongs to another actor's group: its stop
// requests go to itself, where the test sees them.
class GroupMemberActor : private ShellHolder, public TestActor {
public:
    GroupMemberActor()
        : TestActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console, ContextOptions::None,
                    ActorAddress::create(), ApiVersion(5), {string_t(u"jex_core")}) {}
    Shell& shell() override { return ownShell; }
    const Shell& shell() const override { return ownShell; }
};

// The root stands for the whole actor: deleting it asks the actor to stop and takes nothing
// out of the tree.
TEST(RootObject, DeletingTheRootAsksTheActorToStop) {
    GroupMemberActor actor;
    const ActorContextScope scope = actor.context().enter();
    actor.context().setup();
    const Reference::Local<IJEXObject> root = actor.context().rootObject();
    const std::size_t childrenBefore = root->getChildrenCount(IJEXObject::EnumChildrenMode::None);

    root->method(sym(u"delete"), -1).invoke({}, false);

    std::vector<ActorAddress> stopSenders;
    for (const TestActor::Posted& parcel : actor.posted)
        if (parcel.header == Actor::PH_Actor_Stop)
            stopSenders.push_back(parcel.sender);
    EXPECT_EQ(stopSenders, std::vector<ActorAddress>{actor.address()});
    EXPECT_EQ(actor.context().rootObject().handleId(), root.handleId());
    EXPECT_EQ(root->getChildrenCount(IJEXObject::EnumChildrenMode::None), childrenBefore);
}

} // namespace
} // namespace jex::test
