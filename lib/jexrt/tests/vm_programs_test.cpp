// Whole programs through the engine: each is compiled as a start script, logged in on an
// actor with a root object and reports what it computed through the root's "report".

#include "case_names.h"
#include "class_support.h"
#include "vm_support.h"
#include "support/address_sanitizer.h"
#include "support/log_capture.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_function_object.h>
#include <jexrt/objects/builtin_integer_range_iterator_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/performance_profiler.h>
#include <jexrt/vm/exception_keys.h>
#include <jexrt/vm/frame_pool.h>
#include <jexrt/vm/stack_digest.h>
#include <jexrt/vm/value_region.h>

#include <jexc/common/source_holder.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QUrl>

#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace jex::test {
namespace {

using objects::builtin::ClassObject;
using objects::builtin::FunctionObject;
using objects::builtin::IntegerRangeIteratorObject;
using objects::builtin::SimpleObject;

// An exception object of the programs' own: "<init>(category, code, message)" makes its record,
// "category", "code" and "message" read it.
class ScriptException : public ProbeObject, public IJEXExceptionObject {
public:
    using ProbeObject::ProbeObject;
    std::shared_ptr<jex_exception_info> exceptionInfo() override { return info; }
    void setExceptionInfo(const std::shared_ptr<jex_exception_info>& given) override { info = given; }
    std::shared_ptr<jex_exception_info> info;

    static ScriptException& of(IJEXObject* object) { return dynamic_cast<ScriptException&>(*object); }
};

// A minimal element list for array literals and parameter packs: "[]", "[]=", "length" and
// "<iterator>", which yields the indices.
class ListObject : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
    std::vector<Variant> elements;
    static ListObject& of(IJEXObject* object) { return dynamic_cast<ListObject&>(*object); }
};

// A booted actor whose root object (a generic object, so functions and objects can hang on
// it) has "report(values...)", which notes one line per call, "even(n)", which gives back an
// even n and throws for an odd one, and "onException(e)", which
// notes the category, code and sub-code of what reached it and handles it, "stackLeft()", the
// native stack left to the thread, "regionCells()", the cells the actor's frames hold in its
// value region, "rootHolds()", the local references that hold the root object, "apply(f, x)",
// f called on x from native code. "link(parent,
// name, child)" and "unlink(parent, name)" change the object tree under running code, and
// "tag()" is a method that a child of the same name hides. "variables()" gives the calling
// frame's variables as the debugger sees them: "name=value:type" each, from the frame's
// digest and the engine's variable view.
class VmPrograms : public ::testing::Test {
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    explicit VmPrograms(ContextOptions options = ContextOptions::None)
        : mActor(options), mScope(mActor.context().enter()) {
        context().setup();
        // Boot-up may register the builtin classes already.
        if (!manager().find(ClassObject::spec()))
            manager().registerClass(ClassObject::makeClass(context()), false);
        if (!manager().find(SimpleObject::spec()))
            manager().registerClass(SimpleObject::makeClass(context()), false);
        if (!manager().find(FunctionObject::spec()))
            manager().registerClass(FunctionObject::makeClass(context()), true);
        // Script classes derive from Object, whose constructor takes nothing and does nothing
        // (every script constructor calls it first); namespaces are instances of Record.
        registerClass(SpecDraft(u"JEX::Common::Core::Object")
                          .base(u"__builtin::__Object")
                          .method(u"<init>", MethodModifier::None, 0, 0),
                      &SimpleObject::factory, [](Class& cls) {
                          cls.registerMemberMethod(
                              sym(u"<init>"), ApiVersion::undefined,
                              [](IJEXObject*, std::vector<Variant>&&) { return Variant(); }, NodeType::Normal);
                      });
        registerClass(SpecDraft(u"JEX::Common::Core::Record").base(u"__builtin::__Object"), &SimpleObject::factory);
        defineException();
        defineList();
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

    void defineException() {
        registerClass(
            SpecDraft(u"JEX::Common::Core::Exception")
                .base(u"__builtin::__Object")
                .method(u"<init>", MethodModifier::None, 0, 3)
                .property(u"category", TypeInfo::Any(), PropertyModifier::Readable)
                .property(u"code", TypeInfo::Any(), PropertyModifier::Readable)
                .property(u"message", TypeInfo::Any(), PropertyModifier::Readable),
            [](ActorContext& c, const Class& k, const symbol_t& subType) {
                return Reference::Local<IJEXObject>(Reference::Local<ScriptException>::make(c, k, subType));
            },
            [](Class& cls) {
                cls.registerMemberMethod(
                    sym(u"<init>"), ApiVersion::undefined,
                    [](IJEXObject* target, std::vector<Variant>&& args) {
                        const auto arg = [&](std::size_t i) {
                            return i < args.size() ? args[i].toPrimitive() : Primitive();
                        };
                        ScriptException::of(target).info = std::make_shared<jex_exception_info>(
                            namespace_t::fromString(arg(0).toString()), arg(1).toInteger(), 0, arg(2).toString(),
                            arg(2).toString(), jex_exception_info::extra_info_t());
                        return Variant();
                    },
                    NodeType::Normal);
                const auto bindInfo = [&cls](const char16_t* name, Primitive (*read)(const jex_exception_info&)) {
                    cls.registerMemberProperty(
                        sym(name), ApiVersion::undefined,
                        [read](IJEXObject* target) {
                            const auto& info = ScriptException::of(target).info;
                            return Variant(info ? read(*info) : Primitive());
                        },
                        {}, TypeInfo::Unspecified(), NodeType::Normal);
                };
                bindInfo(u"category", [](const jex_exception_info& i) { return Primitive::String(i.category().str()); });
                bindInfo(u"code", [](const jex_exception_info& i) { return Primitive::Integer(i.code()); });
                bindInfo(u"message", [](const jex_exception_info& i) { return Primitive::String(i.message()); });
            });
    }

    void defineList() {
        registerClass(SpecDraft(u"JEX::Common::Core::Array")
                          .base(u"__builtin::__Object")
                          .method(u"[]", MethodModifier::Operator, 1, 1)
                          .method(u"[]=", MethodModifier::Operator, 2, 2)
                          .method(u"<freeze>", MethodModifier::None, 0, 0)
                          .method(u"<iterator>", MethodModifier::Constant, 0, 0, TypeInfo::Any(),
                                  ApiInfo::hidden(ApiVersion(1)))
                          .property(u"length", TypeInfo::Integer(), PropertyModifier::Readable),
                      [](ActorContext& c, const Class& k, const symbol_t& subType) {
                          return Reference::Local<IJEXObject>(Reference::Local<ListObject>::make(c, k, subType));
                      },
                      [](Class& cls) {
                          cls.registerMemberMethod(
                              sym(u"[]"), ApiVersion::undefined,
                              [](IJEXObject* target, std::vector<Variant>&& args) {
                                  const auto& list = ListObject::of(target).elements;
                                  const auto i = static_cast<std::size_t>(args.front().toInteger());
                                  return i < list.size() ? list[i] : Variant();
                              },
                              NodeType::Normal);
                          cls.registerMemberMethod(
                              sym(u"[]="), ApiVersion::undefined,
                              [](IJEXObject* target, std::vector<Variant>&& args) {
                                  auto& list = ListObject::of(target).elements;
                                  const auto i = static_cast<std::size_t>(args.front().toInteger());
                                  if (i >= list.size())
                                      list.resize(i + 1);
                                  list[i] = std::move(args[1]);
                                  return Variant();
                              },
                              NodeType::Normal);
                          cls.registerMemberMethod(
                              sym(u"<freeze>"), ApiVersion::undefined,
                              [](IJEXObject*, std::vector<Variant>&&) { return Variant(); }, NodeType::Normal);
                          cls.registerMemberMethod(
                              sym(u"<iterator>"), ApiVersion::undefined,
                              [](IJEXObject* target, std::vector<Variant>&&) {
                                  const auto size = static_cast<std::int64_t>(ListObject::of(target).elements.size());
                                  return Variant(Reference::Local<IJEXObject>(
                                      Reference::Local<IntegerRangeIteratorObject>::make(
                                          target->context(), Reference::Local<IJEXObject>(target->handleId()), 0, size)));
                              },
                              NodeType::Normal);
                          cls.registerMemberProperty(
                              sym(u"length"), ApiVersion::undefined,
                              [](IJEXObject* target) {
                                  return Variant(Primitive::Integer(
                                      static_cast<long long>(ListObject::of(target).elements.size())));
                              },
                              {}, TypeInfo::Unspecified(), NodeType::Normal);
                      });
    }

    void defineRoot() {
        const Class& rootClass = registerClass(
            SpecDraft(u"T::Root")
                .base(u"__builtin::__Object")
                .method(u"report", MethodModifier::None, 0, -1)
                .method(u"link", MethodModifier::None, 3, 3)
                .method(u"unlink", MethodModifier::None, 2, 2)
                .method(u"tag", MethodModifier::None, 0, 0)
                .method(u"even", MethodModifier::None, 1, 1)
                .method(u"stackLeft", MethodModifier::None, 0, 0)
                .method(u"callers", MethodModifier::None, 0, 0)
                .method(u"frameIdOf", MethodModifier::None, 1, 1)
                .method(u"variables", MethodModifier::None, 0, 0)
                .method(u"regionCells", MethodModifier::None, 0, 0)
                .method(u"rootHolds", MethodModifier::None, 0, 0)
                .method(u"apply", MethodModifier::None, 2, 2)
                .method(u"collect", MethodModifier::None, 0, 0)
                .method(u"dropValue", MethodModifier::None, 4, 4)
                .method(u"dropClassObject", MethodModifier::None, 1, 1)
                .method(u"onException", MethodModifier::None, 1, 1),
            &SimpleObject::factory, [this](Class& cls) {
                cls.registerMemberMethod(
                    sym(u"report"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&& args) {
                        std::string line;
                        for (const Variant& value : args)
                            line += (line.empty() ? "" : " ") + shownValue(value);
                        reports.push_back(line);
                        return Variant();
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"link"), ApiVersion::undefined,
                    [](IJEXObject*, std::vector<Variant>&& args) {
                        args[0].object()->appendChild(Reference::Local<IJEXObject>(args[2].object()->handleId()),
                                                      symbol_t(args[1].toString()), Handle::Id());
                        return Variant();
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"unlink"), ApiVersion::undefined,
                    [](IJEXObject*, std::vector<Variant>&& args) {
                        args[0].object()->removeChild(symbol_t(args[1].toString()));
                        return Variant();
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"tag"), ApiVersion::undefined,
                    [](IJEXObject*, std::vector<Variant>&&) { return Variant(Primitive::String(string_t(u"method"))); },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"even"), ApiVersion::undefined,
                    [](IJEXObject*, std::vector<Variant>&& args) {
                        if (args.front().toInteger() % 2 != 0)
                            throw exceptions::SYS::ArrayAccess_IllegalSubscriptAccess();
                        return Variant(args.front().toPrimitive());
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"stackLeft"), ApiVersion::undefined,
                    [](IJEXObject*, std::vector<Variant>&&) {
                        return Variant(Primitive::Integer(static_cast<long long>(Engine::remainingNativeStack())));
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"callers"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&&) {
                        // The captions of the traced frames below the start script's, outermost first.
                        string_t seen;
                        const auto trace = context().engine().getStackTrace(vm::StackDigestOption::Simple);
                        for (std::size_t i = 1; i < trace.size(); ++i)
                            seen = i == 1 ? trace[i].caption : string_t(seen + string_t(u" > ") + trace[i].caption);
                        return Variant(Primitive::String(seen));
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"frameIdOf"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&& args) {
                        // The id of the innermost traced frame of that caption.
                        const string_t caption = args.at(0).getPrimitive().toString();
                        const auto trace = context().engine().getStackTrace(vm::StackDigestOption::Simple);
                        for (std::size_t i = trace.size(); i-- > 0;) {
                            if (trace[i].caption == caption)
                                return Variant(Primitive::Integer(static_cast<long long>(trace[i].frameId)));
                        }
                        return Variant(Primitive::Integer(-1));
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"variables"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&&) {
                        Engine& engine = context().engine();
                        const auto trace = engine.getStackTrace(vm::StackDigestOption::WithVariables);
                        const vm::StackDigest& caller = trace.back();
                        std::string seen;
                        for (std::size_t i = 0; i < caller.variables.size(); ++i) {
                            const auto viewed = engine.getStackVariable(
                                caller.frameId, compiler::jex5::variable_id_t(static_cast<std::int64_t>(i)));
                            seen += (i ? " " : "") + str(caller.variables[i].name.str()) + "=" +
                                    str(caller.variables[i].value.hr_str()) + ":" +
                                    (viewed ? str(viewed->second.toString()) : std::string("?"));
                        }
                        return Variant(Primitive::String(string_t(QString::fromStdString(seen))));
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"regionCells"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&&) {
                        // The cells that the actor's open frames hold in its value region.
                        const vm::ValueRegion& region = context().engine().framePool().region();
                        return Variant(Primitive::Integer(static_cast<long long>(region.top() - region.base())));
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"rootHolds"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&&) {
                        return Variant(Primitive::Integer(static_cast<long long>(root.entry()->_localRefCount)));
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"apply"), ApiVersion::undefined,
                    [](IJEXObject*, std::vector<Variant>&& args) {
                        // Native code calling script code: the function on the value.
                        const Method::Accessor invoke =
                            args[0].object()->method(symbol_t::fromStringLiteral(u"<invoke>", 8), -1);
                        return invoke.invoke({std::move(args[1])}, false);
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"collect"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&&) {
                        // A full collection, both passes, while the calling frames run.
                        context().referenceManager().fullGC(false);
                        return Variant();
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"dropValue"), ApiVersion::undefined,
                    [](IJEXObject*, std::vector<Variant>&& args) {
                        // dropValue(o, class, property, variable): o forgets the property's variable.
                        auto* object = dynamic_cast<SimpleObject*>(args[0].object());
                        object->deleteSpecialValue(SimpleObject::makeSpecialKeyForPropertyValue(
                            qname_t::fromString(args[1].toString()), symbol_t(args[2].toString()),
                            symbol_t(args[3].toString())));
                        return Variant();
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"dropClassObject"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&& args) {
                        // dropClassObject(class): the class stays, its class object is gone,
                        // as at the actor's end while script code still runs.
                        context().objectManager().unregisterPermanentReference(
                            PermanentReferenceType::ClassInstance, qname_t::fromString(args[0].toString()));
                        return Variant();
                    },
                    NodeType::Normal);
                cls.registerMemberMethod(
                    sym(u"onException"), ApiVersion::undefined,
                    [this](IJEXObject*, std::vector<Variant>&& args) {
                        // Written as a catch filter names it: "category-code", ":sub-code" when set.
                        if (auto* e = dynamic_cast<IJEXExceptionObject*>(args.front().object())) {
                            if (const auto info = e->exceptionInfo()) {
                                std::string seen = str(info->category().str()) + "-" + std::to_string(info->code());
                                if (info->subCode() != 0)
                                    seen += ":" + std::to_string(info->subCode());
                                uncaught.push_back(seen);
                                const auto& extra = info->extraInfo();
                                if (const auto found = extra.find(vm::stackTraceKey()); found != extra.end())
                                    if (const auto* trace = std::any_cast<std::vector<vm::StackDigest>>(&found->second))
                                        for (const vm::StackDigest& digest : *trace)
                                            traces.push_back(str(digest.toString(true)) +
                                                             (digest.repeats ? " and " + std::to_string(digest.repeats) +
                                                                                   " more"
                                                                             : ""));
                            }
                        }
                        return Variant(Primitive::Boolean(true));
                    },
                    NodeType::Normal);
            });
        root = rootClass.allocate(sym(u"root"), symbol_t());
        context()._setRootObject(root);
    }

    // Logs the program in; what it reported, one line per report, then "!" and each exception
    // that reached the root's handler.
    std::vector<std::string> run(const char* program) {
        reports.clear();
        uncaught.clear();
        traces.clear();
        context().engine().login(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/program.jex")),
                                                                string_t(QString::fromUtf8(program))));
        std::vector<std::string> seen = reports;
        for (const std::string& e : uncaught)
            seen.push_back("! " + e);
        return seen;
    }

    Reference::Local<IJEXObject> root;
    std::vector<std::string> reports;
    std::vector<std::string> uncaught;
    // The stack traces of the exceptions that reached the root's handler, a frame a line.
    std::vector<std::string> traces;
};


class VmProgramRuns : public VmPrograms, public ::testing::WithParamInterface<Program> {};

TEST_P(VmProgramRuns, ReportsWhatItComputed) {
    const Program& p = GetParam();
    std::vector<std::string> seen;
    try {
        seen = run(p.source);
    } catch (const jex_exception& e) {
        FAIL() << p.what << " left the engine: " << e.what();
    }
    EXPECT_EQ(seen, p.expected) << p.what;
}

const Program kPrograms[] = {
    {"recursive function",
     "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
     "report(fib(15));\n",
     {"610"}},
    {"loops with break and continue",
     "var s = 0;\n"
     "for (var i = 0; i < 20; i++) { if (i % 2 == 0) continue; if (i > 11) break; s += i; }\n"
     "var j = 0;\n"
     "while (true) { j++; if (j >= 5) break; }\n"
     "do { j += 10; } while (j < 30);\n"
     "report(s, j);\n",
     {"36 35"}},
    // A frame's variables at one depth serve, call after call, sections whose variables at the
    // same places declare a type, are bound to a closure's captured values or are plain: each
    // call sees only its own section's types and bindings.
    // A plain property written again and again from one site: a binding that depends on it
    // hears every write, and a direct write ends a binding on it each time.
    {"a binding depending on a plain property hears each write made from one site",
     "namespace T { class Plain { property v { get { return k; } set(x) { k = x; } var k = 0; } } }\n"
     "T::Plain o;\n"
     "T::Plain q;\n"
     "q.v &= o.v + 1;\n"
     "for (var i = 0; i < 3; i++) { o.v = o.v + 10; report(q.v); }\n",
     {"11", "21", "31"}},
    {"a direct write from one site ends a binding on a plain property each time",
     "namespace T { class Bound { property v { get { return k; } set(x) { k = x; } var k = 0; } } }\n"
     "T::Bound p;\n"
     "T::Bound src;\n"
     "for (var i = 0; i < 3; i++) { src.v = i; p.v &= src.v + 100; p.v = p.v + 1; src.v = 50; report(p.v); }\n",
     {"101", "102", "103"}},
    {"a typed variable refuses a value that does not fit and keeps the one it had",
     "namespace T { class Box { function Box(x) { v = x; } property v { get { return m; } set(x) { m = x; } var m = 0; } } }\n"
     "function keep(n) {\n"
     "  var b: T::Box = new T::Box(n);\n"
     "  var seen = \"took\";\n"
     "  try { b = n; } catch (e) { seen = \"refused\"; }\n"
     "  report(seen, b.v);\n"
     "  b = null;\n"
     "  b = new T::Box(n + 10);\n"
     "  return b.v;\n"
     "}\n"
     "function calls() { return keep(1) * 100 + keep(2); }\n"
     "report(calls(), calls());\n",
     {"\"refused\" 1", "\"refused\" 2", "\"refused\" 1", "\"refused\" 2", "1112 1112"}},
    {"typed and plain sections alternating at the same depths keep their own types",
     "namespace T { class Box { } }\n"
     "function typed(n) { var b: T::Box = null; if (n > 0) typed(n - 1); b = new T::Box(); return 1; }\n"
     "function plain(n) { var b = null; if (n > 0) plain(n - 1); b = n; return b; }\n"
     "function calls() {\n"
     "  var s = 0;\n"
     "  for (var i = 0; i < 3; i++) { s += typed(3); s += plain(3) * 10; }\n"
     "  return s;\n"
     "}\n"
     "report(calls(), calls());\n",
     {"93 93"}},
    {"captured values and plain parameters alternating at the same depth keep their own bindings",
     "function makeCounter(start) { var n = start; return lambda [n]() { n += 1; return n; }; }\n"
     "var c = makeCounter(0);\n"
     "function plain(a) { a = a + 100; return a; }\n"
     "function calls(c) {\n"
     "  var s = 0;\n"
     "  for (var i = 0; i < 3; i++) { s += c() * 1000; s += plain(i); }\n"
     "  return s;\n"
     "}\n"
     "report(calls(c), c());\n",
     {"6303 4"}},
    {"the debugger sees typed, captured and plain variables of frames at several depths",
     "namespace T { class Box { } }\n"
     "function look(n) { var b: T::Box = null; var k = n * 2; if (n > 0) return look(n - 1); return variables(); }\n"
     "function makeProbe(start) { var n = start; return lambda [n]() { n += 1; return variables(); }; }\n"
     "var probe = makeProbe(5);\n"
     "function calls(probe) { return look(2) + \" | \" + probe(); }\n"
     "report(calls(probe));\n"
     "report(calls(probe));\n",
     {"\"n=(integer)'0': b=(empty reference):T::Box k=(integer)'0': | n=(integer)'6':\"",
      "\"n=(integer)'0': b=(empty reference):T::Box k=(integer)'0': | n=(integer)'7':\""}},
    // A declared type is resolved from the namespace of the code that declares it, so a
    // class registered nearer to that namespace takes the name over for the next calls,
    // before the using-declarations are consulted.
    {"a declared type of two parts is seen from the method's namespace, also after a nearer class arrives",
     "namespace T { class Box { } }\n"
     "namespace A { class C { static function keep(x) { var b: T::Box = x; return \"took\"; } } }\n"
     "function tryKeep(x) { var s = \"took\"; try { A::C.keep(x); } catch (e) { s = \"refused\"; } return s; }\n"
     "var outer = new T::Box();\n"
     "report(tryKeep(outer));\n"
     "namespace A { namespace T { class Box { } } }\n"
     "report(tryKeep(outer), tryKeep(new A::T::Box()));\n",
     {"\"took\"", "\"refused\" \"took\""}},
    {"a declared type used by a using-declaration gives way to a class of the method's namespace",
     "namespace T { class Box { } }\n"
     "using namespace T;\n"
     "namespace A { class C { static function keep(x) { var b: Box = x; return \"took\"; } } }\n"
     "function tryKeep(x) { var s = \"took\"; try { A::C.keep(x); } catch (e) { s = \"refused\"; } return s; }\n"
     "var used = new T::Box();\n"
     "report(tryKeep(used));\n"
     "namespace A { class Box { } }\n"
     "report(tryKeep(used), tryKeep(new A::Box()));\n",
     {"\"took\"", "\"refused\" \"took\""}},
    {"a declared class missing at the first calls is found once it arrives, and takes only its own class tree",
     "namespace L { class C { static function keep(x) { var b: Late = x; return \"took\"; } } }\n"
     "namespace M { class Late { } }\n"
     "function tryKeep(x) { var s = \"took\"; try { L::C.keep(x); } catch (e) { s = \"refused\"; } return s; }\n"
     "var elsewhere = new M::Late();\n"
     "report(tryKeep(elsewhere), tryKeep(null));\n"
     "namespace L { class Late { } class Later extends Late { } }\n"
     "var later = new L::Later();\n"
     "report(tryKeep(later), tryKeep(elsewhere), tryKeep(new L::Late()), tryKeep(later), tryKeep(elsewhere));\n",
     {"\"refused\" \"refused\"", "\"took\" \"refused\" \"took\" \"took\" \"refused\""}},
    {"closures with captured counters",
     "function makeCounter(start) { var n = start; return lambda [n]() { n += 1; return n; }; }\n"
     "var a = makeCounter(0);\n"
     "var b = makeCounter(10);\n"
     "a(); a(); b();\n"
     "report(a(), b(), a());\n",
     {"3 12 4"}},
    {"class with constructor, properties and methods",
     "namespace Shop {\n"
     "  class Item {\n"
     "    property price { get { return mPrice; } set(v) { mPrice = v; } var mPrice = 0; }\n"
     "    property name { get { return mName; } set(v) { mName = v; } var mName = \"\"; }\n"
     "    property label { get { return \"item \" + name; } }\n"
     "    function Item(p, n) { price = p; name = n; }\n"
     "    function total(count) { return price * count; }\n"
     "  }\n"
     "}\n"
     "var it = new Shop::Item(25, \"pen\");\n"
     "var other = new Shop::Item(4, \"cup\");\n"
     "report(it.price, it.label);\n"
     "it.price = 30;\n"
     "report(it.price, it.total(3), other.price, other.label);\n",
     {"25 \"item pen\"", "30 90 4 \"item cup\""}},
    {"a property's own variables keep their first values and are kept apart per object",
     "namespace Shop {\n"
     "  class Pair {\n"
     "    property p { get { return a * 10 + b; } set(v) { a = v; b = v + 1; } var a = 1; var b = 2; }\n"
     "  }\n"
     "}\n"
     "var x = new Shop::Pair();\n"
     "var y = new Shop::Pair();\n"
     "var seen = 0;\n"
     "for (var i = 0; i < 3; i++) seen += x.p;\n"
     "y.p = 5;\n"
     "report(seen, x.p, y.p);\n",
     {"36 12 56"}},
    {"inheritance with super calls and overriding",
     "namespace Zoo {\n"
     "  class Animal {\n"
     "    property name { get { return mName; } set(v) { mName = v; } var mName = \"\"; }\n"
     "    function Animal(n) { name = n; }\n"
     "    function sound() { return \"...\"; }\n"
     "    function describe() { return name + \" says \" + sound(); }\n"
     "  }\n"
     "  class Dog extends Animal {\n"
     "    function Dog(n) { super(n + \"!\"); }\n"
     "    function sound() { return \"woof\"; }\n"
     "    function describe() { return \"dog \" + super describe(); }\n"
     "  }\n"
     "}\n"
     "var d = new Zoo::Dog(\"rex\");\n"
     "var a = new Zoo::Animal(\"cat\");\n"
     "report(d.describe(), a.describe(), d.name);\n",
     {"\"dog rex! says woof\" \"cat says ...\" \"rex!\""}},
    {"static methods",
     "namespace M {\n"
     "  class Calc {\n"
     "    static const TWO = 2;\n"
     "    static function square(x) { return x * x; }\n"
     "    static function quad(x) { return square(square(x)); }\n"
     "  }\n"
     "}\n"
     "report(M::Calc.square(7), M::Calc.quad(M::Calc.TWO));\n",
     {"49 16"}},
    {"namespaces with constants and using",
     "namespace Conf {\n"
     "  const $LIMIT = 5;\n"
     "  const $NAME = \"conf\";\n"
     "  namespace Inner { const $DEPTH = 2; }\n"
     "}\n"
     "report(Conf.$LIMIT, Conf.$NAME, Conf::Inner.$DEPTH);\n"
     "using namespace Conf;\n"
     "report($LIMIT + 1);\n"
     "using const Conf::Inner;\n"
     "report($DEPTH * $LIMIT);\n",
     {"5 \"conf\" 2", "6", "10"}},
    {"try, catch and finally with a thrown object and a rethrow",
     "var log = \"\";\n"
     "function risky(code, text) { throw new JEX::Common::Core::Exception(\"App::Err\", code, text); }\n"
     "try { risky(7, \"seven\"); log += \"not here;\"; }\n"
     "catch App::Err-8 (e) { log += \"wrong;\"; }\n"
     "catch App::Err-7 (e) { log += \"caught \" + e.message + \";\"; }\n"
     "finally { log += \"finally;\"; }\n"
     "try {\n"
     "  try { risky(8, \"eight\"); } catch (e) { log += \"inner \" + e.message + \";\"; throw; } finally { log += \"f2;\"; }\n"
     "} catch (outer) { log += \"outer \" + outer.category + \" \" + outer.message + \";\"; }\n"
     "var kept = null;\n"
     "try {\n"
     "  try { risky(9, \"nine\"); } catch (e) { kept = e; throw e; }\n"
     "} catch (again) { log += (again ==& kept) ? \"same;\" : \"other;\"; }\n"
     "report(log, kept.code);\n",
     {"\"caught seven;finally;inner eight;f2;outer App::Err eight;same;\" 9"}},
    {"an exception passes the frames of script calls up to the first that catches it, where it stands",
     "function thrower(n) {\n"
     "  if (n == 0) throw new JEX::Common::Core::Exception(\"App::Deep\", 5, \"bottom\");\n"
     "  return thrower(n - 1) + 1;\n"
     "}\n"
     "function middle(n) { var r = 0; try { r = thrower(n); } catch App::Deep-5 (e) { r = -e.code; } return r * 10; }\n"
     "function outer() { try { return thrower(2); } catch (e) { return e.code + 100; } }\n"
     "report(middle(3), outer(), middle(0));\n",
     {"-50 105 -50"}},
    {"an uncaught exception reaches the root's handler",
     "report(\"before\");\n"
     "function fail() { throw new JEX::Common::Core::Exception(\"App::Fatal\", 3, \"boom\"); }\n"
     "fail();\n"
     "report(\"after\");\n",
     {"\"before\"", "! App::Fatal-3"}},
    {"function objects passed as values",
     "function apply(f, x) { return f(x); }\n"
     "function inc(v) { return v + 1; }\n"
     "var sq = lambda(v) { return v * v; };\n"
     "var g = inc;\n"
     "function compose(f, h) { return lambda [f, h](v) { return f(h(v)); }; }\n"
     "report(apply(inc, 1), apply(sq, 5), g(10), apply(lambda(v) { return -v; }, 4), compose(inc, sq)(3));\n",
     {"2 25 11 -4 10"}},
    {"optional and variadic parameters",
     "function opt(a, b) { if (b == null) return a; return a + b; }\n"
     "function count(first, rest...) { return first + rest.length; }\n"
     "function second(rest...) { return rest[1]; }\n"
     "report(opt(1), opt(1, 2), count(10), count(10, \"x\", \"y\"), second(4, 5, 6));\n",
     {"1 3 10 12 5"}},
    {"compound assignment on properties",
     "namespace C { class Acc { property total { get { return mT; } set(v) { mT = v; } var mT = 0; } } }\n"
     "var a = new C::Acc();\n"
     "a.total += 5; a.total *= 3; a.total -= 1; a.total++; ++a.total; a.total /= 2;\n"
     "report(a.total);\n",
     {"8"}},
    {"switch on strings",
     "function kind(s) {\n"
     "  switch (s) { case \"a\": return 1; case \"b\": case \"c\": return 2; default: return 0; }\n"
     "}\n"
     "function tally(w) {\n"
     "  var t = \"\";\n"
     "  switch (w) { case \"x\": t += \"X\"; break; case \"y\": t += \"Y\"; default: t += \"-\"; }\n"
     "  return t;\n"
     "}\n"
     "var out = tally(\"x\") + tally(\"y\") + tally(\"q\");\n"
     "report(kind(\"a\"), kind(\"c\"), kind(\"z\"), out);\n",
     {"1 2 0 \"XY--\""}},
    {"for-in over the indices of an array of numbers and of an array of objects",
     "namespace Inv { class Line { property qty { get { return q; } set(v) { q = v; } var q = 0; }\n"
     "                             function Line(n) { qty = n; } } }\n"
     "var sum = 0;\n"
     "var seen = \"\";\n"
     "var nums = [10, 20, 30];\n"
     "for (var i in nums) { sum += nums[i]; seen += \"i\"; }\n"
     "var lines = [new Inv::Line(2), new Inv::Line(5), new Inv::Line(7)];\n"
     "var qty = 0;\n"
     "for (var k in lines) { if (k == 1) continue; qty += lines[k].qty; }\n"
     "for (var e in []) qty = -1;\n"
     "report(sum, seen, qty, lines.length);\n",
     {"60 \"iii\" 9 3"}},
    {"nested closures keep their own captured values",
     "function adder(a) { return lambda [a](b) { return lambda [a, b](c) { return a + b + c; }; }; }\n"
     "var add1 = adder(1);\n"
     "var add12 = add1(2);\n"
     "var add15 = add1(5);\n"
     "function counter() { var n = 0; return lambda [n]() { n++; return lambda [n]() { return n * 10; }; }; }\n"
     "var c = counter();\n"
     "var first = c();\n"
     "var second = c();\n"
     "report(add12(3), add15(3), adder(100)(20)(3), first(), second());\n",
     {"6 9 123 10 20"}},
    {"a function made in a namespace resolves its names there, however deep its calls nest",
     "namespace Geo {\n"
     "  class Pt { property x { get { return mX; } set(v) { mX = v; } var mX = 0; } function Pt(v) { x = v; } }\n"
     "  class Maker {\n"
     "    static function build() { return lambda(v) { return new Pt(v); }; }\n"
     "    static function depth(n) { if (n == 0) return new Pt(7).x; return depth(n - 1) + 1; }\n"
     "  }\n"
     "}\n"
     "var f = Geo::Maker.build();\n"
     "report(f(3).x, Geo::Maker.depth(40), f(5).x);\n",
     {"3 47 5"}},
    {"frames taken again from the pool start with fresh variables and targets",
     "function fill(n, seen) { var mine; if (mine != null) return -1; mine = n;\n"
     "  if (n == 0) return seen; return fill(n - 1, seen + mine); }\n"
     "function again(n, rest...) { var t; if (t != null || rest.length != n) return -1; t = n; return n; }\n"
     "report(fill(30, 0), fill(30, 0), again(2, 5, 6), again(0), again(3, 1, 2, 3));\n",
     {"465 465 2 0 3"}},
    {"calls that hold their arguments in lists while they run nest deeper than the pool keeps lists",
     // A property read passed as it is leaves its cell to the call, which then lists the
     // arguments: forty such calls are under way at the deepest point.
     "namespace Deep { class Box { property v { get { return mV; } set(x) { mV = x; } var mV = 0; } function Box(x) { v = x; } } }\n"
     "function down(n, b, last) { if (n == 0) return last; b.v = b.v + 1; return down(n - 1, b, b.v) + n * 0; }\n"
     "var box = new Deep::Box(0);\n"
     "report(down(40, box, -1), box.v, down(3, box, -1));\n",
     {"40 40 43"}},
    {"an exception leaving nested calls unwinds every frame and the calls go on",
     "function thrower(n) { if (n == 0) throw new JEX::Common::Core::Exception(\"App::Deep\", 4, \"deep\"); return thrower(n - 1) + 1; }\n"
     "function sum(n) { if (n == 0) return 0; return n + sum(n - 1); }\n"
     "var caught = \"\";\n"
     "for (var i = 0; i < 3; i++) { try { thrower(25); } catch App::Deep-4 (e) { caught += e.message; } }\n"
     "report(caught, sum(25));\n",
     {"\"deepdeepdeep\" 325"}},
    {"a call that throws leaves the caller's pending values to the catch, and the caller goes on",
     "function risky(a, b) { if (a == 1) throw new JEX::Common::Core::Exception(\"App::Odd\", 1, \"odd\"); return a + b; }\n"
     "namespace App { class Box { function times(x, y) { if (x == 2) throw new JEX::Common::Core::Exception(\"App::Odd\", 1, \"odd\"); return x * y + 1; } } }\n"
     "var box = new App::Box();\n"
     "var total = 0;\n"
     "var caught = \"\";\n"
     "for (var i = 0; i < 4; i++) {\n"
     "  try { total = total + 100 * (1 + risky(i, 5)); } catch App::Odd-1 (e) { caught += \"f\"; }\n"
     "  try { total = total + 1000 * (2 + box.times(i, 7)); } catch App::Odd-1 (e) { caught += \"m\"; }\n"
     "}\n"
     "report(total, caught);\n",
     {"39300 \"fm\""}},
    {"runaway recursion raises the catchable stack overflow error",
     "function down(n) { return down(n + 1); }\n"
     "var depth = 0;\n"
     "function deep(n) { if (n == 0) return 0; return 1 + deep(n - 1); }\n"
     "try { down(0); report(\"unreached\"); }\n"
     "catch SYS-100 (e) { report(\"overflow\", e.category); }\n"
     "report(deep(50));\n",
     {"\"overflow\" \"SYS\"", "50"}},
    {"string concatenation in a loop",
     "var s = \"\";\n"
     "var parts = [\"a\", \"b\", \"c\"];\n"
     "for (var i = 0; i < 3; i++) { s += parts[i]; s = s + \"-\"; }\n"
     "var big = \"\";\n"
     "var n = 0;\n"
     "while (n < 5) { big = \"xy\" + big; n++; }\n"
     "report(s, big, big == \"xyxyxyxyxy\");\n",
     {"\"a-b-c-\" \"xyxyxyxyxy\" true"}},
    {"arithmetic mixes integers and numbers and refuses division by zero",
     "report(7 / 2, 6 / 3, 7 % 3, 2.5 * 2, 1 + 0.5, -7 / 2, 10 - 2.5, 3 * 4 - 6 / 2);\n"
     "function divide(a, b) { return a / b; }\n"
     "var zero = 0;\n"
     "try { report(divide(5, zero)); } catch SYS-2 (e) { report(\"by zero\", e.code); }\n"
     "var x = 10;\n"
     "x /= 4;\n"
     "report(x);\n"
     "x *= 2;\n"
     "report(x, 1 / 4 + 0.75);\n",
     {"3.5 2 1 5 1.5 -3.5 7.5 9", "\"by zero\" 2", "2.5", "5 1"}},
    {"static members: constants, properties and methods through the class",
     "namespace Reg {\n"
     "  class Counter {\n"
     "    static const START = 100;\n"
     "    static property twiceStart { get { return START * 2; } }\n"
     "    static function add(a, b) { return a + b + START; }\n"
     "    function viaInstance(n) { return add(n, n); }\n"
     "  }\n"
     "}\n"
     "var c = new Reg::Counter();\n"
     "report(Reg::Counter.START, Reg::Counter.twiceStart, Reg::Counter.add(1, 2), c.viaInstance(5));\n",
     {"100 200 103 110"}},
    {"a static property's own variable starts with its initial value and keeps what is written",
     "namespace S {\n"
     "  class T {\n"
     "    static property sp { get { return mV; } set(v) { mV = v; } var mV = 1; }\n"
     "  }\n"
     "}\n"
     "report(S::T.sp);\n"
     "S::T.sp = 5;\n"
     "report(S::T.sp);\n"
     "S::T.sp = S::T.sp * 2;\n"
     "report(S::T.sp);\n",
     {"1", "5", "10"}},
    {"static properties of the same names in two classes and two namespaces keep their own values",
     "namespace S {\n"
     "  class A { static property p { get { return v; } set(x) { v = x; } var v = \"a\"; } }\n"
     "  class B { static property p { get { return v; } set(x) { v = x; } var v = \"b\"; } }\n"
     "}\n"
     "namespace R {\n"
     "  class A { static property p { get { return v; } set(x) { v = x; } var v = \"ra\"; } }\n"
     "}\n"
     "report(S::A.p, S::B.p, R::A.p);\n"
     "S::A.p = \"a2\";\n"
     "report(S::A.p, S::B.p, R::A.p);\n"
     "R::A.p = \"r2\";\n"
     "report(S::A.p, S::B.p, R::A.p);\n",
     {"\"a\" \"b\" \"ra\"", "\"a2\" \"b\" \"ra\"", "\"a2\" \"b\" \"r2\""}},
    {"a static property's several own variables start once, from the class's constants, not per instance",
     "namespace M {\n"
     "  class Seq {\n"
     "    static const FIRST = 10;\n"
     "    static property next {\n"
     "      var base = FIRST;\n"
     "      get { if (n == null) n = 0; n += step; return base + n; }\n"
     "      set(v) { step = v; }\n"
     "      var n; var step = 2;\n"
     "    }\n"
     "  }\n"
     "}\n"
     "report(M::Seq.next, M::Seq.next);\n"
     "var a = new M::Seq();\n"
     "var b = new M::Seq();\n"
     "M::Seq.next = 5;\n" // the assignment reads the property first: 16
     "report(M::Seq.next);\n",
     {"12 14", "21"}},
    {"an instance property's own variables stay per object beside a static one of the same variable",
     "namespace I {\n"
     "  class Box {\n"
     "    static property made { get { return count; } set(v) { count = v; } var count = 0; }\n"
     "    property size { get { return count; } set(v) { count = v; } var count = 3; }\n"
     "    function Box() { Box.made = Box.made + 1; }\n"
     "  }\n"
     "}\n"
     "var a = new I::Box();\n"
     "var b = new I::Box();\n"
     "a.size = 8;\n"
     "report(I::Box.made, a.size, b.size);\n"
     "I::Box.made = 40;\n"
     "var c = new I::Box();\n"
     "report(I::Box.made, a.size, c.size);\n",
     {"2 8 3", "41 8 3"}},
    {"property getters and setters normalise, compute and refuse writes",
     "namespace P {\n"
     "  class Temp {\n"
     "    property celsius { get { return c; } set(v) { if (v < -273) v = -273; c = v; } var c = 0; }\n"
     "    property fahrenheit { get { return celsius * 9 / 5 + 32; } set(v) { celsius = (v - 32) * 5 / 9; } }\n"
     "    property fixed { get { return 42; } }\n"
     "  }\n"
     "}\n"
     "var t = new P::Temp();\n"
     "var u = new P::Temp();\n"
     "t.celsius = -500;\n"
     "report(t.celsius, (t.celsius = 100), t.fahrenheit);\n"
     "u.fahrenheit = 212;\n"
     "report(u.celsius, t.celsius);\n"
     "try { t.fixed = 1; } catch SYS-22 (e) { report(\"read-only\", t.fixed); }\n",
     {"-273 100 212", "100 100", "\"read-only\" 42"}},
    {"exceptions chosen by category and code filters across calls",
     "function fail(cat, code) { throw new JEX::Common::Core::Exception(cat, code, \"x\"); }\n"
     "function middle(cat, code) { try { fail(cat, code); } catch App::Net-1 (e) { return \"net1\"; } return \"none\"; }\n"
     "function outer(cat, code) {\n"
     "  try { return middle(cat, code); }\n"
     "  catch App::Net (e) { return \"net\"; }\n"
     "  catch App::Io-1 (e) { return \"io1\"; }\n"
     "  catch SYS-21 (e) { return \"class\"; }\n"
     "}\n"
     "function build() { try { return new No::Such(); } catch SYS-22 | SYS-21:1 (e) { return \"no class \" + e.category; } }\n"
     "report(outer(\"App::Net\", 1), outer(\"App::Net\", 2), outer(\"App::Io\", 1), build());\n"
     "report(outer(\"App::Io\", 2));\n"
     "report(\"not reached\");\n",
     {"\"net1\" \"net\" \"io1\" \"no class SYS\"", "! App::Io-2"}},
    {"mixin classes lend their properties and methods",
     "using namespace JEX::Common::Core;\n"
     "namespace Mx {\n"
     "  mixin class Counted {\n"
     "    property count { get { return n; } set(v) { n = v; } var n = 0; }\n"
     "    function bump(by) { count += by; return count; }\n"
     "  }\n"
     "  mixin class Named { function greet() { return \"hi \" + name; } property name { get { return m; } set(v) { m = v; } var m = \"\"; } }\n"
     "  class Box mixin Counted, Named {\n"
     "    function Box(n) { name = n; bump(2); }\n"
     "    function twice() { bump(1); return bump(1); }\n"
     "  }\n"
     "  class Shelf { function keep(b: Box): Box { return b; } function base(r: Record) { return r; }\n"
     "                function make(n) { return new Box(n); } }\n"
     "}\n"
     "var b = new Mx::Box(\"box\");\n"
     "var other = new Mx::Box(\"other\");\n"
     "var typed: Mx::Box = b;\n"
     "var shelf = new Mx::Shelf();\n"
     "report(b.count, b.twice(), shelf.keep(b).count, typed.greet(), other.count, shelf.make(\"new\").greet());\n",
     {"2 4 4 \"hi box\" 2 \"hi new\""}},
    // The same instruction looking up a name again after the tree changed under it: the
    // answer must follow the change (the child functions stay alive in variables, so a stale
    // answer would still be callable).
    {"a name looked up again after its child was replaced, removed and added",
     "function callPick() { return pick(); }\n"
     "var p1 = lambda() { return \"p1\"; };\n"
     "var p2 = lambda() { return \"p2\"; };\n"
     "var seen = \"\";\n"
     "try { callPick(); } catch (e) { seen += \"none;\"; }\n"
     "link(this, \"pick\", p1);\n"
     "seen += callPick() + callPick() + \";\";\n"
     "unlink(this, \"pick\");\n"
     "link(this, \"pick\", p2);\n"
     "seen += callPick() + \";\";\n"
     "unlink(this, \"pick\");\n"
     "try { callPick(); seen += \"stale;\"; } catch (e) { seen += \"gone;\"; }\n"
     "report(seen);\n",
     {"\"none;p1p1;p2;gone;\""}},
    {"a member path looked up again on other objects and after its child changed",
     "var a = new JEX::Common::Core::Record();\n"
     "var b = new JEX::Common::Core::Record();\n"
     "var a1 = lambda() { return \"a1\"; };\n"
     "var a2 = lambda() { return \"a2\"; };\n"
     "function read(o) { return o.item(); }\n"
     "link(a, \"item\", a1);\n"
     "link(b, \"item\", lambda() { return \"b1\"; });\n"
     "var seen = read(a) + read(b) + read(a) + \";\";\n"
     "unlink(a, \"item\");\n"
     "try { read(a); seen += \"stale;\"; } catch (e) { seen += \"gone;\"; }\n"
     "link(a, \"item\", a2);\n"
     "seen += read(a) + read(b) + \";\";\n"
     "var inner = new JEX::Common::Core::Record();\n"
     "link(this, \"outer\", inner);\n"
     "function deep() { return outer.leaf(); }\n"
     "link(inner, \"leaf\", a1);\n"
     "seen += deep();\n"
     "unlink(inner, \"leaf\");\n"
     "link(inner, \"leaf\", lambda() { return \"l2\"; });\n"
     "seen += deep();\n"
     "report(seen);\n",
     {"\"a1b1a1;gone;a2b1;a1l2\""}},
    {"a child added later hides a method of the same name until it is removed",
     "function callTag() { return tag(); }\n"
     "var seen = callTag() + \";\";\n"
     "var t = lambda() { return \"child\"; };\n"
     "link(this, \"tag\", t);\n"
     "seen += callTag() + \";\";\n"
     "unlink(this, \"tag\");\n"
     "seen += callTag();\n"
     "report(seen);\n",
     {"\"method;child;method\""}},
    {"the same method body resolves names on each instance it runs for",
     "namespace S { class Host { function get() { return item(); } } }\n"
     "var x = new S::Host();\n"
     "var y = new S::Host();\n"
     "link(x, \"item\", lambda() { return \"x\"; });\n"
     "link(y, \"item\", lambda() { return \"y\"; });\n"
     "report(x.get() + y.get() + x.get() + y.get());\n",
     {"\"xyxy\""}},
    {"a child added later hides a class name, and the class comes back when it goes",
     "namespace M { class Calc { static function square(x) { return x * x; } } }\n"
     "using namespace M;\n"
     "function sq() { return Calc.square(3); }\n"
     "report(sq());\n"
     "var box = new JEX::Common::Core::Record();\n"
     "link(box, \"square\", lambda(x) { return -x; });\n"
     "link(this, \"Calc\", box);\n"
     "report(sq());\n"
     "unlink(this, \"Calc\");\n"
     "report(sq());\n",
     {"9", "-3", "9"}},
    {"a native method that throws mid-expression leaves the loop's stack as it was",
     "var s = 0;\n"
     "var caught = 0;\n"
     "for (var i = 0; i < 6; i++) {\n"
     "  try { s = s * 10 + even(i); } catch (e) { caught++; }\n"
     "}\n"
     "report(s, caught);\n",
     {"24 3"}},
    {"a value loaded for an operator on the result of another one, with every kind of operand",
     "function f(s, h) {\n"
     "  var a = 5; var b = 7; var c = 3; var z = 0; var big = 9223372036854775807;\n"
     "  report(a + b * c, a - 3 * b, a % (b * 2), a - (b - c), a * (b + c), a + 2 * 4);\n"
     "  report(s + b * c, a + h * 2, a + big * 2, big + b * 1, a % (b * z), a + b * s);\n"
     "}\n"
     "f(\"x\", 1.5);\n",
     {"26 -16 5 1 50 13", "21 8 18446744073709550000 9223372036854776000 nan 5"}},
    {"counting loops step their counters over every kind of value, with and without continue",
     "var sum = 0; for (var i = 0; i < 3; i++) sum = sum + i;\n"
     "var fs = 0; for (var f = 0.5; f < 3; f++) fs = fs + f;\n"
     "var n = 0; var last = 0; for (var k = 9223372036854775805; n < 4; k++) { n++; last = k; }\n"
     "var odd = 0; for (var j = 0; j < 6; j++) { if (j % 2 == 0) continue; odd = odd + j; }\n"
     "var down = 0; for (var c = 0; c > -3; c--) down = down + c;\n"
     "report(sum, fs, n, last, odd, down);\n",
     {"3 4.5 4 9223372036854776000 9 -3"}},
    {"elements read into operators, comparisons, stores and returns, and written through",
     "function at(list, i) { return list[i]; }\n"
     "var a = [3, 4, 5, \"x\"];\n"
     "var s = a[0] + a[1];\n"
     "var d = 10 - a[2];\n"
     "var p = a[1] * 2;\n"
     "var q = a[2] / 5;\n"
     "var r = a[2] % a[0];\n"
     "var k = a[3] + \"y\";\n"
     "var x = a[1];\n"
     "a[0] = a[0] + 10;\n"
     "a[1] += 1;\n"
     "a[2]++;\n"
     "report(s, d, p, q, r, k, a[0] < a[1], a[0] == 13, x, at(a, 0), a[1], a[2]);\n",
     {"7 5 8 1 2 \"xy\" false true 4 13 5 6"}},
    {"properties read into operators, comparisons, stores and returns, and written through",
     "namespace Shop { class Cell {\n"
     "  property v { get { return mV; } set(x) { mV = x; } var mV = 4; }\n"
     "  function twice() { var t = v; return v + t; }\n"
     "  function big() { return v > 5; }\n"
     "} }\n"
     "function get(c) { return c.v; }\n"
     "var c = new Shop::Cell();\n"
     "var s = c.v + 1;\n"
     "var d = 10 - c.v;\n"
     "var lt = c.v < 5;\n"
     "var x = c.v;\n"
     "var early = c.twice();\n"
     "var small = c.big();\n"
     "c.v = c.v * 2;\n"
     "c.v += 1;\n"
     "c.v++;\n"
     "report(s, d, lt, x, get(c), c.v, early, small, c.twice(), c.big());\n",
     {"5 6 true 4 10 10 8 false 20 true"}},
    {"returns of a variable, a captured variable, a computed value and nothing",
     "function last(x) { var y = x * 2; return y; }\n"
     "function keep(v) { return lambda [v]() { return v; }; }\n"
     "function sum(a, b) { return a + b; }\n"
     "function none() { return; }\n"
     "report(last(21), keep(\"k\")(), sum(1, 2), none());\n",
     {"42 \"k\" 3 null"}},
    // Functions and methods of plain values and calls call each other without frames of their
    // own; whatever looks at the stack from within them finds every call a frame all the same.
    {"a native call deep in such calls sees each of them as a frame",
     "function trace() { return callers(); }\n"
     "function down(n) { if (n == 0) return trace(); return down(n - 1); }\n"
     "report(down(2));\n"
     "report(down(2));\n",
     {"\"root.down() > root.down() > root.down() > root.trace()\"",
      "\"root.down() > root.down() > root.down() > root.trace()\""}},
    {"the debugger sees the variables of the innermost of such calls",
     "function look(n, k) { var j = n + k; if (n > 0) return look(n - 1, k); return variables(); }\n"
     "report(look(2, 5));\n"
     "report(look(2, 5));\n",
     {"\"n=(integer)'0': k=(integer)'5': j=(integer)'5':\"", "\"n=(integer)'0': k=(integer)'5': j=(integer)'5':\""}},
    {"an exception raised beneath such calls is caught two frames up",
     "function inner(n) { return even(n) + 1; }\n"
     "function middle(n) { return inner(n) * 2; }\n"
     "function outer(n) { var r = 0; try { r = middle(n); } catch (e) { r = -1; } return r; }\n"
     "report(outer(2), outer(3), outer(4));\n",
     {"6 -1 10"}},
    {"a call with fewer or more arguments than parameters binds them as a frame does",
     "function pair(a, b) { if (a > 0) return pair(a - 1, b); return b; }\n"
     "function few(n) { return pair(n); }\n"
     "function more(n) { return pair(n, 7, 9); }\n"
     "report(few(3) == null, more(3), pair(3, 4));\n",
     {"true 7 4"}},
    {"a typed local of a function called from such calls takes what fits and refuses the rest",
     "namespace T { class Box { } }\n"
     "function typed(x) { var b: T::Box = x; return 1; }\n"
     "function plain(x) { return typed(x) + 1; }\n"
     "function down(k, x) { if (k == 0) return plain(x); return down(k - 1, x); }\n"
     "function at(x) { try { return down(3, x); } catch (e) { return \"refused\"; } }\n"
     "report(at(new T::Box()), at(5), at(new T::Box()));\n",
     {"2 \"refused\" 2"}},
    {"objects held only by the cells of such calls live through a full collection",
     "function deep(n, box) { if (n == 0) { collect(); return box[0]; } return deep(n - 1, box); }\n"
     "report(deep(200, [7]));\n"
     "report(deep(200, [8]));\n",
     {"7", "8"}},
    {"a script method called from such calls runs on its object",
     "namespace T { class Acc { function add(a, b) { return a + b; } } }\n"
     "function sum(acc, n) { if (n == 0) return 0; return acc.add(n, sum(acc, n - 1)); }\n"
     "report(sum(new T::Acc(), 10), sum(new T::Acc(), 20));\n",
     {"55 210"}},
    {"recursion that runs out of depth is caught by a frame above such calls",
     "function down(n) { return down(n + 1); }\n"
     "function at() { try { down(0); } catch (e) { return \"overflow\"; } return \"none\"; }\n"
     "report(at(), at());\n",
     {"\"overflow\" \"overflow\""}},
    {"values other than integers pass through such calls, and results go where each call puts them",
     "function id(x) { return x; }\n"
     "function twice(x) { return id(id(x)); }\n"
     "function inc(x) { return x + 1; }\n"
     "function loop(n) { var s = 0; for (var i = 0; i < n; i++) { s = inc(s); inc(i); } return s; }\n"
     "report(twice(\"s\"), twice(2.5), twice(null) == null, loop(5), inc(inc(1.5)));\n",
     {"\"s\" 2.5 true 5 3.5"}},
    // Instructions that only their handlers run may lie past a section's first jump: its calls
    // run without frames up to there, then as frames on the common road.
    {"a constructor that throws in such calls is caught by the frame whose catch takes it",
     "namespace T { class Odd { function Odd(n) { if (n % 2 == 1) missing(n); } } }\n"
     "function make(n) { if (n < 0) return 0; var o = new T::Odd(n); return n; }\n"
     "function guarded(n) { if (n < 0) return 0; try { return make(n); } catch (e) { return -1; } }\n"
     "function down(k, n) { if (k == 0) return make(n); return down(k - 1, n); }\n"
     "function at(n) { try { return down(3, n); } catch (e) { return \"caught\"; } }\n"
     "report(at(2), at(3), guarded(3), guarded(4), at(6));\n",
     {"2 \"caught\" -1 4 6"}},
    {"a native call past an object made in such calls sees each of them as a frame",
     "namespace T { class Box { } }\n"
     "function trace() { return callers(); }\n"
     "function make(n) { if (n < 0) return 0; var b = new T::Box(); return trace(); }\n"
     "function down(n) { if (n == 0) return make(n); return down(n - 1); }\n"
     "report(down(2));\n"
     "report(down(2));\n",
     {"\"root.down() > root.down() > root.down() > root.make() > root.trace()\"",
      "\"root.down() > root.down() > root.down() > root.make() > root.trace()\""}},
    {"a call that made an object without a frame keeps the frame id it had while the object was made",
     "namespace T { class Probe { function Probe(f, box) { box[0] = f(); } } }\n"
     "function idOfLook() { return frameIdOf(\"root.look()\"); }\n"
     "function look(n, f, box) { if (n < 0) return 0; var p = new T::Probe(f, box); var after = f(); "
     "return box[0] == after && after > 0; }\n"
     "function at(k, f) { if (k < 0) return 0; return look(k, f, [0]); }\n"
     "report(at(1, idOfLook), at(1, idOfLook), at(1, idOfLook), at(1, idOfLook));\n",
     {"true true true true"}},
    {"typed locals of such calls take objects of their class tree as they are and convert the rest as frames do",
     "namespace T { class Box { } class Big extends Box { } }\n"
     "function keep(k, x) { if (k < 0) return 0; var b: T::Box = x; return k; }\n"
     "function at(x) { try { return keep(1, x); } catch (e) { return \"refused\"; } }\n"
     "function down(n, x) { if (n == 0) return at(x); return down(n - 1, x); }\n"
     "report(down(2, new T::Box()), down(2, new T::Big()), down(2, 5), down(2, null), down(2, new T::Big()));\n",
     {"1 1 \"refused\" 1 1"}},
    // What a call site of such calls found its callee to be holds while nothing but such calls
    // runs: for the object it was found on alone, and not past the next call from a frame.
    {"one call site of such calls runs each object's own method",
     "namespace T { class A { function f(n) { return n + 1; } } class B { function f(n) { return n * 10; } } }\n"
     "function walk(a, b, n) { if (n < 1) return 0; return a.f(n) + walk(b, a, n - 1); }\n"
     "report(walk(new T::A(), new T::B(), 4), walk(new T::B(), new T::A(), 4));\n",
     {"48 66"}},
    {"a name that such calls call means what it means at each call from a frame",
     "function useA() { function step(n) { return n + 1; } return 0; }\n"
     "function useB() { function step(n) { return n * 10; } return 0; }\n"
     "function down(n) { if (n < 1) return 0; return step(n) + down(n - 1); }\n"
     "useA();\n"
     "report(down(3));\n"
     "useB();\n"
     "report(down(3));\n"
     "useA();\n"
     "report(down(3));\n",
     {"9", "60", "9"}},
    {"results of such calls made by such calls go where each CALL puts them, over values of every kind",
     "function id(x) { return x; }\n"
     "function inc(x) { return x + 1; }\n"
     "function two(x) { return 2; }\n"
     "function stored(n) { if (n < 0) return 0; var s = \"text\"; var o = [n]; s = inc(n); o = id(n); two(n); "
     "id(o); var t = id(\"t\"); id(t); return s * 100 + o * 10 + two(n); }\n"
     "function kept(n) { if (n < 0) return 0; var s = 5; s = id(\"s\"); id(s); var z = id(n + 1.5); id(z); "
     "return z; }\n"
     "function at(n) { return stored(n) + inc(n); }\n"
     "report(at(3), at(4), kept(1), kept(2));\n",
     {"436 547 2.5 3.5"}},
    // A frame that no record holds (a function's first call at its call site runs nested, the
    // start script's own frame) lends itself to such calls at the first of them that it makes,
    // and the rest of its code runs with them, until anything the loop cannot run gives it back.
    {"a loop of a function called once runs its method calls and returns what it computed",
     "namespace T { class Counter { function step(acc, k) { return (acc + k) % 1000003; } } }\n"
     "function calls(n) { var c = new T::Counter(); var acc = 0; for (var i = 0; i < n; i++) acc = c.step(acc, i); "
     "return acc; }\n"
     "report(calls(10), calls(100));\n",
     {"45 4950"}},
    {"a loop at the start script's top level runs its calls",
     "function step(acc, k) { return acc + k; }\n"
     "var acc = 0;\n"
     "for (var i = 0; i < 10; i++) acc = step(acc, i);\n"
     "report(acc);\n",
     {"45"}},
    {"values under a call on the lending frame's stack come back to it, also after it stops lending itself",
     "function id(x) { return x; }\n"
     "function calls(n) { var s = \"x\"; for (var i = 0; i < n; i++) s = s + id(\"a\"); return s; }\n"
     "report(calls(12), calls(3));\n",
     {"\"xaaaaaaaaaaaa\" \"xaaa\""}},
    {"typed locals of the lending frame take what fits and refuse the rest as the frame does",
     "namespace T { class Box { } class Big extends Box { } }\n"
     "function id(x) { return x; }\n"
     "function fill(n, x) { var b: T::Box = null; var k = 0; for (var i = 0; i < n; i++) { k = id(k) + 1; b = x; } "
     "return b == x ? k : -k; }\n"
     "function at(x) { try { return fill(3, x); } catch (e) { return \"refused\"; } }\n"
     "report(at(new T::Box()), at(new T::Big()), at(5), at(null), at(new T::Box()));\n",
     {"3 3 \"refused\" 3 3"}},
    {"an exception raised beneath the lending frame is caught by its own catch, and its loop goes on",
     "function check(n) { return even(n); }\n"
     "function calls(n) { var s = 0; for (var i = 0; i < n; i++) { try { s = s + check(i); } catch (e) { s = s + 100; } } "
     "return s; }\n"
     "report(calls(6), calls(6));\n",
     {"306 306"}},
    {"a native call beneath the lending frame sees it as one frame",
     "function trace() { return callers(); }\n"
     "function down(n) { if (n == 0) return trace(); return down(n - 1); }\n"
     "function calls(n) { var s = \"\"; for (var i = 0; i < n; i++) s = down(1); return s; }\n"
     "report(calls(3));\n",
     {"\"root.calls() > root.down() > root.down() > root.trace()\""}},
    {"the lending frame keeps its frame id",
     "function idOf() { return frameIdOf(\"root.calls()\"); }\n"
     "function id(x) { return x; }\n"
     "function calls(n) { var first = idOf(); var same = first > 0; for (var i = 0; i < n; i++) { id(i); "
     "if (idOf() != first) same = false; } return same; }\n"
     "report(calls(4), calls(4));\n",
     {"true true"}},
    {"the debugger sees the lending frame's variables as its calls left them",
     "function id(x) { return x; }\n"
     "function calls(n) { var acc = 0; for (var i = 0; i < n; i++) acc = id(acc) + i; return variables(); }\n"
     "report(calls(3));\n",
     {"\"n=(integer)'3': acc=(integer)'3': i=(integer)'3':\""}},
    {"an object made in the lending frame's loop leaves it lending itself",
     "namespace T { class Box { } }\n"
     "function id(x) { return x; }\n"
     "function calls(n) { var k = 0; var b = null; for (var i = 0; i < n; i++) { b = new T::Box(); k = id(k) + i; } "
     "return k; }\n"
     "report(calls(5), calls(5));\n",
     {"10 10"}},
    {"calls with fewer or more arguments than parameters from the lending frame bind them as a frame does",
     "function pair(a, b) { return b == null ? a : a + b; }\n"
     "function calls(n) { var s = 0; for (var i = 0; i < n; i++) { s = s + pair(i); s = s + pair(i, 10, 20); } "
     "return s; }\n"
     "report(calls(3), calls(3));\n",
     {"36 36"}},
    // A call in the window takes the hold on its function only when it spills into a record,
    // which then keeps the function alive to its return.
    {"a function that unlinks itself beneath a window's loop runs to its return, and its next call finds no name",
     "function step(acc, k) { if (k > 1) unlink(this, \"step\"); return acc + k; }\n"
     "function calls(n) { var acc = 0; try { for (var i = 0; i < n; i++) acc = step(acc, i); } catch (e) { "
     "return acc; } return -1; }\n"
     "report(calls(5));\n",
     {"3"}},
    // The typed locals of calls in the window: a store of a variable takes an object that an
    // earlier store of the run found to fit the same declared type, and everything else takes
    // the converting road, as a frame's store does. Each row's first program runs its loop in
    // the window from its first call on, the value stored changing in the middle of the loop.
    {"typed locals of window calls take objects of their class and of a derived one, and refuse the rest",
     "namespace T { class Box { } class Big extends Box { } class Other { } }\n"
     "function keep(x) { var b: T::Box = x; return b; }\n"
     "function loop(x, y) { var k = 0; var v = x; var last = null; for (var i = 0; i < 6; i++) { if (i > 2) v = y; "
     "last = keep(v); k = k + 1; } return last == y ? k : -k; }\n"
     "function at(x, y) { try { return loop(x, y); } catch (e) { return \"refused\"; } }\n"
     "report(at(new T::Box(), new T::Other()), at(new T::Box(), new T::Big()), at(new T::Big(), new T::Box()), "
     "at(new T::Box(), 5), at(new T::Box(), null), at(null, new T::Box()), at(new T::Box(), new T::Box()));\n",
     {"\"refused\" 6 6 \"refused\" 6 6 6"}},
    {"an object that fits the declared type of one window call is refused by a typed local of another type",
     "namespace T { class Box { } class Big extends Box { } }\n"
     "function keepBox(x) { var b: T::Box = x; return 1; }\n"
     "function loop(x) { var a: T::Big = null; var k = 0; for (var i = 0; i < 4; i++) { k = k + keepBox(x); "
     "if (i > 1) a = x; } return k; }\n"
     "function at(x) { try { return loop(x); } catch (e) { return \"refused\"; } }\n"
     "report(at(new T::Box()), at(new T::Big()));\n",
     {"\"refused\" 4"}},
    // Two LOADs in a row run as one step when both hold integers, as two loads otherwise.
    {"two loaded arguments of a call pass as they are, integers, numbers, strings and objects",
     "namespace T { class Box { } }\n"
     "function pair(a, b) { return b; }\n"
     "function sum(x, n) { var s = 0; for (var i = 0; i < n; i++) s = pair(i, x) + s; return s; }\n"
     "function cat(x, n) { var t = \"\"; for (var i = 0; i < n; i++) t = pair(i, x) + t; return t; }\n"
     "function same(x, n) { var k = 0; for (var i = 0; i < n; i++) if (pair(i, x) == x) k = k + 1; return k; }\n"
     "report(sum(2, 4), sum(0.5, 3), cat(\"s\", 2), same(new T::Box(), 3), sum(2, 4));\n",
     {"8 1.5 \"ss\" 3 8"}},
    // An object loaded as an argument and stored in a plain or a typed local of a window call
    // is counted as a frame counts it: the root's holds while the calls run (seen from a native
    // call, whose frames the window makes) and after them are those of the frame loop.
    {"objects loaded as arguments and stored in locals of window calls are held while the calls run and let go at their ends",
     "function plain(a, x) { var b = x; return a + 1; }\n"
     "function typed(a, x) { var t: T::Root = x; return a + 1; }\n"
     "function seen(a, x) { var b = x; var t: T::Root = x; return rootHolds(); }\n"
     "function loop(n, x) { var k = 0; for (var i = 0; i < n; i++) k = plain(k, x); for (var i = 0; i < n; i++) "
     "k = typed(k, x); return k; }\n"
     "function held(n, x) { var most = 0; for (var i = 0; i < n; i++) { var h = seen(i, x); if (h > most) most = h; } "
     "return most; }\n"
     "var before = rootHolds();\n"
     "report(loop(3, this), rootHolds() - before, held(3, this) - before, rootHolds() - before);\n",
     {"6 0 6 0"}},
    // An operator whose result the RET after it returns runs with the RET in the window, from
    // every operand source; its result reaches the common road's return where that one returns.
    {"operators whose results their functions return give them back from every operand source",
     "function id(x) { return x; }\n"
     "function ss(a, b) { return id(a) + id(b); }\n"
     "function cs(a, b) { return (a + b) % 7; }\n"
     "function cv(a) { return a * 3; }\n"
     "function vv(a, b) { return a - b; }\n"
     "function big(a) { return a + 3000000000; }\n"
     "function all(n) { var s = 0; for (var i = 0; i < n; i++) s = s + ss(i, 1) + cs(i, 5) + cv(i) + vv(i, 2) + big(i); "
     "return s * 2; }\n"
     "report(all(4), all(4), vv(1.5, 1), cs(1.5, 2), ss(\"a\", \"b\"));\n",
     {"24000000088 24000000088 0.5 3.5 \"ab\""}},
    {"an operator's returned result that a typed local of the caller refuses reaches the caller's catch",
     "namespace T { class Box { } }\n"
     "function vv(a, b) { return a - b; }\n"
     "function keep(n) { var t: T::Box = null; var k = 0; for (var i = 0; i < n; i++) { k = k + vv(i, 1); "
     "if (i > 1) t = vv(i, 1); } return k; }\n"
     "function at(n) { try { return keep(n); } catch (e) { return \"refused\"; } }\n"
     "report(at(2), at(4), at(2));\n",
     {"-1 \"refused\" -1"}},
    {"a call site whose function changes types the new callee's typed local anew",
     "namespace T { class Box { } class Big extends Box { } }\n"
     "function loop(x) { var k = 0; for (var i = 0; i < 4; i++) k = k + keep(x); return k; }\n"
     "function at(x) { try { return loop(x); } catch (e) { return \"refused\"; } }\n"
     "link(this, \"keep\", lambda(x) { var b: T::Box = x; return 1; });\n"
     "report(at(new T::Box()), at(new T::Box()));\n"
     "unlink(this, \"keep\");\n"
     "link(this, \"keep\", lambda(x) { var b: T::Big = x; return 1; });\n"
     "report(at(new T::Box()), at(new T::Big()));\n",
     {"4 4", "\"refused\" 4"}},
    {"a typed local of a window call keeps its type and value across a spill in the middle of the call",
     "namespace T { class Box { } class Big extends Box { } }\n"
     "function keep(x, y) { var b: T::Box = x; var e = even(2); b = y; return b == y ? e : -e; }\n"
     "function loop(n, x, y) { var k = 0; for (var i = 0; i < n; i++) k = k + keep(x, y); return k; }\n"
     "function at(x, y) { try { return loop(3, x, y); } catch (e) { return \"refused\"; } }\n"
     "report(at(new T::Box(), new T::Big()), at(new T::Big(), 7), at(new T::Box(), new T::Box()));\n",
     {"6 \"refused\" 6"}},
};

TEST_F(VmPrograms, ADroppedMutatingCallIsReportedOnlyOnATemporaryObject) {
    LogRecorder log;
    // Calls made twice, so the second one takes the names the first one remembered: on an
    // object in a variable, on the method's own object, and on new objects each time.
    const std::vector<std::string> seen =
        run("namespace App { class Box {\n"
            "  property n { get { return mN; } set(v) { mN = v; } var mN = 0; }\n"
            "  function poke() { n = n + 1; }\n"
            "  function pokeTwice() { for (var i = 0; i < 2; i++) poke(); }\n"
            "} }\n"
            "var kept = new App::Box();\n"
            "function calls(box) { for (var i = 0; i < 2; i++) { box.poke(); new App::Box().poke(); } }\n"
            "calls(kept);\n"
            "kept.pokeTwice();\n"
            "report(kept.n);\n");
    EXPECT_EQ(seen, std::vector<std::string>{"4"});
    int reported = 0;
    for (const LogEntry& e : log.entries())
        reported += e.level == LogLevel::Warning && e.type == LogType::Ide &&
                    e.text.startsWith(QStringLiteral("一時オブジェクト('App::Box'クラス)の'poke'"));
    EXPECT_EQ(reported, 2);
}

// A running call-time profiler times each call, so every call takes the road that times it:
// script functions and methods, native methods and element reads and writes alike.
TEST_F(VmPrograms, TheCallTimeProfilerSeesEveryKindOfCall) {
    PerformanceProfiler& profiler = context().profiler();
    profiler.startCallTimeProfiling(true);
    const std::vector<std::string> seen =
        run("namespace App { class Box { function add(k) { return k + 1; } } }\n"
            "function twice(n) { return n * 2; }\n"
            "var box = new App::Box();\n"
            "var a = [0];\n"
            "for (var i = 0; i < 3; i++) { a[i] = twice(i); report(a[i], box.add(i)); }\n");
    profiler.stopCallTimeProfiling();
    EXPECT_EQ(seen, (std::vector<std::string>{"0 1", "2 2", "4 3"}));
    std::map<std::string, std::int64_t> counts;
    for (const auto& [key, data] : profiler.saveCallTimePerClass())
        counts[str(key.cls().name().str()) + " " + str(key.funcName().str())] += data.count;
    // The array literal writes its element as well, and every element write reads it first.
    EXPECT_EQ(counts["JEX::Common::Core::Array []"], 7);
    EXPECT_EQ(counts["JEX::Common::Core::Array []="], 4);
    EXPECT_EQ(counts["App::Box add"], 3);
    EXPECT_EQ(counts[str(FunctionObject::spec().name().str()) + " <invoke>"], 3);
}

// Script functions that script code calls count against the depth limit as any frame does: the
// program's own frame stands at depth 0, down(n) at 1 and down(0) at n + 1. Without a limit
// (0) the runtime's deepest stack holds: a million calls.
// The dispatch loop runs some groups of instructions as one (a name and the call of its
// answer; a subscript, the exchange and the write of the element). An exception raised by a
// later instruction of such a group is traced at that instruction, with its own counter,
// line and column, in every frame it passes (outermost first).
TEST_F(VmPrograms, AnExceptionInsideAGroupRunAsOneIsTracedAtItsOwnInstruction) {
    struct Case {
        const char* program;
        std::vector<std::string> traced;
    };
    const Case cases[] = {
        {"function f() {\n    var a;\n    a[0] = 1;\n}\nf();\n",
         {"file:///test/program.jex [5, 1](Section=0, PC=3)",
          "root.f() - file:///test/program.jex [3, 5](Section=1, PC=4)"}},
        {"function g(x) {\n    throw x;\n}\nfunction f() {\n    var k = 2;\n    return 1 + g(k);\n}\nf();\n",
         {"file:///test/program.jex [8, 1](Section=0, PC=4)",
          "root.f() - file:///test/program.jex [6, 16](Section=2, PC=5)",
          "root.g() - file:///test/program.jex [2, 5](Section=1, PC=0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        run(c.program);
        EXPECT_EQ(traces, c.traced);
    }
}

// Calls of plain values that ran without frames of their own (a function and a method) are
// traced as frames, each at the instruction where it waits, when an exception raised beneath
// them reaches the root; so are those of a stack overflow.
TEST_F(VmPrograms, AnExceptionBeneathCallsOfPlainValuesIsTracedThroughEachOfThem) {
    struct Case {
        const char* program;
        std::vector<std::string> traced;
    };
    const Case cases[] = {
        {"function g(x) {\n    return even(x) + 1;\n}\nfunction f(x) {\n    return 2 * g(x);\n}\nf(3);\n",
         {"file:///test/program.jex [7, 1](Section=0, PC=6)",
          "root.f() - file:///test/program.jex [5, 16](Section=2, PC=4)",
          "root.g() - file:///test/program.jex [2, 12](Section=1, PC=3)"}},
        {"namespace T { class C {\n    function m(x) {\n        return g(x);\n    }\n} }\n"
         "function g(x) {\n    return even(x);\n}\nfunction f(c, x) {\n    return c.m(x) - 1;\n}\n"
         "function setup() { link(this, \"c\", new T::C()); }\nsetup();\nf(c, 5);\n",
         {"file:///test/program.jex [14, 1](Section=0, PC=11)",
          "root.f() - file:///test/program.jex [10, 12](Section=5, PC=3)",
          "root.c.m() - file:///test/program.jex [3, 16](Section=2, PC=3)"}},
        // A constructor that throws, called past the first jump of a section run without a frame.
        {"namespace T { class Odd {\n    function Odd(n) {\n        if (n % 2 == 1)\n            missing(n);\n    }\n} }\n"
         "function make(n) {\n    if (n < 0)\n        return 0;\n    var o = new T::Odd(n);\n    return n;\n}\n"
         "function down(k, n) {\n    if (k == 0)\n        return make(n);\n    return down(k - 1, n) + 1;\n}\n"
         "down(1, 3);\n",
         {"file:///test/program.jex [18, 1](Section=0, PC=8)",
          "root.down() - file:///test/program.jex [16, 12](Section=5, PC=11)",
          "root.down() - file:///test/program.jex [15, 16](Section=5, PC=5)",
          "root.make() - file:///test/program.jex [10, 13](Section=4, PC=5)",
          "T::Odd<id>.<init>() - file:///test/program.jex [4, 13](Section=2, PC=10)"}},
    };
    // An object that is nobody's child is named by its id, which depends on what ran before.
    const QRegularExpression id(QStringLiteral("<\\d+>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        run(c.program);
        std::vector<std::string> traced;
        for (const std::string& line : traces)
            traced.push_back(QString::fromStdString(line).replace(id, QStringLiteral("<id>")).toStdString());
        EXPECT_EQ(traced, c.traced);
    }
    context().engine().setMaxStackDepth(4);
    run("function down(n) {\n    return down(n + 1) + 1;\n}\ndown(0);\n");
    const std::string down = "root.down() - file:///test/program.jex [2, 12](Section=1, PC=3)";
    EXPECT_EQ(traces, (std::vector<std::string>{"file:///test/program.jex [4, 1](Section=0, PC=5)", down + " and 1 more",
                                                down, down}));
    // Deep, the trace keeps the innermost three frames of the recursion and counts the others.
    context().engine().setMaxStackDepth(5000);
    run("function down(n) {\n    return down(n + 1) + 1;\n}\ndown(0);\n");
    EXPECT_EQ(traces, (std::vector<std::string>{"file:///test/program.jex [4, 1](Section=0, PC=5)",
                                                down + " and 4997 more", down, down}));
    context().engine().setMaxStackDepth(0);
}

// A typed local that a call without a frame of its own took in place is seen by the debugger
// as a frame's: of its declared type, holding the object.
TEST_F(VmPrograms, TheDebuggerSeesTheTypedLocalsOfTheInnermostCallWithoutAFrame) {
    const std::vector<std::string> seen =
        run("namespace T { class Box { } }\n"
            "function look(n, x) { if (n > 0) return look(n - 1, x); var b: T::Box = x; var m = n; return variables(); }\n"
            "report(look(2, new T::Box()));\n"
            "report(look(2, new T::Box()));\n");
    const QRegularExpression id(QStringLiteral("\\[\\d+\\]"));
    std::vector<std::string> shown;
    for (const std::string& line : seen)
        shown.push_back(QString::fromStdString(line).replace(id, QStringLiteral("[id]")).toStdString());
    const std::string expected = "\"n=(integer)'0': x=(T::Box)''[id]: b=(T::Box)''[id]:T::Box m=(integer)'0':\"";
    EXPECT_EQ(shown, (std::vector<std::string>{expected, expected}));
}

TEST_F(VmPrograms, ScriptRecursionIsRefusedOneFrameBeyondTheLimit) {
    struct Case {
        std::uint64_t limit;
        int n;
        std::vector<std::string> expected;
    };
    const Case cases[] = {{3, 2, {"2"}},          {3, 3, {"! SYS-100:200"}},  {50, 49, {"49"}},
                          {50, 50, {"! SYS-100:200"}}, {50, 500, {"! SYS-100:200"}}, {0, 8000, {"8000"}},
                          {0, 9000, {"9000"}}, {20000, 19999, {"19999"}}, {20000, 20000, {"! SYS-100:200"}},
                          {0, 999999, {"999999"}}, {0, 1000000, {"! SYS-100:200"}},
                          {5000000, 1000000, {"! SYS-100:200"}}};
    for (const Case& c : cases) {
        context().engine().setMaxStackDepth(c.limit);
        const std::string program = "function down(n) { if (n == 0) return 0; return down(n - 1) + 1; }\n"
                                    "report(down(" + std::to_string(c.n) + "));\n";
        EXPECT_EQ(run(program.c_str()), c.expected) << "limit " << c.limit << ", down(" << c.n << ")";
        EXPECT_EQ(context().engine().getStackDepth(), 0u);
        EXPECT_FALSE(context().engine().isAborted());
    }
}

// The same limit where the recursion starts from a loop of a frame that lends itself to the
// recursion's calls (a function's first call, the start script's frame): the lending frame
// counts as the one frame it is.
TEST_F(VmPrograms, ScriptRecursionFromALendingFrameIsRefusedOneFrameBeyondTheLimit) {
    struct Case {
        std::uint64_t limit;
        int frames; // above the start script's, the deepest one's
        bool refused;
    };
    const Case cases[] = {{3, 3, false}, {3, 4, true}, {50, 50, false}, {50, 51, true}};
    // A comparison with `<`, which such calls run themselves (an equality takes its handler).
    const std::string down = "function down(n) { if (n < 1) return 0; return down(n - 1) + 1; }\n";
    for (const Case& c : cases) {
        context().engine().setMaxStackDepth(c.limit);
        // From a loop of a function called once (itself one of the frames), and from a loop of the
        // start script; the first turn's shallow call lets the call sites remember their callee,
        // so that the deep ones run in the window.
        const std::string inner = std::to_string(c.frames - 2);
        const std::string outer = std::to_string(c.frames - 1);
        const std::string programs[] = {
            down + "function calls() { var s = 0; for (var i = 0; i < 3; i++) s = down(i == 0 ? 1 : " + inner +
                "); return s; }\nreport(calls());\n",
            down + "var s = 0;\nfor (var i = 0; i < 3; i++) s = down(i == 0 ? 1 : " + outer + ");\nreport(s);\n"};
        const std::vector<std::string> expected[] = {{c.refused ? "! SYS-100:200" : inner},
                                                     {c.refused ? "! SYS-100:200" : outer}};
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(run(programs[k].c_str()), expected[k]) << "limit " << c.limit << ", " << programs[k];
            EXPECT_EQ(context().engine().getStackDepth(), 0u);
            EXPECT_FALSE(context().engine().isAborted());
        }
    }
    context().engine().setMaxStackDepth(0);
}

// A frame that lends itself to its loop's calls at the deepest place the limit allows or one
// below it: a native call (`apply`) starts it there, as its interpreter's own frame, and its
// call sites remembered their callee in a shallow run before. Its calls are refused exactly
// where they would be one frame beyond the limit.
TEST_F(VmPrograms, CallsOfALendingFrameAtTheDepthLimitAreRefusedOneFrameBeyondIt) {
    struct Case {
        std::uint64_t limit;
        int frames; // the lending frame's, above the start script's
        bool refused;
    };
    const Case cases[] = {{3, 2, false}, {3, 3, true}, {6, 5, false}, {6, 6, true}};
    for (const Case& c : cases) {
        const int n = c.frames - 2; // down(n) makes n + 1 frames, the lending one is above them
        const std::string program =
            "function leaf(i) { return i; }\n"
            "function loop(k) { var s = 0; for (var i = 0; i < k; i++) s = s + leaf(i); return s; }\n"
            "function down(n) { if (n < 1) return apply(loop, 3); return down(n - 1) + 1; }\n"
            "report(loop(3));\n"
            "report(down(" + std::to_string(n) + "));\n";
        context().engine().setMaxStackDepth(c.limit);
        const std::vector<std::string> expected =
            c.refused ? std::vector<std::string>{"3", "! SYS-100:200"}
                      : std::vector<std::string>{"3", std::to_string(3 + n)};
        EXPECT_EQ(run(program.c_str()), expected) << "limit " << c.limit << ", frames " << c.frames;
        EXPECT_EQ(context().engine().getStackDepth(), 0u);
        EXPECT_FALSE(context().engine().isAborted());
    }
    context().engine().setMaxStackDepth(0);
}

// A property whose getter and setter only read and write its own variable answers as one whose
// getter and setter run more code, static or an object's: the same values, and the same
// refusal at the depth limit, where its call would be the frame one beyond it.
TEST_F(VmPrograms, APlainPropertyAnswersAsOneWithMoreCode) {
    struct Case {
        std::uint64_t limit;
        int n;
    };
    const Case cases[] = {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {0, 40}};
    int unit = 0;
    for (const bool member : {false, true}) {
        for (const Case& c : cases) {
            std::vector<std::string> seen[2];
            for (int framed = 0; framed < 2; ++framed) {
                const std::string name = "C" + std::to_string(unit++);
                const std::string body = framed ? "{ var y = k; return y; } set(x) { var y = x; k = y; }"
                                                : "{ return k; } set(x) { k = x; }";
                const std::string holder = member ? "o" : "T::" + name;
                const std::string program =
                    "namespace T { class " + name + " { " + (member ? "" : "static ") + "property v { get " + body +
                    " var k = 7; } } }\n"
                    "function down(n, o) { if (n == 0) { " + holder + ".v = " + holder + ".v + 1; return " + holder +
                    ".v; } return down(n - 1, o) + 1; }\n"
                    "var o = new T::" + name + "();\n" + holder + ".v = 40;\n"
                    "report(down(" + std::to_string(c.n) + ", o));\n"
                    "report(" + holder + ".v);\n";
                context().engine().setMaxStackDepth(c.limit);
                seen[framed] = run(program.c_str());
                context().engine().setMaxStackDepth(0);
            }
            EXPECT_EQ(seen[0], seen[1]) << (member ? "member" : "static") << ", limit " << c.limit << ", down("
                                        << c.n << ")";
            EXPECT_EQ(context().engine().getStackDepth(), 0u);
        }
    }
}

// The same, read and written again and again from the same name sites, which then read and
// write the plain property's value in place: at every depth as with more code in the accessors,
// with the same values, the same refusal of what a declared type does not take, and the same
// refusal at the depth limit, where the sites remembered above are used again.
TEST_F(VmPrograms, APlainPropertyReadAgainFromItsSitesAnswersAsOneWithMoreCode) {
    struct Case {
        bool member;
        bool typed;
        std::uint64_t limit;
        int n;
    };
    const Case cases[] = {{false, false, 0, 0}, {true, false, 0, 0}, {false, true, 0, 0}, {true, true, 0, 0},
                          {false, false, 3, 1}, {false, false, 3, 2}, {false, false, 3, 3}, {true, false, 3, 2},
                          {true, false, 3, 3},  {false, false, 6, 5}, {false, false, 6, 6}, {true, false, 6, 6}};
    int unit = 0;
    for (const Case& c : cases) {
        std::vector<std::string> seen[2];
        for (int framed = 0; framed < 2; ++framed) {
            const std::string name = "R" + std::to_string(unit++);
            const std::string body = framed ? "{ var y = k; return y; } set(x) { var y = x; k = y; }"
                                            : "{ return k; } set(x) { k = x; }";
            const std::string h = c.member ? "o" : "T::" + name;
            // Typed: a Box twice, then a number, which the type refuses, from the same site.
            const std::string step =
                c.typed ? h + ".v = pick(i); s = s + (" + h + ".v == null ? 1 : 2);"
                        : "try { s = s + " + h + ".v; } catch (e) { s = s + 1000; }\n"
                          "    try { " + h + ".v = " + h + ".v + 1; " + h + ".v++; " + h + ".v += 2; } catch (e) { s = s + 100000; }";
            const std::string program =
                "namespace T { class Box" + name + " { } class " + name + " { " + (c.member ? "" : "static ") + "property v" +
                (c.typed ? " : T::Box" + name : "") + " { get " + body + " var k = " + (c.typed ? "null" : "7") +
                "; } } }\n"
                "function pick(i) { if (i < 2) return new T::Box" + name + "(); return 5; }\n"
                "function down(n, o) { var s = 0;\n"
                "  for (var i = 0; i < 4; i++) { " + step + " }\n"
                "  if (n == 0) return s; return down(n - 1, o) + s; }\n"
                "var o = new T::" + name + "();\n" + (c.typed ? "" : h + ".v = 40;\n") +
                "report(down(" + std::to_string(c.n) + ", o));\n"
                "report(" + h + ".v == null);\n";
            context().engine().setMaxStackDepth(c.limit);
            seen[framed] = run(program.c_str());
            context().engine().setMaxStackDepth(0);
        }
        EXPECT_EQ(seen[0], seen[1]) << (c.member ? "member" : "static") << (c.typed ? ", typed" : "") << ", limit "
                                    << c.limit << ", down(" << c.n << ")";
        EXPECT_EQ(context().engine().getStackDepth(), 0u);
    }
}

// A plain property whose variable its object forgets between two reads from the same site
// answers as one with more code in its accessors: both find the variable as the frame would
// bind it afresh (void), never the value that was forgotten.
TEST_F(VmPrograms, APlainPropertyWhoseVariableIsForgottenAnswersAsOneWithMoreCode) {
    std::vector<std::string> seen[2];
    for (int framed = 0; framed < 2; ++framed) {
        const std::string name = framed ? "Framed" : "Plain";
        const std::string body = framed ? "{ var y = k; return y; } set(x) { var y = x; k = y; }"
                                        : "{ return k; } set(x) { k = x; }";
        seen[framed] = run(("namespace T { class " + name + " { property v { get " + body + " var k = 5; } } }\n"
                            "var o = new T::" + name + "();\n"
                            "for (var i = 0; i < 4; i++) {\n"
                            "  if (i == 2) dropValue(o, \"T::" + name + "\", \"v\", \"k\");\n"
                            "  report(o.v == null, o.v); o.v = 7 + i; }\n")
                               .c_str());
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"false 5", "false 7", "true null", "false 9"}));
}

// A static plain property read and written from the same sites through its class object
// after the class object is gone (the class itself stays) answers as one with more code in its
// accessors: the getter finds no class object and gives void, a write is lost, also from sites
// that remembered the property before.
TEST_F(VmPrograms, AStaticPlainPropertyWithoutItsClassObjectAnswersAsOneWithMoreCode) {
    std::vector<std::string> seen[2];
    for (int framed = 0; framed < 2; ++framed) {
        const std::string name = framed ? "Framed" : "Plain";
        const std::string body = framed ? "{ var y = k; return y; } set(x) { var y = x; k = y; }"
                                        : "{ return k; } set(x) { k = x; }";
        seen[framed] = run(("namespace T { class " + name + " { static property v { get " + body +
                            " var k = 5; } } }\n"
                            "var c = T::" + name + ";\n"
                            "for (var i = 0; i < 4; i++) {\n"
                            "  if (i == 2) dropClassObject(\"T::" + name + "\");\n"
                            "  report(c.v); c.v = 7 + i; report(c.v); }\n")
                               .c_str());
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"5", "7", "7", "8", "null", "null", "null", "null"}));
}

// In the IDE a class may suppress the changes of its properties: a plain property of a script
// class that derives from such a class, written again and again from the same sites, keeps its
// value and reports each write, as one with more code in its accessors does (static or an
// object's).
class IdeVmPrograms : public VmPrograms {
protected:
    IdeVmPrograms() : VmPrograms(ContextOptions::IdeMode) {
        registerClass(SpecDraft(u"T::Quiet").base(u"JEX::Common::Core::Object").with(ClassFeature::SuppressedOnIde),
                      &SimpleObject::factory);
    }
};

TEST_F(IdeVmPrograms, APlainPropertyOfAClassThatSuppressesChangesKeepsItsValue) {
    for (const bool member : {false, true}) {
        std::vector<std::string> seen[2];
        std::size_t notices[2] = {0, 0};
        for (int framed = 0; framed < 2; ++framed) {
            const std::string name = std::string(framed ? "Framed" : "Plain") + (member ? "Member" : "Static");
            const std::string body = framed ? "{ var y = k; return y; } set(x) { var y = x; k = y; }"
                                            : "{ return k; } set(x) { k = x; }";
            const std::string holder = member ? "o" : "T::" + name;
            LogRecorder log;
            // Warnings only: a Verbose run log would keep every write on the accessor's road.
            Log::setLogLevel(LogLevel::Warning);
            seen[framed] = run(("namespace T { class " + name + " extends T::Quiet { " + (member ? "" : "static ") +
                                "property v { get " + body + " var k = 5; } } }\n"
                                "var o = new T::" + name + "();\n"
                                "for (var i = 0; i < 3; i++) { " + holder + ".v = 7 + i; report(" + holder + ".v); }\n")
                                   .c_str());
            notices[framed] = log.find(LogLevel::Warning, LogType::Ide, QStringLiteral("Changes to")).size();
        }
        EXPECT_EQ(seen[0], seen[1]) << (member ? "member" : "static");
        EXPECT_EQ(seen[0], (std::vector<std::string>{"5", "5", "5"})) << (member ? "member" : "static");
        EXPECT_EQ(notices[0], 3u) << (member ? "member" : "static");
        EXPECT_EQ(notices[0], notices[1]) << (member ? "member" : "static");
    }
}

// A script function that script code calls runs in the caller's dispatch loop, not nested on
// the native stack: a native call made 300 script frames deep finds as much native stack left
// as one made a frame deep.
TEST_F(VmPrograms, ScriptRecursionTakesNoNativeStack) {
    // Verbose runtime lines ("Engine exec") are written by the nested road.
    const LogLevel saved = Log::getLogLevel(LogType::Runtime);
    Log::setLogLevel(LogType::Runtime, LogLevel::Debug);
    const std::vector<std::string> seen =
        run("function down(n) { if (n == 0) return stackLeft(); return down(n - 1); }\n"
            "down(1);\n" // the first calls find their callees, which their sites then remember
            "var near = down(1);\n"
            "var far = down(300);\n"
            "report(near == far, near > 0);\n");
    Log::setLogLevel(LogType::Runtime, saved);
    EXPECT_EQ(seen, std::vector<std::string>{"true true"});
}

// The frame of a call at one depth serves each call made there in turn: every call starts as
// a new frame, its parameters without an argument unset, also after a call that an exception
// ended halfway through an expression.
TEST_F(VmPrograms, EachCallAtOneDepthStartsAsANewFrame) {
    const std::vector<std::string> seen =
        run("function g(a, b) { if (a < 0) return 1 + even(a); return b; }\n"
            // Two call sites, which remember g after their first calls.
            "function at(n) { if (n > 0) return g(n, n); return g(n); }\n"
            "at(1);\n"
            "at(0);\n"
            "var full = at(2);\n"
            "var missing = at(0);\n"
            "var caught = false;\n"
            "try { at(-3); } catch (e) { caught = true; }\n"
            "var after = at(0);\n"
            "report(full, missing == null, caught, after == null);\n");
    EXPECT_EQ(seen, std::vector<std::string>{"2 true true true"});
}

// The frame of a call at one depth serves a function, a class's method and a function of
// another unit section in turn: each call's frame shows its own callee in the trace, never the
// one that ran at that depth before it.
TEST_F(VmPrograms, EachCallAtOneDepthShowsItsOwnCalleeInTheTrace) {
    // Below Verbose, where calls leave the nested road for records.
    const LogLevel saved = Log::getLogLevel(LogType::Runtime);
    Log::setLogLevel(LogType::Runtime, LogLevel::Debug);
    const std::vector<std::string> seen =
        run("function trace() { return callers(); }\n"
            "namespace T { class Probe { function look(f) { return f(); } } }\n"
            "function plain(a, b) { return trace(); }\n"
            "function outer(k) { return inner(k); }\n"
            "function inner(k) { return trace(); }\n"
            // Linked once: a change of the tree makes every site look its name up again.
            "function setup() { link(this, \"probe\", new T::Probe()); }\n"
            "setup();\n"
            "function at(n) {\n"
            "  var p = probe;\n"
            "  if (n == 0) return plain(1, 2);\n"
            "  if (n == 1) return p.look(trace);\n"
            "  return outer(n);\n"
            "}\n"
            // Twice, so that the second round runs at sites that remember their callees.
            "for (var round = 0; round < 2; round++) report(at(0), at(1), at(2), at(0));\n");
    Log::setLogLevel(LogType::Runtime, saved);
    const std::string line = "\"root.at() > root.plain() > root.trace()\" "
                             "\"root.at() > root.probe.look() > root.trace()\" "
                             "\"root.at() > root.outer() > root.inner() > root.trace()\" "
                             "\"root.at() > root.plain() > root.trace()\"";
    EXPECT_EQ(seen, (std::vector<std::string>{line, line}));
}

// A function with a declared result type returns through the handler of its return, not the
// dispatch loop's short road: its caller's frame runs on with the fitted result all the same.
TEST_F(VmPrograms, AResultOfADeclaredTypeReturnsToTheCallerRunInTheSameLoop) {
    const std::vector<std::string> seen =
        run("namespace T { class Node { function Node(v) { value = v; }\n"
            "  property value { get { return m; } set(v) { m = v; } var m = 0; } } }\n"
            "function build(n) : T::Node {\n"
            "  if (n == 0) return new T::Node(0);\n"
            "  var inner = build(n - 1);\n"
            "  return new T::Node(inner.value + 1);\n"
            "}\n"
            "build(1);\n" // the recursive call's site remembers build from here on
            "report(build(40).value);\n");
    EXPECT_EQ(seen, std::vector<std::string>{"40"});
}

// A function calling itself is held for the inner call by the outer call's record: calls that
// an exception cut short, caught part way down, and calls alternating between two functions
// leave every later call its own callee.
TEST_F(VmPrograms, AFunctionCallingItselfRunsOnAfterCutAndAlternatingCalls) {
    const std::vector<std::string> seen =
        run("function risky(code) { throw new JEX::Common::Core::Exception(\"App::Err\", code, \"deep\"); }\n"
            "function down(n, stop) {\n"
            "  if (n == stop) risky(n);\n"
            "  if (n == 0) return 0;\n"
            "  var r = 0;\n"
            "  try { r = down(n - 1, stop); } catch (e) { r = 100; }\n"
            "  return r + 1;\n"
            "}\n"
            "function ping(n) { if (n == 0) return 0; return pong(n - 1) + 1; }\n"
            "function pong(n) { if (n == 0) return 10; return ping(n - 1) + 1; }\n"
            "down(1, -1);\n" // the sites remember their callees from here on
            "ping(2);\n"
            "report(down(6, -1), down(6, 3), ping(7), down(3, -1), ping(8));\n");
    EXPECT_EQ(seen, std::vector<std::string>{"6 103 17 3 8"});
}

// A function whose parent is its caller's target (the root's functions called from the root's
// code) runs on that target while the caller holds it: its frame takes no count of its own, so
// a call 300 frames deep (beyond the depths whose frames stay made) finds the root held as often
// as one a frame deep. Calls that an exception cuts short, caught part way down, give back what
// they took: the root is held as often after the program as before it.
TEST_F(VmPrograms, CallsOnTheirCallersTargetHoldItNoMoreOften) {
    const std::uint64_t before = root.entry()->_localRefCount;
    const std::vector<std::string> seen =
        run("function down(n) { if (n == 0) return rootHolds(); return down(n - 1); }\n"
            "function cut(n, stop) {\n"
            "  if (n == stop) even(1);\n"
            "  if (n == 0) return rootHolds();\n"
            "  var r = 0;\n"
            "  try { r = cut(n - 1, stop); } catch (e) { r = -1; }\n"
            "  return r;\n"
            "}\n"
            "down(1);\n" // the sites remember their callees from here on
            "cut(1, -1);\n"
            "var near = down(1);\n"
            "var far = down(300);\n"
            "var cutShort = cut(300, 120);\n"
            "var cutNear = cut(1, -1);\n"
            "var cutFar = cut(300, -1);\n"
            "report(far - near, cutShort, cutFar - cutNear, down(1) - near);\n");
    EXPECT_EQ(seen, std::vector<std::string>{"0 -1 0 0"});
    EXPECT_EQ(root.entry()->_localRefCount, before);
}

// Each level of `wide` holds the arguments of its call of `second` on its evaluation stack
// while it calls the next level for the last one: 150 cells a level, so a thousand levels more
// than the region's cells make up (within the depth that calls in place reach) need more cells
// than the actor's value region has. The
// push at the region's end raises the stack overflow error, which the script catches; the
// region gives back every cell but the top level's variables, and shallower calls run on.
TEST_F(VmPrograms, APushAtTheValueRegionsEndRaisesTheCatchableStackOverflow) {
    context().engine().setMaxStackDepth(0);
    std::string arguments;
    for (int i = 0; i < 149; ++i)
        arguments += "n, ";
    const std::string wide = "function second(a, b) { return b; }\n"
                             "function wide(n) { if (n == 0) return 0; return second(" + arguments + "wide(n - 1)); }\n";
    const std::string deep = std::to_string(vm::ValueRegion::kCells / 150 + 1000);
    struct Case {
        std::string program;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {wide + "function probe(n) { var before = regionCells(); var r = -1;\n"
                "  try { r = wide(n); } catch SYS-100 (e) { r = e.category; }\n"
                "  var after = regionCells();\n"
                "  return [r, after - before]; }\n"
                "var shallow = probe(3);\n"
                "var deep = probe(" + deep + ");\n"
                "var later = probe(40);\n"
                "var left = regionCells();\n"
                "report(shallow[0], shallow[1], deep[0], deep[1], later[0], later[1], left);\n",
         // What is left are the cells of the top level's four variables.
         {"3 0 \"SYS\" 0 40 0 4"}},
        // The same beneath a loop's frame that lent itself to the calls (their comparison a `<`,
        // which such calls run themselves): each overflow is caught by the loop's own catch, and
        // the region gives every cell back.
        {QString::fromStdString(wide).replace(QStringLiteral("n == 0"), QStringLiteral("n < 1")).toStdString() +
             "function loop(n) { var ok = 0; var over = 0;\n"
             "  for (var i = 0; i < 3; i++) { try { wide(n); ok++; } catch SYS-100 (e) { over++; } }\n"
             "  return ok * 10 + over; }\n"
             "var before = regionCells();\n"
             "var shallow = loop(3);\n"
             "var deep = loop(" + deep + ");\n"
             "var later = loop(40);\n"
             "var after = regionCells();\n"
             "report(shallow, deep, later, after - before);\n",
         {"30 3 30 0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.program.c_str()), c.expected) << c.program;
        EXPECT_EQ(context().engine().getStackDepth(), 0u);
    }
}

// Calls that fill the actor's value region to within a few hundred cells of its end, then a
// call of a function with more variables than are left (its parameters and locals written
// last): the frame opens, its variables keep what is written, and the region
// gives every cell back. A frame's variables are not bounded by the region's size.
TEST_F(VmPrograms, AFrameWithMoreVariablesThanTheRegionHasLeftRuns) {
    context().engine().setMaxStackDepth(0);
    std::string arguments;
    for (int i = 0; i < 149; ++i)
        arguments += "n, ";
    std::string locals;
    for (int i = 0; i < 600; ++i)
        locals += "var v" + std::to_string(i) + " = a;\n";
    const std::string nearEnd = std::to_string(vm::ValueRegion::kCells - 400);
    const std::string program =
        "function big(a, b) {\n" + locals +
        "  v599 = v599 + b * 10;\n"
        "  return [v0, v599, regionCells() > " + nearEnd + "]; }\n"
        "function last(rest...) { return rest[149]; }\n"
        "function wide(n) { if (regionCells() > " + nearEnd + ") return big(n, 2);\n"
        "  return last(" + arguments + "wide(n + 1)); }\n"
        "var before = regionCells();\n"
        "var seen = wide(0);\n"
        "var after = regionCells();\n"
        "report(seen[0] > 6000, seen[1] - seen[0], seen[2], after - before);\n";
    EXPECT_EQ(run(program.c_str()), std::vector<std::string>{"true 20 true 0"});
    EXPECT_EQ(context().engine().getStackDepth(), 0u);
}

// The memory the process holds, as the system counts it.
std::size_t residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toULongLong() * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// Deep recursion in place without a depth limit ends at the records' bound with the stack
// overflow error, well before the value region or the native stack runs out; what the
// deepest frames touched of the region stays within the frames' own cells.
TEST_F(VmPrograms, RecursionWithoutALimitEndsInTheStackOverflowError) {
    context().engine().setMaxStackDepth(0);
    const std::vector<std::string> seen =
        run("function down(n) { return [n, down(n + 1)][1]; }\n"
            "var before = regionCells();\n"
            "try { down(0); report(\"unreached\"); } catch SYS-100 (e) { report(\"overflow\", e.category); }\n"
            "var after = regionCells();\n"
            "report(after - before);\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"\"overflow\" \"SYS\"", "0"}));
    EXPECT_EQ(context().engine().getStackDepth(), 0u);
}

// The memory of a deep stack (about a kilobyte a call: records or window calls, frames and
// cells) goes back to the system once the run that made it has ended: a million calls that
// overflow, and 300,000 that a loop's frame lends itself to (the first turn's shallow call lets
// the call sites remember their callee, so that the deep ones run in the window).
TEST_F(VmPrograms, TheMemoryOfADeepStackGoesBackWhenTheRunEnds) {
    context().engine().setMaxStackDepth(0);
    struct Case {
        const char* program;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"function down(n) { return down(n + 1) + 1; }\n"
         "try { down(0); } catch SYS-100 (e) { report(\"overflow\"); }\n",
         {"\"overflow\""}},
        {"function down(n) { if (n < 1) return 0; return down(n - 1) + 1; }\n"
         "function calls() { var s = 0; for (var i = 0; i < 3; i++) s = down(i == 0 ? 1 : 300000); return s; }\n"
         "report(calls());\n",
         {"300000"}},
    };
    for (const Case& c : cases) {
        const std::size_t resident = residentBytes();
        EXPECT_EQ(run(c.program), c.expected) << c.program;
        // The bound holds where the allocator is the system's: the address sanitizer's quarantine
        // keeps the freed blocks resident.
        if (!kAddressSanitizer) {
            EXPECT_LT(residentBytes(), resident + (64u << 20)) << c.program;
        }
    }
}

// An exception thrown several calls in place deep, caught by a frame that holds cells of its
// own below them: the records' windows close one by one, the region's top comes back to the
// catching frame's cells, and values that frames hold on their stacks stay theirs, also
// for a native call that runs script code above frames run in place.
TEST_F(VmPrograms, WindowsOfCallsInPlaceNestAboveTheirCallersCells) {
    const std::vector<std::string> seen = run(
        "function thrower(n) { if (n == 0) throw new JEX::Common::Core::Exception(\"App::Err\", 7, \"deep\");\n"
        "  return [n, n, thrower(n - 1)][2]; }\n"
        "function catcher(n) { var before = regionCells(); var r = 0;\n"
        "  try { r = [1, 2, thrower(n)][2]; } catch (e) { var after = regionCells(); r = [100, e.code, after - before]; }\n"
        "  return r; }\n"
        "function twice(x) { return [x, x, regionCells()]; }\n"
        "function held(n) { if (n == 0) { var t = apply(twice, 21); return t[0] + t[1]; }\n"
        "  var r = [n * 1000, held(n - 1)]; return r[0] + r[1]; }\n"
        "function nested(n) { var before = regionCells(); var t = [5, 6, 7, apply(twice, n)]; var c = t[3];\n"
        "  return [t[0] + t[1] + t[2], c[0], c[2] - before]; }\n"
        "catcher(1); held(1); nested(1);\n" // the sites remember their callees from here on
        "var c = catcher(5);\n"
        "var n = nested(9);\n"
        "var left = regionCells();\n"
        "report(c[0], c[1], c[2], held(4), n[0], n[1], n[2] >= 3, left);\n");
    // What is left are the cells of the top level's three variables.
    EXPECT_EQ(seen, std::vector<std::string>{"100 7 0 10042 18 9 true 3"});
}

// A callee's variables are cells of its window in the value region, above what its caller
// holds: each function below answers the region's cells at its start first, compared with a
// function of one parameter called with one argument in the same place. A nested call's
// window lies above its arguments and their count. In place, parameters that take their
// arguments as they are (the first variables, no captures) are the caller's argument cells
// themselves: such a window begins at the first argument, whatever the argument count, and
// holds exactly the callee's variables (the one-parameter function's window is then one
// cell); a typed, collecting or capturing callee copies the arguments into variables of its
// own above them. The caller's values below the arguments
// stay its own, and the region's top is back after the returns and after an exception.
TEST_F(VmPrograms, ACalleesVariablesAndParametersLieInItsWindow) {
    struct Case {
        const char* what;
        const char* declared;
        const char* call;
        const char* shown; // what of the callee's answer `r` is reported after the cells
        // What the first run reports, whose calls nest, and the second, whose calls run in
        // place at sites that remember their callees.
        const char* first;
        const char* inPlace;
        const char* made = "null"; // what the caller gets as `made`
    };
    const Case cases[] = {
        {"fewer arguments than parameters", "function f(a, b, c) { var x = 7; return [regionCells(), a, b, c, x]; }",
         "f(1, 2)", "r[1], r[2], r[3], r[4]", "100 200 4 1 2 null 7", "100 200 3 1 2 null 7"},
        {"as many arguments as parameters", "function f(a, b) { var x; return [regionCells(), a, b, x]; }",
         "f(1, 2)", "r[1], r[2], r[3]", "100 200 3 1 2 ", "100 200 2 1 2 "},
        {"more arguments than parameters", "function f(a) { var x; return [regionCells(), a, x]; }",
         "f(1, 2, 3, 4)", "r[1], r[2]", "100 200 4 1 ", "100 200 1 1 "},
        {"more arguments than parameters, a variable set on a branch not taken",
         "function f(a) { if (a > 5) { var x = 1; } return [regionCells(), a, x]; }",
         "f(1, 2)", "r[1], r[2]", "100 200 2 1 null", "100 200 1 1 null"},
        {"more arguments than parameters, seen by the debugger before the variable is set",
         "function f(a) { var d = variables(); var x = 3; return [regionCells(), a, d]; }",
         "f(1, 2)", "r[1], r[2]", "100 200 3 1 \"a=(integer)'1': d=(void): x=(void):\"",
         "100 200 2 1 \"a=(integer)'1': d=(void): x=(void):\""},
        {"no parameters, one argument", "function f() { var x = 5; var y; return [regionCells(), x, y]; }",
         "f(9)", "r[1], r[2]", "100 200 1 5 ", "100 200 1 5 "},
        {"variadic", "function f(a, rest...) { return [regionCells(), a, rest.length, rest[1]]; }",
         "f(1, 2, 3)", "r[1], r[2], r[3]", "100 200 3 1 2 3", "100 200 5 1 2 3"},
        {"typed parameter",
         "namespace T { class Box { function Box(x) { v = x; } property v { get { return m; } set(x) { m = x; } var m = 0; } } }\n"
         "function f(b: T::Box, c) { return [regionCells(), b.v, c]; }",
         "f(new T::Box(4), 2)", "r[1], r[2]", "100 200 2 4 2", "100 200 4 4 2"},
        {"captured variable",
         "function make() { var k = 30; return lambda [k](a) { return [regionCells(), a, k + a]; }; }",
         "made(1)", "r[1], r[2]", "100 200 1 1 31", "100 200 3 1 31", "make()"},
        {"recursive",
         "function f(n, acc) { if (n == 0) return [regionCells(), acc]; var r = f(n - 1, acc + n); return r; }",
         "f(3, 0)", "r[1]", "100 200 15 6", "100 200 11 6"},
        {"exception", "function f(a, b) { var x = a; if (b) throw new JEX::Common::Core::Exception(\"App::Err\", 3, \"x\"); return 0; }\n"
         "function g(n) { var before = regionCells(); var t = 0;\n"
         "  try { t = [1, 2, f(n, true)]; } catch (e) { var after = regionCells(); t = [after - before, e.code]; }\n"
         "  return [before, t[0], t[1]]; }",
         "g(5)", "r[1], r[2]", "100 200 2 0 3", "100 200 2 0 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = std::string("function base(a) { return [regionCells(), a]; }\n") + c.declared +
                                    "\nfunction once(made) { var b = [100, 200, base(0)]; var t = [100, 200, " + c.call +
                                    "]; var r = t[2];\n  report(t[0], t[1], r[0] - b[2][0], " + c.shown +
                                    "); }\nvar made = " + c.made + "; var before = regionCells(); once(made); once(made);\n"
                                    "report(regionCells() - before);\n";
        EXPECT_EQ(run(program.c_str()), (std::vector<std::string>{c.first, c.inPlace, "0"}));
        EXPECT_EQ(context().engine().getStackDepth(), 0u);
    }
}

// A callee's return hands its value to the receiver its caller's CALL names: the caller's stack,
// a plain local, nothing, a local a closure captured or one with a declared type (which take
// the value through their binding or their type's check). Each program runs twice: the second round's
// calls run in place at sites that remember their callees, and must answer as the first.
TEST_F(VmPrograms, AReturnedValueReachesItsReceiverAsTheCallDeliversIt) {
    struct Case {
        const char* what;
        const char* probe; // the body of `probe()`, whose result is reported
        const char* expected;
        const char* declared = ""; // declared before (a class is declared once in the actor)
    };
    const Case cases[] = {
        {"pushed, from the stack and from a variable", "return three() * 10 + same(4);", "34"},
        {"stored in a plain local", "var b = 0; b = same(5); return b;", "5"},
        {"dropped", "var a = [0]; grow(a); grow(a); return a[0];", "2"},
        {"a text made in the callee", "var s = text(\"a\"); return s + text(\"b\");", "\"tatb\""},
        {"a captured variable, returned twice", "var k = keep(\"k\"); return k() + k();", "\"kk\""},
        {"into a captured local", "var n = 0; var f = lambda [n]() { n = three(); n += 1; return n; };\n"
                                  "  return f() * 10 + f();", "44"},
        {"from frames deeper than those kept made", "return down(300);", "300"},
        {"an object only the value holds", "return make(7).v + make(8).v;", "15",
         "namespace T { class Box { function Box(x) { v = x; }\n"
         "  property v { get { return m; } set(x) { m = x; } var m = 0; } } }\n"
         "function make(x) { var b = new T::Box(x); return b; }\n"},
        // The class is declared by the case before.
        {"into a local of a declared type, which refuses a value of another",
         "var x: T::Box = make(4); var seen = x.v;\n  try { x = three(); } catch (e) { seen = seen + 100; }\n"
         "  return seen + x.v;", "108"},
    };
    const std::string declarations =
        "function three() { return 3; }\n"
        "function same(x) { var y = x; return y; }\n"
        "function text(w) { var s = \"t\" + w; return s; }\n"
        "function keep(v) { return lambda [v]() { return v; }; }\n"
        "function grow(a) { a[0] = a[0] + 1; return a[0]; }\n"
        "function down(n) { if (n > 0) return down(n - 1) + 1; return 0; }\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = declarations + c.declared + "function probe() {\n  " + c.probe +
                                    "\n}\nfor (var round = 0; round < 2; round++) report(probe());\n";
        EXPECT_EQ(run(program.c_str()), (std::vector<std::string>{c.expected, c.expected}));
        EXPECT_EQ(context().engine().getStackDepth(), 0u);
    }
}

// A block on an object makes it the target of the names inside, above the frame's own target;
// an exception from a callee inside the block, caught outside it, cuts the targets back to the
// frame's own, and a return inside the block ends the frame with both. Each way a later call at the same depth starts with its own target alone, also
// where frames are made for each call (beyond 256 deep) and in the rounds run in place.
TEST_F(VmPrograms, TargetsPushedInACalleeLeaveWithItsFrame) {
    const std::vector<std::string> seen =
        run("namespace T { class Box { function tag() { return \"box\"; } } }\n"
            "function tag() { return \"root\"; }\n"
            "function fail() { throw new JEX::Common::Core::Exception(\"App::X\", 1, \"x\"); }\n"
            "function inBlock(b, cut) {\n"
            "  var got = \"\";\n"
            "  try { b { got = tag(); if (cut) fail(); got = got + tag(); } } catch (e) { got = got + \"!\"; }\n"
            "  return got + tag();\n"
            "}\n"
            "function retIn(b) { b { return tag(); } }\n"
            "function plainTag() { return tag(); }\n"
            "function at(n, b, cut) { if (n > 0) return at(n - 1, b, cut); if (b == null) return plainTag();\n"
            "  if (cut == null) return retIn(b); return inBlock(b, cut); }\n"
            "var box = new T::Box();\n"
            "for (var round = 0; round < 2; round++) {\n"
            "  for (var n = 0; n <= 300; n += 300)\n"
            "    report(at(n, box, false), at(n, null, false), at(n, box, true), at(n, null, false),\n"
            "           at(n, box, null), at(n, null, false));\n"
            "}\n");
    const std::string line = "\"boxboxroot\" \"root\" \"box!root\" \"root\" \"box\" \"root\"";
    EXPECT_EQ(seen, (std::vector<std::string>{line, line, line, line}));
    EXPECT_EQ(context().engine().getStackDepth(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Programs, VmProgramRuns, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return caseName(info.param.what); });

} // namespace
} // namespace jex::test
