// Running out of memory for a script value is an error the script can catch: a text grown past
// what it can hold names the size asked for and keeps its value, and an allocation that fails
// anywhere under an instruction becomes the same catalogued error instead of ending the process.

#include "core_script_support.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>

#include <jex/types/out_of_memory.h>

#include <gtest/gtest.h>

#include <QString>

#include <deque>
#include <new>
#include <string>
#include <vector>

namespace jex::test {
namespace {

class ScriptOutOfMemory : public CoreScript {
protected:
    ScriptOutOfMemory() {
        // "hungry.eat()" fails to allocate; "hungry.bigText()" gives a text only a few units
        // short of the largest, allocated but never written (so it takes no memory).
        std::unique_ptr<Class> cls = Class::make(context(),
                                                 mSpecs.emplace_back(SpecDraft(u"T::Hungry")
                                                                         .base(u"__builtin::__Object")
                                                                         .method(u"eat", MethodModifier::None, 0, 0)
                                                                         .method(u"bigText", MethodModifier::None, 0, 0)
                                                                         .build()),
                                                 testFactory(), {});
        cls->registerMemberMethod(
            sym(u"eat"), ApiVersion::undefined,
            [](IJEXObject*, std::vector<Variant>&&) -> Variant { throw std::bad_alloc(); }, NodeType::Normal);
        cls->registerMemberMethod(
            sym(u"bigText"), ApiVersion::undefined,
            [](IJEXObject*, std::vector<Variant>&&) {
                return Variant(Primitive::String(string_t(QString(int(kMaxTextSize - 5), Qt::Uninitialized))));
            },
            NodeType::Normal);
        const Class& hungry = context().classManager().registerClass(std::move(cls), false);
        context().rootObject()->appendChild(hungry.allocate(sym(u"hungry"), symbol_t()), sym(u"hungry"),
                                            Handle::Id());
    }

    std::deque<ClassSpec> mSpecs;
};

TEST_F(ScriptOutOfMemory, ATextGrownPastItsLargestSizeIsACatchableErrorNamingTheSize) {
    EXPECT_EQ(run("var s = hungry.bigText();\n"
                  "try { s += \"0123456789\"; } catch (e) { out.report(e.message, s.length); }\n"
                  "try { var t = s + s; } catch SYS-1:1 (e) { out.report(e.message); }\n"
                  "try { while (true) s += s; } catch (e) { out.report(s.length); }\n"),
              (std::vector<std::string>{
                  "\"General_UnknownError(out of memory for a text of 1073741815 characters)\" 1073741805",
                  "\"General_UnknownError(out of memory for a text of 2147483610 characters)\"",
                  "1073741805",
              }));
}

TEST_F(ScriptOutOfMemory, AFailedAllocationIsCaughtByTheScript) {
    EXPECT_EQ(run("try { hungry.eat(); } catch (e) { out.report(e.message); }\nout.report(\"goes on\");\n"),
              (std::vector<std::string>{"\"General_UnknownError(out of memory)\"", "\"goes on\""}));
}

TEST_F(ScriptOutOfMemory, AnUncaughtOneLeavesTheScriptAsItsError) {
    EXPECT_EQ(run("hungry.eat();\nout.report(\"not reached\");\n"),
              (std::vector<std::string>{"! SYS-1:1 General_UnknownError(out of memory)"}));
}

} // namespace
} // namespace jex::test
