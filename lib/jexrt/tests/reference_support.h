#pragma once

// A small script-object stand-in for the reference and collector tests: it registers
// itself like a script object, holds others through strong references that it lets go
// in its destroy hook, and counts what happens to it.

#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/reference_manager_impl.h>

#include <functional>
#include <vector>

namespace jex::test {

using Reference::Local;
using Reference::Strong;
using Reference::Weak;

class Fake : public IHandleable {
public:
    explicit Fake(ReferenceManager& manager) : mManager(manager), mId(manager.createHandle(this)) { ++sLive; }
    ~Fake() override {
        locals.clear();
        links.clear();
        mManager.destroyHandle(mId);
        --sLive;
        if (onDeleted)
            onDeleted();
    }

    Handle::Id handleId() const override { return mId; }
    void onHandleInstanced() override { ++instancedCalls; }
    void destroy() override {
        ++destroyCalls;
        if (onDestroy)
            onDestroy(*this);
        links.clear();
    }

    // This object now keeps `target` alive (while it is reachable itself).
    template <typename T>
    void hold(const T& target) {
        links.emplace_back(mId, target.handleId());
    }

    ReferenceManager& manager() const { return mManager; }

    std::vector<Strong<Fake>> links;
    // Local references kept by the object itself (a root: they keep their targets alive
    // whatever happens to this object), released only when it is deleted.
    std::vector<Local<Fake>> locals;
    std::function<void(Fake&)> onDestroy;
    std::function<void()> onDeleted;
    int destroyCalls = 0;
    int instancedCalls = 0;

    static inline int sLive = 0;

private:
    ReferenceManager& mManager;
    const Handle::Id mId;
};

// Another class in the same line, for the typed casts.
class SpecialFake : public Fake {
public:
    using Fake::Fake;
};

// Opens the implementation for tests of its finer steps.
class TestManager : public ReferenceManager {
public:
    using ReferenceManager::impl;
};

// A deadline that has already passed.
inline ReferenceManager::Deadline passedDeadline() {
    return std::chrono::steady_clock::now() - std::chrono::seconds(1);
}

} // namespace jex::test
