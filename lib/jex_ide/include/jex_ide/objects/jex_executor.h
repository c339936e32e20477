#pragma once

// A private script actor for code of the IDE library: it compiles and runs script texts,
// imports resources relative to a base URL and finds the archives imported there, apart from
// the actor that runs the environment's own scripts. The actor is a window actor in a tab of
// the runtime's hidden main window, so nothing of it shows. Everything it does builds on what
// earlier calls left: imports and declared classes stay. GUI thread only.

#include <jexrt/runtime/actor_address.h>

#include <jex/types/string.h>

#include <QUrl>

#include <memory>

namespace jex {

class ActorContext;
class AppContext;

namespace archive {
class Archive;
}

class JEXExecutor {
public:
    // The actor exists and is started when the constructor returns.
    JEXExecutor(AppContext& appContext, const QUrl& baseUrl);
    // Asks the actor to quit, when it still runs; it ends later on the main looper. The actor
    // may be gone already: the application's shut-down stops every actor before the widgets
    // that hold executors are deleted.
    virtual ~JEXExecutor();
    JEXExecutor(const JEXExecutor&) = delete;
    JEXExecutor& operator=(const JEXExecutor&) = delete;

    ActorContext& context() const { return *mContext; }

    // Compiles and runs the text in the actor: false when that raised a script error, which is
    // logged (Info, Other) with its details; the actor stays usable.
    bool execute(const string_t& script);
    // Imports the URL, resolved against the base, into the actor; false (logged as for
    // execute) when the import failed. The version must be empty: imports take none.
    bool importUrl(const QUrl& url, const string_t& version);
    // The archive imported under the URL (resolved against the base); null when none was.
    std::shared_ptr<const archive::Archive> findImportedArchive(const QUrl& url) const;

private:
    AppContext& mAppContext;
    ActorAddress mAddress;
    ActorContext* mContext;
    QUrl mBaseUrl;
};

} // namespace jex
