#pragma once

namespace jex {

// Raises a flag of a manager for a scope: that it is collecting (hook code, destroy hooks
// and destructors, that starts a collection meanwhile is told Skipped instead of
// re-entering), or that it follows what such code lets go of.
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
