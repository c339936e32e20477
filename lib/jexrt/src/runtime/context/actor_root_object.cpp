// The root of the actor's object tree, held by the reference manager's permanent handle so
// that the collector always reaches it.

#include <jexrt/runtime/actor_context.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/open_failure.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/variant.h>

#include <algorithm>

namespace jex {

namespace {

bool holds(const std::vector<string_t>& libraries, const char16_t* name) {
    return std::find(libraries.begin(), libraries.end(), string_t(name)) != libraries.end();
}

// Notes on a failure to find the root's class the class library that is missing for it: the
// core library, on which every other builds, or the UI library of a window actor's root.
void noteMissingLibrary(jex_exception& failure, const std::vector<string_t>& libraries, ContextMode mode) {
    if (!holds(libraries, u"jex_core"))
        open_failure::note(failure, QStringLiteral("the core class library (jex_core) is missing"));
    else if (mode == ContextMode::Window && !holds(libraries, u"jex_ui"))
        open_failure::note(failure, QStringLiteral("the UI class library (jex_ui) is missing"));
}

} // namespace

Reference::Local<IJEXObject> ActorContext::rootObject() const {
    Reference::Local<IJEXObject> root = mRootObject.toLocal();
    if (root)
        return root;
    // Without services the context was shut down: nothing may ask for its root.
    JEX_ASSERT(mServices);
    // A booted context without a root: no class library it was given holds the root's class
    // (a start without the core library beside the launcher). No script can run in it.
    jex_exception failure = exceptions::SYS::ClassAccess_ClassNotFound(rootClassName(mMode, mOptions));
    noteMissingLibrary(failure, mClassLibraries, mMode);
    throw failure;
}

void ActorContext::_setupMinimalObjectTree() {
    JEX_ASSERT(mRootObject.empty());
    // A root class no imported library provides fails the boot-up with ClassNotFound. The
    // window root is an indirect class: this is the one place that makes it.
    const Class& rootClass = [this]() -> const Class& {
        try {
            return classManager().get(rootClassName(mMode, mOptions));
        } catch (jex_exception& failure) {
            noteMissingLibrary(failure, mClassLibraries, mMode);
            throw;
        }
    }();
    const Reference::Local<IJEXObject> root =
        rootClass.instantiation({}, symbol_t::fromStringLiteral(u"root", 4), symbol_t(), true);
    JEX_ASSERT(root);
    root->_addRootDirectNodeFlag();
    _setRootObject(root);
}

void ActorContext::_setRootObject(const Reference::Local<IJEXObject>& root) {
    JEX_ASSERT(mRootObject.empty());
    JEX_ASSERT(root);
    mRootObject.assign(referenceManager().getPermanentHandle(), root.handleId());
}

} // namespace jex
