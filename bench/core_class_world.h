#pragma once

// A booted actor with some of the core library's script classes registered directly, without
// loading the plug-in: the classes are given bases first, and one already registered (the
// shared Object base) is reused. One world per set of classes, made on first use and kept for
// the process.

#include "bench_actor.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/reference.h>

namespace jex::bench {

template <class... Classes>
struct CoreClassWorld : BenchWorld {
    CoreClassWorld() { (ensureClass<Classes>(), ...); }

    // The registered class of T.
    template <class T>
    const Class& classOf() {
        const Class* found = context().classManager().find(T::spec());
        return found ? *found : ensureClass<T>();
    }

    // A new instance of T, made as the class's factory makes it for a script.
    template <class T>
    Reference::Local<T> make() {
        const Reference::Local<IJEXObject> made = classOf<T>().instantiation({}, symbol_t(), symbol_t(), false);
        return Reference::Local<T>(made.handleId());
    }

    static CoreClassWorld& get() {
        static CoreClassWorld* instance = new CoreClassWorld();
        return *instance;
    }

private:
    template <class T>
    const Class& ensureClass() {
        ActorContext& ctx = context();
        ClassManager& classes = ctx.classManager();
        if (const Class* found = classes.find(T::spec()))
            return *found;
        return classes.registerClass(T::makeClass(ctx), false);
    }
};

} // namespace jex::bench
