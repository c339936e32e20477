#include <jex_core/class_tables.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>

#include <QByteArray>
#include <QString>

#include <utility>

namespace jex::core {

void enterClass(plugin::SpecList& specs, ClassFactoryMap& factories, const ClassSpec& spec, ClassFactory&& factory,
                const char* file, int line, const char* expression, ContextMode mode) {
    specs.emplace_back(&spec, mode);
    if (!factories.emplace(spec.name(), std::move(factory)).second) {
        const QByteArray note = (QStringLiteral("duplicated class name : ") + spec.name().str().q_str()).toUtf8();
        assertion_failed(file, line, expression, note.constData());
    }
}

void loadClass(const ClassFactoryMap& factories, ActorContext& context, const qname_t& name) {
    const auto found = factories.find(name);
    if (found == factories.end()) {
        const QByteArray note =
            (QStringLiteral("クラス'") + name.str().q_str() + QStringLiteral("'のファクトリが見つかりません")).toUtf8();
        assertion_failed(__FILE__, __LINE__, "found != sClassFactories.end()", note.constData());
    }
    context.classManager().registerClass(found->second(context), true);
}

void ClassLibrary::enter(SpecOf spec, ClassFactory&& factory, const char* file, int line, const char* expression,
                         ContextMode mode) {
    mEntries.push_back({spec, std::move(factory), ClassManager::ClassLoad(), file, line, expression, mode});
}

void ClassLibrary::enterDeferred(SpecOf spec, ClassManager::ClassLoad load, const char* file, int line,
                                 const char* expression, ContextMode mode) {
    mEntries.push_back({spec, ClassFactory(), std::move(load), file, line, expression, mode});
}

const std::vector<ClassLibrary::Entry>& ClassLibrary::entries() {
    std::call_once(mListed, mFill, *this);
    return mEntries;
}

void ClassLibrary::fillTables() {
    for (const Entry& entry : entries()) {
        const ClassSpec& spec = entry.spec();
        if (entry.load) {
            // The empty factory only claims the name; the class loader serves the name as deferred.
            enterClass(mSpecs, mFactories, spec, ClassFactory(), entry.file, entry.line, entry.expression, entry.mode);
            mDeferred.emplace(spec.name(), std::make_pair(&spec, entry.load));
            continue;
        }
        enterClass(mSpecs, mFactories, spec, ClassFactory(entry.factory), entry.file, entry.line, entry.expression,
                   entry.mode);
        if (mBuild == Build::OnFirstUse)
            mDeferred.emplace(spec.name(), std::make_pair(&spec, [this](ActorContext& context, const qname_t& name) {
                                  loadClass(mFactories, context, name);
                              }));
    }
}

// What the class loader does for the name, from this entry alone: no other declaration is made.
void ClassLibrary::loadClassAt(ActorContext& context, std::size_t place, const qname_t& name) {
    const std::vector<Entry>& list = entries();
    if (place >= list.size())
        return;
    const Entry& entry = list[place];
    if (entry.spec().name() != name)
        return;
    if (entry.load)
        entry.load(context, name);
    else
        context.classManager().registerClass(entry.factory(context), true);
}

plugin::Functions ClassLibrary::functions() {
    plugin::Functions functions;
    functions.specsProvider = [this](plugin::SpecList& specs) {
        std::call_once(mFilled, &ClassLibrary::fillTables, this);
        specs.insert(specs.end(), mSpecs.begin(), mSpecs.end());
    };
    // Runs on the context's own thread after that thread's specs request has filled the tables.
    functions.classLoader = [this](ActorContext& context, const qname_t& name) {
        const auto deferred = mDeferred.find(name);
        if (deferred != mDeferred.end()) {
            context.classManager().registerDeferredClass(*deferred->second.first, deferred->second.second);
            return;
        }
        loadClass(mFactories, context, name);
    };
    // Classes built at boot are built together; the others may be built one at a time.
    if (mBuild == Build::OnFirstUse) {
        functions.classLoaderAt = [this](ActorContext& context, std::size_t place, const qname_t& name) {
            loadClassAt(context, place, name);
        };
    }
    return functions;
}

} // namespace jex::core
