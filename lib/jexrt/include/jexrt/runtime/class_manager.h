#pragma once

// The class registry of one actor: every runtime class the actor knows, by qualified name
// and by the declaration it was built from. It owns the classes until the actor ends, so
// that classes derived from them (which point at their base) stay valid.

#include <jexrt/runtime/actor_service.h>

#include <jex/types/qname.h>

#include <memory>
#include <unordered_map>

namespace jex {

class Class;
class ClassSpec;
class Dump;

class ClassManager final : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::ClassManager;

    explicit ClassManager(ActorContext& context);
    ~ClassManager() override;

    void setup() override {}
    void dispose() override {}

    // Freezes the class, validates it (a library class only the first time its name is
    // registered in the process, a script-defined class every time) and keeps it. A second
    // class of the same name in this actor ends the process. attachNamespace asks for the
    // namespace object of the class's namespace, which needs the namespace registry.
    const Class& registerClass(std::unique_ptr<Class>&& cls, bool attachNamespace);

    // The registered class, or null.
    const Class* find(const qname_t& name) const;
    const Class* find(const ClassSpec& spec) const;
    // The same, but ClassAccess_ClassNotFound when there is none.
    const Class& get(const qname_t& name) const;
    const Class& get(const ClassSpec& spec) const;

    // The class section of a core dump: every registered class gets a class number, then
    // one section each (number, name, base class number or -1, defining source URL).
    void coreDump(Dump& dump) const;

private:
    std::unordered_map<qname_t, std::unique_ptr<const Class>> mClassMaster;
    std::unordered_map<const ClassSpec*, const Class*> mClassesBySpec;
};

} // namespace jex
