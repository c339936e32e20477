#pragma once

namespace jex {

// Marks a manager as collecting for a scope. Hook code (destroy hooks, destructors) that
// starts a collection meanwhile is told Skipped instead of re-entering.
class CollectingScope {
public:
    explicit CollectingScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~CollectingScope() { mFlag = false; }
    CollectingScope(const CollectingScope&) = delete;
    CollectingScope& operator=(const CollectingScope&) = delete;

private:
    bool& mFlag;
};

} // namespace jex
