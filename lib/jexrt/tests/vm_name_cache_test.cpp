// Answers that name instructions remember between steps: programs that look a name up at one
// instruction, change what that name means, and look it up there again. A stale answer shows
// in what the program reports.

#include "case_names.h"
#include "class_support.h"
#include "vm_support.h"

#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/performance_profiler.h>

#include <jexc/common/source_holder.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {
namespace {

using objects::builtin::ClassObject;
using objects::builtin::FunctionObject;
using objects::builtin::SimpleObject;

// A generic object whose per-object members the programs change through the root.
class OpenObject : public SimpleObject {
public:
    using SimpleObject::SimpleObject;
    using SimpleObject::addSpecialProperty;
    using SimpleObject::hideMethod;
    using SimpleObject::hideProperty;
    using SimpleObject::removeSpecialProperty;

    static OpenObject& of(const Variant& value) { return dynamic_cast<OpenObject&>(*value.object()); }
    static Reference::Local<IJEXObject> factory(ActorContext& c, const Class& k, const symbol_t& subType) {
        return Reference::Local<IJEXObject>(Reference::Local<OpenObject>::make(c, k, subType));
    }
};

std::string shown(const Variant& value) {
    if (value.isReference()) {
        IJEXObject* object = value.object();
        if (!object)
            return "null";
        if (dynamic_cast<FunctionObject*>(object))
            return "<function>";
        return "<" + str(object->cls().name().str()) + ">";
    }
    const Primitive& p = value.getPrimitive();
    return p.isString() ? "\"" + str(p.toString()) + "\"" : str(p.toString());
}

// A booted actor whose root has "report(values...)", one line per call; "tag()", a method
// of its class; and the changes: "link(parent, name, child)", "unlink(parent, name)",
// "own(object, name, value)" / "disown(object, name)" (a per-object property),
// "hide(object, name)" / "hideProperty(object, name)" (hidden members), "rename(object, name)",
// "renameInPlace(object, name)" (a linked object, as a tool renames it)
// and "constant(namespace, name, value)" / "unconstant(namespace, name)" (a namespace constant).
class NameCachePrograms : public ::testing::Test {
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    NameCachePrograms() : mScope(mActor.context().enter()) {
        context().setup();
        if (!manager().find(ClassObject::spec()))
            manager().registerClass(ClassObject::makeClass(context()), false);
        if (!manager().find(SimpleObject::spec()))
            manager().registerClass(SimpleObject::makeClass(context()), false);
        if (!manager().find(FunctionObject::spec()))
            manager().registerClass(FunctionObject::makeClass(context()), true);
        // Script classes derive from Object, so their instances are open objects too.
        registerClass(SpecDraft(u"JEX::Common::Core::Object")
                          .base(u"__builtin::__Object")
                          .method(u"<init>", MethodModifier::None, 0, 0),
                      &OpenObject::factory, [](Class& cls) {
                          cls.registerMemberMethod(
                              sym(u"<init>"), ApiVersion::undefined,
                              [](IJEXObject*, std::vector<Variant>&&) { return Variant(); }, NodeType::Normal);
                      });
        registerClass(SpecDraft(u"JEX::Common::Core::Record").base(u"__builtin::__Object"), &OpenObject::factory);
        defineRoot();
    }

    ActorContext& context() { return mActor.context(); }
    ClassManager& manager() { return context().classManager(); }

    const Class& registerClass(const SpecDraft& draft, Class::Factory factory,
                               const std::function<void(Class&)>& bind = {}) {
        std::unique_ptr<Class> cls = Class::make(context(), mSpecs.emplace_back(draft.build()), std::move(factory), {});
        if (bind)
            bind(*cls);
        return manager().registerClass(std::move(cls), false);
    }

    void defineRoot() {
        using Body = std::function<Variant(std::vector<Variant> & args)>;
        const std::vector<std::pair<const char16_t*, Body>> methods = {
            {u"report",
             [this](std::vector<Variant>& args) {
                 std::string line;
                 for (const Variant& value : args)
                     line += (line.empty() ? "" : " ") + shown(value);
                 reports.push_back(line);
                 return Variant();
             }},
            {u"tag", [](std::vector<Variant>&) { return Variant(Primitive::String(string_t(u"method"))); }},
            {u"link",
             [](std::vector<Variant>& args) {
                 args[0].object()->appendChild(Reference::Local<IJEXObject>(args[2].object()->handleId()),
                                               symbol_t(args[1].toString()), Handle::Id());
                 return Variant();
             }},
            {u"unlink",
             [](std::vector<Variant>& args) {
                 args[0].object()->removeChild(symbol_t(args[1].toString()));
                 return Variant();
             }},
            {u"own",
             [](std::vector<Variant>& args) {
                 OpenObject::of(args[0]).addSpecialProperty(symbol_t(args[1].toString()),
                                                            SimpleObject::SpecialPropertyType::Event,
                                                            std::move(args[2]), false);
                 return Variant();
             }},
            {u"disown",
             [](std::vector<Variant>& args) {
                 OpenObject::of(args[0]).removeSpecialProperty(symbol_t(args[1].toString()));
                 return Variant();
             }},
            {u"hide",
             [](std::vector<Variant>& args) {
                 OpenObject::of(args[0]).hideMethod(symbol_t(args[1].toString()));
                 return Variant();
             }},
            {u"hideProperty",
             [](std::vector<Variant>& args) {
                 OpenObject::of(args[0]).hideProperty(symbol_t(args[1].toString()));
                 return Variant();
             }},
            {u"rename",
             [](std::vector<Variant>& args) {
                 args[0].object()->_setName(symbol_t(args[1].toString()));
                 return Variant();
             }},
            // As a tool renames a linked object: out of its parent, renamed, back in its place.
            {u"renameInPlace",
             [](std::vector<Variant>& args) {
                 IJEXObject& object = *args[0].object();
                 const Reference::Local<IJEXObject> parent = object.getParent();
                 object._setParent({});
                 object._setName(symbol_t(args[1].toString()));
                 dynamic_cast<SimpleObject&>(*parent)._rebuildChildrenMap();
                 object._setParent(parent);
                 return Variant();
             }},
            {u"constant",
             [this](std::vector<Variant>& args) {
                 manager().registerNamespaceConstant(
                     qname_t(namespace_t::fromString(args[0].toString()), symbol_t(args[1].toString())),
                     args[2].toPrimitive());
                 return Variant();
             }},
            {u"profile",
             [this](std::vector<Variant>& args) {
                 if (args.at(0).toBoolean())
                     context().profiler().startCallTimeProfiling(false);
                 else
                     context().profiler().stopCallTimeProfiling();
                 return Variant();
             }},
            {u"timed",
             [this](std::vector<Variant>& args) {
                 const auto records = context().profiler().saveCallTimePerInstance();
                 const auto found = records.find(
                     profiler::call_time::PerInstanceKey(*args.at(0).object(), symbol_t(args.at(1).toString())));
                 return Variant(Primitive::Integer(found == records.end() ? 0 : found->second.count));
             }},
            {u"unconstant",
             [this](std::vector<Variant>& args) {
                 manager().unregisterNamespaceConstant(
                     qname_t(namespace_t::fromString(args[0].toString()), symbol_t(args[1].toString())));
                 return Variant();
             }},
            // The global function of a short name replaced by the value (none for null); the
            // one it replaces comes back, or null.
            {u"rebind",
             [this](std::vector<Variant>& args) {
                 ObjectManager& objects = context().objectManager();
                 const qname_t name(namespace_t(), symbol_t(args.at(0).toString()));
                 Reference::Local<IJEXObject> old =
                     objects.findPermanentReference(PermanentReferenceType::GlobalFunction, name);
                 if (old)
                     objects.unregisterPermanentReference(PermanentReferenceType::GlobalFunction, name);
                 if (IJEXObject* next = args.at(1).isReference() ? args.at(1).object() : nullptr)
                     objects.registerPermanentReference(PermanentReferenceType::GlobalFunction, name,
                                                        Reference::Local<IJEXObject>(next->handleId()));
                 return old ? Variant(std::move(old)) : Variant(Primitive::Null());
             }},
            // A full collection; the count of the actor's handles after it.
            {u"collect",
             [this](std::vector<Variant>&) {
                 context().referenceManager().fullGC(false);
                 return Variant(Primitive::Integer(
                     static_cast<long long>(context().referenceManager().getHandleCount())));
             }},
            // The captions of the innermost running frames, as many as asked, innermost first.
            {u"where",
             [this](std::vector<Variant>& args) {
                 const std::vector<vm::StackDigest> frames =
                     context().engine().getStackTrace(vm::StackDigestOption::Simple);
                 string_t text;
                 auto frame = frames.rbegin();
                 for (long long n = args.at(0).toInteger(); n > 0 && frame != frames.rend(); --n, ++frame)
                     text += (text.empty() ? string_t() : string_t(u" < ")) + frame->caption;
                 return Variant(Primitive::String(std::move(text)));
             }},
        };
        SpecDraft draft(u"T::Root");
        draft.base(u"__builtin::__Object");
        for (const auto& [name, body] : methods)
            draft.method(name, MethodModifier::None, 0, -1);
        // "seven(x)" declares an integer result and returns a text: each call's result is fitted.
        draft.method(u"seven", MethodModifier::None, 1, 1, TypeInfo::Integer());
        const Class& rootClass = registerClass(draft, &OpenObject::factory, [&methods](Class& cls) {
            for (const auto& [name, body] : methods)
                cls.registerMemberMethod(
                    sym(name), ApiVersion::undefined,
                    [body = body](IJEXObject*, std::vector<Variant>&& args) { return body(args); }, NodeType::Normal);
            cls.registerMemberMethod(
                sym(u"seven"), ApiVersion::undefined,
                [](IJEXObject*, std::vector<Variant>&&) { return Variant(Primitive::String(string_t(u"7"))); },
                NodeType::Normal);
        });
        root = rootClass.allocate(sym(u"root"), symbol_t());
        context()._setRootObject(root);
    }

    std::vector<std::string> run(const char* program) {
        reports.clear();
        context().engine().login(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/program.jex")),
                                                                string_t(QString::fromUtf8(program))));
        return reports;
    }

    Reference::Local<IJEXObject> root;
    std::vector<std::string> reports;
};


class NameCacheProgramRuns : public NameCachePrograms, public ::testing::WithParamInterface<Program> {};

TEST_P(NameCacheProgramRuns, FollowEveryChangeOfAName) {
    const Program& p = GetParam();
    std::vector<std::string> seen;
    try {
        seen = run(p.source);
    } catch (const jex_exception& e) {
        FAIL() << p.what << " left the engine: " << e.what();
    }
    EXPECT_EQ(seen, p.expected) << p.what;
}

// A function that unlinks itself in its second call from one loop's call site and collects
// there; a lambda takes its name for the third call. Reported: its caption and the change of
// the handle count in its call, then the sum of the other results and the handles that went
// after its call (the function). `START` comes first.
#define PROGRAM_UNLINKING_ITSELF(START)                                                              \
    START "function f(n, base) {\n"                                                                \
          "  if (n != 1) return n;\n"                                                              \
          "  unlink(this, \"f\");\n"                                                              \
          "  var inner = collect();\n"                                                             \
          "  report(where(1), inner - base);\n"                                                    \
          "  return inner;\n"                                                                      \
          "}\n"                                                                                    \
          "var h = lambda(n, base) { return n * 10; };\n"                                          \
          "var s = 0;\n"                                                                           \
          "var inner = 0;\n"                                                                       \
          "for (var i = 0; i < 3; i++) {\n"                                                        \
          "  if (i == 2) link(this, \"f\", h);\n"                                                 \
          "  var r = f(i, collect());\n"                                                           \
          "  if (i == 1) inner = r; else s += r;\n"                                                \
          "}\n"                                                                                    \
          "profile(false);\n"                                                                      \
          "report(s, inner - collect());\n"

const Program kPrograms[] = {
    {"a method of an instance, then a child of the same name, then the method again",
     "namespace Bench { class Counter { function step(a, k) { return a + k; } } }\n"
     "var c = new Bench::Counter();\n"
     "function call(o) { return o.step(5, 2); }\n"
     "var times = lambda(a, k) { return a * k; };\n"
     "report(call(c));\n"
     "link(c, \"step\", times);\n"
     "report(call(c));\n"
     "unlink(c, \"step\");\n"
     "report(call(c));\n",
     {"7", "10", "7"}},
    {"one method site on instances of two classes and on one with a member of its own",
     "namespace S { class A { function who() { return \"a\"; } } class B { function who() { return \"b\"; } } }\n"
     "function ask(o) { return o.who(); }\n"
     "var a = new S::A();\n"
     "var b = new S::B();\n"
     "var a2 = new S::A();\n"
     "report(ask(a), ask(b), ask(a), ask(a2));\n"
     "own(a2, \"who\", lambda() { return \"own\"; });\n"
     "report(ask(a), ask(a2));\n",
     {"\"a\" \"b\" \"a\" \"a\"", "\"a\" \"own\""}},
    {"a method seen from the object, then a per-object property of the same name, then the method again",
     "function callTag() { return tag(); }\n"
     "report(callTag());\n"
     "own(this, \"tag\", lambda() { return \"own\"; });\n"
     "report(callTag());\n"
     "disown(this, \"tag\");\n"
     "report(callTag());\n",
     {"\"method\"", "\"own\"", "\"method\""}},
    {"a method hidden on its object after it was found, so that a global function answers",
     "namespace A { function tag() { return \"global\"; } }\n"
     "using function A.tag;\n"
     "function callTag() { return tag(); }\n"
     "report(callTag());\n"
     "hide(this, \"tag\");\n"
     "report(callTag());\n",
     {"\"method\"", "\"global\""}},
    {"a property of an instance, then a per-object property of the same name, then the class's again",
     "namespace S { class P { property size { get { return 1; } } } }\n"
     "var p = new S::P();\n"
     "function size(o) { return o.size; }\n"
     "report(size(p));\n"
     "own(p, \"size\", 5);\n"
     "report(size(p));\n"
     "disown(p, \"size\");\n"
     "report(size(p));\n",
     {"1", "5", "1"}},
    {"one property site on new objects of two classes, then on ones given a property or a child of the name",
     "namespace S { class P { property size { get { return 1; } } } class Q { }\n"
     "class R { property size { get { return 2; } } } }\n"
     "function size(o) { return o.size; }\n"
     "var a = new S::P();\n"
     "var b = new S::P();\n"
     "var c = new S::P();\n"
     "var d = new S::P();\n"
     "report(size(a), size(new S::R()), size(b));\n"
     "own(c, \"size\", 5);\n"
     "link(d, \"size\", new S::Q());\n"
     "report(size(c), size(a), size(d), size(b));\n",
     {"1 2 1", "5 1 <S::Q> 1"}},
    {"one method site on new objects of a class, then on one given a method of its own",
     "namespace S { class A { function who() { return \"a\"; } } }\n"
     "function ask(o) { return o.who(); }\n"
     "var a = new S::A();\n"
     "var b = new S::A();\n"
     "report(ask(a));\n"
     "own(b, \"who\", lambda() { return \"own\"; });\n"
     "report(ask(b), ask(a));\n",
     {"\"a\"", "\"own\" \"a\""}},
    {"a global function seen from an instance until the instance takes its name",
     "namespace A { function probe() { return 1; } }\n"
     "using function A.probe;\n"
     "namespace S { class Host { function look() { return probe; } } }\n"
     "var h = new S::Host();\n"
     "report(h.look());\n"
     "rename(h, \"probe\");\n"
     "report(h.look());\n",
     {"<function>", "<S::Host>"}},
    {"a method with a declared result called at one site: every result is fitted",
     "function get() { return seven(0); }\n"
     "report(get(), get(), get());\n",
     {"7 7 7"}},
    {"a method called at one site before, while and after the call-time profiler runs",
     "namespace S { class K { function step(x) { return x + 1; } } }\n"
     "var k = new S::K();\n"
     "function call(o) { return o.step(1); }\n"
     "report(call(k), call(k), timed(k, \"step\"));\n"
     "profile(true);\n"
     "report(call(k), call(k), timed(k, \"step\"));\n"
     "profile(false);\n"
     "report(call(k), timed(k, \"step\"));\n",
     {"2 2 0", "2 2 2", "2 2"}},
    {"a script function calling itself at one site while the profiler starts part way down and stops",
     "function down(n, at) { if (n == at) profile(true); if (n == 0) return 0; return down(n - 1, at) + 1; }\n"
     "report(down(4, 2), timed(down, \"<invoke>\"));\n"
     "profile(false);\n"
     "report(down(4, -1), timed(down, \"<invoke>\"));\n",
     {"4 2", "4 2"}},
    {"a class's static method used as a global function, called at one site, read as a value and hidden",
     "namespace S { class K { static function who(x) { return x * 10; } } }\n"
     "using function S::K.who;\n"
     "function ask(x) { return who(x); }\n"
     "report(ask(1), ask(2));\n"
     "var f = who;\n"
     "report(f(3), ask(4));\n"
     "own(this, \"who\", lambda(x) { return x * 100; });\n"
     "report(ask(5));\n"
     "disown(this, \"who\");\n"
     "report(ask(6));\n",
     {"10 20", "30 40", "500", "60"}},
    {"a global function seen from the root until a child of the same name hides it",
     "namespace A { function pick() { return \"global\"; } }\n"
     "using function A.pick;\n"
     "function callPick() { return pick(); }\n"
     "var child = lambda() { return \"child\"; };\n"
     "report(callPick());\n"
     "link(this, \"pick\", child);\n"
     "report(callPick());\n"
     "unlink(this, \"pick\");\n"
     "report(callPick());\n",
     {"\"global\"", "\"child\"", "\"global\""}},
    {"a short function name that a later using-declaration gives to another namespace's function",
     "namespace A { function pick() { return \"a\"; } }\n"
     "namespace B { function pick() { return \"b\"; } }\n"
     "function callPick() { return pick(); }\n"
     "using function A.pick;\n"
     "report(callPick());\n"
     "using function B.pick;\n"
     "report(callPick());\n",
     {"\"a\"", "\"b\""}},
    {"a child of a namespace until a namespace constant of the same name comes",
     "namespace N { function f() { return 0; } }\n"
     "link(N, \"item\", new JEX::Common::Core::Record());\n"
     "function read() { return N.item; }\n"
     "report(read());\n"
     "constant(\"N\", \"item\", 7);\n"
     "report(read());\n"
     "unconstant(\"N\", \"item\");\n"
     "report(read());\n",
     {"<JEX::Common::Core::Record>", "7", "<JEX::Common::Core::Record>"}},
    {"a property seen from its object until it is hidden there, so that a global function answers",
     "namespace A { function size() { return 0; } }\n"
     "using function A.size;\n"
     "namespace S { class P { property size { get { return 1; } } function look() { return size; } } }\n"
     "var p = new S::P();\n"
     "report(p.look());\n"
     "hideProperty(p, \"size\");\n"
     "report(p.look());\n",
     {"1", "<function>"}},
    {"a static method called unqualified from an instance method until the instance takes its name",
     "namespace S { class K { static function twice(x) { return x * 2; } function run(x) { return twice(x); } } }\n"
     "var k = new S::K();\n"
     "var k2 = new S::K();\n"
     "function onIt(o, x) { return o.twice(x); }\n"
     "report(k2.run(3), k.run(1), k.run(2), onIt(k2, 5), onIt(k, 4));\n"
     "own(k, \"twice\", lambda(x) { return x * 100; });\n"
     "report(k.run(3), onIt(k, 5), k2.run(4), onIt(k2, 6));\n"
     "disown(k, \"twice\");\n"
     "report(k.run(4), onIt(k, 7));\n",
     {"6 2 4 10 8", "300 500 8 12", "8 14"}},
    {"a static method called unqualified as a value and as a callee from one site",
     "namespace S { class K { static function id() { return \"static\"; } function get() { return id; } "
     "function call() { return id(); } } }\n"
     "var k = new S::K();\n"
     "report(k.call(), k.get()(), k.call());\n"
     "link(k, \"id\", lambda() { return \"child\"; });\n"
     "report(k.call(), k.get()());\n",
     {"\"static\" \"static\" \"static\"", "\"child\" \"child\""}},
    {"a global function rebound and restored between the calls of one loop's call site",
     "namespace A { function next(n) { return n + 1; } }\n"
     "using function A.next;\n"
     "function count(times) { var s = 0; for (var i = 0; i < times; i++) { "
     "if (i == 2) own(this, \"next\", lambda(x) { return x + 100; }); "
     "if (i == 4) disown(this, \"next\"); s = next(s); } return s; }\n"
     "report(count(6));\n",
     {"204"}},
    {"a method replaced on its object between the calls of one loop's call site",
     "namespace S { class K { function step(x) { return x + 1; } } }\n"
     "function count(o, times) { var s = 0; for (var i = 0; i < times; i++) { "
     "if (i == 2) link(o, \"step\", lambda(x) { return x + 100; }); "
     "if (i == 4) unlink(o, \"step\"); s = o.step(s); } return s; }\n"
     "report(count(new S::K(), 6));\n",
     {"204"}},
    {"static methods calling static methods of their class at one site while a global function takes the name",
     "namespace A { function twice(x) { return x * 100; } }\n"
     "namespace S { class K { static function twice(x) { return x * 2; } static function run(x) { return twice(x); } "
     "function on(x) { return run(x); } } }\n"
     "var k = new S::K();\n"
     "report(S::K.run(1), k.on(2), S::K.run(3));\n"
     "using function A.twice;\n"
     "report(S::K.run(4), k.on(5), twice(6));\n",
     {"2 4 6", "8 10 600"}},
    {"an inherited static method runs on the class that declares it, however it is reached",
     "namespace S { class A { static function who() { return tag(); } static function tag() { return \"A\"; } "
     "function ask() { return who(); } }\n"
     "class B extends A { static function tag() { return \"B\"; } function mine() { return tag(); } } }\n"
     "var b = new S::B();\n"
     "function viaClass(c) { return c.who(); }\n"
     "report(b.ask(), S::B.who(), S::A.who(), b.mine(), b.ask());\n"
     "report(viaClass(S::A), viaClass(S::B), viaClass(S::A));\n",
     {"\"A\" \"A\" \"A\" \"B\" \"A\"", "\"A\" \"A\" \"A\""}},
    {"one static call site on the class objects of two classes",
     "namespace S { class A { static function who() { return \"a\"; } } class B { static function who() { return \"b\"; } } }\n"
     "function ask(c) { return c.who(); }\n"
     "report(ask(S::A), ask(S::B), ask(S::A), ask(S::B));\n",
     {"\"a\" \"b\" \"a\" \"b\""}},
    // A class object's static property runs on no object and keeps its value with the class's
    // namespace; a remembered one answers and takes writes as a fresh lookup does.
    {"one static property site read and written on the class objects of two classes",
     "namespace S { class A { static property n { get { return v; } set(x) { v = x; } var v = 1; } }\n"
     "class B { static property n { get { return w * 10; } set(x) { w = x; } var w = 2; } } }\n"
     "function bump(c) { c.n++; return c.n; }\n"
     "report(bump(S::A), bump(S::B), bump(S::A), bump(S::B));\n",
     {"2 210 3 2110"}},
    {"one property site on a class object's static property, its own name, and an object's property",
     "namespace S { class A { static property n { get { return 4; } } static property name { get { return \"static\"; } } } }\n"
     "function read(o, which) { return which == 0 ? o.n : o.name; }\n"
     "var g = new JEX::Common::Core::Object();\n"
     "own(g, \"n\", 5);\n"
     "report(read(S::A, 0), read(g, 0), read(S::A, 0), read(S::A, 1), read(S::A, 1));\n",
     {"4 5 4 \"A\" \"A\""}},
    {"an inherited static property read at one site through the derived class and the base",
     "namespace S { class A { static property n { get { return k; } set(x) { k = x; } var k = 1; } }\n"
     "class B extends A { } }\n"
     "function read(c) { return c.n; }\n"
     "report(read(S::B), read(S::A));\n"
     "S::B.n = 7;\n"
     "report(read(S::A), read(S::B));\n",
     {"1 1", "7 7"}},
    {"a global function seen from a static method, given to another namespace's function between calls",
     "namespace A { function pick() { return \"a\"; } }\n"
     "namespace B { function pick() { return \"b\"; } }\n"
     "namespace S { class K { static function ask() { return pick(); } static function read() { return pick; } } }\n"
     "using function A.pick;\n"
     "report(S::K.ask(), S::K.ask(), S::K.read()());\n"
     "using function B.pick;\n"
     "report(S::K.ask(), S::K.read()());\n",
     {"\"a\" \"a\" \"a\"", "\"b\" \"b\""}},
    {"a global function seen from a static method rebound and restored between the calls of one loop's call site",
     "namespace A { function next(n) { return n + 1; } }\n"
     "using function A.next;\n"
     "namespace S { class K { static function count(host, times) { var s = 0; var kept; "
     "for (var i = 0; i < times; i++) { if (i == 2) kept = host.rebind(\"next\", lambda(x) { return x + 100; }); "
     "if (i == 4) host.rebind(\"next\", kept); s = next(s); } return s; } } }\n"
     "report(S::K.count(this, 6), next(1));\n",
     {"204 2"}},
    {"a static method read as a value from a static method, and called",
     "namespace S { class K { static function step(x) { return x + 1; } static function get() { return step; } "
     "static function twice(x) { return step(step(x)); } } }\n"
     "report(S::K.get()(1), S::K.twice(1), S::K.get()(5));\n",
     {"2 3 6"}},
    {"the frames of static methods called from instance and static methods are named after their class",
     "namespace S { class K { static function inner(host, n) { return host.where(n); } "
     "static function outer(host) { return inner(host, 2); } function run(host) { return inner(host, 1); } } }\n"
     "var k = new S::K();\n"
     "report(S::K.outer(this), k.run(this), S::K.outer(this));\n",
     {"\"S::K.inner() < S::K.outer()\" \"S::K.inner()\" \"S::K.inner() < S::K.outer()\""}},
    {"a function called from one site while the objects made between its calls are collected",
     "namespace G { class Litter { } }\n"
     "function next(n) { return n + 1; }\n"
     "function count(times) { var n = 0; for (var i = 0; i < times; i++) { var l = new G::Litter(); n = next(n); } "
     "return n; }\n"
     "report(count(40));\n"
     "report(count(3));\n",
     {"40", "3"}},
    // The site holds its callee without a reference: the call's record holds it, so a function
    // that unlinks itself runs to its end through a collection (its caption comes from it) and
    // is collected once its call has returned; the site then finds the name afresh. The same
    // nested, as calls run while the call-time profiler runs.
    {"a function called from one site that unlinks itself and collects in its call",
     PROGRAM_UNLINKING_ITSELF(""), {"\"f()\" 0", "20 1"}},
    {"a function called from one site that unlinks itself and collects in its nested call",
     PROGRAM_UNLINKING_ITSELF("profile(true);\n"), {"\"f()\" 0", "20 1"}},
};

#undef PROGRAM_UNLINKING_ITSELF

INSTANTIATE_TEST_SUITE_P(Programs, NameCacheProgramRuns, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return caseName(info.param.what); });

// A namespace path remembered at its site answers what a fresh lookup finds: after a later unit
// declares a class nearer to the code's namespace, that class; after the actor holds another
// instance of the namespace, that instance.
TEST_F(NameCachePrograms, ANamespacePathFindsTheClassThatALaterUnitDeclaresNearer) {
    EXPECT_EQ(run("namespace B { class C { static property who { get { return \"outer\"; } } } }\n"
                  "namespace A { class Probe { static function ask() { return B::C.who; } } }\n"
                  "report(A::Probe.ask(), A::Probe.ask());\n"),
              (std::vector<std::string>{"\"outer\" \"outer\""}));
    EXPECT_EQ(run("namespace A { namespace B { class C { static property who { get { return \"inner\"; } } } } }\n"
                  "report(A::Probe.ask(), A::Probe.ask());\n"),
              (std::vector<std::string>{"\"inner\" \"inner\""}));
}

// A member site learns the class's answer once: each further new object of the class takes it
// without a lookup of its own.
TEST_F(NameCachePrograms, AMemberSiteLooksUpOncePerClassForManyNewObjects) {
    run("namespace S { class P { property size { get { return 1; } } function step() { return 2; } } }\n"
        "function size(o) { return o.size + o.step(); }\n"
        "report(size(new S::P()));\n");
    const std::uint64_t before = context().nameCache().rememberedCount();
    EXPECT_EQ(run("var s = 0;\nfor (var i = 0; i < 200; i++) s += size(new S::P());\nreport(s);\n"),
              (std::vector<std::string>{"600"}));
    // The new unit's own names are looked up once each; the function's two sites not at all.
    EXPECT_LT(context().nameCache().rememberedCount() - before, 20u);
}

TEST_F(NameCachePrograms, ANamespacePathFindsTheNamespaceInstanceHeldNow) {
    run("namespace N { namespace Inner { } }\nfunction ask() { return N::Inner; }\nask();\n");
    const auto ask = [this] {
        const Reference::Local<IJEXObject> function = root->getChild(sym(u"ask"));
        return function->method(sym(u"<invoke>"), -1).invoke({}, false).getReference().handleId();
    };
    const qname_t name = qname_t::fromString(string_t(u"N::Inner"));
    ObjectManager& objects = context().objectManager();
    const Reference::Local<IJEXObject> first =
        objects.findPermanentReference(PermanentReferenceType::NamespaceInstance, name);
    ASSERT_TRUE(first);
    EXPECT_EQ(ask(), first.handleId());
    const Reference::Local<IJEXObject> second = first->cls().allocate(sym(u"Inner"), symbol_t());
    objects.unregisterPermanentReference(PermanentReferenceType::NamespaceInstance, name);
    objects.registerPermanentReference(PermanentReferenceType::NamespaceInstance, name, second);
    EXPECT_EQ(ask(), second.handleId());
    EXPECT_EQ(ask(), second.handleId());
    objects.unregisterPermanentReference(PermanentReferenceType::NamespaceInstance, name);
    objects.registerPermanentReference(PermanentReferenceType::NamespaceInstance, name, first);
    EXPECT_EQ(ask(), first.handleId());
}

// Changes of the object tree around an object that has looked `probe` up at one site (a
// global function until the tree gives the name a nearer answer): after each change the
// remembered site answers what a twin site of the same lookup, used for the first time then,
// finds. `h` is the looking object; `Top`, `Mid`, `Leaf` are plain classes told apart by name.
struct TreeChange {
    const char* what;
    const char* setup;
    // Each step's change and what the lookup answers after it.
    std::vector<std::pair<const char*, const char*>> steps;
};

inline void PrintTo(const TreeChange& row, std::ostream* os) {
    *os << row.what;
}

class NameCacheTreeChanges : public NameCachePrograms, public ::testing::WithParamInterface<TreeChange> {
protected:
    static std::string programOf(const TreeChange& row) {
        std::string twins;
        for (std::size_t i = 0; i < row.steps.size(); ++i)
            twins += " function twin" + std::to_string(i) + "() { return probe; }";
        std::string program = "namespace A { function probe() { return 0; } }\n"
                              "using function A.probe;\n"
                              "namespace S { class Top { } class Mid { } class Leaf { } class Host {"
                              " function look() { return probe; }" +
                              twins + " } }\n" + row.setup + "\nreport(h.look());\nreport(h.look());\n";
        for (std::size_t i = 0; i < row.steps.size(); ++i)
            program += std::string(row.steps[i].first) + "\nreport(h.look(), h.twin" + std::to_string(i) + "());\n";
        return program;
    }
};

TEST_P(NameCacheTreeChanges, ARememberedLookupAnswersAsAFreshOne) {
    const TreeChange& row = GetParam();
    std::vector<std::string> expected = {"<function>", "<function>"};
    for (const auto& [change, answer] : row.steps)
        expected.push_back(std::string(answer) + " " + answer);
    std::vector<std::string> seen;
    try {
        seen = run(programOf(row).c_str());
    } catch (const jex_exception& e) {
        FAIL() << row.what << " left the engine: " << e.what();
    }
    EXPECT_EQ(seen, expected) << row.what;
}

// h under mid under top under the root; `leaf` is named `probe` before it is linked anywhere.
#define TREE_OF_THREE                                                                                       \
    "var top = new S::Top(); link(this, \"top\", top); var mid = new S::Mid(); link(top, \"mid\", mid);"   \
    " var h = new S::Host(); link(mid, \"h\", h); var leaf = new S::Leaf(); rename(leaf, \"probe\");"

const TreeChange kTreeChanges[] = {
    // Only the looking object's own children come before the global function.
    {"a child of the name linked at each level",
     TREE_OF_THREE,
     {{"link(top, \"probe\", new S::Leaf());", "<function>"},
      {"link(mid, \"probe\", new S::Leaf());", "<function>"},
      {"link(h, \"\", leaf);", "<S::Leaf>"},
      {"unlink(top, \"probe\"); unlink(mid, \"probe\");", "<S::Leaf>"},
      {"unlink(h, \"probe\");", "<function>"}}},
    // An unnamed child shadows nothing, but taking a parent gives it the parent's chain.
    {"an unnamed child linked",
     "var top = new S::Top(); link(this, \"probe\", top); var h = new S::Host();",
     {{"link(h, \"\", new S::Leaf());", "<function>"},
      {"link(this, \"\", new S::Mid());", "<function>"},
      {"link(top, \"\", h);", "<S::Top>"}}},
    {"a parent moved under an object of the name",
     "var top = new S::Top(); link(this, \"probe\", top); var deep = new S::Mid(); link(top, \"deep\", deep);"
     " var other = new S::Mid(); link(this, \"other\", other); var mid = new S::Mid(); link(other, \"mid\", mid);"
     " var h = new S::Host(); link(mid, \"h\", h);",
     {{"unlink(other, \"mid\"); link(deep, \"mid\", mid);", "<S::Top>"},
      {"unlink(deep, \"mid\"); link(other, \"mid\", mid);", "<function>"},
      {"unlink(other, \"mid\"); link(top, \"mid\", mid);", "<S::Top>"}}},
    // Renamed while unlinked and linked back under the same parent: the chain is the same
    // objects, one of them under the name now.
    {"a rename to the name",
     TREE_OF_THREE,
     {{"unlink(this, \"top\"); rename(top, \"probe\"); link(this, \"\", top);", "<S::Top>"},
      {"unlink(this, \"probe\"); rename(top, \"top\"); link(this, \"\", top);", "<function>"},
      {"unlink(top, \"mid\"); rename(mid, \"probe\"); link(top, \"\", mid);", "<S::Mid>"},
      {"unlink(top, \"probe\"); rename(mid, \"mid\"); link(top, \"\", mid);", "<function>"},
      {"renameInPlace(top, \"probe\");", "<S::Top>"},
      {"renameInPlace(top, \"top\");", "<function>"},
      {"unlink(mid, \"h\"); link(mid, \"probe\", h);", "<S::Host>"}}},
    // Children linked one after another below one parent walk its chain once; a chain that
    // gains a name in between is walked again when the looking object joins it.
    {"children linked below one parent while an ancestor takes the name",
     "var top = new S::Top(); link(this, \"top\", top); var mid = new S::Mid(); link(top, \"mid\", mid);"
     " var h = new S::Host();",
     {{"link(mid, \"a\", new S::Leaf());", "<function>"},
      {"renameInPlace(top, \"probe\");", "<function>"},
      {"link(mid, \"h\", h);", "<S::Top>"}}},
    {"children linked below one parent while an ancestor moves below an object of the name",
     "var top = new S::Top(); link(this, \"probe\", top); var other = new S::Mid(); link(this, \"other\", other);"
     " var mid = new S::Mid(); link(other, \"mid\", mid); var low = new S::Mid(); link(mid, \"low\", low);"
     " var h = new S::Host();",
     {{"link(low, \"a\", new S::Leaf());", "<function>"},
      {"unlink(other, \"mid\"); link(top, \"mid\", mid);", "<function>"},
      {"link(low, \"b\", new S::Leaf());", "<function>"},
      {"link(low, \"h\", h);", "<S::Top>"}}},
    // Children named before they come, so that the link itself names nothing.
    {"children of the name coming and going",
     "var h = new S::Host(); link(this, \"h\", h); var leaf = new S::Leaf(); rename(leaf, \"probe\");"
     " var mid = new S::Mid(); rename(mid, \"probe\");",
     {{"link(h, \"\", leaf);", "<S::Leaf>"},
      {"unlink(h, \"probe\");", "<function>"},
      {"link(h, \"\", mid);", "<S::Mid>"},
      {"link(h, \"probe\", leaf);", "<S::Leaf>"},
      {"link(h, \"other\", new S::Mid());", "<S::Leaf>"},
      {"unlink(h, \"probe\");", "<function>"}}},
};

#undef TREE_OF_THREE

INSTANTIATE_TEST_SUITE_P(Links, NameCacheTreeChanges, ::testing::ValuesIn(kTreeChanges),
                         [](const ::testing::TestParamInfo<TreeChange>& info) { return caseName(info.param.what); });

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

// Frames refer to a unit's resolutions of declared types without counting, so a resolution stays
// where it is while its unit lives, also after its type site has resolved anew; equal ones are
// one. Each row resolves in turn and names the row whose resolution it must share (-1: a new one).
TEST(NameCacheResolutions, StayInPlaceAndEqualOnesAreShared) {
    struct Row {
        const char16_t* cls;
        bool array;
        Primitive::Type box;
        int sameAs;
    };
    const Row rows[] = {
        {u"T::Box", false, Primitive::Type::Void, -1},   {u"T::Box", false, Primitive::Type::Void, 0},
        {u"T::Box", true, Primitive::Type::Void, -1},    {u"A::Box", false, Primitive::Type::Void, -1},
        {u"T::Box", false, Primitive::Type::Number, -1}, {u"T::Box", false, Primitive::Type::Void, 0},
        {u"A::Box", false, Primitive::Type::Void, 3},    {u"T::Box", true, Primitive::Type::Void, 2},
    };
    const auto unit = compileScript(QStringLiteral("1;"));
    const auto other = compileScript(QStringLiteral("2;"));
    vm::NameCache cache;
    std::vector<const vm::DeclaredType*> kept;
    for (const Row& row : rows) {
        const qname_t name = qname_t::fromString(string_t(row.cls));
        vm::DeclaredType resolved;
        resolved.type = row.array ? TypeInfo::NullableArray(name) : TypeInfo::Nullable(name);
        resolved.boxKind = row.box;
        const vm::DeclaredType* got = cache.keepResolution(unit, std::move(resolved));
        if (row.sameAs >= 0) {
            EXPECT_EQ(got, kept[row.sameAs]) << kept.size();
        }
        for (const vm::DeclaredType* earlier : kept) {
            if (row.sameAs < 0) {
                EXPECT_NE(got, earlier) << kept.size();
            }
        }
        kept.push_back(got);
    }
    // Each stays as it was made.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i]->type.isArray(), rows[i].array) << i;
        EXPECT_EQ(kept[i]->boxKind, rows[i].box) << i;
    }
    // Another unit keeps its own.
    vm::DeclaredType again;
    again.type = TypeInfo::Nullable(qname_t::fromString(string_t(u"T::Box")));
    EXPECT_NE(cache.keepResolution(other, std::move(again)), kept[0]);
}

} // namespace
} // namespace jex::test

namespace jex::test {
namespace {

// A script run again and again (a form declared round after round, an evaluation in a loop)
// makes a new unit each time and drops the last one: the sites of ended units are forgotten
// soon enough that the cache holds no more than a few units' worth, however large or small
// the units are and however many rounds run.
struct EndedUnitsRow {
    const char* what;
    int names;  // references of a name in the script, each one site or more
    int rounds;
};

class NameCacheEndedUnits : public ::testing::TestWithParam<EndedUnitsRow> {};

TEST_P(NameCacheEndedUnits, AreForgottenRoundAfterRound) {
    const EndedUnitsRow& row = GetParam();
    QString text;
    for (int i = 0; i < row.names; ++i)
        text += QStringLiteral("form.label%1.title;\n").arg(i);
    vm::NameCache cache;
    std::size_t perUnit = 0;
    std::size_t most = 0;
    for (int round = 0; round < row.rounds; ++round) {
        const std::shared_ptr<const vm::Executable> unit = compileScript(text);
        perUnit = unit->nameSiteCount() + unit->typeSiteCount();
        ASSERT_NE(cache.sites(unit), nullptr);
        most = std::max(most, cache.heldSiteCount());
    }
    ASSERT_GE(perUnit, std::size_t(row.names));
    // Two units' worth beyond a fixed allowance for ended units not yet looked at; every row
    // makes several times more sites in all.
    constexpr std::size_t kAllowance = 4096;
    ASSERT_GT(perUnit * std::size_t(row.rounds), 2 * (2 * perUnit + kAllowance));
    EXPECT_LE(most, 2 * perUnit + kAllowance) << perUnit << " sites a unit";
}

const EndedUnitsRow kEndedUnits[] = {
    {"large units", 3000, 12},
    {"small units", 1, 4000},
};

INSTANTIATE_TEST_SUITE_P(Sizes, NameCacheEndedUnits, ::testing::ValuesIn(kEndedUnits),
                         [](const ::testing::TestParamInfo<EndedUnitsRow>& info) { return caseName(info.param.what); });

} // namespace
} // namespace jex::test
