#pragma once

// The script class "JEX::Common::Core::Functions": the global functions of the language.
// Actors outside compatibility mode declare all of its static methods as global functions,
// so scripts call print, str, val, int and the bit operations by their bare names; the
// hidden members beginning with an underscore serve tests and diagnosis. The class has no
// instances and no state.

#include <jexrt/runtime/variant.h>

#include <memory>
#include <vector>

namespace jex {
class ActorContext;
class Class;
class ClassSpec;
class IJEXObject;
namespace vm {
class CallArguments;
}
} // namespace jex

namespace jex::objects::core {

class Functions {
public:
    Functions() = delete;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

private:
    using Args = std::vector<Variant>;

    static Variant fncPrint(ActorContext& context, Args&& args);
    // In the direct form: scripts call it for nearly every value they turn into text.
    static Variant fncStr(ActorContext& context, IJEXObject* target, vm::CallArguments args);
    static Variant fncVal(ActorContext& context, Args&& args);
    static Variant fncInt(ActorContext& context, Args&& args);
    static Variant fncOr(ActorContext& context, Args&& args);
    static Variant fncAnd(ActorContext& context, Args&& args);
    static Variant fncXor(ActorContext& context, Args&& args);
    static Variant fncRshl(ActorContext& context, Args&& args);
    static Variant fncRsha(ActorContext& context, Args&& args);
    static Variant fncLsh(ActorContext& context, Args&& args);
    static Variant fncQuit(ActorContext& context, Args&& args);
    static Variant fncAssert(ActorContext& context, Args&& args);
    static Variant fncEngineLog(ActorContext& context, Args&& args);
    static Variant fncDumpTree(ActorContext& context, Args&& args);
    static Variant fncAllDumpMemberProps(ActorContext& context, Args&& args);
    static Variant fncGetClassSpec(ActorContext& context, Args&& args);
    static Variant fncVarExport(ActorContext& context, Args&& args);
    static Variant fncEnumProps(ActorContext& context, Args&& args);
    static Variant fncEnumClasses(ActorContext& context, Args&& args);
    static Variant fncDumpReflectDependency(ActorContext& context, Args&& args);
};

} // namespace jex::objects::core
